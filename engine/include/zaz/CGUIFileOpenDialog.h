// zaz::gui::CGUIFileOpenDialog: the engine's file-open dialog.
#ifndef ZAZ_C_GUI_FILE_OPEN_DIALOG_H
#define ZAZ_C_GUI_FILE_OPEN_DIALOG_H

#include "IGUIFileOpenDialog.h"

namespace zaz
{
namespace io
{
class IFileList;
class IFileSystem;
} // namespace io
namespace gui
{
class IGUIButton;
class IGUIListBox;
class IGUIStaticText;

class CGUIFileOpenDialog : public IGUIFileOpenDialog
{
public:
	//! A 350 x 250 dialog centred in parent, listing the file system's working folder; title may be null.
	CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id);
	//! Goes back to the working folder the dialog started in.
	~CGUIFileOpenDialog() override;

	const wchar_t* getFileName() const override { return FileName.c_str(); }
	//! Choosing in the list, entering folders, OK, Cancel, closing and dragging.
	bool OnEvent(const SEvent& event) override;
	//! Window background, title and the children; nothing without a skin.
	void draw() override;

	IGUIListBox* getFileListBox() const { return FileListBox; }
	IGUIStaticText* getPathText() const { return PathText; }
	IGUIButton* getOkButton() const { return OkButton; }
	IGUIButton* getCancelButton() const { return CancelButton; }
	IGUIButton* getCloseButton() const { return CloseButton; }

private:
	void fillListBox();
	//! Notifies the parent and ends the dialog.
	bool finish(EGUI_EVENT_TYPE type);
	bool onGUIEvent(const SEvent& event);
	//! The full name of entry i of the listing as the listing gives it; empty when it gives none.
	core::stringw fullNameOf(u32 i);

	core::position2d<s32> DragAnchor = core::position2d<s32>(0, 0);
	core::stringw FileName;
	bool IsDragging = false;
	IGUIButton* CloseButton = nullptr;
	IGUIButton* OkButton = nullptr;
	IGUIButton* CancelButton = nullptr;
	IGUIListBox* FileListBox = nullptr;
	IGUIStaticText* PathText = nullptr;
	io::IFileSystem* FileSystem = nullptr;
	io::IFileList* FileList = nullptr;
	//! Set while a wheel event is with the list box: a list box that does not take it hands it back up.
	bool ForwardingWheel = false;
};
} // namespace gui
} // namespace zaz

#endif
