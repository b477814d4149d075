// zaz::gui::IGUITab and IGUITabControl: pages of a tab control, and the control with its row of tabs.
#ifndef ZAZ_I_GUI_TAB_CONTROL_H
#define ZAZ_I_GUI_TAB_CONTROL_H

#include "IGUIElement.h"
#include "SColor.h"

namespace zaz
{
namespace gui
{
class IGUITab : public IGUIElement
{
public:
	IGUITab(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_TAB, environment, parent, id, rectangle)
	{
	}

	//! The page's index in its control, -1 while it is not placed.
	virtual s32 getNumber() const = 0;
	virtual void setDrawBackground(bool draw = true) = 0;
	virtual void setBackgroundColor(video::SColor c) = 0;
	virtual bool isDrawingBackground() const = 0;
	virtual video::SColor getBackgroundColor() const = 0;
	//! The colour of the page's caption in the tab row.
	virtual void setTextColor(video::SColor c) = 0;
	virtual video::SColor getTextColor() const = 0;
};

class IGUITabControl : public IGUIElement
{
public:
	IGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_TAB_CONTROL, environment, parent, id, rectangle)
	{
	}

	//! A new page filling the control's body; the first one becomes active. Null without a skin.
	virtual IGUITab* addTab(const wchar_t* caption, s32 id = -1) = 0;
	//! Pages, empty places included.
	virtual s32 getTabCount() const = 0;
	//! The page at idx, null out of range or for an empty place.
	virtual IGUITab* getTab(s32 idx) const = 0;
	//! Shows page idx alone and tells the parent when it changed; false out of range.
	virtual bool setActiveTab(s32 idx) = 0;
	virtual bool setActiveTab(IGUIElement* tab) = 0;
	virtual s32 getActiveTab() const = 0;
	//! Negative heights are 0.
	virtual void setTabHeight(s32 height) = 0;
	virtual s32 getTabHeight() const = 0;
	//! EGUIA_UPPERLEFT puts the row at the top, anything else at the bottom.
	virtual void setTabVerticalAlignment(EGUI_ALIGNMENT alignment) = 0;
	virtual EGUI_ALIGNMENT getTabVerticalAlignment() const = 0;
	//! Pixels added to each caption's width; negative values are 0.
	virtual void setTabExtraWidth(s32 extraWidth) = 0;
	virtual s32 getTabExtraWidth() const = 0;
};
} // namespace gui
} // namespace zaz

#endif
