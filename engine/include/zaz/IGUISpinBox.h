// zaz::gui::IGUISpinBox: a number entry: an edit box with two buttons that add or subtract a step.
#ifndef ZAZ_I_GUI_SPIN_BOX_H
#define ZAZ_I_GUI_SPIN_BOX_H

#include "IGUIElement.h"

namespace zaz
{
namespace gui
{
class IGUIEditBox;

class IGUISpinBox : public IGUIElement
{
public:
	IGUISpinBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_SPIN_BOX, environment, parent, id, rectangle)
	{
	}

	//! The edit box that holds the number as text.
	virtual IGUIEditBox* getEditBox() const = 0;
	//! Shows the value in the current format, then keeps it within the range.
	virtual void setValue(f32 value) = 0;
	//! The shown text read as a number; 0 for a text that is none.
	virtual f32 getValue() const = 0;
	//! A minimum above the maximum is turned round.
	virtual void setRange(f32 min, f32 max) = 0;
	virtual f32 getMin() const = 0;
	virtual f32 getMax() const = 0;
	virtual void setStepSize(f32 step = 1.f) = 0;
	//! Decimals shown; -1 for the default format of six.
	virtual void setDecimalPlaces(s32 places) = 0;
	virtual f32 getStepSize() const = 0;
};
} // namespace gui
} // namespace zaz

#endif
