// BMF_BitmapFont: text measuring and the glyph atlas of the debug bitmap font.
#include "effects/BMF_BitmapFont.h"

#include <GLES/gl.h>

#include <cstddef>

namespace
{
constexpr int CellsPerRow = BMF_BitmapFont::ATLAS_SIZE / BMF_BitmapFont::CELL_SIZE;

bool fitsACell(const BMF_FontData& font)
{
	return font.ymax - font.ymin <= BMF_BitmapFont::CELL_SIZE - 1 &&
	       font.xmax - font.xmin <= BMF_BitmapFont::CELL_SIZE - 1;
}

bool bitSet(const unsigned char* bits, int rowBytes, int x, int y)
{
	return (bits[y * rowBytes + x / 8] & (0x80 >> (x % 8))) != 0;
}

void drawGlyph(const BMF_FontData& font, int c, std::vector<unsigned char>& atlas)
{
	const BMF_CharData& glyph = font.chars[c];
	if (glyph.data_offset < 0 || glyph.height <= 0 || glyph.width <= 0 || !font.bitmap_data)
		return;
	const unsigned char* bits = font.bitmap_data + glyph.data_offset;
	const int rowBytes = (glyph.width + 7) / 8;
	const int cellX = (c % CellsPerRow) * BMF_BitmapFont::CELL_SIZE;
	const int cellY = (c / CellsPerRow) * BMF_BitmapFont::CELL_SIZE;
	for (int y = 0; y < glyph.height; ++y)
		for (int x = 0; x < glyph.width; ++x)
		{
			const int column = x - glyph.xorig;
			const int row = y - glyph.yorig - font.ymin;
			// Intended: crash: a glyph reaching past its cell wrote into its neighbours' cells or outside the atlas.
			if (column < 0 || column >= BMF_BitmapFont::CELL_SIZE || row < 0 || row >= BMF_BitmapFont::CELL_SIZE)
				continue;
			if (bitSet(bits, rowBytes, x, y))
				atlas[std::size_t((cellY + row) * BMF_BitmapFont::ATLAS_SIZE + cellX + column)] = 255;
		}
}
} // namespace

void BMF_BitmapFont::drawString(const char* str)
{
	if (!str)
		return;
	GLint alignment = 4;
	glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

int BMF_BitmapFont::getCharacterWidth(char c) const
{
	// Characters index the table as bytes: those above 127 are not negative indices.
	return m_fontData->chars[static_cast<unsigned char>(c)].advance;
}

int BMF_BitmapFont::getStringWidth(const char* str) const
{
	int width = 0;
	for (const char* p = str; p && *p; ++p)
		width += getCharacterWidth(*p);
	return width;
}

void BMF_BitmapFont::getBoundingBox(int& xmin, int& ymin, int& xmax, int& ymax) const
{
	xmin = m_fontData->xmin;
	ymin = m_fontData->ymin;
	xmax = m_fontData->xmax;
	ymax = m_fontData->ymax;
}

std::vector<unsigned char> BMF_BitmapFont::buildAtlas(const BMF_FontData& font)
{
	if (!fitsACell(font))
		return {};
	std::vector<unsigned char> atlas(std::size_t(ATLAS_SIZE) * ATLAS_SIZE, 0);
	for (int c = 0; c < 256; ++c)
		drawGlyph(font, c, atlas);
	return atlas;
}

int BMF_BitmapFont::getTexture()
{
	const std::vector<unsigned char> atlas = buildAtlas(*m_fontData);
	if (atlas.empty())
		return -1;
	// Intended: wrong result: the atlas was left bound with its texture environment behind the engine driver's record of
	// what it bound, so that later drawing used the wrong texture; both are restored.
	GLint previousTexture = 0;
	GLint previousEnvMode = GL_MODULATE;
	glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
	glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &previousEnvMode);
	while (glGetError() != GL_NO_ERROR)
	{
	}
	GLuint name = 0;
	glGenTextures(1, &name);
	glBindTexture(GL_TEXTURE_2D, name);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, ATLAS_SIZE, ATLAS_SIZE, 0, GL_ALPHA, GL_UNSIGNED_BYTE, atlas.data());
	if (glGetError() != GL_NO_ERROR)
		glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, ATLAS_SIZE, ATLAS_SIZE, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
		             atlas.data());
	glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, previousEnvMode);
	glBindTexture(GL_TEXTURE_2D, GLuint(previousTexture));
	return int(name);
}
