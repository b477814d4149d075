// zaz::gui::CGUISpinBox: the engine's spin box.
#ifndef ZAZ_C_GUI_SPIN_BOX_H
#define ZAZ_C_GUI_SPIN_BOX_H

#include "IGUISpinBox.h"

namespace zaz
{
namespace gui
{
class IGUIButton;

class CGUISpinBox : public IGUISpinBox
{
public:
	CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	            const core::rect<s32>& rectangle);
	~CGUISpinBox() override;

	IGUIEditBox* getEditBox() const override { return EditBox; }
	void setValue(f32 value) override;
	f32 getValue() const override;
	void setRange(f32 min, f32 max) override;
	f32 getMin() const override { return RangeMin; }
	f32 getMax() const override { return RangeMax; }
	void setStepSize(f32 step) override { StepSize = step; }
	void setDecimalPlaces(s32 places) override;
	f32 getStepSize() const override { return StepSize; }

	//! Replaces a value outside the range by the nearer bound.
	virtual void verifyValueRange();

	bool OnEvent(const SEvent& event) override;
	//! The edit box's text goes in and is reformatted.
	void setText(const wchar_t* text) override;
	const wchar_t* getText() const override;
	//! The element's attributes with the shown text, then range, step and decimal places.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	IGUIButton* getUpButton() const { return UpButton; }
	IGUIButton* getDownButton() const { return DownButton; }

private:
	IGUIEditBox* EditBox;
	IGUIButton* UpButton;
	IGUIButton* DownButton;
	f32 StepSize = 1.f;
	f32 RangeMin;
	f32 RangeMax;
	core::stringw FormatString = L"%f";
	s32 DecimalPlaces = -1;
};
} // namespace gui
} // namespace zaz

#endif
