// zaz::gui::IGUIEditBox: text entry of one scrolling line, word-wrapped or multi-line, with cursor,
// selection, clipboard and password mode.
#ifndef ZAZ_I_GUI_EDIT_BOX_H
#define ZAZ_I_GUI_EDIT_BOX_H

#include "IGUIElement.h"
#include "SColor.h"

namespace zaz
{
namespace gui
{
class IGUIFont;

class IGUIEditBox : public IGUIElement
{
public:
	IGUIEditBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_EDIT_BOX, environment, parent, id, rectangle)
	{
	}

	//! A font instead of the skin's; null goes back to the skin's.
	virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
	//! Sets and enables a text colour instead of the skin's.
	virtual void setOverrideColor(video::SColor color) = 0;
	virtual void enableOverrideColor(bool enable) = 0;
	virtual void setDrawBorder(bool border) = 0;
	virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
	virtual void setWordWrap(bool enable) = 0;
	virtual bool isWordWrapEnabled() const = 0;
	//! Line breaks in the text break lines and Return types one; takes effect at the next re-wrap.
	virtual void setMultiLine(bool enable) = 0;
	virtual bool isMultiLineEnabled() const = 0;
	//! Scroll to keep the cursor visible.
	virtual void setAutoScroll(bool enable) = 0;
	virtual bool isAutoScrollEnabled() const = 0;
	//! Shows every character as passwordChar; turns word wrap and multi-line off.
	virtual void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') = 0;
	virtual bool isPasswordBox() const = 0;
	//! Size of all lines of text together.
	virtual core::dimension2d<s32> getTextDimension() = 0;
	//! Largest number of characters, 0 for no limit; cuts a longer text.
	virtual void setMax(u32 max) = 0;
	virtual u32 getMax() const = 0;
};
} // namespace gui
} // namespace zaz

#endif
