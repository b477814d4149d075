// zaz::gui::CGUIImage: the engine's image element.
#ifndef ZAZ_C_GUI_IMAGE_H
#define ZAZ_C_GUI_IMAGE_H

#include "IGUIImage.h"

namespace zaz
{
namespace gui
{
// Keeps one texture pointer together with the tint, scaling and alpha settings that go with it.
// The colour, scaling and alpha setters only overwrite their member, so they can be called in any
// order, before or after a texture is set.
class CGUIImage : public IGUIImage
{
public:
	CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
	~CGUIImage() override;

	void setImage(video::ITexture* image) override;
	void setColor(video::SColor color) override { Color = color; }
	void setScaleImage(bool scale) override { ScaleImage = scale; }
	void setUseAlphaChannel(bool use) override { UseAlphaChannel = use; }
	bool isImageScaled() const override { return ScaleImage; }
	bool isAlphaChannelUsed() const override { return UseAlphaChannel; }
	void draw() override;
	//! The element's attributes, then texture, alpha use, colour and scaling.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

private:
	// All four channels are at full, which is opaque white, until setColor replaces it.
	video::SColor Color = video::SColor(255, 255, 255, 255);
	// Null in a new element, so code that uses it must allow for an image element without a
	// texture.
	video::ITexture* Texture = nullptr;
	bool UseAlphaChannel = false;
	bool ScaleImage = false;
};
} // namespace gui
} // namespace zaz

#endif
