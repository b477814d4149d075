// zaz::video::IImage: a software image, a block of pixels in memory in one colour format.
#ifndef ZAZ_I_IMAGE_H
#define ZAZ_I_IMAGE_H

#include "EColorFormat.h"
#include "IReferenceCounted.h"
#include "SColor.h"
#include "dimension2d.h"
#include "position2d.h"
#include "rect.h"

namespace zaz
{
namespace video
{
//! Rows follow each other without gaps (pitch = bytes per pixel x width). Rectangles are upper-left
//! inclusive, lower-right exclusive. Nothing here touches the graphics hardware.
class IImage : public virtual IReferenceCounted
{
public:
	// ---- pixels and layout

	//! The pixel block; it stays valid for the image's life.
	virtual void* lock() = 0;
	virtual void unlock() = 0;
	virtual const core::dimension2d<s32>& getDimension() const = 0;
	virtual u32 getBitsPerPixel() const = 0;
	virtual u32 getBytesPerPixel() const = 0;
	//! pitch x height.
	virtual u32 getImageDataSizeInBytes() const = 0;
	//! width x height.
	virtual u32 getImageDataSizeInPixels() const = 0;
	//! Colour of a pixel; transparent black outside the image.
	virtual SColor getPixel(u32 x, u32 y) const = 0;
	//! Stores a colour packed in the image's format; ignored outside the image.
	virtual void setPixel(u32 x, u32 y, const SColor& color) = 0;
	virtual ECOLOR_FORMAT getColorFormat() const = 0;
	virtual u32 getRedMask() const = 0;
	virtual u32 getGreenMask() const = 0;
	virtual u32 getBlueMask() const = 0;
	virtual u32 getAlphaMask() const = 0;
	//! Bytes per row.
	virtual u32 getPitch() const = 0;

	// ---- copies

	//! Nearest-sample copy into raw memory of another size and format; pitch 0 means packed rows.
	virtual void copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format = ECF_A8R8G8B8,
	                           u32 pitch = 0) = 0;
	//! Nearest-sample copy filling the whole target image.
	virtual void copyToScaling(IImage* target) = 0;
	//! Copies the whole image to pos in target, clipped to the target.
	virtual void copyTo(IImage* target, const core::position2d<s32>& pos = core::position2d<s32>(0, 0)) = 0;
	//! Copies sourceRect of this image to pos in target, limited to clipRect of the target when given.
	virtual void copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
	                    const core::rect<s32>* clipRect = nullptr) = 0;
	//! As copyTo, blending by the source's alpha, modulated by color unless it is opaque white.
	virtual void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos,
	                             const core::rect<s32>& sourceRect, const SColor& color,
	                             const core::rect<s32>* clipRect = nullptr) = 0;
	//! Fills the whole image with a colour (A1R5G5B5, R5G6B5 and A8R8G8B8 images only).
	virtual void fill(const SColor& color) = 0;
};
} // namespace video
} // namespace zaz

#endif
