// zaz::gui::IGUICheckBox: a two-state box with a caption, toggled by a click or Space/Return.
#ifndef ZAZ_I_GUI_CHECK_BOX_H
#define ZAZ_I_GUI_CHECK_BOX_H

#include "IGUIElement.h"

namespace zaz
{
namespace gui
{
class IGUICheckBox : public IGUIElement
{
public:
	IGUICheckBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_CHECK_BOX, environment, parent, id, rectangle)
	{
	}

	//! Sets the state without an event.
	virtual void setChecked(bool checked) = 0;
	virtual bool isChecked() const = 0;
};
} // namespace gui
} // namespace zaz

#endif
