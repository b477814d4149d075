// Test helper: a video driver that knows a fixed set of textures by name.
#ifndef ZAZ_TESTS_FAKE_VIDEO_DRIVER_H
#define ZAZ_TESTS_FAKE_VIDEO_DRIVER_H

#include "../video/FakeTexture.h"
#include "CNullDriver.h"

#include <cstring>
#include <vector>

namespace zaz
{
namespace test
{
//! Built on the null driver, which answers every other operation of the interface.
class FakeVideoDriver : public video::CNullDriver
{
public:
	FakeVideoDriver() : CNullDriver(nullptr, core::dimension2d<s32>(0, 0)) {}
	~FakeVideoDriver() override
	{
		for (video::ITexture* texture : Textures)
			texture->drop();
	}

	//! A texture the driver holds one reference on, as its registry would.
	video::ITexture* addTexture(const c8* name)
	{
		Textures.push_back(new FakeTexture(name));
		return Textures.back();
	}

	using CNullDriver::getTexture;
	video::ITexture* getTexture(const c8* name) override
	{
		for (video::ITexture* texture : Textures)
			if (texture->getName() == name)
				return texture;
		return nullptr;
	}

	std::vector<video::ITexture*> Textures;
};
} // namespace test
} // namespace zaz

#endif
