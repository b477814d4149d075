// zaz::video::CImage: the software image in memory, with format conversion, scaling, fills, lines and blits.
#ifndef ZAZ_C_IMAGE_H
#define ZAZ_C_IMAGE_H

#include "IImage.h"

namespace zaz
{
namespace video
{
class CImage : public IImage
{
public:
	//! A new, zeroed block of the given size.
	CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size);
	//! Over data: with useForeignMemory the image works on the caller's block itself, otherwise on a
	//! copy of pitch x height bytes. deleteForeignMemory releases the block (new[]) at destruction.
	CImage(ECOLOR_FORMAT format, const core::dimension2d<s32>& size, void* data, bool useForeignMemory = true,
	       bool deleteForeignMemory = true);
	//! A copy of image converted to format; pixels without a conversion stay zero. Null gives 0 x 0.
	CImage(ECOLOR_FORMAT format, IImage* image);
	//! A copy of the size-sized part of image at pos, in the image's format. Null gives 0 x 0.
	CImage(IImage* image, const core::position2d<s32>& pos, const core::dimension2d<s32>& size);
	~CImage() override;

	void* lock() override { return Data; }
	void unlock() override {}
	const core::dimension2d<s32>& getDimension() const override { return Size; }
	u32 getBitsPerPixel() const override { return BitsPerPixel; }
	u32 getBytesPerPixel() const override { return BytesPerPixel; }
	u32 getImageDataSizeInBytes() const override { return Pitch * static_cast<u32>(Size.Height); }
	u32 getImageDataSizeInPixels() const override { return static_cast<u32>(Size.Width * Size.Height); }
	SColor getPixel(u32 x, u32 y) const override;
	void setPixel(u32 x, u32 y, const SColor& color) override;
	ECOLOR_FORMAT getColorFormat() const override { return Format; }
	u32 getRedMask() const override { return RedMask; }
	u32 getGreenMask() const override { return GreenMask; }
	u32 getBlueMask() const override { return BlueMask; }
	u32 getAlphaMask() const override { return AlphaMask; }
	u32 getPitch() const override { return Pitch; }

	void copyToScaling(void* target, s32 width, s32 height, ECOLOR_FORMAT format = ECF_A8R8G8B8,
	                   u32 pitch = 0) override;
	void copyToScaling(IImage* target) override;
	void copyTo(IImage* target, const core::position2d<s32>& pos = core::position2d<s32>(0, 0)) override;
	void copyTo(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
	            const core::rect<s32>* clipRect = nullptr) override;
	void copyToWithAlpha(IImage* target, const core::position2d<s32>& pos, const core::rect<s32>& sourceRect,
	                     const SColor& color, const core::rect<s32>* clipRect = nullptr) override;
	void fill(const SColor& color) override;

	//! Fills rect with color, blended by its alpha unless the alpha is 255.
	void drawRectangle(const core::rect<s32>& rect, const SColor& color);
	//! Box-filtered downscale into target: each target pixel averages its block, plus bias, clamped.
	void copyToScalingBoxFilter(IImage* target, s32 bias = 0);
	//! A clipped line of max(|dx|, |dy|) pixels from from, the end point itself not drawn.
	void drawLine(const core::position2d<s32>& from, const core::position2d<s32>& to, const SColor& color);

	//! 16, 16, 24, 32, 32, 8 for the six image formats, 0 otherwise.
	static u32 getBitsPerPixelFromFormat(ECOLOR_FORMAT format);
	//! Largest number of pixels an image may hold; loaders refuse larger files before allocating.
	static const u32 MaxPixels = 1u << 26;
	//! True when width and height are positive and width x height does not exceed MaxPixels.
	static bool isReasonableSize(s32 width, s32 height);

private:
	void initData();
	void setBitMasks();

	u8* Data = nullptr;
	core::dimension2d<s32> Size;
	u32 BitsPerPixel = 0;
	u32 BytesPerPixel = 0;
	u32 Pitch = 0;
	ECOLOR_FORMAT Format;
	bool DeleteMemory = true;
	u32 RedMask = 0;
	u32 GreenMask = 0;
	u32 BlueMask = 0;
	u32 AlphaMask = 0;
};
} // namespace video
} // namespace zaz

#endif
