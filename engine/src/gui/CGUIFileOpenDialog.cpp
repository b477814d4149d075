// The file-open dialog: its parts, the listing of the working folder, choosing and entering folders.
#include "CGUIFileOpenDialog.h"

#include "IFileList.h"
#include "IFileSystem.h"
#include "IGUIButton.h"
#include "IGUIEnvironment.h"
#include "IGUIListBox.h"
#include "IGUIStaticText.h"
#include "WindowChrome.h"

#include <initializer_list>

namespace zaz
{
namespace gui
{
namespace
{
// The child rectangles in the constructor are laid out for this size: at width 350 the list runs
// from x 10 to 260, leaving the right-hand 90 pixels free. Its bottom edge, 230, is a fixed
// number, so a change of height must be matched there.
const s32 DialogWidth = 350;
const s32 DialogHeight = 250;
} // namespace

CGUIFileOpenDialog::CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent,
                                       s32 id)
    : IGUIFileOpenDialog(environment, parent, id, centredRect(parent, DialogWidth, DialogHeight))
{
	if (title)
		setText(title);
	// The destructor drops these three pointers, so each must hold a reference of its own or be
	// null.
	addCloseOkCancelButtons(Environment, this, CloseButton, OkButton, CancelButton);
	const s32 width = RelativeRect.getWidth();

	// The list and the path text come from the environment; a dialog made without one has neither.
	if (Environment)
	{
		FileListBox = Environment->addListBox(core::rect<s32>(10, 55, width - 90, 230), this, -1, true);
		FileListBox->setSubElement(true);
		// The right and bottom edges follow the dialog when it is resized. The path text below
		// ties only its right edge that way and so keeps its height of 20.
		FileListBox->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
		// The environment returns a borrowed pointer; this reference is the one the destructor
		// drops.
		FileListBox->grab();
		PathText = Environment->addStaticText(nullptr, core::rect<s32>(10, 30, width - 90, 50), true, false, this,
		                                      -1, false);
		PathText->setSubElement(true);
		PathText->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
		PathText->grab();
		FileSystem = Environment->getFileSystem();
		if (FileSystem)
			FileSystem->grab();
	}
	setTabGroup(true);
	// Filling comes last because it needs the list box, the path text and the file system already
	// set.
	fillListBox();
}

CGUIFileOpenDialog::~CGUIFileOpenDialog()
{
	for (IReferenceCounted* part : std::initializer_list<IReferenceCounted*>{
	         CloseButton, OkButton, CancelButton, FileListBox, PathText, FileList})
		if (part)
			part->drop();
	// Entering folders moves the whole process, which stays where the user last went.
	if (FileSystem)
		FileSystem->drop();
}

// Rebuilds the box and FileList together, so that row i of the box is entry i of FileList.
// onGUIEvent relies on this when it uses the selected row as an index. The early return comes
// before anything is released, which leaves an older pair intact and matching.
void CGUIFileOpenDialog::fillListBox()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin || !FileSystem || !FileListBox)
		return;
	if (FileList)
		FileList->drop();
	FileListBox->clear();
	FileList = FileSystem->createFileList();
	for (u32 i = 0; i < FileList->getFileCount(); ++i)
	{
		const EGUI_DEFAULT_ICON icon = FileList->isDirectory(i) ? EGDI_DIRECTORY : EGDI_FILE;
		FileListBox->addItem(core::stringw(FileList->getFileName(i)).c_str(), static_cast<s32>(skin->getIcon(icon)));
	}
	if (PathText)
		PathText->setText(core::stringw(FileSystem->getWorkingDirectory()).c_str());
}

core::stringw CGUIFileOpenDialog::fullNameOf(u32 i)
{
	const c8* name = FileList->getFullFileName(i);
	return name ? core::stringw(name) : core::stringw();
}

// The event goes out before the removal, since remove() can release the last reference to the
// dialog. No member may be touched after it.
bool CGUIFileOpenDialog::finish(EGUI_EVENT_TYPE type)
{
	sendGUIEventToParent(type);
	remove();
	return true;
}

bool CGUIFileOpenDialog::onGUIEvent(const SEvent& event)
{
	const SEvent::SGUIEvent& gui = event.GUIEvent;
	switch (gui.EventType)
	{
	case EGET_ELEMENT_FOCUS_LOST:
		IsDragging = false;
		break;
	case EGET_BUTTON_CLICKED:
		if (gui.Caller == CloseButton || gui.Caller == CancelButton)
			return finish(EGET_FILE_CHOOSE_DIALOG_CANCELLED);
		// With no file chosen, OK does not close the dialog and the click goes on to the base
		// class.
		if (gui.Caller == OkButton && FileName.size())
			return finish(EGET_FILE_SELECTED);
		break;
	case EGET_LISTBOX_CHANGED:
		if (FileList && FileSystem)
		{
			const s32 i = FileListBox->getSelected();
			// Selecting a folder, or nothing, empties the name so that OK cannot report a file
			// picked earlier. The test for a negative row must stay first, as the index is then
			// cast to unsigned.
			FileName = i >= 0 && !FileList->isDirectory(static_cast<u32>(i)) ? fullNameOf(static_cast<u32>(i))
			                                                                 : core::stringw();
		}
		break;
	case EGET_LISTBOX_SELECTED_AGAIN:
		if (FileList && FileSystem)
		{
			const s32 i = FileListBox->getSelected();
			if (i < 0)
				break;
			if (!FileList->isDirectory(static_cast<u32>(i)))
			{
				// A file chosen again is only remembered and the event consumed; the dialog stays
				// open until OK is clicked.
				FileName = fullNameOf(static_cast<u32>(i));
				return true;
			}
			// The bare entry name is enough, because the listing was made from the working folder.
			// The refill then replaces FileList, so the row number i means nothing afterwards.
			FileSystem->changeWorkingDirectoryTo(FileList->getFileName(static_cast<u32>(i)));
			fillListBox();
			FileName = L"";
		}
		break;
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

bool CGUIFileOpenDialog::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	if (event.EventType == EET_GUI_EVENT)
		return onGUIEvent(event);
	if (event.EventType == EET_MOUSE_INPUT_EVENT)
	{
		// Intended: crash: a wheel that the list hands back up is not handed to it again, which recursed without end.
		if (event.MouseInput.Event == EMIE_MOUSE_WHEEL && FileListBox && !ForwardingWheel)
		{
			ForwardingWheel = true;
			const bool used = FileListBox->OnEvent(event);
			ForwardingWheel = false;
			return used;
		}
		if (handleDragMouse(IsDragging, DragAnchor, this, event.MouseInput))
		{
			if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN && Environment)
				Environment->setFocus(this);
			return true;
		}
	}
	return IGUIElement::OnEvent(event);
}

void CGUIFileOpenDialog::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return;
	// The frame is drawn before the children so that they appear on top of it.
	drawWindowFrame(this, skin, 2, 0);
	IGUIElement::draw();
}
} // namespace gui
} // namespace zaz
