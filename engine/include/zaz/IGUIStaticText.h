// zaz::gui::IGUIStaticText: a label of one line or word-wrapped lines, with optional border and background.
#ifndef ZAZ_I_GUI_STATIC_TEXT_H
#define ZAZ_I_GUI_STATIC_TEXT_H

#include "IGUIElement.h"
#include "SColor.h"

namespace zaz
{
namespace gui
{
class IGUIFont;

class IGUIStaticText : public IGUIElement
{
public:
	IGUIStaticText(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_STATIC_TEXT, environment, parent, id, rectangle)
	{
	}

	//! A font used instead of the skin's; null goes back to the skin's.
	virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
	virtual IGUIFont* getOverrideFont() const = 0;
	//! Sets and enables a text colour used instead of the skin's.
	virtual void setOverrideColor(video::SColor color) = 0;
	virtual const video::SColor& getOverrideColor() const = 0;
	virtual void enableOverrideColor(bool enable) = 0;
	virtual bool isOverrideColorEnabled() const = 0;
	//! Sets the background colour and turns the background on.
	virtual void setBackgroundColor(video::SColor color) = 0;
	virtual void setDrawBackground(bool draw) = 0;
	virtual void setDrawBorder(bool draw) = 0;
	virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
	virtual void setWordWrap(bool enable) = 0;
	virtual bool isWordWrapEnabled() const = 0;
	//! Height of the text in pixels: one line, or every wrapped line.
	virtual s32 getTextHeight() const = 0;
	//! Width of the text, or of its widest wrapped line.
	virtual s32 getTextWidth() const = 0;
};
} // namespace gui
} // namespace zaz

#endif
