// zaz::gui::IGUIComboBox: the selected entry of a list of texts, with a drop-down list to choose another.
#ifndef ZAZ_I_GUI_COMBO_BOX_H
#define ZAZ_I_GUI_COMBO_BOX_H

#include "IGUIElement.h"

namespace zaz
{
namespace gui
{
class IGUIComboBox : public IGUIElement
{
public:
	IGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_COMBO_BOX, environment, parent, id, rectangle)
	{
	}

	virtual u32 getItemCount() const = 0;
	//! The entry's text, or null out of range.
	virtual const wchar_t* getItem(u32 idx) const = 0;
	//! Appends an entry, selecting it when nothing is selected; its index.
	virtual u32 addItem(const wchar_t* text) = 0;
	virtual void removeItem(u32 idx) = 0;
	virtual void clear() = 0;
	//! The selected index, -1 for none.
	virtual s32 getSelected() const = 0;
	//! -1 selects nothing; other indices out of range are ignored. Sends no event.
	virtual void setSelected(s32 idx) = 0;
	virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
};
} // namespace gui
} // namespace zaz

#endif
