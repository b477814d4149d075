// Test helper: a texture whose pixels are a software image, so the driver's texture generation can lock it.
#ifndef ZAZ_TESTS_IMAGE_TEXTURE_H
#define ZAZ_TESTS_IMAGE_TEXTURE_H

#include "CImage.h"
#include "ITexture.h"

namespace zaz
{
namespace test
{
// Presents a CImage as a texture whose format, pitch and locked pixels come straight from that
// image, while counting the lock, unlock and mipmap calls and failing locks on request through
// LockFails.
class ImageTexture : public video::ITexture
{
public:
	ImageTexture(const c8* name, video::ECOLOR_FORMAT format, const core::dimension2d<s32>& size)
	    : ITexture(name), Image(new video::CImage(format, size)), Size(size)
	{
	}
	~ImageTexture() override { Image->drop(); }

	void* lock(bool) override
	{
		// Refused locks are counted too, so Locks can exceed the number of locks that gave a
		// pointer.
		++Locks;
		return LockFails ? nullptr : Image->lock();
	}
	void unlock() override { ++Unlocks; }
	const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
	const core::dimension2d<s32>& getSize() const override { return Size; }
	video::E_DRIVER_TYPE getDriverType() const override { return video::EDT_NULL; }
	video::ECOLOR_FORMAT getColorFormat() const override { return Image->getColorFormat(); }
	u32 getPitch() const override { return Image->getPitch(); }
	void regenerateMipMapLevels() override { ++MipMapRegenerations; }

	// Holds the reference from new until the destructor drops it.
	video::CImage* Image;
	core::dimension2d<s32> Size;
	bool LockFails = false;
	int Locks = 0;
	int Unlocks = 0;
	int MipMapRegenerations = 0;
};
} // namespace test
} // namespace zaz

#endif
