// zaz::gui::IGUIFileOpenDialog: a dialog that lets the user pick a file of the working folder.
#ifndef ZAZ_I_GUI_FILE_OPEN_DIALOG_H
#define ZAZ_I_GUI_FILE_OPEN_DIALOG_H

#include "IGUIElement.h"

namespace zaz
{
namespace gui
{
class IGUIFileOpenDialog : public IGUIElement
{
public:
	IGUIFileOpenDialog(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_FILE_OPEN_DIALOG, environment, parent, id, rectangle)
	{
	}

	//! The chosen file's full name, empty while none is chosen; valid until the name changes.
	virtual const wchar_t* getFileName() const = 0;
};
} // namespace gui
} // namespace zaz

#endif
