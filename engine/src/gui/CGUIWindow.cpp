// The window: its title-bar buttons, dragging, closing and drawing.
#include "CGUIWindow.h"

#include "IGUIButton.h"
#include "IGUIEnvironment.h"
#include "WindowChrome.h"

namespace zaz
{
namespace gui
{
// Builds a window from a frame and three title-bar buttons, and lets the user drag, raise and
// close it. OnEvent() sends GUI events to onGUIEvent(), where a click on CloseButton leads to
// close(), and mouse events to handleDragMouse(), which works on IsDragging and DragAnchor. The
// window holds its own reference to each button from the constructor to the destructor.
CGUIWindow::CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : IGUIWindow(environment, parent, id, rectangle)
{
	IGUISkin* skin = environment ? environment->getSkin() : nullptr;
	const s32 w = titleButtonWidth(skin);
	// Buttons are placed from the right: in a window 200 wide with w = 15, they start at 181, 164
	// and 147.
	s32 x = RelativeRect.getWidth() - w - 4;
	CloseButton = addTitleBarButton(environment, this, core::rect<s32>(x, 3, x + w, 3 + w),
	                                skinText(skin, EGDT_WINDOW_CLOSE, L"Close"), EGDI_WINDOW_CLOSE);
	x -= w + 2;
	MaximizeButton = addTitleBarButton(environment, this, core::rect<s32>(x, 3, x + w, 3 + w),
	                                   skinText(skin, EGDT_WINDOW_RESTORE, L"Restore"), EGDI_WINDOW_RESTORE);
	MaximizeButton->setVisible(false);
	x -= w + 2;
	MinimizeButton = addTitleBarButton(environment, this, core::rect<s32>(x, 3, x + w, 3 + w),
	                                   skinText(skin, EGDT_WINDOW_MINIMIZE, L"Minimize"), EGDI_WINDOW_MINIMIZE);
	MinimizeButton->setVisible(false);
	// These references keep the pointers valid even if a button is removed from the window; the
	// destructor gives them back.
	MinimizeButton->grab();
	MaximizeButton->grab();
	CloseButton->grab();

	setTabGroup(true);
	setTabStop(true);
	// Must follow setTabGroup(): a negative order picks the next free one among elements of the
	// same kind, group or not.
	setTabOrder(-1);
}

CGUIWindow::~CGUIWindow()
{
	MinimizeButton->drop();
	MaximizeButton->drop();
	CloseButton->drop();
}

void CGUIWindow::close()
{
	// The parent may take the close over (hide the window, ask first); otherwise the window goes.
	if (!Parent || !sendGUIEventToParent(EGET_ELEMENT_CLOSED))
		remove();
}

bool CGUIWindow::onGUIEvent(const SEvent& event)
{
	switch (event.GUIEvent.EventType)
	{
	case EGET_ELEMENT_FOCUS_LOST:
		IsDragging = false;
		break;
	case EGET_ELEMENT_FOCUSED:
		// Focus on an element inside the window raises the window too, as isMyChild() finds it at
		// any depth.
		if (Parent && (event.GUIEvent.Caller == this || isMyChild(event.GUIEvent.Caller)))
			Parent->bringToFront(this);
		break;
	case EGET_BUTTON_CLICKED:
		if (event.GUIEvent.Caller == CloseButton)
		{
			// close() may release the last reference to this window, so the return follows at once
			// and no member is touched afterwards.
			close();
			return true;
		}
		break;
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

bool CGUIWindow::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	if (event.EventType == EET_GUI_EVENT)
		return onGUIEvent(event);
	if (event.EventType == EET_MOUSE_INPUT_EVENT)
	{
		if (handleDragMouse(IsDragging, DragAnchor, this, event.MouseInput))
		{
			if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN && Parent)
				Parent->bringToFront(this);
			return true;
		}
	}
	return IGUIElement::OnEvent(event);
}

void CGUIWindow::draw()
{
	if (!isVisible())
		return;
	// The window is made of the skin's panes; without a skin it shows nothing, its buttons included.
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return;
	// The frame goes first, since the base draw() paints the children over it.
	drawWindowFrame(this, skin, skin->getSize(EGDS_TEXT_DISTANCE_X), skin->getSize(EGDS_TEXT_DISTANCE_Y));
	IGUIElement::draw();
}
} // namespace gui
} // namespace zaz
