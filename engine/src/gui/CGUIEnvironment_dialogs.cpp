// The GUI environment's creation of windows, menus, bars, dialogs, tab controls, tables and the mesh viewer.
#include "CGUIColorSelectDialog.h"
#include "CGUIContextMenu.h"
#include "CGUIEnvironment.h"
#include "CGUIFileOpenDialog.h"
#include "CGUIMenu.h"
#include "CGUIMeshViewer.h"
#include "CGUIMessageBox.h"
#include "CGUIModalScreen.h"
#include "CGUITab.h"
#include "CGUITabControl.h"
#include "CGUITable.h"
#include "CGUIToolBar.h"
#include "CGUIWindow.h"

namespace zaz
{
namespace gui
{
// As everywhere: the parent owns the element and the pointer returned is borrowed.

IGUIElement* CGUIEnvironment::creationParent(IGUIElement* parent, bool modal)
{
	// Resolved first, so that a modal screen too is placed under the root when no parent is given.
	if (!parent)
		parent = this;
	// For a modal element the screen is put in between: it becomes the child of the parent asked
	// for, and the new element becomes the child of the screen. Code that walks up from a modal
	// dialog therefore meets the screen first.
	return modal ? addModalScreen(parent) : parent;
}

IGUIWindow* CGUIEnvironment::addWindow(const core::rect<s32>& rectangle, bool modal, const wchar_t* text,
                                       IGUIElement* parent, s32 id)
{
	CGUIWindow* window = new CGUIWindow(this, creationParent(parent, modal), id, rectangle);
	if (text)
		window->setText(text);
	window->drop();
	return window;
}

IGUIElement* CGUIEnvironment::addModalScreen(IGUIElement* parent)
{
	CGUIModalScreen* screen = new CGUIModalScreen(this, parent ? parent : this, -1);
	// The parent's reference keeps the screen alive from here on, so creationParent can pass the
	// borrowed pointer straight on as a parent.
	screen->drop();
	return screen;
}

IGUIWindow* CGUIEnvironment::addMessageBox(const wchar_t* caption, const wchar_t* text, bool modal, s32 flags,
                                           IGUIElement* parent, s32 id)
{
	// The size of the box comes from the skin, so without one no box is made and the caller gets
	// null.
	if (!CurrentSkin)
		return nullptr;
	// Needed before creationParent does the same, because the parent's area is read first to
	// centre the box.
	if (!parent)
		parent = this;
	const s32 width = CurrentSkin->getSize(EGDS_MESSAGE_BOX_WIDTH);
	const s32 height = CurrentSkin->getSize(EGDS_MESSAGE_BOX_HEIGHT);
	const core::rect<s32>& area = parent->getAbsolutePosition();
	// Only the size of the area counts, as the position is relative to the parent. In a parent 800
	// wide, a box 400 wide runs from 200 to 600; in one 200 wide, a box of 300 starts at -50 and
	// sticks out on both sides.
	const s32 left = (area.getWidth() - width) / 2;
	const s32 top = (area.getHeight() - height) / 2;
	CGUIMessageBox* box = new CGUIMessageBox(this, caption, text, flags, creationParent(parent, modal), id,
	                                         core::rect<s32>(left, top, left + width, top + height));
	box->drop();
	return box;
}

IGUIMeshViewer* CGUIEnvironment::addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                               const wchar_t* text)
{
	CGUIMeshViewer* viewer = new CGUIMeshViewer(this, parent ? parent : this, id, rectangle);
	if (text)
		viewer->setText(text);
	viewer->drop();
	return viewer;
}

IGUIFileOpenDialog* CGUIEnvironment::addFileOpenDialog(const wchar_t* title, bool modal, IGUIElement* parent,
                                                       s32 id)
{
	// The dialog takes no rectangle from the caller, only the title, the parent and the id.
	CGUIFileOpenDialog* dialog = new CGUIFileOpenDialog(title, this, creationParent(parent, modal), id);
	dialog->drop();
	return dialog;
}

IGUIColorSelectDialog* CGUIEnvironment::addColorSelectDialog(const wchar_t* title, bool modal, IGUIElement* parent,
                                                             s32 id)
{
	CGUIColorSelectDialog* dialog = new CGUIColorSelectDialog(title, this, creationParent(parent, modal), id);
	dialog->drop();
	return dialog;
}

IGUIContextMenu* CGUIEnvironment::addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
	CGUIContextMenu* menu = new CGUIContextMenu(this, parent ? parent : this, id, rectangle, true, true);
	menu->drop();
	return menu;
}

IGUIContextMenu* CGUIEnvironment::addMenu(IGUIElement* parent, s32 id)
{
	// The parent must be known here, since its size is used for the menu.
	if (!parent)
		parent = this;
	const core::rect<s32>& area = parent->getAbsolutePosition();
	// Starts at 0, 0 because the rectangle is relative to the parent; the absolute position of the
	// area would shift the menu a second time.
	CGUIMenu* menu = new CGUIMenu(this, parent, id, core::rect<s32>(0, 0, area.getWidth(), area.getHeight()));
	menu->drop();
	return menu;
}

IGUIToolBar* CGUIEnvironment::addToolBar(IGUIElement* parent, s32 id)
{
	// The caller gives no size; the bar is handed a square of 10 by 10 at the parent's upper left
	// corner.
	CGUIToolBar* bar = new CGUIToolBar(this, parent ? parent : this, id, core::rect<s32>(0, 0, 10, 10));
	bar->drop();
	return bar;
}
IGUITabControl* CGUIEnvironment::addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent,
                                               bool fillbackground, bool border, s32 id)
{
	CGUITabControl* control =
	    new CGUITabControl(this, parent ? parent : this, rectangle, fillbackground, border, id);
	control->drop();
	return control;
}

IGUITab* CGUIEnvironment::addTab(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
	// The caller's id is the last argument; the leading -1 is a separate value and is the same for
	// each tab made here.
	CGUITab* tab = new CGUITab(-1, this, parent ? parent : this, rectangle, id);
	tab->drop();
	return tab;
}

IGUITable* CGUIEnvironment::addTable(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                     bool drawBackground)
{
	// Of the three flags only the middle one is the caller's choice; the first is fixed to true
	// and the last to false.
	CGUITable* table = new CGUITable(this, parent ? parent : this, id, rectangle, true, drawBackground, false);
	table->drop();
	return table;
}
} // namespace gui
} // namespace zaz
