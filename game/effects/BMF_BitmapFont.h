// BMF_BitmapFont: a debug bitmap font over fixed glyph data: text widths and a glyph texture atlas.
#ifndef GAME_EFFECTS_BMF_BITMAP_FONT_H
#define GAME_EFFECTS_BMF_BITMAP_FONT_H

#include "effects/BMF_FontData.h"

#include <vector>

//! Strings are not drawn on OpenGL ES: drawString only keeps the pixel-store setting it would change.
class BMF_BitmapFont
{
public:
	static constexpr int ATLAS_SIZE = 256;
	static constexpr int CELL_SIZE = 16;

	explicit BMF_BitmapFont(const BMF_FontData* fontData) : m_fontData(fontData) {}
	virtual ~BMF_BitmapFont() = default;

	void drawString(const char* str);
	//! The advance of the character byte c.
	int getCharacterWidth(char c) const;
	//! The sum of the advances of the characters of str; 0 for null.
	int getStringWidth(const char* str) const;
	void getBoundingBox(int& xmin, int& ymin, int& xmax, int& ymax) const;
	//! A new 256 x 256 alpha texture of the glyph atlas (the caller owns it), or -1 when the font's box
	//! does not fit a 16 x 16 cell. The current texture binding is kept.
	int getTexture();

	//! The atlas image, 256 x 256 bytes row by row: character c owns the cell at column (c mod 16) x 16
	//! and row (c div 16) x 16, its glyph standing on the baseline at row -ymin of the cell (rows count
	//! upwards from the glyph's bottom). Pixels that would leave the glyph's cell are dropped. Empty
	//! when the box does not fit a cell.
	static std::vector<unsigned char> buildAtlas(const BMF_FontData& font);

private:
	const BMF_FontData* m_fontData;
};

#endif
