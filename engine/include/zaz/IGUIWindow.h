// zaz::gui::IGUIWindow: a movable panel with a title bar, a title and a close button.
#ifndef ZAZ_I_GUI_WINDOW_H
#define ZAZ_I_GUI_WINDOW_H

#include "IGUIElement.h"

namespace zaz
{
namespace gui
{
class IGUIButton;

class IGUIWindow : public IGUIElement
{
public:
	IGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_WINDOW, environment, parent, id, rectangle)
	{
	}

	//! The close button in the upper right corner; never null.
	virtual IGUIButton* getCloseButton() const = 0;
	//! The minimise button, hidden until the application shows it; never null.
	virtual IGUIButton* getMinimizeButton() const = 0;
	//! The maximise button, hidden until the application shows it; never null.
	virtual IGUIButton* getMaximizeButton() const = 0;
};
} // namespace gui
} // namespace zaz

#endif
