// zaz::video::ITexture: the texture handle with its name and sampling parameters, which carry dirty bits.
#ifndef ZAZ_I_TEXTURE_H
#define ZAZ_I_TEXTURE_H

#include "EColorFormat.h"
#include "EDriverTypes.h"
#include "IReferenceCounted.h"
#include "dimension2d.h"
#include "rect.h"
#include "zazString.h"

namespace zaz
{
namespace video
{
enum E_TEXTURE_FILTER_TYPE
{
	ETFT_NEAREST = 0,
	ETFT_LINEAR,
	ETFT_NEAREST_MIPMAP_NEAREST,
	ETFT_LINEAR_MIPMAP_NEAREST,
	ETFT_NEAREST_MIPMAP_LINEAR,
	ETFT_LINEAR_MIPMAP_LINEAR
};

enum E_TEXTURE_CLAMP
{
	ETC_REPEAT = 0,
	ETC_CLAMP,
	ETC_CLAMP_TO_EDGE,
	ETC_CLAMP_TO_BORDER,
	ETC_MIRROR
};

//! Bits of ITexture::Flags. The low byte says which sampling parameters the driver still has to send.
enum E_TEXTURE_FLAG
{
	ETF_MIN_FILTER_DIRTY = 0x01,
	ETF_MAG_FILTER_DIRTY = 0x02,
	ETF_WRAP_S_DIRTY = 0x04,
	ETF_WRAP_T_DIRTY = 0x08,
	ETF_ANISOTROPY_DIRTY = 0x10,
	ETF_LOD_BIAS_DIRTY = 0x20,
	ETF_PARAMETERS_DIRTY = 0xFF,
	ETF_HAS_MIPMAPS = 0x100,
	ETF_RENDER_TARGET = 0x200
};

//! Sampling parameters are plain fields so that anyone may change them cheaply; whoever changes one
//! also raises its dirty bit, and the driver sends only what is dirty when it next binds the texture.
//! The setters below do both, and raise the bit only when the value really changes.
class ITexture : public virtual IReferenceCounted
{
public:
	//! The name is kept with 'A'..'Z' lowered; other bytes stay as they are.
	explicit ITexture(const c8* name) : Name(name) { Name.make_lower(); }

	// ---- what every texture answers

	//! Pixel pointer of the texture's image; readOnly says the pixels will not be written.
	virtual void* lock(bool readOnly = false) = 0;
	virtual void unlock() = 0;
	//! Size of the image the texture was made from.
	virtual const core::dimension2d<s32>& getOriginalSize() const = 0;
	//! Size of the texture itself (it may have been scaled to a power of two).
	virtual const core::dimension2d<s32>& getSize() const = 0;
	virtual E_DRIVER_TYPE getDriverType() const = 0;
	virtual ECOLOR_FORMAT getColorFormat() const = 0;
	//! Bytes per row.
	virtual u32 getPitch() const = 0;
	virtual void regenerateMipMapLevels() = 0;
	//! Fills the texture from a part of the colour buffer; by default nothing happens.
	virtual void copyPixelsFromColorBuffer(const core::rect<s32>& area) { (void)area; }

	const core::stringc& getName() const { return Name; }

	// ---- sampling parameters

	void setMinFilter(u8 filter) { setParameter(MinFilter, filter, ETF_MIN_FILTER_DIRTY); }
	void setMagFilter(u8 filter) { setParameter(MagFilter, filter, ETF_MAG_FILTER_DIRTY); }
	void setWrapS(u8 mode) { setParameter(WrapS, mode, ETF_WRAP_S_DIRTY); }
	void setWrapT(u8 mode) { setParameter(WrapT, mode, ETF_WRAP_T_DIRTY); }
	void setAnisotropy(f32 value) { setParameter(Anisotropy, value, ETF_ANISOTROPY_DIRTY); }
	void setLODBias(f32 value) { setParameter(LODBias, value, ETF_LOD_BIAS_DIRTY); }

	bool hasMipMaps() const { return (Flags & ETF_HAS_MIPMAPS) != 0; }
	bool isRenderTarget() const { return (Flags & ETF_RENDER_TARGET) != 0; }

	core::stringc Name;
	u8 MinFilter = ETFT_LINEAR;
	u8 MagFilter = ETFT_LINEAR;
	u8 WrapS = ETC_REPEAT;
	u8 WrapT = ETC_REPEAT;
	f32 Anisotropy = 1.f;
	//! Stored; the OpenGL ES texture does not send it.
	f32 LODBias = 0.f;
	//! Stored only.
	f32 MinLOD = 0.f;
	f32 MaxLOD = 0.f;
	//! E_TEXTURE_FLAG bits; every parameter is dirty after construction, so the first bind sends all.
	u32 Flags = ETF_PARAMETERS_DIRTY;

private:
	template <class T>
	void setParameter(T& field, T value, u32 dirtyBit)
	{
		if (field == value)
			return;
		field = value;
		Flags |= dirtyBit;
	}
};
} // namespace video
} // namespace zaz

#endif
