// zaz::io::CTextureAttribute: an attribute holding a texture, written as the texture's name.
#ifndef ZAZ_C_TEXTURE_ATTRIBUTE_H
#define ZAZ_C_TEXTURE_ATTRIBUTE_H

#include "IAttribute.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video

namespace io
{
//! Holds one reference on its texture and on the driver that turns names into textures.
class CTextureAttribute : public IAttribute
{
public:
	//! driver may be null: names are then not resolved.
	CTextureAttribute(const c8* name, video::ITexture* texture, video::IVideoDriver* driver, bool readOnly = false);
	~CTextureAttribute() override;

	bool getBool() const override { return Texture != nullptr; }
	video::ITexture* getTexture() const override { return Texture; }
	//! The texture's name, or the empty text.
	core::stringc getString() const override;
	core::stringw getStringW() const override { return core::stringw(getString().c_str()); }
	//! The name copied into target, cut to targetSize characters with its terminator.
	void getString(c8* target, u32 targetSize) const;

	using IAttribute::setString;
	//! Without a driver nothing happens; an empty text clears the texture, any other asks the driver.
	void setString(const c8* text) override;
	void setTexture(video::ITexture* texture) override;

	E_ATTRIBUTE_TYPE getType() const override { return EAT_TEXTURE; }
	const wchar_t* getTypeString() const override { return L"texture"; }

	video::ITexture* Texture = nullptr;
	video::IVideoDriver* Driver;
};
} // namespace io
} // namespace zaz

#endif
