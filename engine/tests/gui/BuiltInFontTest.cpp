// The built-in font: the layout of its BMP scanned byte by byte, the font read from it, its measuring, and
// the default skin that the environment builds on it.
#include "BuiltInFontImage.h"
#include "CGUIFont.h"
#include "GUITestSupport.h"
#include "IGUISpriteBank.h"

namespace zaz
{
namespace test
{
namespace
{
u32 read32(const std::vector<u8>& file, u32 at)
{
	return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | static_cast<u32>(file[at + 3]) << 24;
}

//! Palette index of pixel (x, y), y counted from the top of the picture.
int paletteIndex(const std::vector<u8>& file, int x, int y)
{
	const u8 byte = file[74 + (127 - y) * 64 + x / 2];
	return x % 2 ? byte & 15 : byte >> 4;
}

enum
{
	RED = 1,
	GREEN = 2,
	YELLOW = 3
};

const int BandCells[] = {27, 21, 21, 27, 39, 26, 20, 21, 24, 17, 4};

TEST(BuiltInFontImage, IsA128Square4BitBMPOfFiveColours)
{
	const std::vector<u8>& file = gui::getBuiltInFontImage();
	ASSERT_EQ(file.size(), 8266u);
	EXPECT_EQ(file[0], 'B');
	EXPECT_EQ(file[1], 'M');
	EXPECT_EQ(read32(file, 2), 8266u);
	EXPECT_EQ(read32(file, 10), 74u);
	EXPECT_EQ(read32(file, 14), 40u);
	EXPECT_EQ(read32(file, 18), 128u);
	EXPECT_EQ(read32(file, 22), 128u);
	EXPECT_EQ(file[28], 4);
	EXPECT_EQ(read32(file, 30), 0u);
	EXPECT_EQ(read32(file, 46), 5u);
	// Blue, green, red of black, red, green, yellow and white.
	const u8 palette[5][3] = {{0, 0, 0}, {0, 0, 255}, {0, 255, 24}, {0, 255, 255}, {255, 255, 255}};
	for (int i = 0; i < 5; ++i)
		for (int c = 0; c < 3; ++c)
			EXPECT_EQ(file[54 + i * 4 + c], palette[i][c]) << "colour " << i;
	for (int y = 0; y < 128; ++y)
		for (int x = 0; x < 128; ++x)
			ASSERT_LE(paletteIndex(file, x, y), 4) << x << ", " << y;
}

TEST(BuiltInFontImage, MarkersFrame247CellsInElevenBandsOfTenRows)
{
	const std::vector<u8>& file = gui::getBuiltInFontImage();
	EXPECT_EQ(paletteIndex(file, 0, 0), YELLOW);
	EXPECT_EQ(paletteIndex(file, 1, 0), RED);
	EXPECT_EQ(paletteIndex(file, 2, 0), GREEN);

	int cells = 0;
	for (int y = 0; y < 128; ++y)
	{
		std::vector<int> yellow, red;
		for (int x = 0; x < 128; ++x)
		{
			if (paletteIndex(file, x, y) == YELLOW)
				yellow.push_back(x);
			// Pixel (1, 0) only names the lower-right colour.
			if (paletteIndex(file, x, y) == RED && !(x == 1 && y == 0))
				red.push_back(x);
		}
		const bool bandTop = y % 11 == 0 && y / 11 < 11;
		EXPECT_EQ(yellow.size(), bandTop ? static_cast<size_t>(BandCells[y / 11]) : 0u) << "row " << y;
		const bool bandBottom = y % 11 == 10 && y / 11 < 11;
		ASSERT_EQ(red.size(), bandBottom ? static_cast<size_t>(BandCells[y / 11]) : 0u) << "row " << y;
		if (!bandBottom)
			continue;
		std::vector<int> tops;
		for (int x = 0; x < 128; ++x)
			if (paletteIndex(file, x, y - 10) == YELLOW)
				tops.push_back(x);
		for (size_t i = 0; i < red.size(); ++i, ++cells)
		{
			const int width = red[i] - tops[i];
			EXPECT_GE(width, 2) << "cell " << cells;
			EXPECT_LE(width, 9) << "cell " << cells;
		}
	}
	EXPECT_EQ(cells, 247);
}

class BuiltInFont : public GUITest
{
protected:
	gui::CGUIFont* font() { return static_cast<gui::CGUIFont*>(Environment->getBuiltInFont()); }
};

TEST_F(BuiltInFont, Holds247CharactersTenPixelsHighInOneTexture)
{
	ASSERT_NE(Environment->getBuiltInFont(), nullptr);
	EXPECT_EQ(font()->getType(), gui::EGFT_BITMAP);
	EXPECT_EQ(font()->getCharacterCount(), 247u);
	EXPECT_EQ(font()->getMaxHeight(), 10);
	gui::IGUISpriteBank* bank = font()->getSpriteBank();
	ASSERT_NE(bank, nullptr);
	EXPECT_EQ(bank->getSprites().size(), 247u);
	EXPECT_EQ(bank->getPositions().size(), 247u);
	ASSERT_EQ(bank->getTextureCount(), 1u);
	ASSERT_NE(bank->getTexture(0), nullptr);
	EXPECT_EQ(bank->getTexture(0)->getOriginalSize(), core::dimension2d<s32>(128, 128));
	EXPECT_EQ(font()->getDimension(L""), core::dimension2d<s32>(0, 10));
	// The space is 2 pixels wide; the last character (278) is the last icon.
	EXPECT_EQ(font()->getDimension(L" ").Width, 2);
	EXPECT_EQ(font()->getSpriteNoFromChar(L"\x116"), 246u);
	EXPECT_TRUE(Log.Lines.empty());
	// Its bank is registered under the font's name with its capitals, so a look-up, made in lower case, never
	// finds it; the name is then taken for a missing file.
	EXPECT_EQ(Environment->getSpriteBank("#DefaultFont"), nullptr);
	EXPECT_TRUE(logged("Could not load sprite bank because the file does not exist: #DefaultFont"));
}

TEST_F(BuiltInFont, MeasuresLinesWithKerningAndFallsBackToTheSpace)
{
	gui::IGUIFont* f = font();
	const s32 a = f->getDimension(L"A").Width;
	const s32 b = f->getDimension(L"b").Width;
	const s32 space = f->getDimension(L" ").Width;
	f->setKerningWidth(1);
	EXPECT_EQ(f->getDimension(L"Ab").Width, a + b + 2);
	// A character the font lacks is the space.
	EXPECT_EQ(f->getDimension(L"\x2603").Width, space + 1);
	f->setKerningWidth(0);

	const struct
	{
		const wchar_t* Text;
		s32 Height;
	} breaks[] = {{L"Ab\r\nAb", 20}, {L"Ab\nAb", 20}, {L"Ab\rAb", 20}, {L"Ab\n\nAb", 30}, {L"Ab\n", 20}};
	for (const auto& c : breaks)
		EXPECT_EQ(f->getDimension(c.Text), core::dimension2d<s32>(a + b, c.Height)) << c.Height;

	EXPECT_EQ(f->getCharacterFromPos(L"Ab", 0), 0);
	EXPECT_EQ(f->getCharacterFromPos(L"Ab", a + 1), 1);
	EXPECT_EQ(f->getCharacterFromPos(L"Ab", a + b + 1), -1);
	EXPECT_EQ(f->getCharacterFromPos(L"", 0), -1);
	// The character under a pixel is found without kerning, though drawing and measuring add it.
	f->setKerningWidth(5);
	EXPECT_EQ(f->getCharacterFromPos(L"Ab", a + 3), 1);
	EXPECT_EQ(f->getCharacterFromPos(L"Ab", a + b + 3), -1);
	f->setKerningWidth(0);
}

TEST_F(BuiltInFont, DrawsEachCharacterFromItsCellIncludingLineBreaks)
{
	gui::IGUIFont* f = font();
	Driver->Calls.clear();
	const core::rect<s32> clip(0, 0, 100, 100);
	f->draw(L"A\nb", core::rect<s32>(10, 20, 110, 40), video::SColor(255, 1, 2, 3), false, false, &clip);
	ASSERT_EQ(Driver->Calls.size(), 3u);
	const s32 a = f->getDimension(L"A").Width;
	const s32 space = f->getDimension(L" ").Width;
	EXPECT_EQ(Driver->Calls[0].Rect.UpperLeftCorner, core::position2d<s32>(10, 20));
	EXPECT_EQ(Driver->Calls[1].Rect.UpperLeftCorner, core::position2d<s32>(10 + a, 20));
	EXPECT_EQ(Driver->Calls[2].Rect.UpperLeftCorner, core::position2d<s32>(10 + a + space, 20));
	EXPECT_EQ(Driver->Calls[1].Source.getWidth(), space);
	EXPECT_EQ(Driver->Calls[0].Colors[0], video::SColor(255, 1, 2, 3));
	EXPECT_TRUE(Driver->Calls[0].Clipped);

	// Centred: a 7-pixel text in 10 pixels starts 1 pixel in; a 13-pixel one 2 pixels before the edge.
	// With kerning -1 letters advance 3 pixels and spaces 1.
	f->setKerningWidth(-1);
	const struct
	{
		const wchar_t* Text;
		s32 Width;
		s32 Start;
	} centred[] = {{L"AA ", 7, 1}, {L"AAA    ", 13, -2}};
	for (const auto& c : centred)
	{
		ASSERT_EQ(f->getDimension(c.Text).Width, c.Width);
		Driver->Calls.clear();
		f->draw(c.Text, core::rect<s32>(0, 0, 10, 10), video::SColor(255, 0, 0, 0), true, false, nullptr);
		ASSERT_FALSE(Driver->Calls.empty());
		EXPECT_EQ(Driver->Calls[0].Rect.UpperLeftCorner.X, c.Start) << c.Width;
	}
	f->setKerningWidth(0);
}
} // namespace
} // namespace test
} // namespace zaz
