// zaz::gui::IGUIScrollBar: an integer position from 0 to a maximum shown as a slider between two arrows.
#ifndef ZAZ_I_GUI_SCROLL_BAR_H
#define ZAZ_I_GUI_SCROLL_BAR_H

#include "IGUIElement.h"

namespace zaz
{
namespace gui
{
class IGUIScrollBar : public IGUIElement
{
public:
	IGUIScrollBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_SCROLL_BAR, environment, parent, id, rectangle)
	{
	}

	virtual s32 getMax() const = 0;
	//! Negative values become 0; a maximum of 0 disables the arrows.
	virtual void setMax(s32 max) = 0;
	virtual s32 getSmallStep() const = 0;
	//! Step of the arrows, arrow keys and wheel; 0 or less gives 10.
	virtual void setSmallStep(s32 step) = 0;
	virtual s32 getLargeStep() const = 0;
	//! Step of the page keys and of holding the tray; 0 or less gives 50.
	virtual void setLargeStep(s32 step) = 0;
	virtual s32 getPos() const = 0;
	//! Clamped to 0..max; sends no event.
	virtual void setPos(s32 pos) = 0;
};
} // namespace gui
} // namespace zaz

#endif
