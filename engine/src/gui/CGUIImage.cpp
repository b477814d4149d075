// The image element: a texture at its own size or stretched, or a dark rectangle without one.
#include "CGUIImage.h"

#include "IGUIEnvironment.h"
#include "ITexture.h"
#include "IVideoDriver.h"

namespace zaz
{
namespace gui
{
CGUIImage::CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : IGUIImage(environment, parent, id, rectangle)
{
}

CGUIImage::~CGUIImage()
{
	if (Texture)
		Texture->drop();
}

void CGUIImage::setImage(video::ITexture* image)
{
	if (image == Texture)
		return;
	if (Texture)
		Texture->drop();
	Texture = image;
	if (Texture)
		Texture->grab();
}

void CGUIImage::draw()
{
	if (!IsVisible)
		return;
	video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr;
	if (Texture && driver)
	{
		// The texture can be padded beyond the image it was made from: only the image's pixels are shown.
		const core::rect<s32> source(core::position2d<s32>(0, 0), Texture->getOriginalSize());
		if (ScaleImage)
		{
			const video::SColor colors[4] = {Color, Color, Color, Color};
			driver->draw2DImage(Texture, AbsoluteRect, source, &AbsoluteClippingRect, colors, UseAlphaChannel);
		}
		else
			driver->draw2DImage(Texture, AbsoluteRect.UpperLeftCorner, source, &AbsoluteClippingRect, Color,
			                    UseAlphaChannel);
	}
	else if (!Texture)
	{
		if (IGUISkin* skin = Environment ? Environment->getSkin() : nullptr)
			skin->draw2DRectangle(this, skin->getColor(EGDC_3D_DARK_SHADOW), AbsoluteRect, &AbsoluteClippingRect);
	}
	IGUIElement::draw();
}
} // namespace gui
} // namespace zaz
