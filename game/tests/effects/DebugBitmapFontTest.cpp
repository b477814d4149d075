// The debug bitmap font: atlas cells bit by bit from a small font of the test's own, glyphs that would
// leave their cell, string widths (the built-in font's checked against FreeType's own advances), the box
// limit, null fonts, and the atlas texture on the real context.
#include "GLESDriverTestSupport.h"

#include "effects/BMF_Api.h"
#include "effects/BMF_BitmapFont.h"

#include <GLES/gl.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
//! Glyph 'L' (3 x 4, origin at its left edge, no descent):
//!   top    #..
//!          #..
//!          #..
//!   bottom ###     stored bottom row first.
//! Glyph 'q' (2 x 3, one row below the baseline, origin one pixel left of it): bottom row .#, then ##, ##.
const unsigned char TestBits[] = {0xE0, 0x80, 0x80, 0x80, 0x40, 0xC0, 0xC0, 0xFF, 0xFF};

BMF_FontData testFont()
{
	BMF_FontData font = {};
	font.xmin = 0;
	font.ymin = -2;
	font.xmax = 8;
	font.ymax = 10;
	for (BMF_CharData& c : font.chars)
		c = {0, 0, 0, 0, 0, -1};
	font.chars['L'] = {3, 4, 0, 0, 4, 0};
	font.chars['q'] = {2, 3, -1, 1, 3, 4};
	font.chars[0xE9] = {0, 0, 0, 0, 5, -1}; // an advance without a glyph
	font.bitmap_data = TestBits;
	return font;
}

//! The atlas pixel at (column, row) of the cell of character c.
int cellPixel(const std::vector<unsigned char>& atlas, int c, int column, int row)
{
	return atlas[size_t(((c / 16) * 16 + row) * 256 + (c % 16) * 16 + column)];
}

//! The set pixels of a cell as "column,row" pairs, rows counted up from the cell's first row.
std::vector<std::string> setPixels(const std::vector<unsigned char>& atlas, int c)
{
	std::vector<std::string> out;
	for (int row = 0; row < 16; ++row)
		for (int column = 0; column < 16; ++column)
			if (cellPixel(atlas, c, column, row))
				out.push_back(std::to_string(column) + "," + std::to_string(row));
	return out;
}

TEST(DebugBitmapFont, GlyphsStandOnTheBaselineOfTheirOwnCells)
{
	const std::vector<unsigned char> atlas = BMF_BitmapFont::buildAtlas(testFont());
	ASSERT_EQ(atlas.size(), 256u * 256u);
	// The baseline is cell row 2 (ymin -2): 'L' from row 2 up, 'q' from row 1 and shifted one column right.
	EXPECT_EQ(setPixels(atlas, 'L'), (std::vector<std::string>{"0,2", "1,2", "2,2", "0,3", "0,4", "0,5"}));
	EXPECT_EQ(setPixels(atlas, 'q'), (std::vector<std::string>{"2,1", "1,2", "2,2", "1,3", "2,3"}));
	size_t lit = 0;
	for (unsigned char p : atlas)
		lit += p == 255;
	EXPECT_EQ(lit, 11u);
}

TEST(DebugBitmapFont, GlyphPixelsOutsideTheirCellAreDropped)
{
	BMF_FontData font = testFont();
	// Full 8 x 2 blocks placed past every edge of the cells of the atlas's first and last characters.
	struct SCase
	{
		int c;
		BMF_CharData glyph;
		size_t kept;
	};
	const SCase cases[] = {
	    {0, {8, 2, 3, 0, 0, 7}, 10},     // three columns left of cell 0 (would leave the atlas)
	    {15, {8, 2, -12, 0, 0, 7}, 8},   // columns 12 to 19 of the last cell of a row: four kept
	    {255, {8, 2, 0, -14, 0, 7}, 0},  // rows 16 and 17 of the last cell: past the atlas's end
	    {0, {8, 2, 0, 3, 0, 7}, 8},      // one row below the cell
	};
	for (const SCase& c : cases)
	{
		BMF_FontData one = font;
		for (BMF_CharData& ch : one.chars)
			ch.data_offset = -1;
		one.chars[c.c] = c.glyph;
		const std::vector<unsigned char> atlas = BMF_BitmapFont::buildAtlas(one);
		size_t lit = 0;
		for (unsigned char p : atlas)
			lit += p == 255;
		EXPECT_EQ(lit, c.kept) << c.c;
		EXPECT_EQ(setPixels(atlas, c.c).size(), c.kept) << "every kept pixel lies in the glyph's own cell";
	}
}

TEST(DebugBitmapFont, WidthsAreTheSumsOfAdvancesByCharacterByte)
{
	const BMF_FontData font = testFont();
	BMF_BitmapFont test(&font);
	struct SCase
	{
		const char* text;
		int width;
	};
	const SCase cases[] = {{"", 0}, {"L", 4}, {"LqL", 11}, {"\xE9q", 8}, {"x", 0}};
	for (const SCase& c : cases)
		EXPECT_EQ(BMF_GetStringWidth(&test, c.text), c.width) << c.text;
	EXPECT_EQ(BMF_GetCharacterWidth(&test, char(0xE9)), 5);
	EXPECT_EQ(BMF_GetStringWidth(&test, nullptr), 0);
}

TEST(DebugBitmapFont, TheBuiltInFontAdvancesAsItsTypefaceDoes)
{
	BMF_BitmapFont* font = BMF_GetFont(BMF_kHelvetica10);
	ASSERT_NE(font, nullptr);
	FT_Library library;
	FT_Face face;
	ASSERT_EQ(FT_Init_FreeType(&library), 0);
	ASSERT_EQ(FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face), 0);
	ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 13), 0);
	int expected = 0;
	const std::string text = "Skate Wig 42!";
	for (char c : text)
	{
		ASSERT_EQ(FT_Load_Char(face, FT_ULong(c), FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO), 0);
		expected += int(face->glyph->advance.x >> 6);
	}
	FT_Done_Face(face);
	FT_Done_FreeType(library);
	EXPECT_EQ(BMF_GetStringWidth(font, text.c_str()), expected);
	EXPECT_LT(BMF_GetStringWidth(font, "iii"), BMF_GetStringWidth(font, "WWW"));

	int xmin = 99, ymin = 99, xmax = -99, ymax = -99;
	BMF_GetBoundingBox(font, &xmin, &ymin, &xmax, &ymax);
	EXPECT_LE(xmax - xmin, 15);
	EXPECT_LE(ymax - ymin, 15);
	EXPECT_LT(ymin, 0); // descenders
	const std::vector<unsigned char> atlas = BMF_BitmapFont::buildAtlas(BMF_font_helv10);
	EXPECT_FALSE(setPixels(atlas, 'A').empty());
	EXPECT_TRUE(setPixels(atlas, ' ').empty());
}

TEST(DebugBitmapFont, NullFontsAndOtherTypesAreHarmless)
{
	EXPECT_EQ(BMF_GetFont(BMF_kNumFonts), nullptr);
	EXPECT_EQ(BMF_GetFont(BMF_FontType(7)), nullptr);
	int xmin = 3, ymin = 3, xmax = 3, ymax = 3;
	BMF_GetBoundingBox(nullptr, &xmin, &ymin, &xmax, &ymax);
	EXPECT_EQ(xmin + ymin + xmax + ymax, 12);
	EXPECT_EQ(BMF_DrawCharacter(nullptr, 'a'), 0);
	EXPECT_EQ(BMF_DrawString(nullptr, "a"), 0);
	EXPECT_EQ(BMF_GetCharacterWidth(nullptr, 'a'), 0);
	EXPECT_EQ(BMF_GetStringWidth(nullptr, "a"), 0);
	EXPECT_EQ(BMF_GetFontTexture(nullptr), -1);
	BMF_DrawStringTexture(nullptr, "a", 0, 0, 0);
}

class DebugBitmapFontTexture : public zaz::test::GLESDriverTest
{
};

TEST_F(DebugBitmapFontTexture, EachCallMakesANewAtlasAndKeepsTheBindingAndPixelStore)
{
	GLuint bound = 0;
	glGenTextures(1, &bound);
	glBindTexture(GL_TEXTURE_2D, bound);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 2);

	BMF_BitmapFont* font = BMF_GetFont(BMF_kHelvetica10);
	const int first = BMF_GetFontTexture(font);
	const int second = BMF_GetFontTexture(font);
	EXPECT_GT(first, 0);
	EXPECT_GT(second, 0);
	EXPECT_NE(first, second);
	EXPECT_TRUE(glIsTexture(GLuint(first)));
	GLint binding = 0;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
	EXPECT_EQ(GLuint(binding), bound);
	EXPECT_EQ(BMF_DrawString(font, "debug"), 1);
	EXPECT_EQ(BMF_DrawCharacter(font, 'x'), 1);
	GLint alignment = 0;
	glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
	EXPECT_EQ(alignment, 2);

	BMF_FontData tall = BMF_font_helv10;
	tall.ymax = tall.ymin + 16;
	BMF_BitmapFont tallFont(&tall);
	EXPECT_EQ(BMF_GetFontTexture(&tallFont), -1);
	BMF_FontData wide = BMF_font_helv10;
	wide.xmax = wide.xmin + 16;
	BMF_BitmapFont wideFont(&wide);
	EXPECT_EQ(BMF_GetFontTexture(&wideFont), -1);

	const GLuint names[] = {GLuint(first), GLuint(second), bound};
	glDeleteTextures(3, names);
}
} // namespace
