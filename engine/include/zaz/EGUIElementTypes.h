// Kinds of GUI element and their names in GUI files.
#ifndef ZAZ_E_GUI_ELEMENT_TYPES_H
#define ZAZ_E_GUI_ELEMENT_TYPES_H

#include "zazTypes.h"

namespace zaz
{
namespace gui
{
enum EGUI_ELEMENT_TYPE : s32
{
	EGUIET_BUTTON = 0,
	EGUIET_CHECK_BOX,
	EGUIET_COMBO_BOX,
	EGUIET_CONTEXT_MENU,
	EGUIET_MENU,
	EGUIET_EDIT_BOX,
	EGUIET_FILE_OPEN_DIALOG,
	EGUIET_COLOR_SELECT_DIALOG,
	EGUIET_IN_OUT_FADER,
	EGUIET_IMAGE,
	EGUIET_LIST_BOX,
	EGUIET_MESH_VIEWER,
	EGUIET_MESSAGE_BOX,
	EGUIET_MODAL_SCREEN,
	EGUIET_SCROLL_BAR,
	EGUIET_SPIN_BOX,
	EGUIET_STATIC_TEXT,
	EGUIET_TAB,
	EGUIET_TAB_CONTROL,
	EGUIET_TABLE,
	EGUIET_TOOL_BAR,
	EGUIET_WINDOW,
	//! Number of named types.
	EGUIET_COUNT,
	//! A plain element without a name, such as the environment's root.
	EGUIET_ELEMENT,
	EGUIET_FORCE_32_BIT = 0x7fffffff
};

//! One name per type below EGUIET_COUNT, then a null entry.
const c8* const GUIElementTypeNames[] = {"button", "checkBox", "comboBox", "contextMenu", "menu", "editBox",
                                         "fileOpenDialog", "colorSelectDialog", "inOutFader", "image", "listBox",
                                         "meshViewer", "messageBox", "modalScreen", "scrollBar", "spinBox",
                                         "staticText", "tab", "tabControl", "table", "toolBar", "window", nullptr};
} // namespace gui
} // namespace zaz

#endif
