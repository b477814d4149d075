// zaz::gui::CGUIComboBox: the engine's combo box: a button, a static text and, while open, a list box.
#ifndef ZAZ_C_GUI_COMBO_BOX_H
#define ZAZ_C_GUI_COMBO_BOX_H

#include "IGUIComboBox.h"
#include "zazArray.h"

namespace zaz
{
namespace gui
{
class IGUIButton;
class IGUIListBox;
class IGUIStaticText;

class CGUIComboBox : public IGUIComboBox
{
public:
	CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

	u32 getItemCount() const override { return Items.size(); }
	const wchar_t* getItem(u32 idx) const override;
	u32 addItem(const wchar_t* text) override;
	void removeItem(u32 idx) override;
	void clear() override;
	s32 getSelected() const override { return Selected; }
	void setSelected(s32 idx) override;
	void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;

	//! The selected entry's text; null when nothing is selected.
	const wchar_t* getText() const override;
	bool OnEvent(const SEvent& event) override;
	void draw() override;
	//! The element's attributes, alignment, selection and entries.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! The open drop-down list, or null.
	IGUIListBox* getListBox() const { return ListBox; }
	IGUIButton* getListButton() const { return ListButton; }
	//! Most rows the drop-down list shows.
	static const u32 MaxListRows = 5;

private:
	void openCloseMenu();
	void sendSelectionChangedEvent();
	//! Selects idx clamped to the entries and reports a change.
	void stepSelection(s32 idx);
	bool onKey(const SEvent::SKeyInput& key);
	bool onMouse(const SEvent& event);
	bool onGUIEvent(const SEvent::SGUIEvent& gui);
	bool isInsideList(IGUIElement* element) const;

	IGUIButton* ListButton;
	IGUIStaticText* SelectedText;
	IGUIListBox* ListBox = nullptr;
	core::array<core::stringw> Items;
	s32 Selected = -1;
	bool HasFocus = false;
	//! Only compared, never used.
	IGUIElement* LastFocus = nullptr;
	EGUI_ALIGNMENT HAlign = EGUIA_UPPERLEFT;
	EGUI_ALIGNMENT VAlign = EGUIA_CENTER;
};
} // namespace gui
} // namespace zaz

#endif
