// The scroll bar: slider geometry, arrow buttons, dragging, tray repeat, wheel and keys.
#include "CGUIScrollBar.h"

#include "CGUIButton.h"
#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "osTimer.h"
#include "zazMath.h"

#include <cstdint>

namespace zaz
{
namespace gui
{
namespace
{
//! pos moved on by step, within the integers; setPos then clamps it to 0..Max.
// Intended: wrong result: a step beyond the largest integer wrapped round to a negative position, so a bar at Max = INT_MAX stepped to 0, not Max.
s32 steppedPos(s32 pos, s64 step)
{
	// The sum is made in 64 bits, where it cannot overflow, and only then cut back to the 32-bit
	// range.
	const s64 moved = static_cast<s64>(pos) + step;
	return moved > INT32_MAX ? INT32_MAX : moved < INT32_MIN ? INT32_MIN : static_cast<s32>(moved);
}
} // namespace

CGUIScrollBar::CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                             const core::rect<s32>& rectangle, bool noclip)
    : IGUIScrollBar(environment, parent, id, rectangle), Horizontal(horizontal)
{
	refreshControls();
	setNotClipped(noclip);
	setTabStop(true);
	setTabOrder(-1);
	setPos(0);
}

CGUIScrollBar::~CGUIScrollBar()
{
	// These drops release the references the bar has held since refreshControls created the
	// arrows.
	if (UpButton)
		UpButton->drop();
	if (DownButton)
		DownButton->drop();
}

s32 CGUIScrollBar::thickness() const
{
	return Horizontal ? RelativeRect.getHeight() : RelativeRect.getWidth();
}

s32 CGUIScrollBar::travel() const
{
	const s32 length = Horizontal ? RelativeRect.getWidth() : RelativeRect.getHeight();
	// The two arrows and the slider are each a square as long as the bar is thick, so three
	// thicknesses are lost to movement. A bar of 200 by 20 leaves 140 pixels; one shorter than
	// three thicknesses gives a negative travel.
	return length - 3 * thickness();
}

void CGUIScrollBar::setMax(s32 max)
{
	// A negative maximum counts as 0, which also disables both arrows and makes draw leave out the
	// slider.
	Max = max < 0 ? 0 : max;
	if (UpButton)
		UpButton->setEnabled(Max != 0);
	if (DownButton)
		DownButton->setEnabled(Max != 0);
	// Setting the old position again clamps it to the new maximum and refreshes the geometry: at
	// Pos 80, a maximum of 50 moves the bar to 50. No event is sent from here.
	setPos(Pos);
}

void CGUIScrollBar::setPos(s32 pos)
{
	// Each change of position passes through here, which keeps Pos within 0..Max. Telling the
	// parent is left to the callers.
	Pos = pos < 0 ? 0 : (pos > Max ? Max : pos);
	updateSliderGeometry();
}

void CGUIScrollBar::updateSliderGeometry()
{
	const s32 t = thickness();
	DrawHeight = t;
	const f32 factor = Max != 0 ? static_cast<f32>(travel()) / static_cast<f32>(Max) : 0.f;
	// DrawPos is the slider's centre measured from the end of the first arrow. On a bar of 200 by
	// 20 with Max 100, Pos 50 gives 10 + 1.4 * 50 = 80, which draw turns into a slider from 90 to
	// 110.
	DrawPos = static_cast<s32>(t * 0.5f + factor * static_cast<f32>(Pos));
}

s32 CGUIScrollBar::getPosFromMousePos(s32 x, s32 y) const
{
	// A bar exactly as long as its arrows and slider has no travel: every pointer stands for the start.
	const s32 available = travel();
	if (available == 0)
		return 0;
	const s32 p = Horizontal ? x - AbsoluteRect.UpperLeftCorner.X : y - AbsoluteRect.UpperLeftCorner.Y;
	// This inverts updateSliderGeometry: 1.5 thicknesses is the slider's centre at position 0. On
	// the 200 by 20 bar with Max 100, a pointer 100 pixels in gives (100 - 30) / 140 * 100 = 50.
	// Pointers over the arrows give values outside 0..Max, which setPos clamps later.
	const f32 pos = (p - 1.5f * thickness()) / static_cast<f32>(available) * static_cast<f32>(Max);
	// Intended: wrong result: a pointer far out on a bar with a huge maximum stands for the nearest integer, not an
	// undefined conversion.
	return static_cast<s32>(core::clamp(pos, -2147483648.f, 2147483520.f));
}

void CGUIScrollBar::updateAbsolutePosition()
{
	// The base class goes first, so that the arrows and the slider are worked out from the updated
	// rectangles.
	IGUIElement::updateAbsolutePosition();
	refreshControls();
	updateSliderGeometry();
}

void CGUIScrollBar::refreshControls()
{
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	const video::SColor colour = skin ? skin->getColor(EGDC_WINDOW_SYMBOL) : video::SColor(255, 255, 255, 255);
	IGUISpriteBank* bank = skin ? skin->getSpriteBank() : nullptr;
	const s32 w = RelativeRect.getWidth();
	const s32 h = RelativeRect.getHeight();

	// Align holds the left, right, top and bottom edges in the order setAlignment takes them. Each
	// arrow sticks to its own end of the bar and stretches across its thickness.
	struct Layout
	{
		core::rect<s32> Rect;
		EGUI_ALIGNMENT Align[4];
		EGUI_DEFAULT_ICON Icon;
	};
	const Layout up = Horizontal
	                      ? Layout{core::rect<s32>(0, 0, h, h),
	                               {EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT},
	                               EGDI_CURSOR_LEFT}
	                      : Layout{core::rect<s32>(0, 0, w, w),
	                               {EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT},
	                               EGDI_CURSOR_UP};
	const Layout down = Horizontal
	                        ? Layout{core::rect<s32>(w - h, 0, w, h),
	                                 {EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT},
	                                 EGDI_CURSOR_RIGHT}
	                        : Layout{core::rect<s32>(0, h - w, w, h),
	                                 {EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT},
	                                 EGDI_CURSOR_DOWN};

	// Pointers to the members let the loop store a newly made button straight into UpButton or
	// DownButton.
	IGUIButton** buttons[2] = {&UpButton, &DownButton};
	const Layout* layouts[2] = {&up, &down};
	for (int i = 0; i < 2; ++i)
	{
		IGUIButton*& button = *buttons[i];
		const Layout& layout = *layouts[i];
		// The buttons are made once; later calls only renew their sprites, place and alignment, so
		// this may run after any resize or change of skin.
		if (!button)
		{
			button = new CGUIButton(Environment, this, -1, layout.Rect, NoClip);
			button->setSubElement(true);
			button->setTabStop(false);
		}
		if (bank)
		{
			button->setSpriteBank(bank);
			const s32 sprite = static_cast<s32>(skin->getIcon(layout.Icon));
			button->setSprite(EGBS_RELEASED, sprite, colour);
			button->setSprite(EGBS_PRESSED, sprite, colour);
		}
		button->setRelativePosition(layout.Rect);
		button->setAlignment(layout.Align[0], layout.Align[1], layout.Align[2], layout.Align[3]);
	}
}

void CGUIScrollBar::positionChangedFrom(s32 oldPos)
{
	if (Pos != oldPos)
		sendGUIEventToParent(EGET_SCROLL_BAR_CHANGED);
}

void CGUIScrollBar::stepTrayTowardsDesired()
{
	const u32 now = os::Timer::getRealTime();
	// The tray moves only while the button is held on it, and by one step per interval at most.
	// The unsigned difference stays right when the clock wraps.
	if (!Dragging || DraggedBySlider || !TrayClick || now - LastChange <= TrayRepeatInterval)
		return;
	LastChange = now;
	const s32 oldPos = Pos;
	// Large steps lead to the pointer, and the last one is shortened to land on it: from 10 with a
	// step of 50 towards 75, the bar goes to 60 and then 75. The 64-bit sum keeps a position near
	// the integer limit from overflowing.
	if (DesiredPos >= static_cast<s64>(Pos) + LargeStep)
		setPos(steppedPos(Pos, LargeStep));
	else if (DesiredPos <= Pos - LargeStep)
		setPos(Pos - LargeStep);
	else
		setPos(DesiredPos);
	positionChangedFrom(oldPos);
}

void CGUIScrollBar::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment->getSkin();
	if (!skin)
		return;
	// Stepping comes before the drawing, so this frame already shows the new position. Held tray
	// clicks therefore advance only while the bar is drawn.
	stepTrayTowardsDesired();

	// onMouse tests presses against this rectangle, so it reflects the last frame drawn. With Max
	// 0 it stays the whole bar.
	SliderRect = AbsoluteRect;
	skin->draw2DRectangle(this, skin->getColor(EGDC_SCROLLBAR), SliderRect, &AbsoluteClippingRect);
	if (Max != 0)
	{
		if (Horizontal)
		{
			SliderRect.UpperLeftCorner.X =
			    AbsoluteRect.UpperLeftCorner.X + DrawPos + RelativeRect.getHeight() - DrawHeight / 2;
			SliderRect.LowerRightCorner.X = SliderRect.UpperLeftCorner.X + DrawHeight;
		}
		else
		{
			SliderRect.UpperLeftCorner.Y =
			    AbsoluteRect.UpperLeftCorner.Y + DrawPos + RelativeRect.getWidth() - DrawHeight / 2;
			SliderRect.LowerRightCorner.Y = SliderRect.UpperLeftCorner.Y + DrawHeight;
		}
		skin->draw3DButtonPaneStandard(this, SliderRect, &AbsoluteClippingRect);
	}
	IGUIElement::draw();
}

bool CGUIScrollBar::OnEvent(const SEvent& event)
{
	if (isEnabled())
	{
		bool handled = false;
		switch (event.EventType)
		{
		case EET_MOUSE_INPUT_EVENT:
			handled = onMouse(event.MouseInput);
			break;
		case EET_KEY_INPUT_EVENT:
			handled = onKey(event.KeyInput);
			break;
		case EET_GUI_EVENT:
			handled = onGUIEvent(event.GUIEvent);
			break;
		default:
			break;
		}
		if (handled)
			return true;
	}
	return IGUIElement::OnEvent(event);
}

bool CGUIScrollBar::onMouse(const SEvent::SMouseInput& mouse)
{
	const core::position2d<s32> point(mouse.X, mouse.Y);
	switch (mouse.Event)
	{
	case EMIE_LMOUSE_PRESSED_DOWN:
		if (!AbsoluteClippingRect.isPointInside(point))
			return false;
		Dragging = true;
		DraggedBySlider = SliderRect.isPointInside(point);
		TrayClick = !DraggedBySlider;
		DesiredPos = getPosFromMousePos(mouse.X, mouse.Y);
		return true;
	case EMIE_LMOUSE_LEFT_UP:
	case EMIE_MOUSE_MOVED:
	{
		if (!Dragging)
			return false;
		// Releasing ends the drag first but still runs on, so that a slider drag takes the
		// position of the release.
		if (mouse.Event == EMIE_LMOUSE_LEFT_UP)
			Dragging = false;
		const s32 newPos = getPosFromMousePos(mouse.X, mouse.Y);
		const s32 oldPos = Pos;
		if (!DraggedBySlider)
		{
			if (AbsoluteClippingRect.isPointInside(point))
			{
				// A held tray turns into a slider drag once the slider reaches the pointer.
				DraggedBySlider = SliderRect.isPointInside(point);
				TrayClick = !DraggedBySlider;
			}
			else
			{
				// Off the bar the tray pauses: a move keeps the old DesiredPos, and stepping
				// resumes once the pointer returns to the tray.
				TrayClick = false;
				if (mouse.Event == EMIE_MOUSE_MOVED)
					return true;
			}
		}
		if (DraggedBySlider)
			setPos(newPos);
		else
			DesiredPos = newPos;
		positionChangedFrom(oldPos);
		return true;
	}
	case EMIE_MOUSE_WHEEL:
		if (!Environment->hasFocus(this))
			return false;
		// Turning the wheel by a positive amount moves towards 0. The product is made in 64 bits,
		// and a fraction of a notch is cut off before it.
		setPos(steppedPos(Pos, -static_cast<s64>(SmallStep) * static_cast<s32>(mouse.Wheel)));
		sendGUIEventToParent(EGET_SCROLL_BAR_CHANGED);
		return true;
	default:
		return false;
	}
}

bool CGUIScrollBar::onKey(const SEvent::SKeyInput& key)
{
	if (!key.PressedDown)
		return false;
	s32 newPos;
	switch (key.Key)
	{
	case KEY_PRIOR:
		// Pos is at least 0, so taking away a non-negative step cannot overflow; only forward
		// steps need steppedPos.
		newPos = Pos - LargeStep;
		break;
	case KEY_NEXT:
		newPos = steppedPos(Pos, LargeStep);
		break;
	case KEY_END:
		newPos = Max;
		break;
	case KEY_HOME:
		newPos = 0;
		break;
	case KEY_LEFT:
	case KEY_UP:
		newPos = Pos - SmallStep;
		break;
	case KEY_RIGHT:
	case KEY_DOWN:
		newPos = steppedPos(Pos, SmallStep);
		break;
	default:
		return false;
	}
	const s32 oldPos = Pos;
	setPos(newPos);
	positionChangedFrom(oldPos);
	return true;
}

bool CGUIScrollBar::onGUIEvent(const SEvent::SGUIEvent& gui)
{
	if (gui.EventType == EGET_BUTTON_CLICKED)
	{
		if (gui.Caller == UpButton)
			setPos(Pos - SmallStep);
		else if (gui.Caller == DownButton)
			setPos(steppedPos(Pos, SmallStep));
		sendGUIEventToParent(EGET_SCROLL_BAR_CHANGED);
		return true;
	}
	// A drag must not outlive the focus, or later moves would go on shifting the slider with no
	// button held. The event still goes on to the base class.
	if (gui.EventType == EGET_ELEMENT_FOCUS_LOST && gui.Caller == this)
		Dragging = false;
	return false;
}
// ---- GUI files

void CGUIScrollBar::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIScrollBar::serializeAttributes(out, options);
	out->addBool("Horizontal", Horizontal, false);
	out->addInt("Value", Pos, false);
	out->addInt("Max", Max, false);
	out->addInt("SmallStep", SmallStep, false);
	out->addInt("LargeStep", LargeStep, false);
}

void CGUIScrollBar::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIScrollBar::deserializeAttributes(in, options);
	// The orientation is read first because setMax and setPos compute the slider from it.
	Horizontal = in->getAttributeAsBool("Horizontal");
	// The maximum first, so that the position is clamped to it.
	setMax(in->getAttributeAsInt("Max"));
	setPos(in->getAttributeAsInt("Value"));
	setSmallStep(in->getAttributeAsInt("SmallStep"));
	setLargeStep(in->getAttributeAsInt("LargeStep"));
	// The arrows may still be laid out for the former orientation, so they are placed again.
	refreshControls();
}
} // namespace gui
} // namespace zaz
