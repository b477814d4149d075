// Kinds of GUI event that an element sends to its parent and on to the user receiver.
#ifndef ZAZ_E_GUI_EVENT_TYPES_H
#define ZAZ_E_GUI_EVENT_TYPES_H

namespace zaz
{
namespace gui
{
class IGUIElement;

enum EGUI_EVENT_TYPE
{
	//! Caller is about to lose the focus to Element (null when the focus is only removed); true keeps it.
	EGET_ELEMENT_FOCUS_LOST = 0,
	//! Caller is about to receive the focus from Element; true refuses it.
	EGET_ELEMENT_FOCUSED = 1,
	EGET_ELEMENT_HOVERED = 2,
	EGET_ELEMENT_LEFT = 3,
	//! A window is about to close; true means the receiver takes care of it.
	EGET_ELEMENT_CLOSED = 4,
	EGET_BUTTON_CLICKED = 5,
	EGET_SCROLL_BAR_CHANGED = 6,
	EGET_CHECKBOX_CHANGED = 7,
	EGET_LISTBOX_CHANGED = 8,
	EGET_LISTBOX_SELECTED_AGAIN = 9,
	EGET_FILE_SELECTED = 10,
	EGET_FILE_CHOOSE_DIALOG_CANCELLED = 11,
	EGET_MESSAGEBOX_YES = 12,
	EGET_MESSAGEBOX_NO = 13,
	EGET_MESSAGEBOX_OK = 14,
	EGET_MESSAGEBOX_CANCEL = 15,
	EGET_EDITBOX_ENTER = 16,
	EGET_TAB_CHANGED = 17,
	EGET_MENU_ITEM_SELECTED = 18,
	EGET_COMBO_BOX_CHANGED = 19,
	EGET_SPINBOX_CHANGED = 20,
	EGET_TABLE_CHANGED = 21,
	EGET_TABLE_HEADER_CHANGED = 22,
	EGET_TABLE_SELECTED_AGAIN = 23
};
} // namespace gui
} // namespace zaz

#endif
