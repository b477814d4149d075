// zaz::gui::CGUIWindow: the engine's window.
#ifndef ZAZ_C_GUI_WINDOW_H
#define ZAZ_C_GUI_WINDOW_H

#include "IGUIWindow.h"

namespace zaz
{
namespace gui
{
class CGUIWindow : public IGUIWindow
{
public:
	//! Makes the close button and the hidden minimise and maximise buttons in the upper right corner.
	CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
	~CGUIWindow() override;

	IGUIButton* getCloseButton() const override { return CloseButton; }
	IGUIButton* getMinimizeButton() const override { return MinimizeButton; }
	IGUIButton* getMaximizeButton() const override { return MaximizeButton; }

	//! Dragging, bringing to front, and closing through the close button: the parent is offered
	//! EGET_ELEMENT_CLOSED and the window removes itself unless the parent takes the event.
	bool OnEvent(const SEvent& event) override;
	//! Background, title bar and title from the skin, then the children; nothing without a skin.
	void draw() override;

protected:
	IGUIButton* CloseButton;
	IGUIButton* MinimizeButton;
	IGUIButton* MaximizeButton;

private:
	bool onGUIEvent(const SEvent& event);
	void close();

	core::position2d<s32> DragAnchor = core::position2d<s32>(0, 0);
	bool IsDragging = false;
};
} // namespace gui
} // namespace zaz

#endif
