// The image element: a texture at its own size or stretched, or a dark rectangle without one.
#include "CGUIImage.h"

#include "IAttributes.h"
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
	// Setting the same texture again must do nothing: if this element held the last reference, the
	// drop below would destroy the texture before it could be grabbed.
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
		// A 64 by 64 image in a 200 by 100 element fills all 200 by 100 pixels when scaled.
		// Otherwise it keeps its 64 by 64 at the upper left corner, and whatever exceeds the
		// clipping rectangle is cut off.
		if (ScaleImage)
		{
			// One colour for each corner; four equal ones tint the image evenly.
			const video::SColor colors[4] = {Color, Color, Color, Color};
			driver->draw2DImage(Texture, AbsoluteRect, source, &AbsoluteClippingRect, colors, UseAlphaChannel);
		}
		else
			driver->draw2DImage(Texture, AbsoluteRect.UpperLeftCorner, source, &AbsoluteClippingRect, Color,
			                    UseAlphaChannel);
	}
	else if (!Texture)
	{
		// Reached only without a texture. An element that has a texture but no driver draws just
		// its children.
		if (IGUISkin* skin = Environment ? Environment->getSkin() : nullptr)
			skin->draw2DRectangle(this, skin->getColor(EGDC_3D_DARK_SHADOW), AbsoluteRect, &AbsoluteClippingRect);
	}
	IGUIElement::draw();
}

void CGUIImage::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	IGUIImage::serializeAttributes(out, options);
	out->addTexture("Texture", Texture, false);
	out->addBool("UseAlphaChannel", UseAlphaChannel, false);
	out->addColor("Color", Color, false);
	out->addBool("ScaleImage", ScaleImage, false);
}

void CGUIImage::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	IGUIImage::deserializeAttributes(in, options);
	// Going through setImage keeps the reference counts right: the old texture is dropped and the
	// new one grabbed.
	setImage(in->getAttributeAsTexture("Texture"));
	setUseAlphaChannel(in->getAttributeAsBool("UseAlphaChannel"));
	setColor(in->getAttributeAsColor("Color"));
	setScaleImage(in->getAttributeAsBool("ScaleImage"));
}
} // namespace gui
} // namespace zaz
