// The online UI's drawing object on the headless portrait frame buffer, read back as the landscape window
// shows it, and pictures made of coloured letters.
#include "LandscapeScreen.h"

#include "CKestraMemoryStream.h"

#include "fixtures/GtxWriter.h"
#include "fixtures/PngWriter.h"
#include "platform/screen_turn.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kestra_tests
{

// Values are 0xAARRGGBB. A letter outside the list is transparent like '.', so a typing slip in a
// picture leaves a hole rather than an error.
uint32_t LetterColor(char letter)
{
	switch (letter)
	{
	case 'R': return 0xFFFF0000;
	case 'G': return 0xFF00FF00;
	case 'B': return 0xFF0000FF;
	case 'Y': return 0xFFFFFF00;
	case 'C': return 0xFF00FFFF;
	case 'M': return 0xFFFF00FF;
	case 'K': return 0xFF000000;
	case 'W': return 0xFFFFFFFF;
	default: return 0x00000000;
	}
}

// The alpha is dropped, so '.' gives the same (0, 0, 0) as 'K': where a cell is expected to be
// '.', black is what passes.
Rgb LetterRgb(char letter)
{
	const uint32_t c = LetterColor(letter);
	return {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
}

// The width comes from the first row, so the other rows must be at least as long. {"RG"} with
// block 2 gives a picture 4 wide and 2 high, its columns 0 and 1 red, 2 and 3 green.
Picture LetterPicture(const std::vector<std::string>& rows, int block)
{
	Picture picture;
	picture.height = static_cast<int>(rows.size()) * block;
	picture.width = rows.empty() ? 0 : static_cast<int>(rows[0].size()) * block;
	for (int y = 0; y < picture.height; ++y)
		for (int x = 0; x < picture.width; ++x)
			picture.pixels.push_back(LetterColor(rows[y / block][x / block]));
	return picture;
}

// The picture must fit the canvas at (x, y), as nothing is clipped: a column too far right would
// land in the next row. Pixels are copied, not blended, so transparent ones replace the background
// too.
Picture Placed(const Picture& picture, int width, int height, int x, int y, char background)
{
	Picture canvas;
	canvas.width = width;
	canvas.height = height;
	canvas.pixels.assign(static_cast<size_t>(width) * height, LetterColor(background));
	for (int row = 0; row < picture.height; ++row)
		for (int column = 0; column < picture.width; ++column)
			canvas.pixels[(y + row) * width + x + column] = picture.pixels[row * picture.width + column];
	return canvas;
}

// Uploading needs a current GL context, so create one first. The record keeps the sizes in 16
// bits.
std::unique_ptr<kestra::CGLImage> UploadPicture(const Picture& picture)
{
	std::vector<uint8_t> record = fixtures::GtxWriter::rgbaPicture(
		static_cast<uint16_t>(picture.width), static_cast<uint16_t>(picture.height), picture.pixels);
	kestra::CKestraMemoryStream stream(record.data(), static_cast<int>(record.size()));
	return std::unique_ptr<kestra::CGLImage>(new kestra::CGLImage(stream, false));
}

void LandscapeScreen::clear(Rgb colour)
{
	// GL takes channels from 0 to 1. The depth is cleared as well, or earlier drawing could hide
	// what comes next.
	glClearColor(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void LandscapeScreen::capture()
{
	// The frame is kept as a pointer into the context's memory, while the landscape picture is a
	// copy of its own. Without a frame the copy stays zero and both pixel readers answer -1.
	m_portrait = m_context.finishFrame();
	m_landscape.assign(platform::landscapeWidth * platform::landscapeHeight * platform::bytesPerPixel, 0);
	if (m_portrait)
		platform::turnFrameToLandscape(m_portrait, m_landscape.data());
}

Rgb LandscapeScreen::at(int x, int y) const
{
	// -1 equals no real channel, so a cell outside the window, or a check before the first
	// capture, fails in shows() instead of passing as black.
	if (!m_portrait || x < 0 || y < 0 || x >= platform::landscapeWidth || y >= platform::landscapeHeight)
		return {-1, -1, -1};
	const uint8_t* p = m_landscape.data() + (y * platform::landscapeWidth + x) * platform::bytesPerPixel;
	return {p[0], p[1], p[2]};
}

Rgb LandscapeScreen::portraitAt(int x, int y) const
{
	if (!m_portrait || x < 0 || y < 0 || x >= platform::portraitWidth || y >= platform::portraitHeight)
		return {-1, -1, -1};
	// glReadPixels rows run bottom-up.
	const uint8_t* p =
		m_portrait + ((platform::portraitHeight - 1 - y) * platform::portraitWidth + x) * platform::bytesPerPixel;
	return {p[0], p[1], p[2]};
}

::testing::AssertionResult LandscapeScreen::shows(int x, int y, int block, const std::vector<std::string>& rows) const
{
	// All wrong cells are gathered before failing, so that one message shows the whole pattern.
	std::ostringstream failures;
	for (size_t row = 0; row < rows.size(); ++row)
		for (size_t column = 0; column < rows[row].size(); ++column)
		{
			// The centre keeps clear of blended edges. With x = 10 and block 8, column 2 is read
			// at 10 + 16 + 4 = 30.
			const int px = x + static_cast<int>(column) * block + block / 2;
			const int py = y + static_cast<int>(row) * block + block / 2;
			const Rgb expected = LetterRgb(rows[row][column]), seen = at(px, py);
			if (!(seen == expected))
				failures << " (" << px << ", " << py << ") shows " << Describe(seen) << " for '" << rows[row][column]
				         << "';";
		}
	if (failures.str().empty())
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << failures.str();
}

bool LandscapeScreen::savePng(const std::string& path) const
{
	// Needs an earlier capture(), since before it there are no pixels for the size given to the
	// writer. The alpha is set to opaque whatever the frame buffer held.
	std::vector<uint32_t> pixels;
	for (size_t i = 0; i + 3 < m_landscape.size(); i += 4)
		pixels.push_back(0xFF000000u | m_landscape[i] << 16 | m_landscape[i + 1] << 8 | m_landscape[i + 2]);
	const std::vector<uint8_t> png =
		fixtures::PngWriter::rgba(platform::landscapeWidth, platform::landscapeHeight, pixels);
	std::ofstream out(path, std::ios::binary);
	out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
	// False when the path could not be opened, for example because its folder does not exist.
	return out.good();
}

} // namespace kestra_tests
