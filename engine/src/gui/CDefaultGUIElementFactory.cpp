// The default element factory: each built-in type made by its environment operation with default arguments.
#include "CDefaultGUIElementFactory.h"

#include "IGUIButton.h"
#include "IGUICheckBox.h"
#include "IGUIColorSelectDialog.h"
#include "IGUIComboBox.h"
#include "IGUIContextMenu.h"
#include "IGUIEditBox.h"
#include "IGUIEnvironment.h"
#include "IGUIFileOpenDialog.h"
#include "IGUIImage.h"
#include "IGUIInOutFader.h"
#include "IGUIListBox.h"
#include "IGUIMeshViewer.h"
#include "IGUIScrollBar.h"
#include "IGUISpinBox.h"
#include "IGUIStaticText.h"
#include "IGUITabControl.h"
#include "IGUITable.h"
#include "IGUIToolBar.h"
#include "IGUIWindow.h"

#include <cstring>

namespace zaz
{
namespace gui
{
namespace
{
using Maker = IGUIElement* (*)(IGUIEnvironment*, IGUIElement*);

// Stands in wherever an operation needs a rectangle: 100 by 100, from the origin. It sits at
// namespace scope so that the lambdas can use it without a capture; a capturing lambda would not
// convert to the plain function pointer Maker.
const core::rect<s32> Area(0, 0, 100, 100);

//! One maker per type, in the order of EGUI_ELEMENT_TYPE.
const Maker Makers[EGUIET_COUNT] = {
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addButton(Area, p, -1, nullptr, nullptr); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addCheckBox(false, Area, p, -1, nullptr); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addComboBox(Area, p, -1); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addContextMenu(Area, p, -1); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addMenu(p, -1); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addEditBox(nullptr, Area, true, p, -1); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addFileOpenDialog(nullptr, true, p, -1); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addColorSelectDialog(nullptr, true, p, -1); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addInOutFader(nullptr, p, -1); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* {
	    // This operation is given a position instead of a rectangle, so Area plays no part in the
	    // image's size.
	    return e->addImage(nullptr, core::position2d<s32>(0, 0), true, p, -1, nullptr);
    },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addListBox(Area, p, -1, false); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addMeshViewer(Area, p, -1, nullptr); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* {
	    // No rectangle is passed here either, so Area does not set the size of the message box.
	    return e->addMessageBox(nullptr, nullptr, false, 0, p, -1);
    },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addModalScreen(p); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addScrollBar(false, Area, p, -1); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addSpinBox(L"0.0", Area, p, -1); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* {
	    return e->addStaticText(nullptr, Area, false, true, p, -1, false);
    },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addTab(Area, p, -1); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addTabControl(Area, p, false, true, -1); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addTable(Area, p, -1, false); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addToolBar(p, -1); },
    [](IGUIEnvironment* e, IGUIElement* p) -> IGUIElement* { return e->addWindow(Area, false, nullptr, p, -1); },
};
} // namespace

// The type's value is the index into Makers, so the table must change together with the enum:
// value 2 runs the third maker, addComboBox. A type outside the table, or a factory without an
// environment, gives null.
IGUIElement* CDefaultGUIElementFactory::addGUIElement(EGUI_ELEMENT_TYPE type, IGUIElement* parent)
{
	// The unsigned cast lets one comparison reject both ends: a value of -1 becomes 4294967295,
	// which fails the upper bound.
	const u32 index = static_cast<u32>(type);
	// The condition covers the whole conjunction, so no maker runs unless both the range test and
	// the environment test pass.
	return index < EGUIET_COUNT && Environment ? Makers[index](Environment, parent) : nullptr;
}

// A null or unknown name is not rejected here: it goes on as EGUIET_ELEMENT, the fallback of
// getTypeFromName.
IGUIElement* CDefaultGUIElementFactory::addGUIElement(const c8* typeName, IGUIElement* parent)
{
	return addGUIElement(getTypeFromName(typeName), parent);
}

// Indices run from 0 to EGUIET_COUNT - 1 and equal the enum values. Any other index gives
// EGUIET_ELEMENT, not an error.
EGUI_ELEMENT_TYPE CDefaultGUIElementFactory::getCreateableGUIElementType(s32 idx) const
{
	return idx >= 0 && idx < EGUIET_COUNT ? static_cast<EGUI_ELEMENT_TYPE>(idx) : EGUIET_ELEMENT;
}

// Uses the same index range as the type lookup above, but answers null outside it, so callers must
// test before using the string.
const c8* CDefaultGUIElementFactory::getCreateableGUIElementTypeName(s32 idx) const
{
	return idx >= 0 && idx < EGUIET_COUNT ? GUIElementTypeNames[idx] : nullptr;
}

const c8* CDefaultGUIElementFactory::getCreateableGUIElementTypeName(EGUI_ELEMENT_TYPE type) const
{
	// Goes through the index overload for its range check, so a type outside the table gives null
	// instead of reading past the names.
	return getCreateableGUIElementTypeName(static_cast<s32>(type));
}

// Walks the names until the null entry that ends the array, so that terminator must stay. The
// position of the match is returned as the type, which means the names must keep the enum's order.
// The comparison is exact, including case.
EGUI_ELEMENT_TYPE CDefaultGUIElementFactory::getTypeFromName(const c8* name)
{
	// strcmp must not be given null, so a null name skips the search and takes the fallback.
	if (name)
		for (s32 i = 0; GUIElementTypeNames[i]; ++i)
			if (std::strcmp(GUIElementTypeNames[i], name) == 0)
				return static_cast<EGUI_ELEMENT_TYPE>(i);
	return EGUIET_ELEMENT;
}
} // namespace gui
} // namespace zaz
