// A sprite font of the online UI: UTF-8 texts measured, drawn with anchors and colour, shortened with dots,
// scrolled, wrapped into pages, and numbers with the language's thousands separator.
#ifndef KESTRA_C_KESTRA_FONT_H
#define KESTRA_C_KESTRA_FONT_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestra
{

class CKestraASprite;
class CKestraGraphics;
class CKestraImage;
class CKestraIndexedImage;

//! Glyph g is frame module g of the sprite's frame 0. Glyphs 0 to 95 are the characters 32 to 127 (0 the
//! space, 12 ',', 13 '-', 14 '.', 16 to 25 the digits); 128 to 255 are accented and special characters;
//! glyph 160 stands for any character the font cannot show. A glyph advances the pen by its module's width
//! plus the character spacing. Line heights come from module 0's height.
//!
//! Texts are NUL-terminated UTF-8; positions, widths and ranges count bytes. A line feed breaks the line,
//! other control characters are skipped, and bytes that begin no valid sequence show glyph 160.
//! Measuring and drawing use the substring range (SetSubString; -1, -1 for the whole text).
//! Every drawing operation draws in the font colour: it sets the drawing object's m_tintImages and m_color,
//! draws, and clears m_tintImages.
class CKestraFont
{
public:
	// Glyphs with a role of their own.
	static constexpr int kGlyphComma = 12;
	static constexpr int kGlyphMinus = 13;
	static constexpr int kGlyphPoint = 14;
	static constexpr int kGlyphZero = 16;
	static constexpr int kGlyphUnknown = 160;

	//! The glyph that shows a Unicode code point (0 for the space, whose width module 0 gives): -1 for the
	//! control characters, which have none; kGlyphUnknown for a character the fonts cannot show.
	static int GlyphOfCodePoint(int codePoint);

	CKestraFont();
	~CKestraFont();
	CKestraFont(const CKestraFont&) = delete;
	CKestraFont& operator=(const CKestraFont&) = delete;

	// Set-up.
	//! The sprite "<spriteName>.bsprite" on the picture "<imageName>.gtx".
	void Load(const char* spriteName, const char* imageName);
	//! Adopts the sprite and the software image, which the sprite then draws with index 0 transparent.
	void InitFont(CKestraASprite* sprite, CKestraIndexedImage* image);
	void SetCharSpacing(int spacing) { m_charSpacing = spacing; }
	void SetLineSpacing(int spacing) { m_lineSpacing = spacing; }
	int GetLineSpacing() const { return m_lineSpacing; }
	//! Module 0's height / 2 becomes the line spacing.
	int SetLineSpacingToDefault();
	//! The line spacing plus module 0's height.
	int GetLineHeight() const;
	//! 0xAARRGGBB.
	void SetFontColor(unsigned color) { m_fontColor = color; }
	//! Leaves the font colour as it is: texts take their colour from SetFontColor alone.
	void SetColor(int) {}
	//! Picks the two text colours (0xRRGGBB) from BrewStringColor by a code: 2, 4 and 8 give the entries 0, 4
	//! and 3 twice, 16 the entries 0 and 4, 32 the entries 4 and 0, any other code the entries 0 and 1.
	//! Drawing does not read them: texts take their colour from SetFontColor.
	void SetTextColor(int code);
	//! Text colour 0 or 1 of the last SetTextColor.
	int GetTextColor(int which) const { return m_textColors[which == 0 ? 0 : 1]; }
	//! The text colours SetTextColor chooses from, 0xRRGGBB.
	static const int BrewStringColor[9];
	//! Byte range start to end (exclusive) of the texts measured and drawn; -1 for either end of the text.
	void SetSubString(int start, int end);
	void SetCurrentPalette(int palette) { m_palette = palette; }
	int GetCurrentPalette() const { return m_palette; }
	//! The sprite's picture, or null.
	CKestraImage* GetImage() const;
	CKestraASprite* GetSprite() const { return m_sprite.get(); }

	// Measuring: GetWidth() and GetHeight() give the result.
	//! The widest line of the substring range (each line with the spacing after its last glyph) and the
	//! height of its lines.
	void UpdateStringSizeEN(const char* text);
	void UpdateStringSize(const char* text, bool) { UpdateStringSizeEN(text); }
	//! A number with its separators, and for a negative one its '-'.
	void UpdateStringSize(int n);
	int GetWidth() const { return m_width; }
	int GetHeight() const { return m_height; }

	// Drawing at (x, y) with anchor bits 1 centre, 8 right, 2 middle, 32 bottom (20 top left).
	void DrawStringEN(CKestraGraphics* g, const char* text, int x, int y, int anchor, bool lowHyphen);
	void DrawString(CKestraGraphics* g, const char* text, int x, int y, int anchor);
	//! A copy cut at its end, whole characters at a time, to fit maxWidth, ending in two dots.
	void DrawString(CKestraGraphics* g, const char* text, int x, int y, int anchor, int maxWidth);
	//! The text as DrawString with maxWidth draws it: cut at its end to fit maxWidth, ending in two dots.
	std::string Shortened(const char* text, int maxWidth) { return ShortenAtEnd(text ? text : "", maxWidth); }
	//! A copy cut at its start to fit maxWidth, beginning with two dots.
	void DrawStringEx(CKestraGraphics* g, const char* text, int x, int y, int anchor, int maxWidth);
	//! One line moving left a pixel a call through the window (x, y, width, line height), starting again
	//! from its middle once it has left; the last measurement gives the text's width.
	void DrawScrollString(CKestraGraphics* g, const char* text, int x, int y, int width);
	//! The number with a separator every three digits: ',' in languages 0 and 1, '.' in 2, a space in 3 to
	//! 5 (none for four digits in 3 and 5); a '-' left of the measured width.
	void DrawNumber(CKestraGraphics* g, int n, int x, int y, int anchor);

	// Pages.
	//! Wraps the text into lines no wider than maxWidth, at spaces where it can; the number of lines. A glyph
	//! wider than maxWidth gets a line of its own.
	int InitPage(const char* text, int maxWidth);
	//! Draws the lines of the last InitPage on the same text; with maxLines above 0 and below the line count,
	//! maxLines - 1 lines and then "...".
	void DrawPage(CKestraGraphics* g, const char* text, int x, int y, int anchor, int maxLines);
	int GetLineCount() const { return static_cast<int>(m_breaks.size()); }
	//! A text's wrapped lines kept by its caller, so that a text shown on every frame is wrapped once.
	struct Page
	{
		std::vector<int> breaks;
		int LineCount() const { return static_cast<int>(breaks.size()); }
	};
	//! InitPage and DrawPage on the caller's page instead of the font's last wrap.
	int InitPage(const char* text, int maxWidth, Page& page);
	void DrawPage(CKestraGraphics* g, const char* text, const Page& page, int x, int y, int anchor, int maxLines);
	//! Characters the font has read to measure, wrap or draw since it was made: what its texts cost.
	unsigned long long GetCharactersRead() const { return m_charactersRead; }

	// Forms for the other script systems and page layouts that these fonts never show: they draw nothing
	// and leave the font's state (colour, substring range, wrapped lines) as it was.
	void DrawStringCH(CKestraGraphics*, const char*, int, int, int) {}
	void DrawPageEN(CKestraGraphics*, const char*, int, int, int, int) {}
	void DrawPageCH(CKestraGraphics*, const char*, int, int, int, int) {}
	//! The page in a box (x, y, width, height) from a first line.
	void DrawPage(CKestraGraphics*, const char*, int, int, int, int, int, int, int) {}
	//! The byte index at which line i ends (see DrawPage), or -1.
	int GetLineBreak(int line) const;
	//! Wraps as InitPage the text laid out at (x, y) and writes where the bytes linkStart (out[0], out[1])
	//! and linkEnd (out[2], out[3]) are drawn: x plus the width of their line before them, y plus the top of
	//! their line (lines the line spacing plus glyph 0's height apart). A byte outside the text writes nothing.
	void InitLinkPosition(const char* text, int x, int y, int maxWidth, int linkStart, int linkEnd, int* out);

	//! The font code of the character starting at byte i: below 128 a character code, else a glyph; leaves i
	//! at the character's last byte.
	static int GetChar(const char* text, int& i);

private:
	//! How one character moves the pen: a glyph to paint, a space, a line break or nothing.
	struct Step
	{
		enum Kind
		{
			Glyph,
			Space,
			LineBreak,
			Skip
		} kind;
		int glyph;
	};
	static Step StepOf(int code);
	//! The step of the character at byte i, counted; leaves i at its last byte.
	Step Read(const char* text, int& i);
	int Advance(const Step& step) const;
	void Measure(const char* text, int start, int end);
	void DrawRange(CKestraGraphics* g, const char* text, int start, int end, int x, int y, int anchor, bool lowHyphen);
	void DrawTinted(CKestraGraphics* g, const std::function<void()>& draw) const;
	//! The text split into its characters, as the decoder reads them.
	static std::vector<std::string> Characters(const std::string& text);
	int WidthOf(const std::vector<std::string>& characters);
	std::string ShortenAtEnd(const std::string& text, int maxWidth);
	std::string ShortenAtStart(const std::string& text, int maxWidth);
	//! Fills a break table with the ends of the text's wrapped lines.
	void Wrap(const char* text, int maxWidth, std::vector<int>& breaks);
	void DrawLines(CKestraGraphics* g, const char* text, const std::vector<int>& breaks, int x, int y, int anchor,
	               int maxLines);
	//! The byte at which a wrapped line starts.
	int LineStart(int line) const;
	void MeasureNumber(int64_t magnitude, bool negative);
	int SeparatorGlyph() const;
	int DigitCount(int64_t magnitude) const;

	int m_textColors[2] = {};
	std::unique_ptr<CKestraASprite> m_sprite;
	std::unique_ptr<CKestraIndexedImage> m_indexedImage;
	int m_palette = 0;
	int m_lineSpacing = 4;
	int m_charSpacing = 1;
	//! The end of each wrapped line.
	std::vector<int> m_breaks;
	unsigned long long m_charactersRead = 0;
	int m_subStart = -1, m_subEnd = -1;
	int m_width = 0, m_height = 0;
	unsigned m_fontColor = 0xFFFFFFFF;
	int m_scroll = 0;
	bool m_suppressSeparator = false;
};

} // namespace kestra

#endif
