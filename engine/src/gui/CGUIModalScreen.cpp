// The modal screen: focus trapping, absorbing input and the blink of its children.
#include "CGUIModalScreen.h"

#include "IGUIEnvironment.h"
#include "osTimer.h"

namespace zaz
{
namespace gui
{
namespace
{
// Keeps the user within the children of a screen laid over its parent. Adding a child gives it
// focus, and removing the last one removes the screen too. Events that are not about focus or
// closing are absorbed once the base class has seen them, and focus gained by an outsider is
// pulled back. A refused focus change or a left press calls startBlink, whose time draw reads to
// flash frames round the visible children.
core::rect<s32> areaOf(IGUIElement* parent)
{
	return parent ? parent->getAbsolutePosition() : core::rect<s32>(0, 0, 0, 0);
}
} // namespace

CGUIModalScreen::CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id)
    : IGUIElement(EGUIET_MODAL_SCREEN, environment, parent, id, areaOf(parent))
{
	setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
	IsTabGroup = true;
}

void CGUIModalScreen::addChild(IGUIElement* child)
{
	IGUIElement::addChild(child);
	if (Environment)
		Environment->setFocus(child);
}

void CGUIModalScreen::removeChild(IGUIElement* child)
{
	IGUIElement::removeChild(child);
	if (Children.empty())
		remove();
}

void CGUIModalScreen::startBlink()
{
	FlashStartTime = os::Timer::getTime();
}

bool CGUIModalScreen::OnEvent(const SEvent& event)
{
	if (event.EventType == EET_GUI_EVENT)
	{
		const SEvent::SGUIEvent& gui = event.GUIEvent;
		switch (gui.EventType)
		{
		case EGET_ELEMENT_FOCUSED:
			if (gui.Caller != this && !isMyChild(gui.Caller) && Environment)
				Environment->setFocus(this);
			return false;
		case EGET_ELEMENT_FOCUS_LOST:
			// Element is the one about to take the focus; the true returned below for an outsider
			// refuses the change.
			if (gui.Element == this || isMyChild(gui.Element))
				return IGUIElement::OnEvent(event);
			startBlink();
			return true;
		case EGET_ELEMENT_CLOSED:
			return IGUIElement::OnEvent(event);
		default:
			break;
		}
	}
	else if (event.EventType == EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN)
		startBlink();
	IGUIElement::OnEvent(event);
	return true;
}

void CGUIModalScreen::draw()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return;
	const u32 now = os::Timer::getTime();
	// The unsigned difference survives a wrap of the clock. Frames show in odd phases only: with a
	// phase of 100, from 100 to 199, then from 300 to 399.
	if (now - FlashStartTime < BlinkDuration && (now / BlinkPhase) % 2 == 1)
	{
		const video::SColor colour = skin->getColor(EGDC_3D_HIGH_LIGHT);
		for (IGUIElement* child : Children)
		{
			if (!child->isVisible())
				continue;
			core::rect<s32> frame = child->getAbsolutePosition();
			frame.UpperLeftCorner -= core::position2d<s32>(1, 1);
			frame.LowerRightCorner += core::position2d<s32>(1, 1);
			skin->draw2DRectangle(this, colour, frame, &AbsoluteClippingRect);
		}
	}
	IGUIElement::draw();
}
} // namespace gui
} // namespace zaz
