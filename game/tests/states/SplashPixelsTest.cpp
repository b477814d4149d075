// The splash logo as the OpenGL ES driver draws it, read back from the frame buffer.
#include "core/AppPath.h"
#include "core/Application.h"
#include "states/GSSplash.h"
#include "states/StateMachine.h"
#include "support/TempAppFolder.h"

#include "CFileSystem.h"
#include "IImage.h"
#include "IVideoDriver.h"
#include "zazDevice.h"

#include "platform/screen_turn.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
class SplashPixelsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m_savedMapper = zaz::io::CFileSystem::ApplicationPathMapper;
		zaz::io::CFileSystem::ApplicationPathMapper = GetCurrentPath;
		device = zaz::createDevice(zaz::video::EDT_OPENGL, zaz::core::dimension2d<zaz::s32>(320, 480), 16, false,
		                           false, false, nullptr);
		ASSERT_NE(nullptr, device);
		driver = device->getVideoDriver();
		Application::GetInstance().m_zazDevice = device;
		Application::s_videoDriver = driver;
	}

	void TearDown() override
	{
		sm.reset();
		Application::GetInstance().m_zazDevice = nullptr;
		Application::s_videoDriver = nullptr;
		if (device)
			device->drop();
		zaz::io::CFileSystem::ApplicationPathMapper = m_savedMapper;
	}

	//! Enters the splash and draws its 2D pass into a black frame; the frame as read back.
	zaz::video::IImage* drawSplash()
	{
		sm = std::make_unique<StateMachine>();
		sm->switchState<GSSplash>();
		driver->setClearColor(zaz::video::SColor(255, 0, 0, 0));
		driver->beginScene();
		driver->clearBuffers(zaz::video::EFB_COLOR | zaz::video::EFB_DEPTH);
		driver->beginScene2D();
		sm->Draw2D();
		driver->endScene2D();
		zaz::video::IImage* shot = driver->createScreenShot();
		driver->endScene();
		return shot;
	}

	TempAppFolder folder;
	zaz::DazizidoDevice* device = nullptr;
	zaz::video::IVideoDriver* driver = nullptr;
	std::unique_ptr<StateMachine> sm;

private:
	zaz::io::CFileSystem::PathMapper m_savedMapper = nullptr;
};

TEST_F(SplashPixelsTest, LogoCoversTheFrameUprightAsThePlayerHoldsTheHandheld)
{
	// A landscape logo with a colour of its own in each quarter: a turn, a flip or a mirror moves them.
	const std::string logo = "convert -size 480x320 xc:black"
	                         " -fill '#FF0000' -draw 'rectangle 0,0 239,159' -fill '#00FF00' -draw 'rectangle 240,0 479,159'"
	                         " -fill '#0000FF' -draw 'rectangle 0,160 239,319' -fill '#FFFFFF' -draw 'rectangle 240,160 479,319'"
	                         // Rows stored top row first, as the origin flag then says: ImageMagick writes them in this
	                         // order whatever the flag, so only this flag describes them truly.
	                         " -orient TopLeft " +
	                         folder.path("logoZel.tga");
	ASSERT_EQ(0, std::system(logo.c_str()));
	zaz::video::IImage* shot = drawSplash();
	ASSERT_NE(nullptr, shot);
	ASSERT_EQ(shot->getDimension().Width, platform::portraitWidth);
	struct Probe
	{
		platform::screen_point window; // in the landscape window, as the player sees it
		zaz::u32 red, green, blue;
	};
	const Probe probes[] = {
		{{20, 20}, 255, 0, 0}, {{459, 20}, 0, 255, 0}, {{20, 299}, 0, 0, 255}, {{459, 299}, 255, 255, 255}};
	for (const Probe& probe : probes)
	{
		// The frame buffer is portrait: the window shows it turned a quarter.
		const platform::screen_point at = platform::windowPixelToPortrait(probe.window);
		const zaz::video::SColor pixel = shot->getPixel(zaz::u32(at.x), zaz::u32(at.y));
		const std::string where = std::to_string(probe.window.x) + "," + std::to_string(probe.window.y);
		EXPECT_NEAR(pixel.getRed(), probe.red, 40u) << where;
		EXPECT_NEAR(pixel.getGreen(), probe.green, 40u) << where;
		EXPECT_NEAR(pixel.getBlue(), probe.blue, 40u) << where;
	}
	shot->drop();
}

TEST_F(SplashPixelsTest, MissingLogoLeavesTheFrameBlack)
{
	zaz::video::IImage* shot = drawSplash();
	ASSERT_NE(nullptr, shot);
	const zaz::video::SColor pixel = shot->getPixel(100, 100);
	EXPECT_EQ(0u, pixel.getRed());
	EXPECT_EQ(0u, pixel.getGreen());
	EXPECT_EQ(0u, pixel.getBlue());
	shot->drop();
}
} // namespace
