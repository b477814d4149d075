// zaz::gui::IGUIImage: an element that shows one texture, at its own size or stretched over the element.
#ifndef ZAZ_I_GUI_IMAGE_H
#define ZAZ_I_GUI_IMAGE_H

#include "IGUIElement.h"
#include "SColor.h"

namespace zaz
{
namespace video
{
class ITexture;
} // namespace video
namespace gui
{
class IGUIImage : public IGUIElement
{
public:
	IGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	    : IGUIElement(EGUIET_IMAGE, environment, parent, id, rectangle)
	{
	}

	//! Holds a reference on the texture; null shows a dark rectangle.
	virtual void setImage(video::ITexture* image) = 0;
	//! The tint of the texture.
	virtual void setColor(video::SColor color) = 0;
	virtual void setScaleImage(bool scale) = 0;
	virtual void setUseAlphaChannel(bool use) = 0;
	virtual bool isImageScaled() const = 0;
	virtual bool isAlphaChannelUsed() const = 0;
};
} // namespace gui
} // namespace zaz

#endif
