// zaz::gui::IGUIContextMenu: a pop-up list of items that can be disabled, checked or open a sub-menu.
#ifndef ZAZ_I_GUI_CONTEXT_MENU_H
#define ZAZ_I_GUI_CONTEXT_MENU_H

#include "IGUIElement.h"

namespace zaz
{
namespace gui
{
class IGUIContextMenu : public IGUIElement
{
public:
	IGUIContextMenu(EGUI_ELEMENT_TYPE type, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	                const core::rect<s32>& rectangle)
	    : IGUIElement(type, environment, parent, id, rectangle)
	{
	}

	// Indexes count from 0 in display order; out-of-range indexes are ignored by setters and answered with
	// null, false or -1 by getters.

	virtual u32 getItemCount() const = 0;
	//! Appends an item (a separator when text is null) and returns its index; hasSubMenu gives it a new, hidden
	//! sub-menu whose id is commandId.
	virtual u32 addItem(const wchar_t* text, s32 commandId = -1, bool enabled = true, bool hasSubMenu = false,
	                    bool checked = false) = 0;
	virtual void addSeparator() = 0;
	virtual const wchar_t* getItemText(u32 idx) const = 0;
	//! Null gives an empty caption; the menu is laid out again.
	virtual void setItemText(u32 idx, const wchar_t* text) = 0;
	virtual bool isItemEnabled(u32 idx) const = 0;
	virtual void setItemEnabled(u32 idx, bool enabled) = 0;
	virtual void setItemChecked(u32 idx, bool checked) = 0;
	virtual bool isItemChecked(u32 idx) const = 0;
	virtual void removeItem(u32 idx) = 0;
	virtual void removeAllItems() = 0;
	//! The highlighted item, -1 for none: the item just chosen while its selection event is handled.
	virtual s32 getSelectedItem() const = 0;
	virtual s32 getItemCommandId(u32 idx) const = 0;
	virtual void setItemCommandId(u32 idx, s32 id) = 0;
	virtual IGUIContextMenu* getSubMenu(u32 idx) const = 0;
};
} // namespace gui
} // namespace zaz

#endif
