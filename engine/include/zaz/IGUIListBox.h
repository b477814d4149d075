// zaz::gui::IGUIListBox: a scrollable list of text items with optional icons and per-item colours.
#ifndef ZAZ_I_GUI_LIST_BOX_H
#define ZAZ_I_GUI_LIST_BOX_H

#include "IGUIElement.h"
#include "SColor.h"

namespace zaz
{
namespace gui
{
class IGUISpriteBank;

//! The four colours of an item.
enum EGUI_LISTBOX_COLOR
{
	EGUI_LBC_TEXT = 0,
	EGUI_LBC_TEXT_HIGHLIGHT,
	EGUI_LBC_ICON,
	EGUI_LBC_ICON_HIGHLIGHT,
	EGUI_LBC_COUNT
};

class IGUIListBox : public IGUIElement
{
public:
	IGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_LIST_BOX, environment, parent, id, rectangle)
	{
	}

	virtual u32 getItemCount() const = 0;
	//! The item's text, or null out of range.
	virtual const wchar_t* getListItem(u32 id) const = 0;
	//! Appends an item without an icon; its index.
	virtual u32 addItem(const wchar_t* text) = 0;
	//! Appends an item with a sprite of the icon bank (-1 for none); its index.
	virtual u32 addItem(const wchar_t* text, s32 icon) = 0;
	//! Out-of-range indices are ignored; the selection keeps its item.
	virtual void removeItem(u32 id) = 0;
	//! The item's icon, or -1 out of range.
	virtual s32 getIcon(u32 id) const = 0;
	virtual void setSpriteBank(IGUISpriteBank* bank) = 0;
	virtual void clear() = 0;
	//! The selected index, -1 for none.
	virtual s32 getSelected() const = 0;
	//! An index out of range selects nothing; sends no event.
	virtual void setSelected(s32 id) = 0;
	//! Keep the selected item in view.
	virtual void setAutoScrollEnabled(bool scroll) = 0;
	virtual bool isAutoScrollEnabled() const = 0;
	//! All four colours of an item.
	virtual void setItemOverrideColor(u32 index, const video::SColor& color) = 0;
	virtual void setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType, const video::SColor& color) = 0;
	virtual void clearItemOverrideColor(u32 index) = 0;
	virtual void clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) = 0;
	virtual bool hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const = 0;
	//! The stored colour, used or not; transparent black out of range.
	virtual video::SColor getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR colorType) const = 0;
	//! The skin's colour of the kind; transparent black without a skin or out of range.
	virtual video::SColor getItemDefaultColor(EGUI_LISTBOX_COLOR colorType) const = 0;
	//! Replaces an item's text and icon; ignored out of range.
	virtual void setItem(u32 index, const wchar_t* text, s32 icon) = 0;
	//! Inserts before index (appends beyond the end); the index of the new item.
	virtual s32 insertItem(u32 index, const wchar_t* text, s32 icon) = 0;
	//! Exchanges two items; ignored unless both are in range.
	virtual void swapItems(u32 index1, u32 index2) = 0;
};
} // namespace gui
} // namespace zaz

#endif
