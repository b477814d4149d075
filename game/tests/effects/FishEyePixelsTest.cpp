// The fish-eye effect on the real driver: a quartered checkerboard comes out upright and unmirrored, the
// middle of each edge is stretched past the screen while the corners are pulled in, and points of the
// picture land where the bulged grid's projection puts them.
#include "ColladaTestSupport.h"
#include "GLESDriverTestSupport.h"

#include "core/Application.h"
#include "effects/FishEyeEffect.h"

#include "IImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using namespace zaz;
using test::Pixel;

//! Quarters of the picture: red top-left, green top-right, blue bottom-left, white bottom-right, each a
//! checkerboard of its colour and black in 8 x 8 cells of 8 pixels.
video::SColor quarterColour(u32 x, u32 y)
{
	const bool left = x < 32, top = y < 32;
	if ((x / 8 + y / 8) % 2 == 1)
		return video::SColor(255, 0, 0, 0);
	if (top)
		return left ? video::SColor(255, 255, 0, 0) : video::SColor(255, 0, 255, 0);
	return left ? video::SColor(255, 0, 0, 255) : video::SColor(255, 255, 255, 255);
}

class FishEye : public test::GLESSceneTest
{
protected:
	FishEye() { Background = video::SColor(255, 40, 40, 40); }
	void SetUp() override
	{
		GLESSceneTest::SetUp();
		if (!Driver)
			return;
		Device = new test::ColladaTestDevice(Driver);
		Application::GetInstance().m_zazDevice = Device;
	}
	void TearDown() override
	{
		Application::GetInstance().m_zazDevice = nullptr;
		Effect.reset();
		delete Device;
		GLESSceneTest::TearDown();
	}

	video::ITexture* picture(u8 alpha = 255)
	{
		video::IImage* image = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(64, 64));
		for (u32 y = 0; y < 64; ++y)
			for (u32 x = 0; x < 64; ++x)
			{
				video::SColor c = quarterColour(x, y);
				c.setAlpha(alpha);
				image->setPixel(x, y, c);
			}
		video::ITexture* texture = Driver->addTexture(alpha == 255 ? "board" : "glass board", image);
		image->drop();
		return texture;
	}

	//! Where the picture's point (u, v) (0..1, from the top-left) lands: the grid puts it at
	//! x = 0.5 - u, y = 0.5 - v, depth 1 + 1.5 (|x| |y|)^2, seen with focal scale 2.173913, x mirrored.
	Pixel landing(f32 u, f32 v)
	{
		const f32 x = 0.5f - u, y = 0.5f - v;
		const f32 w = 1 + 1.5f * (std::fabs(x) * std::fabs(y)) * (std::fabs(x) * std::fabs(y));
		const f32 ndcX = -2.173913f * x / w, ndcY = 2.173913f * y / w;
		return pixel(int((ndcX + 1) / 2 * 320), int((1 - ndcY) / 2 * 480));
	}

	test::ColladaTestDevice* Device = nullptr;
	std::unique_ptr<FishEyeEffect> Effect{new FishEyeEffect()};
};

TEST_F(FishEye, ThePictureIsUprightStretchedAtTheEdgesAndPulledInAtTheCorners)
{
	video::ITexture* board = picture();
	Effect->RenderTextureOpaque(board);
	frame();
	// Cells near the middle, one in each quarter: (28, 28) is red, (44, 28) green, (28, 44) blue,
	// (36, 36) white; (20, 28) is a black cell.
	EXPECT_TRUE(near(landing(28.f / 64, 28.f / 64), 255, 0, 0)) << landing(28.f / 64, 28.f / 64);
	EXPECT_TRUE(near(landing(44.f / 64, 28.f / 64), 0, 255, 0)) << landing(44.f / 64, 28.f / 64);
	EXPECT_TRUE(near(landing(28.f / 64, 44.f / 64), 0, 0, 255)) << landing(28.f / 64, 44.f / 64);
	EXPECT_TRUE(near(landing(36.f / 64, 36.f / 64), 255, 255, 255)) << landing(36.f / 64, 36.f / 64);
	EXPECT_TRUE(near(landing(20.f / 64, 28.f / 64), 0, 0, 0)) << landing(20.f / 64, 28.f / 64);
	// Near the corners of the picture: cells (4, 4) red and (60, 60) white land well inside the screen.
	EXPECT_TRUE(near(landing(4.f / 64, 4.f / 64), 255, 0, 0)) << landing(4.f / 64, 4.f / 64);
	EXPECT_TRUE(near(landing(60.f / 64, 60.f / 64), 255, 255, 255)) << landing(60.f / 64, 60.f / 64);
	// The screen's corners lie outside the pulled-in grid; the middles of its edges are covered.
	for (const Pixel& corner : {pixel(0, 0), pixel(319, 0), pixel(0, 479), pixel(319, 479)})
		EXPECT_TRUE(near(corner, 40, 40, 40)) << corner;
	for (const Pixel& edge : {pixel(0, 236), pixel(319, 236), pixel(156, 0), pixel(156, 479)})
		EXPECT_FALSE(near(edge, 40, 40, 40)) << edge;
}

TEST_F(FishEye, TheTransparentDrawBlendsByThePicturesAlphaAndKeepsOneReference)
{
	video::ITexture* glass = picture(128);
	Effect->RenderTextureTransparent(glass);
	const s32 held = glass->getReferenceCount();
	Effect->RenderTextureTransparent(glass);
	EXPECT_EQ(glass->getReferenceCount(), held);
	frame();
	// Half the red over the grey background, twice: 40 -> 147 -> 201 in red, 40 -> 20 -> 10 in the others.
	EXPECT_TRUE(near(landing(28.f / 64, 28.f / 64), 201, 10, 10, 12)) << landing(28.f / 64, 28.f / 64);
	// The effect holds one reference until it goes.
	Effect.reset();
	EXPECT_EQ(glass->getReferenceCount(), held - 1);
}

TEST_F(FishEye, WithoutAnEngineDeviceNothingIsDrawn)
{
	video::ITexture* board = picture();
	Application::GetInstance().m_zazDevice = nullptr;
	Effect->RenderTextureOpaque(board);
	frame();
	EXPECT_TRUE(near(pixel(160, 240), 40, 40, 40)) << pixel(160, 240);
}
} // namespace
