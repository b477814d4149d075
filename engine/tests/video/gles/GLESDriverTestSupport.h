// Test support: the real OpenGL ES driver on the headless 320 x 480 context, with pixel read-back.
#ifndef ZAZ_TESTS_GLES_DRIVER_TEST_SUPPORT_H
#define ZAZ_TESTS_GLES_DRIVER_TEST_SUPPORT_H

#include "CGLCallRecorder.h"
#include "COpenGLESDriver.h"
#include "IFileSystem.h"
#include "ISceneManager.h"
#include "platform/gles_context.h"
#include "zazOpenGLDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace zaz
{
namespace test
{
struct Pixel
{
	int R, G, B;
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
	return out << "(" << p.R << ", " << p.G << ", " << p.B << ")";
}

//! Each test gets a new context and driver; pixel (x, y) counts from the top-left of the portrait frame.
class GLESDriverTest : public ::testing::Test
{
protected:
	void SetUp() override { createDriver(false); }

	void createDriver(bool stencil)
	{
		ASSERT_TRUE(Context.create(stencil)) << Context.error();
		FileSystem = io::createFileSystem();
		SDazizidoCreationParameters params;
		params.Stencilbuffer = stencil;
		video::IVideoDriver* created = video::createOpenGLDriver(params, FileSystem, nullptr);
		ASSERT_NE(created, nullptr);
		Driver = static_cast<video::COpenGLESDriver*>(created);
	}

	void TearDown() override
	{
		if (Driver)
			Driver->drop();
		if (FileSystem)
			FileSystem->drop();
		Context.destroy();
	}

	//! Finishes drawing and reads the frame.
	const uint8_t* frame()
	{
		Driver->flush();
		Frame = Context.finishFrame();
		return Frame;
	}

	Pixel pixel(int x, int y) const
	{
		const uint8_t* p = Frame + ((479 - y) * 320 + x) * 4;
		return {p[0], p[1], p[2]};
	}

	//! Colours of the 565 frame buffer are within 8 of what was asked for.
	static bool near(const Pixel& p, int r, int g, int b, int tolerance = 8)
	{
		return std::abs(p.R - r) <= tolerance && std::abs(p.G - g) <= tolerance && std::abs(p.B - b) <= tolerance;
	}

	void clearTo(video::SColor color)
	{
		Driver->setClearColor(color);
		Driver->clearBuffers(video::EFB_COLOR | video::EFB_DEPTH);
	}

	//! Animates the scene manager's scene a step and draws it on black, then reads the frame.
	void drawOnBlack(scene::ISceneManager* smgr)
	{
		smgr->update(16);
		Driver->beginScene();
		clearTo(video::SColor(255, 0, 0, 0));
		smgr->drawAll();
		Driver->endScene();
		frame();
	}

	static u32 calls(video::CGLCallRecorder::E_GL_CALL call) { return video::CGLCallRecorder::count(call); }

	platform::gles_context Context;
	io::IFileSystem* FileSystem = nullptr;
	video::COpenGLESDriver* Driver = nullptr;
	const uint8_t* Frame = nullptr;
};

//! A driver test drawn inside one scene: it begins, cleared to Background, once the driver exists and ends
//! at tear-down.
class GLESSceneTest : public GLESDriverTest
{
protected:
	void SetUp() override
	{
		GLESDriverTest::SetUp();
		if (!Driver)
			return;
		Driver->beginScene();
		clearTo(Background);
	}

	void TearDown() override
	{
		if (Driver)
			Driver->endScene();
		GLESDriverTest::TearDown();
	}

	//! Set in a fixture's constructor for another colour.
	video::SColor Background = video::SColor(255, 0, 0, 0);
};
} // namespace test
} // namespace zaz

#endif
