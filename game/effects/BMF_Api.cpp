// The debug bitmap font's C-style interface and its built-in font object.
#include "effects/BMF_Api.h"

#include "effects/BMF_BitmapFont.h"

namespace
{
// Wraps one static font object in free functions that test the font pointer before forwarding, so
// the null returned for an unknown type can be passed straight on.
BMF_BitmapFont bmfHelv10(&BMF_font_helv10);
}

BMF_BitmapFont* BMF_GetFont(BMF_FontType type) { return type == BMF_kHelvetica10 ? &bmfHelv10 : nullptr; }

int BMF_DrawCharacter(BMF_BitmapFont* font, char c)
{
	const char str[2] = {c, 0};
	return BMF_DrawString(font, str);
}

int BMF_DrawString(BMF_BitmapFont* font, const char* str)
{
	if (!font)
		return 0;
	font->drawString(str);
	// 1 means a font was given, even when `str` is null.
	return 1;
}

int BMF_GetCharacterWidth(BMF_BitmapFont* font, char c) { return font ? font->getCharacterWidth(c) : 0; }

int BMF_GetStringWidth(BMF_BitmapFont* font, const char* str) { return font ? font->getStringWidth(str) : 0; }

void BMF_GetBoundingBox(BMF_BitmapFont* font, int* xmin, int* ymin, int* xmax, int* ymax)
{
	// A single null output leaves the others unwritten too, as the font's method takes references.
	if (!font || !xmin || !ymin || !xmax || !ymax)
		return;
	font->getBoundingBox(*xmin, *ymin, *xmax, *ymax);
}

int BMF_GetFontTexture(BMF_BitmapFont* font) { return font ? font->getTexture() : -1; }

void BMF_DrawStringTexture(BMF_BitmapFont*, const char*, float, float, float) {}
