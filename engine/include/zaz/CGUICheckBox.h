// zaz::gui::CGUICheckBox: the engine's check box.
#ifndef ZAZ_C_GUI_CHECK_BOX_H
#define ZAZ_C_GUI_CHECK_BOX_H

#include "IGUICheckBox.h"

namespace zaz
{
namespace gui
{
class CGUICheckBox : public IGUICheckBox
{
public:
	CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	             const core::rect<s32>& rectangle);

	void setChecked(bool checked) override { IsChecked = checked; }
	bool isChecked() const override { return IsChecked; }
	bool OnEvent(const SEvent& event) override;
	//! A sunken square at the left with the check mark, the caption to its right.
	void draw() override;
	//! The element's attributes and "Checked"; "Checked" is read first.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

private:
	bool onMouse(const SEvent::SMouseInput& mouse);
	bool onKey(const SEvent::SKeyInput& key);
	//! Flips the state and tells the parent; a box without a parent never flips by input.
	void toggleByUser();

	bool IsPressed = false;
	bool IsChecked;
	//! Start of the check mark's animation: the last left press.
	u32 CheckTime = 0;
};
} // namespace gui
} // namespace zaz

#endif
