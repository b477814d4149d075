// Fonts read from XML font descriptions: characters over two textures, the rectangle separators, damaged
// descriptions, and the font cache's names.
#include "../io/FileTestSupport.h"
#include "CGUIFont.h"
#include "GUITestSupport.h"
#include "IGUISpriteBank.h"

#include <filesystem>

namespace zaz
{
namespace test
{
namespace
{
//! Two 16 x 8 textures beside the descriptions, in a folder of their own.
const char TexturesScript[] = R"(
import os, struct, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
def png(name, width, height, grey):
    rows = b''.join(b'\x00' + bytes([grey] * width * 3) for _ in range(height))
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    open(name, 'wb').write(data + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
os.makedirs('Fonts', exist_ok=True)
png('Fonts/first.png', 16, 8, 80)
png('Fonts/second.png', 16, 8, 160)
)";

class FontDescriptions : public GUITest
{
protected:
	void SetUp() override { ASSERT_TRUE(runPython(Folder, TexturesScript)); }

	//! Writes a description into the fonts folder and returns its path.
	std::string describe(const std::string& name, const std::string& body)
	{
		const std::string path = Folder / ("Fonts/" + name);
		writeWholeFile(path, "<?xml version=\"1.0\"?>\n" + body);
		return path;
	}

	ScratchFolder Folder;
};

TEST_F(FontDescriptions, CharactersSpreadOverTwoTexturesWithTheirSpacing)
{
	// The first texture follows the font element directly, without a node between them.
	const std::string path = describe("Two.xml", R"(<font type="bitmap"><Texture index="0" filename="first.png" hasAlpha="true"/>
  <Texture index="1" filename="second.png" hasAlpha="true"/>
  <c c="A" r="1, 2, 5, 9" u="1" o="2" i="0"/>
  <c c="B" r="6,1,9,8" i="1"/>
  <c c=" " r="0,0,3,4" i="0"/>
</font>)");
	gui::IGUIFont* font = Environment->getFont(path.c_str());
	ASSERT_NE(font, nullptr);
	auto* bitmap = static_cast<gui::CGUIFont*>(font);
	gui::IGUISpriteBank* bank = bitmap->getSpriteBank();
	ASSERT_EQ(bank->getTextureCount(), 2u);
	ASSERT_NE(bank->getTexture(0), nullptr);
	ASSERT_NE(bank->getTexture(1), nullptr);
	EXPECT_NE(bank->getTexture(0), bank->getTexture(1));
	EXPECT_EQ(bank->getTexture(1)->MinFilter, video::ETFT_NEAREST);
	EXPECT_EQ(bitmap->getCharacterCount(), 3u);
	// The tallest rectangle, 7 pixels; A advances 1 + 4 + 2.
	EXPECT_EQ(font->getDimension(L"AB"), core::dimension2d<s32>(7 + 3, 7));
	EXPECT_EQ(font->getKerningWidth(L"A", L"A"), 2 + 1);

	// B is drawn from the second texture's rectangle; a missing character as the space.
	Driver->Calls.clear();
	font->draw(L"AB?", core::rect<s32>(10, 10, 100, 30), video::SColor(255, 255, 255, 255));
	ASSERT_EQ(Driver->Calls.size(), 3u);
	EXPECT_EQ(Driver->Calls[0].Rect.UpperLeftCorner, core::position2d<s32>(11, 10));
	EXPECT_EQ(Driver->Calls[0].Texture, bank->getTexture(0));
	EXPECT_EQ(Driver->Calls[1].Rect.UpperLeftCorner, core::position2d<s32>(17, 10));
	EXPECT_EQ(Driver->Calls[1].Source, core::rect<s32>(6, 1, 9, 8));
	EXPECT_EQ(Driver->Calls[1].Texture, bank->getTexture(1));
	EXPECT_EQ(Driver->Calls[2].Source, core::rect<s32>(0, 0, 3, 4));
	for (ELOG_LEVEL level : Log.Levels)
		EXPECT_EQ(level, ELL_INFORMATION);
}

// Underhangs and overhangs near the largest integer would overflow a line's width: each glyph's measures
// stay within 65536 pixels either way and lines are summed without wrapping.
TEST_F(FontDescriptions, HugeGlyphMeasuresNeitherWrapNorRunAway)
{
	const std::string path = describe("Huge.xml", R"(<font type="bitmap"><Texture index="0" filename="first.png" hasAlpha="true"/>
  <c c="A" r="0,0,1,1" u="1431655759" o="1431655759" i="0"/>
</font>)");
	gui::IGUIFont* font = Environment->getFont(path.c_str());
	ASSERT_NE(font, nullptr);
	const s32 advance = 65536 + 1 + 65536;
	EXPECT_EQ(font->getDimension(L"AAA").Width, 3 * advance);
	EXPECT_EQ(font->getCharacterFromPos(L"AAA", advance + 1), 1);
	Driver->Calls.clear();
	font->draw(L"AAA", core::rect<s32>(0, 0, 100, 30), video::SColor(255, 255, 255, 255));
	ASSERT_EQ(Driver->Calls.size(), 3u);
	EXPECT_EQ(Driver->Calls[2].Rect.UpperLeftCorner.X, 2 * advance + 65536);
}

// Glyphs taller than the integers reach, from the bottom or from a top that wraps below 0, would overflow the line
// height and the height of every text of two lines: each glyph's height is bounded as its width is.
TEST_F(FontDescriptions, TallGlyphsNeitherWrapTheLineHeightNorTheTextHeight)
{
	const std::string path = describe("Tall.xml", R"(<font type="bitmap"><Texture index="0" filename="first.png" hasAlpha="true"/>
  <c c="B" r="0,0,1,2147483647" i="0"/>
  <c c="C" r="0,2147483648,1,0" i="0"/>
</font>)");
	gui::IGUIFont* font = Environment->getFont(path.c_str());
	ASSERT_NE(font, nullptr);
	const s32 line = font->getDimension(L"B").Height;
	EXPECT_EQ(line, 65536);
	EXPECT_EQ(font->getDimension(L"B\nC"), core::dimension2d<s32>(1, 2 * line));
	// Centred vertically in a small rectangle, the two lines start half their height above it.
	Driver->Calls.clear();
	font->draw(L"B\nB", core::rect<s32>(0, 0, 10, 10), video::SColor(255, 255, 255, 255), false, true);
	ASSERT_EQ(Driver->Calls.size(), 3u);
	EXPECT_EQ(Driver->Calls[0].Rect.UpperLeftCorner.Y, (10 - 2 * line) / 2);
}

TEST_F(FontDescriptions, RectangleSeparatorsAndOddCharacters)
{
	const std::string path = describe("odd.xml", R"(<font type="bitmap">
  <Texture index="0" filename="first.png"/>
  <c c="a" r="1, 2, 3, 4"/>
  <c c="b" r="1,2,3,4"/>
  <c c="c" r="1 ,2 ,3 ,4"/>
  <c c="d" r="1;2,3,4"/>
  <c r="0,0,9,9"/>
  <c c="" r="0,0,9,9"/>
  <c c="a" r="0,0,7,7"/>
</font>)");
	gui::IGUIFont* font = Environment->getFont(path.c_str());
	ASSERT_NE(font, nullptr);
	auto* bitmap = static_cast<gui::CGUIFont*>(font);
	const core::array<core::rect<s32>>& positions = bitmap->getSpriteBank()->getPositions();
	// The elements without a character add nothing; the second "a" adds an entry but the first one stays.
	ASSERT_EQ(positions.size(), 5u);
	for (u32 i = 0; i < 3; ++i)
		EXPECT_EQ(positions[i], core::rect<s32>(1, 2, 3, 4)) << i;
	EXPECT_EQ(positions[3], core::rect<s32>(1, 0, 0, 0));
	EXPECT_EQ(font->getDimension(L"a").Width, 2);
	// A font without a space falls back to its first entry.
	EXPECT_EQ(font->getDimension(L"?").Width, 2);
}

// A rectangle padded to two megabytes still reads as its four numbers: narrowed one character at a time,
// the text copied itself at each one and the font took minutes to load.
TEST_F(FontDescriptions, ARectangleOfTwoMegabytesIsReadWhole)
{
	const std::string path = describe("padded.xml", "<font type=\"bitmap\"><Texture index=\"0\" filename=\"first.png\"/>"
	                                                "<c c=\"a\" r=\"1, 2, 5, 4" + std::string(2u << 20, ' ') + "\"/></font>");
	gui::IGUIFont* font = Environment->getFont(path.c_str());
	ASSERT_NE(font, nullptr);
	const core::array<core::rect<s32>>& positions = static_cast<gui::CGUIFont*>(font)->getSpriteBank()->getPositions();
	ASSERT_EQ(positions.size(), 1u);
	EXPECT_EQ(positions[0], core::rect<s32>(1, 2, 5, 4));
	EXPECT_EQ(font->getDimension(L"a").Width, 4);
}

TEST_F(FontDescriptions, DamagedDescriptionsFailWithTheirMessage)
{
	const struct
	{
		const char* Name;
		const char* Body;
		const char* Message;
	} cases[] = {
	    {"missing.xml", R"(<font type="bitmap"><Texture index="0" filename="none.png"/><c c="a" r="0,0,2,2"/></font>)",
	     "Unable to load all textures in the font, aborting"},
	    {"far.xml", R"(<font type="bitmap"><Texture index="2000000000" filename="first.png"/></font>)",
	     "Unable to load all textures in the font, aborting"},
	    {"negative.xml", R"(<font type="bitmap"><Texture index="-1" filename="first.png"/></font>)",
	     "Unable to load all textures in the font, aborting"},
	    {"vector.xml", R"(<font type="vector"><c c="a" r="0,0,2,2"/></font>)",
	     "XML vector fonts are not supported yet"},
	};
	for (const auto& c : cases)
	{
		Log.Lines.clear();
		const std::string path = describe(c.Name, c.Body);
		EXPECT_EQ(Environment->getFont(path.c_str()), nullptr) << c.Name;
		EXPECT_TRUE(logged(c.Message)) << c.Name;
		EXPECT_EQ(Environment->getSpriteBank(path.c_str()), nullptr) << c.Name;
	}
}

TEST_F(FontDescriptions, AFontThatFailedLoadsOnceItsTextureIsThere)
{
	const std::string path =
	    describe("later.xml", R"(<font type="bitmap"><Texture index="0" filename="later.png"/><c c="a" r="0,0,2,2"/></font>)");
	EXPECT_EQ(Environment->getFont(path.c_str()), nullptr);
	std::filesystem::copy_file(Folder / "Fonts/first.png", Folder / "Fonts/later.png");
	gui::IGUIFont* font = Environment->getFont(path.c_str());
	ASSERT_NE(font, nullptr);
	EXPECT_EQ(font->getDimension(L"a").Width, 2);
}

TEST_F(FontDescriptions, DescriptionWithoutCharactersMeasuresAndDrawsNothing)
{
	const std::string path = describe("empty.xml", R"(<font type="bitmap"><Texture index="0" filename="first.png"/></font>)");
	gui::IGUIFont* font = Environment->getFont(path.c_str());
	ASSERT_NE(font, nullptr);
	EXPECT_EQ(font->getDimension(L"abc"), core::dimension2d<s32>(0, 0));
	EXPECT_EQ(font->getCharacterFromPos(L"abc", 1), -1);
	EXPECT_EQ(static_cast<gui::IGUIFontBitmap*>(font)->getSpriteNoFromChar(L"a"), 0u);
	Driver->Calls.clear();
	font->draw(L"abc", core::rect<s32>(0, 0, 10, 10), video::SColor(255, 0, 0, 0));
	EXPECT_TRUE(Driver->Calls.empty());
}

TEST_F(FontDescriptions, CacheFindsAFontUnderAnySpellingOfItsName)
{
	const std::string path =
	    describe("Mixed.XML", R"(<font type="bitmap"><Texture index="0" filename="first.png"/><c c="a" r="0,0,2,2"/></font>)");
	// The file is opened under its own name on a file system that tells cases apart, and the textures are
	// found beside it without moving the process's working directory.
	const std::filesystem::path workingDirectory = std::filesystem::current_path();
	gui::IGUIFont* font = Environment->getFont(path.c_str());
	ASSERT_NE(font, nullptr);
	EXPECT_EQ(std::filesystem::current_path(), workingDirectory);
	std::string lower = path;
	for (char& c : lower)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	ASSERT_FALSE(std::filesystem::exists(lower));
	EXPECT_EQ(Environment->getFont(lower.c_str()), font);
}

TEST_F(FontDescriptions, FontsSortedBeforeTheBuiltInOneLeaveItInPlace)
{
	describe("!first.xml", R"(<font type="bitmap"><Texture index="0" filename="first.png"/><c c="a" r="0,0,2,2"/></font>)");
	gui::IGUIFont* builtIn = Environment->getBuiltInFont();
	// A name beginning with "!" sorts before "#DefaultFont"; it is given relative to the fonts folder.
	const std::filesystem::path workingDirectory = std::filesystem::current_path();
	std::filesystem::current_path(Folder / "Fonts");
	gui::IGUIFont* early = Environment->getFont("!first.xml");
	std::filesystem::current_path(workingDirectory);
	ASSERT_NE(early, nullptr);
	EXPECT_EQ(Environment->getFont("!FIRST.xml"), early);
	EXPECT_EQ(Environment->getBuiltInFont(), builtIn);
	gui::IGUISkin* skin = Environment->createSkin(gui::EGST_WINDOWS_CLASSIC);
	EXPECT_EQ(skin->getFont(gui::EGDF_DEFAULT), builtIn);
	skin->drop();
}
} // namespace
} // namespace test
} // namespace zaz
