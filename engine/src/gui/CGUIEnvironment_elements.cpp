// The GUI environment's creation of static texts, images and faders.
#include "CGUIEnvironment.h"
#include "CGUIImage.h"
#include "CGUIInOutFader.h"
#include "CGUIStaticText.h"
#include "ITexture.h"
#include "IVideoDriver.h"

namespace zaz
{
namespace gui
{
// Every element is made with one reference, its parent takes another, and the creation reference is
// dropped: the parent owns the element and the pointer returned is borrowed.

IGUIImage* CGUIEnvironment::addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel,
                                     IGUIElement* parent, s32 id, const wchar_t* text)
{
	core::rect<s32> rectangle(pos, pos);
	if (image)
		rectangle.LowerRightCorner += core::position2d<s32>(image->getOriginalSize().Width,
		                                                    image->getOriginalSize().Height);
	CGUIImage* element = new CGUIImage(this, parent ? parent : this, id, rectangle);
	if (text)
		element->setText(text);
	if (useAlphaChannel)
		element->setUseAlphaChannel(true);
	if (image)
		element->setImage(image);
	element->drop();
	return element;
}

IGUIImage* CGUIEnvironment::addImage(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                     const wchar_t* text)
{
	CGUIImage* element = new CGUIImage(this, parent ? parent : this, id, rectangle);
	if (text)
		element->setText(text);
	element->drop();
	return element;
}

IGUIStaticText* CGUIEnvironment::addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
                                               bool wordWrap, IGUIElement* parent, s32 id, bool fillBackground)
{
	CGUIStaticText* element =
	    new CGUIStaticText(text, border, this, parent ? parent : this, id, rectangle, fillBackground);
	element->setWordWrap(wordWrap);
	element->drop();
	return element;
}

IGUIInOutFader* CGUIEnvironment::addInOutFader(const core::rect<s32>* rectangle, IGUIElement* parent, s32 id)
{
	// Intended: wrong result: without a rectangle the fader covers the 2D screen as turned, as the unturned size left part of a turned screen bare.
	const core::rect<s32> area = rectangle ? *rectangle : getScreenRect(Driver);
	CGUIInOutFader* element = new CGUIInOutFader(this, parent ? parent : this, id, area);
	element->drop();
	return element;
}
} // namespace gui
} // namespace zaz
