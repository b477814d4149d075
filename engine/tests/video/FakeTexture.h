// Test helper: a texture with nothing behind it but its name and size, for materials, the texture interface
// and the scene tests.
#ifndef ZAZ_TESTS_FAKE_TEXTURE_H
#define ZAZ_TESTS_FAKE_TEXTURE_H

#include "ITexture.h"

namespace zaz
{
namespace test
{
class FakeTexture : public video::ITexture
{
public:
	explicit FakeTexture(const c8* name = "fake", const core::dimension2d<s32>& size = core::dimension2d<s32>())
	    : ITexture(name), Size(size)
	{
	}

	void* lock(bool) override { return nullptr; }
	void unlock() override {}
	const core::dimension2d<s32>& getOriginalSize() const override { return Size; }
	const core::dimension2d<s32>& getSize() const override { return Size; }
	video::E_DRIVER_TYPE getDriverType() const override { return video::EDT_NULL; }
	video::ECOLOR_FORMAT getColorFormat() const override { return video::ECF_A8R8G8B8; }
	u32 getPitch() const override { return 0; }
	void regenerateMipMapLevels() override {}

private:
	core::dimension2d<s32> Size;
};
} // namespace test
} // namespace zaz

#endif
