// zaz::gui::IGUIFontBitmap: a font whose glyphs are sprites of its own sprite bank.
#ifndef ZAZ_I_GUI_FONT_BITMAP_H
#define ZAZ_I_GUI_FONT_BITMAP_H

#include "IGUIFont.h"

namespace zaz
{
namespace gui
{
class IGUISpriteBank;

class IGUIFontBitmap : public IGUIFont
{
public:
	EGUI_FONT_TYPE getType() const override { return EGFT_BITMAP; }
	virtual IGUISpriteBank* getSpriteBank() const = 0;
	//! The sprite that draws the character c points to (the fallback character's when the font lacks it).
	virtual u32 getSpriteNoFromChar(const wchar_t* c) const = 0;
};
} // namespace gui
} // namespace zaz

#endif
