// zaz::gui::IGUIColorSelectDialog: a dialog with a hue ring and rows of colour values.
#ifndef ZAZ_I_GUI_COLOR_SELECT_DIALOG_H
#define ZAZ_I_GUI_COLOR_SELECT_DIALOG_H

#include "IGUIElement.h"

namespace zaz
{
namespace gui
{
class IGUIColorSelectDialog : public IGUIElement
{
public:
	IGUIColorSelectDialog(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
	                      const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_COLOR_SELECT_DIALOG, environment, parent, id, rectangle)
	{
	}
};
} // namespace gui
} // namespace zaz

#endif
