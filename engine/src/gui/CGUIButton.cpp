// The button: momentary and push behaviour for pointer and keys, and its drawing.
#include "CGUIButton.h"

#include "IAttributes.h"
#include "boundedCoordinates.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "IGUISpriteBank.h"
#include "ITexture.h"
#include "IVideoDriver.h"
#include "osTimer.h"

namespace zaz
{
namespace gui
{
namespace
{
//! Replaces a held reference, taking the new one first so that setting the same object keeps it alive.
template <class T>
void replaceReference(T*& held, T* next)
{
	if (next)
		next->grab();
	if (held)
		held->drop();
	held = next;
}

core::position2d<s32> centreOf(const core::rect<s32>& r)
{
	return core::position2d<s32>((r.UpperLeftCorner.X + r.LowerRightCorner.X) / 2,
	                             (r.UpperLeftCorner.Y + r.LowerRightCorner.Y) / 2);
}

// The source rect covering all of the texture, measured by its original size; texture must not be
// null, so the callers test it first.
core::rect<s32> wholeTexture(video::ITexture* texture)
{
	const core::dimension2d<s32>& size = texture->getOriginalSize();
	return core::rect<s32>(0, 0, size.Width, size.Height);
}
} // namespace

CGUIButton::CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                       bool noclip)
    : IGUIButton(environment, parent, id, rectangle)
{
	setNotClipped(noclip);
	setTabStop(true);
	setTabOrder(-1);
}

CGUIButton::~CGUIButton()
{
	replaceReference<IGUIFont>(OverrideFont, nullptr);
	replaceReference<video::ITexture>(Image, nullptr);
	replaceReference<video::ITexture>(PressedImage, nullptr);
	replaceReference<IGUISpriteBank>(SpriteBank, nullptr);
}

void CGUIButton::setOverrideFont(IGUIFont* font)
{
	replaceReference(OverrideFont, font);
}

// A pressed picture is filled in from the released one while none is held; one already held is
// left as it is. A null image drops the old picture but leaves ImageRect unchanged, since there is
// no texture to measure.
void CGUIButton::setImage(video::ITexture* image)
{
	replaceReference(Image, image);
	if (image)
		ImageRect = wholeTexture(image);
	if (!PressedImage)
		setPressedImage(Image);
}

void CGUIButton::setImage(video::ITexture* image, const core::rect<s32>& pos)
{
	replaceReference(Image, image);
	ImageRect = pos;
	if (!PressedImage)
		setPressedImage(Image, pos);
}

void CGUIButton::setPressedImage(video::ITexture* image)
{
	replaceReference(PressedImage, image);
	if (image)
		PressedImageRect = wholeTexture(image);
}

void CGUIButton::setPressedImage(video::ITexture* image, const core::rect<s32>& pos)
{
	replaceReference(PressedImage, image);
	PressedImageRect = pos;
}

void CGUIButton::setSpriteBank(IGUISpriteBank* bank)
{
	replaceReference(SpriteBank, bank);
}

// Sprites need a bank first: without one the state's index is stored as -1, which drawSprite takes
// as nothing to draw, and color and loop are ignored.
void CGUIButton::setSprite(EGUI_BUTTON_STATE state, s32 index, video::SColor color, bool loop)
{
	// The cast turns a negative state into a large number, so one comparison guards both ends of
	// the StateSprites array.
	if (static_cast<u32>(state) >= EGBS_STATE_COUNT)
		return;
	StateSprite& sprite = StateSprites[state];
	if (!SpriteBank)
	{
		sprite.Index = -1;
		return;
	}
	sprite.Index = index;
	sprite.Color = color;
	sprite.Loop = loop;
}

s32 CGUIButton::getSpriteIndex(EGUI_BUTTON_STATE state) const
{
	return static_cast<u32>(state) < EGBS_STATE_COUNT ? StateSprites[state].Index : -1;
}

// Changes the look without sending an event. PressTime is taken only when the state really
// changes, so asking twice for the same state does not restart the sprite animation that
// drawSprite times from it.
void CGUIButton::setPressed(bool pressed)
{
	if (pressed == IsPressed)
		return;
	PressTime = os::Timer::getTime();
	IsPressed = pressed;
}

bool CGUIButton::isInsideClip(s32 x, s32 y) const
{
	return AbsoluteClippingRect.isPointInside(core::position2d<s32>(x, y));
}

// A disabled button handles nothing itself. Left press and release end with onMouse's answer, even
// when it is false, while a key that onKey does not use goes on to the base class.
bool CGUIButton::OnEvent(const SEvent& event)
{
	if (!isEnabled())
		return IGUIElement::OnEvent(event);
	switch (event.EventType)
	{
	case EET_GUI_EVENT:
		// A plain button is held down only while it has focus; without this, losing focus between
		// press and release would leave it pressed. A push button keeps its state.
		if (event.GUIEvent.EventType == EGET_ELEMENT_FOCUS_LOST && event.GUIEvent.Caller == this && !IsPushButton)
			setPressed(false);
		break;
	case EET_MOUSE_INPUT_EVENT:
		if (event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN || event.MouseInput.Event == EMIE_LMOUSE_LEFT_UP)
			return onMouse(event.MouseInput);
		break;
	case EET_KEY_INPUT_EVENT:
		if (onKey(event.KeyInput))
			return true;
		break;
	default:
		break;
	}
	return IGUIElement::OnEvent(event);
}

bool CGUIButton::onMouse(const SEvent::SMouseInput& mouse)
{
	const bool inside = isInsideClip(mouse.X, mouse.Y);
	if (mouse.Event == EMIE_LMOUSE_PRESSED_DOWN)
	{
		if (Environment->hasFocus(this) && !inside)
		{
			Environment->removeFocus(this);
			return false;
		}
		if (!IsPushButton)
			setPressed(true);
		Environment->setFocus(this);
		return true;
	}
	// Read before setPressed(false) below, as a plain button counts the release as a click only
	// when it was down. Pressing, sliding off and letting go outside sends no click.
	const bool wasPressed = IsPressed;
	if (!inside)
	{
		if (!IsPushButton)
			setPressed(false);
		return true;
	}
	if (!IsPushButton)
	{
		setPressed(false);
		if (wasPressed)
			sendGUIEventToParent(EGET_BUTTON_CLICKED);
	}
	else
	{
		// A push button flips on the release, not on the press: up becomes down and stays so until
		// it is flipped again.
		setPressed(!wasPressed);
		sendGUIEventToParent(EGET_BUTTON_CLICKED);
	}
	return true;
}

bool CGUIButton::onKey(const SEvent::SKeyInput& key)
{
	const bool activates = key.Key == KEY_SPACE || key.Key == KEY_RETURN;
	if (key.PressedDown && activates)
	{
		// Keys flip a push button already on the way down, unlike the pointer; a plain button goes
		// down and waits for the release.
		setPressed(IsPushButton ? !IsPressed : true);
		return true;
	}
	// Escape calls off a plain press: with IsPressed false, the later release of space or return
	// sends no click.
	if (key.PressedDown && key.Key == KEY_ESCAPE && IsPressed && !IsPushButton)
	{
		setPressed(false);
		return true;
	}
	if (!key.PressedDown && activates && IsPressed)
	{
		if (!IsPushButton)
			setPressed(false);
		sendGUIEventToParent(EGET_BUTTON_CLICKED);
		return true;
	}
	return false;
}

void CGUIButton::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment->getSkin();
	const core::position2d<s32> centre = centreOf(AbsoluteRect);
	if (!IsPressed)
	{
		if (DrawBorder && skin)
			skin->draw3DButtonPaneStandard(this, AbsoluteRect, &AbsoluteClippingRect);
		if (Image)
			drawImage(Image, ImageRect, core::position2d<s32>(0, 0));
		drawSprite(EGBS_RELEASED, centre);
	}
	else
	{
		if (DrawBorder && skin)
			skin->draw3DButtonPanePressed(this, AbsoluteRect, &AbsoluteClippingRect);
		if (PressedImage)
		{
			// The same picture pressed shows itself pushed in by one pixel.
			const bool samePicture = PressedImage == Image && PressedImageRect == ImageRect;
			drawImage(PressedImage, PressedImageRect,
			          samePicture ? core::position2d<s32>(1, 1) : core::position2d<s32>(0, 0));
		}
		drawSprite(EGBS_PRESSED, centre);
	}

	IGUIFont* font = OverrideFont ? OverrideFont : (skin ? skin->getFont(EGDF_BUTTON) : nullptr);
	if (Text.size() && font && skin)
	{
		core::rect<s32> textRect = AbsoluteRect;
		// Only the top edge moves: in a rect from y 0 to 20 the middle goes from 10 to 11, so
		// vertically centred text sinks by one pixel.
		if (IsPressed)
			textRect.UpperLeftCorner.Y += 2;
		font->draw(Text.c_str(), textRect, skin->getColor(isEnabled() ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT), true,
		           true, &AbsoluteClippingRect);
	}
	IGUIElement::draw();
}

void CGUIButton::drawImage(video::ITexture* image, const core::rect<s32>& source, core::position2d<s32> shift)
{
	video::IVideoDriver* driver = Environment->getVideoDriver();
	if (!driver)
		return;
	const core::position2d<s32> centre = centreOf(AbsoluteRect);
	// Centres the source rect on the button: with the centre at (50, 20) and a 32 by 16 source the
	// corner is (34, 12), or (35, 13) with the pressed shift.
	const core::position2d<s32> pos(centre.X - source.getWidth() / 2 + shift.X,
	                                centre.Y - source.getHeight() / 2 + shift.Y);
	driver->draw2DImage(image, pos, source, &AbsoluteClippingRect, video::SColor(255, 255, 255, 255),
	                    UseAlphaChannel);
}

void CGUIButton::drawSprite(EGUI_BUTTON_STATE state, const core::position2d<s32>& centre)
{
	const StateSprite& sprite = StateSprites[state];
	if (!SpriteBank || sprite.Index == -1)
		return;
	SpriteBank->draw2DSprite(static_cast<u32>(sprite.Index), centre, &AbsoluteClippingRect, sprite.Color, PressTime,
	                         os::Timer::getTime(), sprite.Loop, true);
}
// ---- GUI files

void CGUIButton::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIButton::serializeAttributes(out, options);
	out->addBool("PushButton", IsPushButton, false);
	// A plain button is down only during a press, so only a push button has a state to save.
	if (IsPushButton)
		out->addBool("Pressed", IsPressed, false);
	out->addTexture("Image", Image, false);
	out->addRect("ImageRect", ImageRect, false);
	out->addTexture("PressedImage", PressedImage, false);
	out->addRect("PressedImageRect", PressedImageRect, false);
	out->addBool("Border", DrawBorder, false);
	out->addBool("UseAlphaChannel", UseAlphaChannel, false);
}

void CGUIButton::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIButton::deserializeAttributes(in, options);
	IsPushButton = in->getAttributeAsBool("PushButton");
	// Needs IsPushButton from the line above, so a plain button does not load as pressed. The
	// field is set directly, so PressTime stays as it was.
	IsPressed = IsPushButton && in->getAttributeAsBool("Pressed");

	const core::rect<s32> imageRect = readBoundedRect(in, "ImageRect");
	if (imageRect.isValid())
		setImage(in->getAttributeAsTexture("Image"), imageRect);
	else
		setImage(in->getAttributeAsTexture("Image"));
	// Handled after the image because setImage may have copied that one into the pressed picture;
	// the stored pressed picture now takes the copy's place.
	const core::rect<s32> pressedRect = readBoundedRect(in, "PressedImageRect");
	if (pressedRect.isValid())
		setPressedImage(in->getAttributeAsTexture("PressedImage"), pressedRect);
	else
		setPressedImage(in->getAttributeAsTexture("PressedImage"));

	setDrawBorder(in->getAttributeAsBool("Border"));
	UseAlphaChannel = in->getAttributeAsBool("UseAlphaChannel");
	updateAbsolutePosition();
}
} // namespace gui
} // namespace zaz
