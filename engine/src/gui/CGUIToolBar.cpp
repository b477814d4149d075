// The tool bar: its placement under the bars at its parent's top, its buttons and its drawing.
#include "CGUIToolBar.h"

#include "CGUIButton.h"
#include "IGUIEnvironment.h"
#include "IGUIFont.h"
#include "ITexture.h"

namespace zaz
{
namespace gui
{
CGUIToolBar::CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : IGUIToolBar(environment, parent, id, rectangle)
{
	s32 parentWidth = 100;
	s32 y = 0;
	if (Parent)
	{
		parentWidth = Parent->getAbsolutePosition().getWidth();
		// Full-width bars stacked from the top push the new bar below the lowest of them.
		for (IGUIElement* child : Parent->getChildren())
		{
			const core::rect<s32>& r = child->getAbsolutePosition();
			if (r.UpperLeftCorner.X == 0 && r.UpperLeftCorner.Y <= y && r.LowerRightCorner.X == parentWidth)
				y = r.LowerRightCorner.Y;
		}
	}
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	const s32 height = skin ? skin->getSize(EGDS_MENU_HEIGHT) : DefaultHeight;
	setRelativePosition(core::rect<s32>(0, y, parentWidth, y + height));
}

core::rect<s32> CGUIToolBar::nextButtonRect(video::ITexture* img, const wchar_t* text)
{
	NextButtonX += 3;
	core::dimension2d<s32> size;
	if (img)
		size = core::dimension2d<s32>(img->getOriginalSize().Width, img->getOriginalSize().Height);
	else
	{
		// A button without an image gets the room of its caption (or a small square), so that it neither
		// overlaps the buttons before it nor sends the pen back.
		IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
		IGUIFont* font = skin ? skin->getFont(EGDF_BUTTON) : nullptr;
		size = font && text && *text ? font->getDimension(text)
		                             : core::dimension2d<s32>(ImagelessButtonSize, ImagelessButtonSize);
	}
	const core::rect<s32> r(NextButtonX, 2, NextButtonX + size.Width + 8, 2 + size.Height + 6);
	NextButtonX = r.LowerRightCorner.X;
	return r;
}

IGUIButton* CGUIToolBar::addButton(s32 id, const wchar_t* text, const wchar_t* tooltiptext, video::ITexture* img,
                                   video::ITexture* pressedimg, bool isPushButton, bool useAlphaChannel)
{
	CGUIButton* button = new CGUIButton(Environment, this, id, nextButtonRect(img, text), false);
	button->drop();
	if (text)
		button->setText(text);
	if (tooltiptext)
		button->setToolTipText(tooltiptext);
	if (img)
		button->setImage(img);
	if (pressedimg)
		button->setPressedImage(pressedimg);
	if (isPushButton)
		button->setIsPushButton(true);
	if (useAlphaChannel)
		button->setUseAlphaChannel(true);
	return button;
}

bool CGUIToolBar::OnEvent(const SEvent& event)
{
	if (isEnabled() && event.EventType == EET_MOUSE_INPUT_EVENT &&
	    event.MouseInput.Event == EMIE_LMOUSE_PRESSED_DOWN &&
	    AbsoluteClippingRect.isPointInside(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y)))
		return true;
	return IGUIElement::OnEvent(event);
}

void CGUIToolBar::draw()
{
	if (!isVisible())
		return;
	IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
	if (!skin)
		return;
	skin->draw3DToolBar(this, AbsoluteRect, &AbsoluteClippingRect);
	IGUIElement::draw();
}

void CGUIToolBar::updateAbsolutePosition()
{
	if (Parent)
	{
		DesiredRect.UpperLeftCorner.X = 0;
		DesiredRect.LowerRightCorner.X = Parent->getAbsolutePosition().getWidth();
	}
	IGUIElement::updateAbsolutePosition();
}
} // namespace gui
} // namespace zaz
