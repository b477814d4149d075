// Online UI sprite fonts: UTF-8 to glyphs, numbers per language, shortening, scrolling, wrapping and paging,
// seen through a recording drawing object; and fonts written into a pack drawn on the headless screen.
#include "CKestraASprite.h"
#include "CKestraFont.h"
#include "CKestraIndexedImage.h"
#include "CKestraMemoryStream.h"
#include "KestraHostServices.h"
#include "LandscapeScreen.h"
#include "RecordingGraphics.h"
#include "TestFolder.h"

#include "fixtures/GtxWriter.h"
#include "fixtures/KestraFontWriter.h"
#include "fixtures/KestraPakWriter.h"
#include "fixtures/KestraSpriteWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>

using fixtures::KestraFontWriter;
using fixtures::KestraSpriteWriter;
using kestra::CKestraFont;
using kestra_tests::RecordingGraphics;

namespace
{

using kestra_tests::RecordingFont;
using kestra_tests::Shown;
const int kHeight = kestra_tests::kRecordingFontHeight;

// Gives each test a new font and an empty recorder. The recorder gathers regions across calls, so
// tests clear it between cases.
class Font : public ::testing::Test
{
protected:
	// The language is shared by the whole process; without this reset a number test would change
	// the separators for later tests.
	void TearDown() override { kestra::HostServices().language = 0; }

	std::unique_ptr<CKestraFont> font = RecordingFont(5); // glyphs advance 6 with the spacing of 1
	RecordingGraphics g;
};

} // namespace

TEST_F(Font, Utf8TextsMapToTheirGlyphs)
{
	// A number in angle brackets is a glyph index; <160> appears for a character the font cannot
	// show. A malformed sequence must neither swallow the letter after it nor read past the
	// terminator.
	const struct
	{
		const char* text;
		const char* shown;
	} cases[] = {
		{"\xC3\xA9", "<190>"},                   // U+00E9
		{"\xE2\x82\xAC", "<213>"},               // U+20AC
		{"\xE2\x80\xA2", "<217>"},               // U+2022
		{"\xE2\x84\xA2", "<216>"},               // U+2122
		{"\xC2\xB0", "<218>"},                   // U+00B0
		{"\xC3\xBD\xC3\xBF", "9\""},             // U+00FD and U+00FF borrow '9' and '"'
		{"a\xE9", "a<160>"},                     // a lone byte before the terminator
		{"\xF0\x9F\x98\x80" "A", "<160>A"},       // a four-byte character: one the font cannot show
		{"\xF0\x9F\x98" "A", "<160>A"},           // a cut four-byte sequence reads as a three-byte one
		{"\xE2\x82", "<160>"},                   // a cut three-byte sequence reads as a two-byte one
		{"F\tG\x01H", "FGH"},                    // control characters draw nothing
	};
	for (const auto& c : cases)
	{
		g.regions.clear();
		font->DrawString(&g, c.text, 10, 20, 20);
		EXPECT_EQ(Shown(g), c.shown) << c.text;
	}
	// Skipped characters do not move the pen; a space moves it without drawing.
	g.regions.clear();
	font->DrawString(&g, "F\tG H", 10, 20, 20);
	ASSERT_EQ(g.regions.size(), 3u);
	EXPECT_EQ(g.regions[0].x, 10);
	EXPECT_EQ(g.regions[1].x, 16);
	// F takes 10 to 16, the tab nothing, G 16 to 22 and the space 22 to 28.
	EXPECT_EQ(g.regions[2].x, 28);
	EXPECT_EQ(g.colors[0], 0xFFFFFFFFu);
	EXPECT_FALSE(g.m_tintImages);
}

TEST_F(Font, AnchorsMeasureTheTextAndLineFeedsStartNewLines)
{
	font->SetFontColor(0xFF123456);
	font->DrawString(&g, "ab\ncde", 100, 50, 8 | 32); // right and bottom: 3 x 6 wide, 8 + 4 + 8 high
	ASSERT_EQ(g.regions.size(), 5u);
	// The block is anchored by its widest line: 100 - 18 = 82. The shorter first line starts there
	// too and is not aligned to the right by itself.
	EXPECT_EQ(g.regions[0].x, 82);
	EXPECT_EQ(g.regions[0].y, 30);
	EXPECT_EQ(g.regions[2].x, 82) << "the line feed returns the pen";
	// 30 plus a glyph height of 8 and a gap of 4. The gap is not counted after the last line, so
	// the height is 20.
	EXPECT_EQ(g.regions[2].y, 42);
	EXPECT_EQ(g.colors[0], 0xFF123456u);
	EXPECT_EQ(font->GetWidth(), 18);
	EXPECT_EQ(font->GetHeight(), 20);
}

TEST_F(Font, NumbersTakeTheSeparatorsOfTheLanguage)
{
	// Languages 3 and 5 leave four digits ungrouped, while 4 groups them. INT_MIN is included
	// because its magnitude does not fit an int.
	const struct
	{
		int n, language;
		const char* shown;
	} cases[] = {
		{1234567, 0, "1,234,567"}, {1234567, 1, "1,234,567"}, {1234567, 2, "1.234.567"}, {1234567, 3, "1 234 567"},
		{1234, 3, "1234"},         {1234, 5, "1234"},         {1234, 4, "1 234"},         {123456, 0, "123,456"},
		{0, 0, "0"},               {-5, 0, "-5"},             {INT_MIN, 0, "-2,147,483,648"}, {999, 2, "999"},
	};
	for (const auto& c : cases)
	{
		kestra::HostServices().language = c.language;
		g.regions.clear();
		font->DrawNumber(&g, c.n, 100, 30, 0);
		EXPECT_EQ(Shown(g), c.shown) << c.n << " in language " << c.language;
	}
	// Left-anchored numbers start at x; a '-' goes left of it.
	kestra::HostServices().language = 0;
	g.regions.clear();
	font->DrawNumber(&g, 123456, 100, 30, 0);
	// Searching for the smallest x keeps the check independent of the order in which digits are
	// drawn.
	EXPECT_EQ(std::min_element(g.regions.begin(), g.regions.end(), [](auto& a, auto& b) { return a.x < b.x; })->x, 100);
	g.regions.clear();
	font->DrawNumber(&g, -5, 100, 30, 0);
	ASSERT_EQ(g.regions.size(), 2u);
	// The digit is recorded first, at x; the sign follows one advance to its left, 100 - 6.
	EXPECT_EQ(g.regions[0].x, 100);
	EXPECT_EQ(g.regions[1].x, 94);
	font->UpdateStringSize(-1234);
	// The sign and the separator count towards the width: "-1,234" is six glyphs.
	EXPECT_EQ(font->GetWidth(), 6 * 6);
}

TEST_F(Font, TextsTooWideAreShortenedWholeCharactersAtATime)
{
	// The room holds five glyphs, so a longer text keeps three characters and two dots. DrawString
	// keeps the beginning, DrawStringEx the end. Characters of several bytes count once and are
	// dropped whole.
	const struct
	{
		const char* text;
		bool atStart;
		const char* shown;
	} cases[] = {
		{"abcdefgh", false, "abc.."},
		{"abcdefgh", true, "..fgh"},
		{"abcde", false, "abcde"},
		{"ab cdefg", false, "ab..."}, // a space before the two dots becomes a third dot
		{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", false, "<190><190><190>.."},
		{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true, "..<190><190><190>"},
		{"\xE2\x82\xAC" "abcdef", true, "..def"},
		{"\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", false,
		 "<160><160><160>.."},
		{"abcdefgh", false, "."}, // no room: a dot is as short as it gets
	};
	for (const auto& c : cases)
	{
		g.regions.clear();
		// The case showing "." is the one without room; the others get five advances, 30 pixels.
		const int room = std::string(c.shown) == "." ? 0 : 5 * 6;
		if (c.atStart)
			font->DrawStringEx(&g, c.text, 0, 0, 20, room);
		else
			font->DrawString(&g, c.text, 0, 0, 20, room);
		EXPECT_EQ(Shown(g), c.shown) << c.text << (c.atStart ? " at its start" : "");
	}
	// A null text is accepted by both forms and draws nothing.
	g.regions.clear();
	font->DrawString(&g, nullptr, 0, 0, 20, 30);
	font->DrawStringEx(&g, nullptr, 0, 0, 20, 30);
	EXPECT_TRUE(g.regions.empty());
}

TEST(FontScroll, TheLineEntersAtTheMiddleMovesLeftAndStartsAgain)
{
	const std::unique_ptr<CKestraFont> font = RecordingFont(9); // glyphs advance 10
	RecordingGraphics g;
	g.SetClip(0, 0, 480, 320);
	font->UpdateStringSizeEN("abcd"); // 40 wide
	std::vector<int> xs;
	// 92 calls cover one full pass, the return to position 0 and one step of the next pass.
	for (int call = 0; call < 92; ++call)
	{
		g.regions.clear();
		font->DrawScrollString(&g, "abcd", 200, 100, 100);
		// Only a line recorded with all four glyphs and starting with 'a' counts; srcX holds the
		// glyph index, the character minus 32. The size is tested first, so an empty record is
		// never indexed.
		const bool whole = g.regions.size() == 4 && g.regions[0].srcX == 'a' - 32;
		xs.push_back(whole ? g.regions[0].x : -1);
	}
	EXPECT_EQ(xs[0], 200 + 49);
	EXPECT_EQ(xs[1], 200 + 48);
	EXPECT_EQ(xs[49], 200) << "position 50";
	EXPECT_EQ(xs[89], -1) << "position 90: the line has left the window";
	EXPECT_EQ(xs[90], 200 + 50) << "the call that would take the position to 91";
	// The window clips the line and the caller's clip comes back.
	EXPECT_EQ(g.GetClip().left, 0);
	EXPECT_EQ(g.GetClip().right, 480);
	g.regions.clear();
	// The record is not cleared inside this loop. The earlier calls ended at position 1, so these
	// reach 61, where the line has passed 11 pixels beyond the window's left edge.
	for (int call = 0; call < 60; ++call)
		font->DrawScrollString(&g, "abcd", 200, 100, 100);
	for (const auto& region : g.regions)
		EXPECT_GE(region.x, 200);
}

TEST_F(Font, PagesWrapAtSpacesOrBeforeTheGlyphThatDoesNotFit)
{
	const int room = 5 * 6;
	// The room holds five glyphs; "bbb" does not fit after "aaa " and moves down whole. The space
	// at the break is not drawn.
	EXPECT_EQ(font->InitPage("aaa bbb", room), 2);
	font->DrawPage(&g, "aaa bbb", 10, 20, 20, 0);
	EXPECT_EQ(Shown(g), "aaabbb");
	ASSERT_EQ(g.regions.size(), 6u);
	EXPECT_EQ(g.regions[3].x, 10);
	EXPECT_EQ(g.regions[3].y, 20 + 12) << "the next line, one line height down";

	EXPECT_EQ(font->InitPage("aaaaaaa", room), 2);
	// The break is the index of the line's last byte, so 4 means five glyphs on the first line.
	EXPECT_EQ(font->GetLineBreak(0), 4);
	g.regions.clear();
	font->DrawPage(&g, "aaaaaaa", 10, 20, 20, 0);
	EXPECT_EQ(std::count_if(g.regions.begin(), g.regions.end(), [](auto& r) { return r.y == 20; }), 5);
	EXPECT_EQ(std::count_if(g.regions.begin(), g.regions.end(), [](auto& r) { return r.y == 32; }), 2);

	// An empty text still counts as one line, and two line feeds in a row keep the empty line
	// between them.
	EXPECT_EQ(font->InitPage("", room), 1);
	EXPECT_EQ(font->InitPage("ab\n\ncd", room), 3);
}

TEST_F(Font, PagesNarrowerThanAGlyphAndLongerThanAThousandLinesEnd)
{
	// The room is less than one advance; a line must still take a glyph, or wrapping would never
	// move on.
	EXPECT_EQ(font->InitPage("abc", 3), 3) << "each glyph alone on its line";
	font->DrawPage(&g, "abc", 0, 0, 20, 0);
	EXPECT_EQ(Shown(g), "abc");

	std::string many;
	for (int i = 0; i < 1500; ++i)
		many += "a\n";
	// The final line feed opens one more, empty line after the 1500.
	EXPECT_EQ(font->InitPage(many.c_str(), 100), 1501);
	g.regions.clear();
	g.SetClip(0, 0, 480, 320);
	font->DrawPage(&g, many.c_str(), 0, 0, 20, 0);
	// Lines start at 0, 12 and so on to 312, the last start above 320: 312 / 12 + 1 = 27.
	EXPECT_EQ(g.regions.size(), 27u) << "the lines inside the clip: 320 / 12 rounded up";
}

TEST_F(Font, APageWithMoreLinesThanAllowedEndsInDots)
{
	EXPECT_EQ(font->InitPage("a\nb\nc\nd\ne", 100), 5);
	// The last argument limits the lines, with 0 for no limit. Of two allowed lines, the second
	// gives way to three dots because more text follows.
	font->DrawPage(&g, "a\nb\nc\nd\ne", 0, 0, 20, 2);
	EXPECT_EQ(Shown(g), "a...");
	ASSERT_EQ(g.regions.size(), 4u);
	EXPECT_EQ(g.regions[1].y, 12);
	// A text shorter than the one wrapped draws only what it has.
	g.regions.clear();
	// The kept breaks belong to a text of 30 glyphs, six lines; drawing must stop at the shorter
	// text's terminator instead of following them.
	font->InitPage("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 30);
	font->DrawPage(&g, "aa", 0, 0, 20, 0);
	EXPECT_EQ(Shown(g), "aa");
}

TEST_F(Font, TheFormsForOtherScriptsAndLayoutsDrawNothingAndChangeNothing)
{
	// State is set before the calls below so that a change made by one of them would show up
	// afterwards.
	font->SetFontColor(0xFF00FF00);
	EXPECT_EQ(font->InitPage("a\nb\nc", 100), 3);
	font->SetSubString(1, 3);
	font->SetColor(0x00FF0000);
	font->DrawStringCH(&g, "abc", 0, 0, 20);
	font->DrawPageEN(&g, "a\nb\nc", 0, 0, 20, 0);
	font->DrawPageCH(&g, "a\nb\nc", 0, 0, 20, 0);
	font->DrawPage(&g, "a\nb\nc", 0, 0, 100, 100, 20, 0, 0);
	EXPECT_TRUE(g.regions.empty());
	EXPECT_EQ(font->GetLineCount(), 3) << "the wrapped lines are kept";

	// The substring range and the colour are those set before.
	font->DrawString(&g, "abcd", 0, 0, 20);
	// The range set earlier includes index 1 and excludes 3.
	EXPECT_EQ(Shown(g), "bc");
	ASSERT_FALSE(g.colors.empty());
	// SetColor left the colour of SetFontColor in place.
	EXPECT_EQ(g.colors[0], 0xFF00FF00u);
}

TEST_F(Font, LinkPositionsAreWhereTheirBytesAreDrawn)
{
	int out[4] = {-1, -1, -1, -1};
	// "aaa bbb" wraps before "bbb": the link over it starts the second line.
	font->InitLinkPosition("aaa bbb", 10, 20, 5 * 6, 4, 7, out);
	// The output is the x and y of the link's start, then of its end. Bytes 4 to 7, the end
	// excluded, are the three glyphs of "bbb" on the line at 20 + 12.
	EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{10, 32, 10 + 18, 32}));
	font->InitLinkPosition("aaa bbb", 10, 20, 100, 0, 3, out);
	EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{10, 20, 10 + 18, 20}));
}

namespace
{

//! Letters of a block font: 'F' and '.' as 5 x 7 pictures in an 8-high cell.
KestraFontWriter::Glyph BlockGlyph(const std::vector<std::string>& rows)
{
	KestraFontWriter::Glyph glyph;
	// The first row sets the width, so there must be at least one row and all must be equally
	// long.
	glyph.width = static_cast<int>(rows[0].size());
	for (const std::string& row : rows)
		for (char c : row)
			glyph.coverage.push_back(c == '#' ? 255 : 0);
	// Pads the cell with blank rows: seven rows of 5 give 35 values, filled up to 40.
	glyph.coverage.resize(static_cast<size_t>(glyph.width) * kHeight, 0);
	return glyph;
}

// Serves twice: as the source of the glyph and as the pattern the screen is compared with.
const std::vector<std::string> kF = {"#####", "#....", "#....", "####.", "#....", "#....", "#...."};

// Draws with real graphics on a headless screen. Fonts come from a pack that each test registers
// before loading them.
class FontPicture : public ::testing::Test
{
protected:
	// A failed assertion here keeps the test body from running without a screen.
	void SetUp() override { ASSERT_TRUE(screen.create()) << screen.error(); }

	// Clears to black, draws one text and captures the frame. The capture comes after EndDraw2D,
	// and the pixel checks read that captured picture.
	void DrawOnScreen(CKestraFont& font, const char* text, int x, int y, unsigned color)
	{
		kestra::CKestraGraphicsGL& g = screen.graphics();
		screen.clear({0, 0, 0});
		g.BeginDraw2D(320, 480);
		g.ResetClip();
		font.SetFontColor(color);
		font.DrawString(&g, text, x, y, 20);
		g.EndDraw2D();
		screen.capture();
	}

	kestra_tests::TestFolder folder;
	kestra_tests::LandscapeScreen screen;
};

} // namespace

TEST_F(FontPicture, AGlyphOfAWrittenPackIsDrawnUprightInTheFontColour)
{
	KestraFontWriter writer;
	KestraFontWriter::Font block;
	block.height = kHeight;
	// Glyph 0 is the space: four blank columns, so it advances 5 with the spacing.
	block.glyphs[0] = BlockGlyph({"...."});
	block.glyphs['F' - 32] = BlockGlyph(kF);
	writer.addFont(block);
	writer.addFont(block); // a second font on the same picture
	kestra_tests::RegisteredPack pack(folder, fixtures::KestraPakWriter(fixtures::KestraPakWriter::Zlib)
	                                              .add("font1.bsprite", writer.spriteRecord(0))
	                                              .add("font2.bsprite", writer.spriteRecord(1))
	                                              .add("font.gtx", writer.pictureRecord()));
	CKestraFont first, second;
	first.Load("font1", "font");
	second.Load("font2", "font");
	EXPECT_EQ(first.GetImage(), second.GetImage()) << "the fonts share their picture";
	EXPECT_EQ(second.GetLineHeight(), 4 + kHeight);

	DrawOnScreen(second, "F F", 100, 50, 0xFFFF0000);
	// Saves the picture for viewing only when the variable names a folder; the checks do not
	// depend on it.
	if (const char* out = std::getenv("KESTRA_TEST_PICTURES"))
		screen.savePng(std::string(out) + "/font_f.png");
	// The second F starts after the first one's advance of 6 and the space's 5, at 111.
	for (int x0 : {100, 100 + 6 + 5})
		for (int y = 0; y < kHeight; ++y)
			for (int x = -1; x <= 5; ++x)
			{
				// The bounds are tested before the pattern is indexed, since the loops also visit
				// a column on either side and the blank eighth row, which must stay black.
				const bool ink = y < 7 && x >= 0 && x < 5 && kF[y][x] == '#';
				ASSERT_EQ(screen.at(x0 + x, 50 + y), ink ? (kestra_tests::Rgb{255, 0, 0}) : (kestra_tests::Rgb{0, 0, 0}))
					<< "glyph at " << x0 << ": " << x << ", " << y;
			}
}

TEST_F(FontPicture, ATrueTypeFontWrittenByTheFixturesDrawsItsLettersUpright)
{
	std::vector<std::pair<int, uint32_t>> glyphs;
	for (int c = 32; c < 128; ++c)
		glyphs.push_back({c - 32, static_cast<uint32_t>(c)});
	// The slot for unknown characters needs a picture as well; here it is U+25A1, a hollow square.
	glyphs.push_back({CKestraFont::kGlyphUnknown, 0x25A1});
	// The test needs this font file to be installed at the path given.
	const KestraFontWriter::Font dejavu =
		KestraFontWriter::fromTrueType("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 40, glyphs);
	ASSERT_GT(dejavu.height, 30);
	KestraFontWriter writer;
	writer.addFont(dejavu);
	kestra_tests::RegisteredPack pack(folder, fixtures::KestraPakWriter()
	                                              .add("font1.bsprite", writer.spriteRecord(0))
	                                              .add("font.gtx", writer.pictureRecord()));
	CKestraFont font;
	font.Load("font1", "font");
	DrawOnScreen(font, "F", 100, 50, 0xFFFFFFFF);
	if (const char* out = std::getenv("KESTRA_TEST_PICTURES"))
		screen.savePng(std::string(out) + "/font_dejavu.png");
	// Find the ink's bounding box; an upright F has a full-width top bar, a stem on the left and an empty
	// lower right.
	int left = 480, right = -1, top = 320, bottom = -1;
	// The searched area surrounds the drawing position (100, 50) with room on all sides.
	for (int y = 40; y < 110; ++y)
		for (int x = 90; x < 160; ++x)
			if (screen.at(x, y).r > 128)
			{
				left = std::min(left, x);
				right = std::max(right, x);
				top = std::min(top, y);
				bottom = std::max(bottom, y);
			}
	// With no ink found, right - left would be -1 - 480, so an empty picture fails here before any
	// pixel is looked up.
	ASSERT_GT(right - left, 10);
	ASSERT_GT(bottom - top, 20);
	EXPECT_GT(screen.at(right - 1, top + 1).r, 128) << "the top bar reaches the right";
	EXPECT_GT(screen.at(left + 1, bottom - 1).r, 128) << "the stem reaches the bottom";
	// Taken with the two checks above, this rules out a letter drawn upside down or mirrored,
	// whose ink would fall in other corners.
	EXPECT_LT(screen.at(right - 1, bottom - 1).r, 128) << "nothing at the lower right";
}

TEST_F(Font, TextColourCodesPickTwoColoursAndLeaveTheDrawingColour)
{
	const struct
	{
		int code;
		int first, second;
	} cases[] = {{2, 0xFFFFFF, 0xFFFFFF}, {4, 0x808080, 0x808080}, {8, 0xFFFF00, 0xFFFF00}, {16, 0xFFFFFF, 0x808080},
	             {32, 0x808080, 0xFFFFFF}, {0, 0xFFFFFF, 0x000000}, {1, 0xFFFFFF, 0x000000}, {64, 0xFFFFFF, 0x000000}};
	for (const auto& c : cases)
	{
		font->SetTextColor(c.code);
		// Codes 16 and 32 give the same two colours in opposite order; 0, 1 and 64 fall back to
		// white and black.
		EXPECT_EQ(font->GetTextColor(0), c.first) << c.code;
		EXPECT_EQ(font->GetTextColor(1), c.second) << c.code;
	}
	font->SetFontColor(0xFF00FF00);
	font->SetTextColor(8);
	font->DrawString(&g, "A", 0, 0, 20);
	ASSERT_EQ(g.colors.size(), 1u);
	// The pair chosen by SetTextColor is only stored: the glyph keeps the green set before it.
	EXPECT_EQ(g.colors[0], 0xFF00FF00u);
}
