// Frames on the real driver: clears read back, screenshots are top-down and survive a PNG round trip.
#include "GLESDriverTestSupport.h"
#include "../../LogCapture.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace zaz
{
namespace test
{
namespace
{
using FrameTest = GLESDriverTest;

// The two pixels are opposite corners of the 320 x 480 frame, so a clear limited to part of it
// would show. frame() has to run before pixel(), which reads through the pointer that frame()
// sets.
TEST_F(FrameTest, ClearReadsBackItsColour)
{
	Driver->beginScene();
	clearTo(video::SColor(255, 255, 0, 0));
	frame();
	EXPECT_TRUE(near(pixel(0, 0), 255, 0, 0)) << pixel(0, 0);
	EXPECT_TRUE(near(pixel(319, 479), 255, 0, 0)) << pixel(319, 479);
	Driver->endScene();
}

// OpenGL ignores a depth clear while depth writes are masked off, so clearBuffers has to enable
// them first.
TEST_F(FrameTest, DepthClearTurnsDepthWritesBackOn)
{
	video::SMaterial material;
	material.setFlag(video::EMF_ZWRITE_ENABLE, false);
	Driver->setMaterial(material);
	Driver->draw3DLine(core::vector3df(0.f, 0.f, 0.f), core::vector3df(1.f, 0.f, 0.f));
	// Confirms that drawing applied the material. Otherwise the checks after the clear could pass
	// with writes never turned off.
	ASSERT_FALSE(Driver->getLastMaterial().getFlag(video::EMF_ZWRITE_ENABLE));
	Driver->clearBuffers(video::EFB_DEPTH);
	GLboolean depthMask = GL_FALSE;
	glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
	EXPECT_EQ(depthMask, GL_TRUE);
	// The driver's own record must follow the OpenGL state, or later material changes would be
	// compared with a stale value.
	EXPECT_TRUE(Driver->getLastMaterial().getFlag(video::EMF_ZWRITE_ENABLE));

	// The fixture creates its context without a stencil buffer, so after the reset a stencil clear
	// must reach OpenGL with no call at all.
	video::CGLCallRecorder::reset();
	Driver->clearBuffers(video::EFB_STENCIL);
	EXPECT_EQ(video::CGLCallRecorder::total(), 0u);
}

TEST_F(FrameTest, ScreenshotIsTopDownAndMatchesItsPNG)
{
	Driver->beginScene();
	clearTo(video::SColor(255, 0, 0, 255));
	// The top 40 rows of the portrait frame in green: 2D at EOO_0 draws unrotated.
	Driver->setOrthoOrientation(video::EOO_0);
	Driver->beginScene2D();
	Driver->draw2DRectangle(video::SColor(255, 0, 255, 0), core::rect<s32>(0, 0, 320, 40));
	Driver->endScene2D();
	video::IImage* shot = Driver->createScreenShot();
	Driver->endScene();
	ASSERT_NE(shot, nullptr);
	EXPECT_EQ(shot->getDimension(), core::dimension2d<s32>(320, 480));
	EXPECT_EQ(shot->getColorFormat(), video::ECF_R8G8B8);
	// Row 5 lies in the green band and row 400 in the blue. In an upside-down image row 5 would
	// show frame row 474, which is blue, and the check would fail.
	auto expectColours = [](video::IImage* image) {
		const video::SColor top = image->getPixel(10, 5), bottom = image->getPixel(10, 400);
		EXPECT_EQ(top.getGreen(), 255u);
		EXPECT_EQ(top.getBlue(), 0u);
		EXPECT_EQ(bottom.getBlue(), 255u);
		EXPECT_EQ(bottom.getGreen(), 0u);
	};
	expectColours(shot);

	// The process id keeps test processes running at the same time from sharing one file.
	const std::string path = ::testing::TempDir() + "gles_screenshot_" + std::to_string(getpid()) + ".png";
	ASSERT_TRUE(Driver->writeImageToFile(shot, path.c_str()));
	video::IImage* loaded = Driver->createImageFromFile(path.c_str());
	ASSERT_NE(loaded, nullptr);
	EXPECT_EQ(loaded->getDimension(), shot->getDimension());
	expectColours(loaded);
	// Samples 13 rows by 8 columns; rows 0 and 37 fall in the green band, the others in the blue.
	for (u32 y = 0; y < 480; y += 37)
		for (u32 x = 0; x < 320; x += 41)
			ASSERT_EQ(loaded->getPixel(x, y), shot->getPixel(x, y)) << x << "," << y;
	loaded->drop();
	shot->drop();
	std::remove(path.c_str());
}

// A plain TEST without the fixture, so nothing here creates a context first.
TEST(DriverCreation, WithoutContextCreationFailsCleanly)
{
	LogCapture log;
	SDazizidoCreationParameters params;
	EXPECT_EQ(video::createOpenGLDriver(params, nullptr, nullptr), nullptr);
	// Stops before back() is called on an empty list, which would be undefined.
	ASSERT_FALSE(log.Lines.empty());
	EXPECT_EQ(log.Levels.back(), ELL_ERROR);
}
} // namespace
} // namespace test
} // namespace zaz
