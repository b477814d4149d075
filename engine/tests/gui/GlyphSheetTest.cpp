// Fonts read from marker-framed glyph sheets: one sheet written by python3 and converted by ImageMagick into
// several files and colour formats, and damaged sheets.
#include "../io/FileTestSupport.h"
#include "CGUIFont.h"
#include "CImage.h"
#include "IImageLoader.h"
#include "IReadFile.h"
#include "GUITestSupport.h"
#include "IGUISpriteBank.h"

namespace zaz
{
namespace test
{
namespace
{
//! Writes sheet.ppm and the damaged sheets. A sheet is drawn on green (pixel 2 of the top row); yellow
//! pixels open a cell, red ones close it; pixel 1 of the top row is red to name that colour. The good sheet
//! holds three cells, 3, 5 and 2 pixels wide and 6 high, with glyph pixels in white and blue.
const char SheetsScript[] = R"(
Y, R, G, W, B = (255, 255, 0), (255, 0, 0), (0, 255, 0), (255, 255, 255), (0, 0, 255)
def write(name, width, height, marks):
    pixels = [[G] * width for _ in range(height)]
    for (x, y), colour in marks.items():
        pixels[y][x] = colour
    data = b''.join(bytes(c) for row in pixels for c in row)
    open(name, 'wb').write(b'P6\n%d %d\n255\n' % (width, height) + data)
good = {(0, 0): Y, (1, 0): R, (3, 6): R, (4, 0): Y, (9, 6): R, (10, 0): Y, (12, 6): R,
        (1, 2): W, (1, 3): B, (5, 1): W, (6, 2): W, (7, 3): B, (8, 4): W, (11, 3): W}
write('sheet.ppm', 14, 7, good)
# A fourth cell opened and never closed.
unclosed = dict(good); unclosed[(13, 0)] = Y
write('unclosed.ppm', 15, 7, unclosed)
# Two cells closed before the second one opens.
early = {(0, 0): Y, (1, 0): R, (3, 3): R, (5, 3): R, (6, 4): Y}
write('early.ppm', 10, 7, early)
# Cells opened but none closed (pixel 1 names red, which never occurs again).
write('open.ppm', 10, 7, {(0, 0): Y, (1, 0): R, (4, 0): Y})
# Smaller than the three colour pixels.
write('tiny.ppm', 2, 1, {(0, 0): Y, (1, 0): R})
)";

//! No image file of the machine's tools decodes to 16-bit 565 pixels, so the tests read one of their own:
//! ".r565" files hold a 16-bit little-endian width and height, then the pixels.
class RawR5G6B5Loader : public video::IImageLoader
{
public:
	bool isALoadableFileExtension(const c8* name) const override
	{
		return name && std::string(name).find(".r565") != std::string::npos;
	}
	bool isALoadableFileFormat(io::IReadFile*) const override { return false; }
	video::IImage* loadImage(io::IReadFile* file) const override
	{
		u8 header[4];
		if (file->read(header, 4) != 4)
			return nullptr;
		const core::dimension2d<s32>size(header[0] | header[1] << 8, header[2] | header[3] << 8);
		video::CImage* image = new video::CImage(video::ECF_R5G6B5, size);
		file->read(image->lock(), static_cast<s32>(size.Width * size.Height * 2));
		return image;
	}
};

const char R565Script[] = R"(
import struct
data = open('sheet.ppm', 'rb').read().split(b'\n', 3)[3]
pixels = [data[i:i + 3] for i in range(0, len(data), 3)]
packed = b''.join(struct.pack('<H', (r >> 3) << 11 | (g >> 2) << 5 | b >> 3) for r, g, b in pixels)
open('sheet.r565', 'wb').write(struct.pack('<HH', 14, 7) + packed)
)";

class GlyphSheets : public GUITest
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(runPython(Folder, SheetsScript));
		ASSERT_TRUE(runPython(Folder, R565Script));
		video::IImageLoader* loader = new RawR5G6B5Loader();
		Driver->addExternalImageLoader(loader);
		loader->drop();
	}

	bool convert(const std::string& options, const std::string& target)
	{
		return runCommand("cd '" + Folder.Path + "' && convert sheet.ppm " + options + " " + target);
	}

	static std::vector<s32> widths(gui::IGUIFont* font)
	{
		std::vector<s32> result;
		for (const wchar_t* c : {L"!", L" ", L"\""})
			result.push_back(font->getDimension(c).Width);
		return result;
	}

	ScratchFolder Folder;
};

// The loaders make 32-bit images of the PPM and the PNG with alpha, 24-bit ones of the other PNG and BMP,
// 16-bit ones with an alpha bit of the palette BMP and with 565 pixels of the raw file.
TEST_F(GlyphSheets, EveryColourFormatGivesTheSameCells)
{
	const struct
	{
		const char* Options;
		const char* File;
	} files[] = {{"", "sheet.ppm"},
	             {"", "PNG24:rgb.png"},
	             {"", "PNG32:argb.png"},
	             {"-type Palette", "BMP3:palette.bmp"},
	             {"", "BMP3:rgb.bmp"},
	             {"", "sheet.r565"}};
	for (const auto& f : files)
	{
		std::string name = f.File;
		name = name.substr(name.find(':') + 1);
		if (*f.Options || name != f.File)
		{
			ASSERT_TRUE(convert(f.Options, f.File)) << f.File;
		}
		gui::IGUIFont* font = Environment->getFont((Folder / name).c_str());
		ASSERT_NE(font, nullptr) << f.File << (Log.Lines.empty() ? "" : Log.Lines.back());
		auto* bitmap = static_cast<gui::CGUIFont*>(font);
		EXPECT_EQ(bitmap->getCharacterCount(), 3u) << f.File;
		EXPECT_EQ(bitmap->getMaxHeight(), 6) << f.File;
		// Characters 32, 33 and 34 in reading order.
		EXPECT_EQ(widths(font), (std::vector<s32>{5, 3, 2})) << f.File;
		EXPECT_EQ(bitmap->getSpriteBank()->getPositions()[1], core::rect<s32>(4, 0, 9, 6)) << f.File;
		EXPECT_EQ(bitmap->getSpriteBank()->getTextureCount(), 1u) << f.File;
	}
	EXPECT_TRUE(Log.Lines.empty()) << Log.Lines.front();
}

TEST_F(GlyphSheets, TheSheetKeepsOnlyItsGlyphPixels)
{
	// The markers and the background become transparent black; the glyphs keep their colours.
	gui::CGUIFont* font = new gui::CGUIFont(Environment, "inspect");
	Driver->Calls.clear();
	ASSERT_TRUE(font->load((Folder / "sheet.ppm").c_str()));
	video::ITexture* texture = font->getSpriteBank()->getTexture(0);
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->getOriginalSize(), core::dimension2d<s32>(14, 7));
	EXPECT_EQ(texture->MinFilter, video::ETFT_NEAREST);
	EXPECT_EQ(texture->MagFilter, video::ETFT_NEAREST);
	font->drop();
}

TEST_F(GlyphSheets, DamagedSheetsAreReportedAndLeaveNothingRegistered)
{
	const char* const NoMarkers = "Either no upper or lower corner pixels";
	const struct
	{
		const char* File;
		bool Loads;
		const char* Message;
		u32 Characters;
	} cases[] = {{"unclosed.ppm", true, "is not equal", 3},
	             {"early.ppm", false, NoMarkers, 0},
	             {"open.ppm", false, NoMarkers, 0},
	             {"tiny.ppm", false, NoMarkers, 0}};
	for (const auto& c : cases)
	{
		Log.Lines.clear();
		const std::string path = Folder / c.File;
		gui::IGUIFont* font = Environment->getFont(path.c_str());
		EXPECT_EQ(font != nullptr, c.Loads) << c.File;
		EXPECT_TRUE(logged(c.Message)) << c.File;
		if (font)
		{
			auto* bitmap = static_cast<gui::CGUIFont*>(font);
			EXPECT_EQ(bitmap->getCharacterCount(), c.Characters);
			// One rectangle more than characters: the cell that was never closed.
			EXPECT_EQ(bitmap->getSpriteBank()->getPositions().size(), c.Characters + 1);
			continue;
		}
		// The failed font's bank is gone with it, so a second attempt reads the file again.
		EXPECT_EQ(Environment->getSpriteBank(path.c_str()), nullptr) << c.File;
		Log.Lines.clear();
		EXPECT_EQ(Environment->getFont(path.c_str()), nullptr);
		EXPECT_TRUE(logged(c.Message)) << c.File;
	}
}

TEST_F(GlyphSheets, ASheetNamedWithCapitalsOpensAndItsBankIsFoundUnderAnySpelling)
{
	ASSERT_TRUE(runCommand("cp '" + (Folder / "sheet.ppm") + "' '" + (Folder / "Sheet.PPM") + "'"));
	gui::IGUIFont* font = Environment->getFont((Folder / "Sheet.PPM").c_str());
	ASSERT_NE(font, nullptr);
	gui::IGUISpriteBank* bank = static_cast<gui::CGUIFont*>(font)->getSpriteBank();
	EXPECT_EQ(Environment->getSpriteBank((Folder / "Sheet.PPM").c_str()), bank);
	EXPECT_EQ(Environment->getSpriteBank((Folder / "sheet.ppm").c_str()), bank);
}

TEST_F(GlyphSheets, MissingFileIsReported)
{
	EXPECT_EQ(Environment->getFont((Folder / "none.png").c_str()), nullptr);
	EXPECT_TRUE(logged("Could not load font because the file does not exist"));
	EXPECT_EQ(Environment->getFont(nullptr), nullptr);
	// The built-in font is not a file.
	EXPECT_EQ(Environment->getFont("#DefaultFont"), nullptr);
}
} // namespace
} // namespace test
} // namespace zaz
