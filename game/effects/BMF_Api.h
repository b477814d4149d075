// The debug bitmap font's C-style interface: the built-in font by type, text widths, its box and its
// glyph atlas texture. Every call on a null font is harmless.
#ifndef GAME_EFFECTS_BMF_API_H
#define GAME_EFFECTS_BMF_API_H

class BMF_BitmapFont;

enum BMF_FontType
{
	BMF_kHelvetica10 = 0,
	BMF_kNumFonts = 1
};

//! The built-in font for BMF_kHelvetica10, null for any other value.
BMF_BitmapFont* BMF_GetFont(BMF_FontType type);
//! 1, or 0 for a null font; nothing is drawn on this platform.
int BMF_DrawCharacter(BMF_BitmapFont* font, char c);
int BMF_DrawString(BMF_BitmapFont* font, const char* str);
//! The advance of c; 0 for a null font.
int BMF_GetCharacterWidth(BMF_BitmapFont* font, char c);
//! The sum of the advances of str's characters; 0 for a null font.
int BMF_GetStringWidth(BMF_BitmapFont* font, const char* str);
//! The font's box; nothing is written for a null font.
void BMF_GetBoundingBox(BMF_BitmapFont* font, int* xmin, int* ymin, int* xmax, int* ymax);
//! A new atlas texture name (see BMF_BitmapFont::getTexture); -1 for a null font.
int BMF_GetFontTexture(BMF_BitmapFont* font);
//! Does nothing on this platform.
void BMF_DrawStringTexture(BMF_BitmapFont* font, const char* string, float x, float y, float z);

#endif
