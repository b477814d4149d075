// zaz::gui::IGUIFont: a font that measures and draws one line of text.
#ifndef ZAZ_I_GUI_FONT_H
#define ZAZ_I_GUI_FONT_H

#include "IReferenceCounted.h"
#include "SColor.h"
#include "dimension2d.h"
#include "rect.h"

namespace zaz
{
namespace video
{
class ITexture;
} // namespace video
namespace gui
{
enum EGUI_FONT_TYPE
{
	//! A bitmap font (IGUIFontBitmap).
	EGFT_BITMAP = 0,
	//! A vector font; none can be made.
	EGFT_VECTOR = 1,
	//! Any other font.
	EGFT_CUSTOM = 3
};

class IGUIFont : public virtual IReferenceCounted
{
public:
	//! Draws text from the upper-left corner of position (centred in it on request), one line: line breaks
	//! are drawn as characters. clip, when given, clips each glyph.
	virtual void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color,
	                  bool hcenter = false, bool vcenter = false, const core::rect<s32>* clip = nullptr) = 0;
	virtual void draw(const c8* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
	                  bool vcenter = false, const core::rect<s32>* clip = nullptr) = 0;
	virtual void drawInTexture(const wchar_t* text, video::ITexture* texture, core::rect<s32> position,
	                           video::SColor color, bool hcenter = false, bool vcenter = false) = 0;
	virtual void drawInTexture(const c8* text, video::ITexture* texture, core::rect<s32> position,
	                           video::SColor color, bool hcenter = false, bool vcenter = false) = 0;
	//! Width of the widest line and height of all lines ("\r\n", "\r" and "\n" break lines).
	virtual core::dimension2d<s32> getDimension(const wchar_t* text) const = 0;
	virtual core::dimension2d<s32> getDimension(const c8* text) const = 0;
	//! Index of the character under pixelX (from the text's start), or -1 beyond the text.
	virtual s32 getCharacterFromPos(const wchar_t* text, s32 pixelX) const = 0;
	virtual EGUI_FONT_TYPE getType() const { return EGFT_CUSTOM; }
	//! Extra pixels after every character.
	virtual void setKerningWidth(s32 kerning) = 0;
	//! Extra pixels between lines.
	virtual void setKerningHeight(s32 kerning) = 0;
	virtual void setBorder(u32 size, video::SColor color) = 0;
	//! The distance added between previousChar and thisChar; the global value when both are null.
	virtual s32 getKerningWidth(const wchar_t* thisChar = nullptr, const wchar_t* previousChar = nullptr) const = 0;
	virtual s32 getKerningHeight() const = 0;
	virtual void setTracking(s32 tracking) = 0;
	virtual s32 getTracking() const = 0;
};
} // namespace gui
} // namespace zaz

#endif
