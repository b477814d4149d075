// Test support: the player's renderer installed on the real OpenGL ES driver in the headless context.
#ifndef SWF_TESTS_RENDER_RENDER_TEST_SUPPORT_H
#define SWF_TESTS_RENDER_RENDER_TEST_SUPPORT_H

#include "GLESDriverTestSupport.h"

#include "display/cxform.h"
#include "display/matrix.h"
#include "display/rgba.h"
#include "platform/screen_turn.h"
#include "render/render_handler_dazizido.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

namespace render_test
{
using zaz::test::Pixel;

//! The movie the game shows: 480 x 320 pixels (in twips) over the whole 320 x 480 portrait frame buffer.
const float movie_width = 9600.0f;
const float movie_height = 6400.0f;

//! Within 8 of the colour asked for, as a 16-bit frame buffer can show it.
inline bool same(const Pixel& p, int r, int g, int b, int tolerance = 8)
{
	return std::abs(p.R - r) <= tolerance && std::abs(p.G - g) <= tolerance && std::abs(p.B - b) <= tolerance;
}

//! A colour the picture should show at a landscape window pixel, and what is drawn there.
struct probe
{
	int x, y;
	int r, g, b;
	const char* what;
};

//! A frame drawn by the renderer on a driver cleared to Background; pixels are read where the player sees
//! them: window (landscape) pixels turned to the portrait frame by the platform's own turn.
class RendererTest : public zaz::test::GLESSceneTest
{
protected:
	void SetUp() override
	{
		zaz::test::GLESSceneTest::SetUp();
		if (Driver == nullptr)
			return;
		Handler.reset(static_cast<swf::render_handler_dazizido*>(swf::create_render_handler_dazizido(Driver)));
		swf::set_render_handler(Handler.get());
	}

	void TearDown() override
	{
		swf::set_render_handler(nullptr);
		Handler.reset();
		zaz::test::GLESSceneTest::TearDown();
	}

	void begin_movie() { Handler->begin_display(swf::rgba(), 0, 0, 320, 480, 0.0f, movie_width, 0.0f, movie_height); }

	//! Ends the movie's frame and reads the picture.
	void end_movie()
	{
		Handler->end_display();
		frame();
	}

	//! An axis-aligned rectangle in movie pixels, as one four-vertex strip, in the current fill style.
	void strip_rect(float x0, float y0, float x1, float y1)
	{
		const float c[8] = {20 * x0, 20 * y0, 20 * x1, 20 * y0, 20 * x0, 20 * y1, 20 * x1, 20 * y1};
		Handler->draw_mesh_strip(c, 4);
	}

	void fill_rect(float x0, float y0, float x1, float y1, const swf::rgba& color)
	{
		Handler->fill_style_color(0, color);
		strip_rect(x0, y0, x1, y1);
	}

	//! The picture at a landscape window pixel, which is also the movie pixel in the game's orientation.
	Pixel at_window(int x, int y) const
	{
		const platform::screen_point p = platform::windowPixelToPortrait({x, y});
		return pixel(p.x, p.y);
	}

	//! Each probe's colour, within what a 16-bit frame buffer can show.
	void expect_probes(std::initializer_list<probe> probes) const
	{
		for (const probe& p : probes)
			EXPECT_TRUE(same(at_window(p.x, p.y), p.r, p.g, p.b)) << p.what << ": " << at_window(p.x, p.y);
	}

	std::unique_ptr<swf::render_handler_dazizido> Handler;
};
} // namespace render_test

#endif
