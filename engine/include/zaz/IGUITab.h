// zaz::gui::IGUITab: a page of a tab control, holding the page's content as its children.
#ifndef ZAZ_I_GUI_TAB_H
#define ZAZ_I_GUI_TAB_H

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
} // namespace gui
} // namespace zaz

#endif
