// zaz::gui::IGUITabControl: a framed element with a row of tabs, each showing one page of content.
#ifndef ZAZ_I_GUI_TAB_CONTROL_H
#define ZAZ_I_GUI_TAB_CONTROL_H

#include "IGUITab.h"

namespace zaz
{
namespace gui
{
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
