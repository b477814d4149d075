// The check box: toggling by pointer and keys, and its drawing.
#include "CGUICheckBox.h"

#include "IAttributes.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "osTimer.h"

namespace zaz
{
namespace gui
{
CGUICheckBox::CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                           const core::rect<s32>& rectangle)
    : IGUICheckBox(environment, parent, id, rectangle), IsChecked(checked)
{
	setTabStop(true);
	setTabOrder(-1);
}

// Focus loss ends a press but the event still goes on to the base class, as do mouse and key
// events that onMouse and onKey turn down. While disabled, the box passes everything on.
bool CGUICheckBox::OnEvent(const SEvent& event)
{
	if (isEnabled())
	{
		if (event.EventType == EET_GUI_EVENT && event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST &&
		    event.GUIEvent.Caller == this)
			IsPressed = false;
		else if (event.EventType == EET_MOUSE_INPUT_EVENT && onMouse(event.MouseInput))
			return true;
		else if (event.EventType == EET_KEY_INPUT_EVENT && onKey(event.KeyInput))
			return true;
	}
	return IGUIElement::OnEvent(event);
}

bool CGUICheckBox::onMouse(const SEvent::SMouseInput& mouse)
{
	if (mouse.Event == EMIE_LMOUSE_PRESSED_DOWN)
	{
		IsPressed = true;
		CheckTime = os::Timer::getTime();
		Environment->setFocus(this);
		return true;
	}
	if (mouse.Event == EMIE_LMOUSE_LEFT_UP)
	{
		// Saved first because removing the focus can bring a focus-lost event back into OnEvent,
		// which clears IsPressed; read afterwards, the flag could be false and the click lost.
		const bool wasPressed = IsPressed;
		Environment->removeFocus(this);
		IsPressed = false;
		// Both ends matter: the press must have begun here and the release must fall on the
		// visible part, so sliding off cancels the toggle.
		if (wasPressed && AbsoluteClippingRect.isPointInside(core::position2d<s32>(mouse.X, mouse.Y)))
			toggleByUser();
		return true;
	}
	return false;
}

bool CGUICheckBox::onKey(const SEvent::SKeyInput& key)
{
	const bool activates = key.Key == KEY_SPACE || key.Key == KEY_RETURN;
	if (key.PressedDown && activates)
	{
		IsPressed = true;
		return true;
	}
	// From here on only a held press counts: escape ends it without a toggle, and the release of
	// space or return completes it.
	if (!IsPressed)
		return false;
	if (key.PressedDown && key.Key == KEY_ESCAPE)
	{
		IsPressed = false;
		return true;
	}
	if (!key.PressedDown && activates)
	{
		IsPressed = false;
		toggleByUser();
		return true;
	}
	return false;
}

// The state changes before the event, so the parent reads the new value. Without a parent there is
// nobody to tell and the box stays as it was.
void CGUICheckBox::toggleByUser()
{
	if (!Parent)
		return;
	IsChecked = !IsChecked;
	sendGUIEventToParent(EGET_CHECKBOX_CHANGED);
}

void CGUICheckBox::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment->getSkin();
	if (skin)
	{
		const s32 side = skin->getSize(EGDS_CHECK_BOX_WIDTH);
		core::rect<s32> box;
		box.UpperLeftCorner.X = AbsoluteRect.UpperLeftCorner.X;
		// Centres the square box in the height: a check box 20 pixels high with a side of 13
		// leaves (20 - 13) / 2 = 3 pixels above.
		box.UpperLeftCorner.Y = AbsoluteRect.UpperLeftCorner.Y + (AbsoluteRect.getHeight() - side) / 2;
		box.LowerRightCorner = box.UpperLeftCorner + core::position2d<s32>(side, side);

		const bool sunkenLook = IsPressed || !isEnabled();
		skin->draw3DSunkenPane(this, skin->getColor(sunkenLook ? EGDC_3D_FACE : EGDC_ACTIVE_CAPTION), false, true,
		                       box, &AbsoluteClippingRect);
		if (IsChecked)
			skin->drawIcon(this, EGDI_CHECK_BOX_CHECKED,
			               core::position2d<s32>((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2,
			                                     (box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2),
			               CheckTime, os::Timer::getTime(), false, &AbsoluteClippingRect);
		IGUIFont* font = skin->getFont(EGDF_DEFAULT);
		if (Text.size() && font)
		{
			core::rect<s32> textRect = AbsoluteRect;
			// Text starts five pixels right of the box, 18 from the left edge for a side of 13.
			textRect.UpperLeftCorner.X += side + 5;
			font->draw(Text.c_str(), textRect, skin->getColor(EGDC_BUTTON_TEXT), false, true,
			           &AbsoluteClippingRect);
		}
	}
	IGUIElement::draw();
}
void CGUICheckBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUICheckBox::serializeAttributes(out, options);
	out->addBool("Checked", IsChecked, false);
}

void CGUICheckBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IsChecked = in->getAttributeAsBool("Checked");
	IGUICheckBox::deserializeAttributes(in, options);
}
} // namespace gui
} // namespace zaz
