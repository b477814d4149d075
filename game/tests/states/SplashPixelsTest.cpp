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

TEST_F(SplashPixelsTest, LogoCoversTheFrame)
{
	const std::string logo = "convert -size 480x320 xc:'#FF0000' " + folder.path("logoZel.tga");
	ASSERT_EQ(0, std::system(logo.c_str()));
	zaz::video::IImage* shot = drawSplash();
	ASSERT_NE(nullptr, shot);
	for (const auto& point : {std::make_pair(10u, 10u), std::make_pair(100u, 100u), std::make_pair(300u, 300u)})
	{
		const zaz::video::SColor pixel = shot->getPixel(point.first, point.second);
		EXPECT_GT(pixel.getRed(), 200u) << point.first << "," << point.second;
		EXPECT_LT(pixel.getGreen(), 40u);
		EXPECT_LT(pixel.getBlue(), 40u);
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
