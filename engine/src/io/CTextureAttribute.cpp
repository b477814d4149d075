// Texture attribute: the held texture and its lookup by name through the video driver.
#include "CTextureAttribute.h"

#include "IVideoDriver.h"
#include "attributeText.h"

namespace zaz
{
namespace io
{
// Holds one counted reference each on the driver and the texture, released in the destructor; text
// is resolved to a texture by the driver, and every change of texture goes through setTexture,
// which keeps the counts balanced.
CTextureAttribute::CTextureAttribute(const c8* name, video::ITexture* texture, video::IVideoDriver* driver,
                                     bool readOnly)
    : IAttribute(name, readOnly), Driver(driver)
{
	if (Driver)
		Driver->grab();
	setTexture(texture);
}

CTextureAttribute::~CTextureAttribute()
{
	if (Driver)
		Driver->drop();
	if (Texture)
		Texture->drop();
}

core::stringc CTextureAttribute::getString() const
{
	return Texture ? Texture->getName() : core::stringc();
}

void CTextureAttribute::getString(c8* target, u32 targetSize) const
{
	copyBounded(getString().c_str(), target, targetSize);
}

void CTextureAttribute::setString(const c8* text)
{
	if (!Driver)
		return;
	// Null or empty text clears the texture.
	setTexture(text && *text ? Driver->getTexture(text) : nullptr);
}

void CTextureAttribute::setTexture(video::ITexture* texture)
{
	if (texture == Texture)
		return;
	// Grabbed before the old one is dropped, in case that release would free the new texture too.
	if (texture)
		texture->grab();
	if (Texture)
		Texture->drop();
	Texture = texture;
}
} // namespace io
} // namespace zaz
