// The movie's placement on the portrait frame buffer in every screen orientation, and what a frame leaves
// of the driver's state.
#include "render_test_support.h"

#include "../avm/log_capture.h"

#include <cstring>

namespace render_test
{
namespace
{
using zaz::video::E_ORTHO_ORIENTATION;

// Draws flat rectangles through the player's renderer and reads pixels back, to check where a
// movie lands on the frame buffer and what a frame does to the driver's transforms, batching and
// clear colour. Most tests open a frame with begin_movie, fill in movie pixels and close with
// end_movie, which must come before any pixel is compared because it fetches the picture.
// Landscape checks go through at_window, whose turn fits the game's orientation; checks under a
// forced orientation address the portrait frame directly with pixel.
const swf::rgba red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);

// Three corners are marked and the bottom-left stays black, so a wrong turn and a mirroring both
// show: a half turn would put blue at the top left, a left-right flip green.
class MovieOrientation : public RendererTest
{
protected:
	//! Red in the movie's top-left corner, green in its top-right and blue in its bottom-right.
	void draw_corner_markers()
	{
		begin_movie();
		fill_rect(0, 0, 40, 40, red);
		fill_rect(440, 0, 480, 40, green);
		fill_rect(440, 280, 480, 320, blue);
		end_movie();
	}
};

TEST_F(MovieOrientation, TheGamesOrientationShowsTheMovieUprightInTheLandscapeWindow)
{
	// at_window equals the movie pixel only under EOO_270, so the window checks below mean nothing
	// if the driver starts otherwise.
	ASSERT_EQ(Driver->getOrthoOrientation(), zaz::video::EOO_270);
	draw_corner_markers();
	EXPECT_TRUE(same(at_window(10, 10), 255, 0, 0)) << at_window(10, 10);
	EXPECT_TRUE(same(at_window(470, 10), 0, 255, 0)) << at_window(470, 10);
	EXPECT_TRUE(same(at_window(470, 310), 0, 0, 255)) << at_window(470, 310);
	EXPECT_TRUE(same(at_window(10, 310), 0, 0, 0)) << at_window(10, 310);
	EXPECT_TRUE(same(at_window(240, 160), 0, 0, 0)) << at_window(240, 160);
}

TEST_F(MovieOrientation, AMovieBegunInsideTheDriversTwoDimensionalPassIsReported)
{
	swf_test::log_capture log;
	draw_corner_markers();
	// The same drawing outside the pass must log nothing, so the single entry counted below
	// belongs to the second movie.
	EXPECT_TRUE(log.get().empty());
	Driver->beginScene2D();
	draw_corner_markers();
	Driver->endScene2D();
	ASSERT_EQ(log.get().size(), 1u);
	EXPECT_NE(log.get()[0].find("the driver is in its 2D pass"), std::string::npos) << log.get()[0];
}

TEST_F(MovieOrientation, EachForcedOrientationPutsTheMoviesTopLeftInItsCorner)
{
	// Portrait frame pixels (x right, y down) where the movie's top-left marker must land.
	struct
	{
		E_ORTHO_ORIENTATION orientation;
		int x, y;
		const char* where;
	} const cases[] = {
		{zaz::video::EOO_0, 10, 10, "unturned: top-left"},
		{zaz::video::EOO_90, 10, 469, "a quarter turn one way: bottom-left"},
		{zaz::video::EOO_180, 309, 469, "upside down: bottom-right"},
		{zaz::video::EOO_270, 309, 10, "a quarter turn the other way: top-right"},
	};
	// Each point lies 10 pixels in from two edges of the 320 x 480 frame: 319 - 10 = 309 and 479 -
	// 10 = 469.
	const int corners[4][2] = {{10, 10}, {10, 469}, {309, 469}, {309, 10}};
	for (const auto& c : cases)
	{
		// Without a fresh clear, the marker of the previous orientation would still be red in a
		// corner expected black.
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		Driver->setOrthoOrientation(c.orientation);
		begin_movie();
		// Unturned, the movie is squeezed to 2/3 across and stretched by 3/2 down, so this square
		// becomes 20 x 45 pixels and still covers the point 10 pixels in.
		fill_rect(0, 0, 30, 30, red);
		end_movie();
		EXPECT_TRUE(same(pixel(c.x, c.y), 255, 0, 0)) << c.where << ": " << pixel(c.x, c.y);
		for (const auto& corner : corners)
		{
			if (corner[0] != c.x || corner[1] != c.y)
			{
				EXPECT_TRUE(same(pixel(corner[0], corner[1]), 0, 0, 0))
				    << c.where << " at " << corner[0] << ", " << corner[1];
			}
		}
	}
}

TEST_F(MovieOrientation, AnUnturnedMovieKeepsItsYAxisPointingDownTheScreen)
{
	Driver->setOrthoOrientation(zaz::video::EOO_0);
	begin_movie();
	// The movie's 480 x 320 pixels stretch over 320 x 480: movie y 0..32 covers frame rows 0..48.
	fill_rect(0, 0, 480, 32, green);
	end_movie();
	EXPECT_TRUE(same(pixel(160, 20), 0, 255, 0)) << pixel(160, 20);
	EXPECT_TRUE(same(pixel(160, 460), 0, 0, 0)) << pixel(160, 460);
}

TEST_F(MovieOrientation, EndDisplayGivesTheDriverBackItsTransformsAndBatchingExactly)
{
	zaz::core::matrix4 projection, view, world;
	// i * i % 7 gives 0, 1, 2 or 4, so the entries run from -0.25 to 0.15 and none is zero; a
	// matrix rebuilt by the renderer instead of restored would not match.
	for (int i = 0; i < 16; ++i)
		projection[i] = 0.1f * float(i * i % 7) - 0.25f;
	view.setRotationDegrees(zaz::core::vector3df(10.f, 20.f, 30.f));
	view.setTranslation(zaz::core::vector3df(1.5f, -2.25f, 7.f));
	world.setScale(zaz::core::vector3df(0.3f, 3.f, 1.f / 3.f));
	Driver->setTransform(zaz::video::ETS_PROJECTION, projection);
	Driver->setTransform(zaz::video::ETS_VIEW, view);
	Driver->setTransform(zaz::video::ETS_WORLD, world);
	// Both settings are tried, since a renderer that simply switched batching on at the end would
	// pass with true alone. The transforms are set once, so the second round also depends on the
	// first having restored them.
	for (bool batching : {true, false})
	{
		Driver->setOption(zaz::video::EVDO_BATCHING, batching);
		begin_movie();
		EXPECT_FALSE(Driver->getOption(zaz::video::EVDO_BATCHING));
		fill_rect(10, 10, 50, 50, red);
		end_movie();
		EXPECT_EQ(Driver->getOption(zaz::video::EVDO_BATCHING), batching);
		// 64 bytes are the sixteen floats, compared bit for bit: even a rounding difference fails.
		EXPECT_EQ(memcmp(Driver->getTransform(zaz::video::ETS_PROJECTION).pointer(), projection.pointer(), 64), 0);
		EXPECT_EQ(memcmp(Driver->getTransform(zaz::video::ETS_VIEW).pointer(), view.pointer(), 64), 0);
		EXPECT_EQ(memcmp(Driver->getTransform(zaz::video::ETS_WORLD).pointer(), world.pointer(), 64), 0);
	}
}

TEST_F(MovieOrientation, TheGamesPictureStaysBehindTheMovieAndTheBackgroundColourIsNotUsed)
{
	clearTo(zaz::video::SColor(255, 0, 0, 255));
	// The yellow passed here must not appear: the centre, where nothing is drawn, has to keep the
	// blue of the clear.
	Handler->begin_display(swf::rgba(255, 255, 0, 255), 0, 0, 320, 480, 0.0f, movie_width, 0.0f, movie_height);
	fill_rect(0, 0, 40, 40, red);
	end_movie();
	EXPECT_TRUE(same(at_window(10, 10), 255, 0, 0)) << at_window(10, 10);
	EXPECT_TRUE(same(at_window(240, 160), 0, 0, 255)) << at_window(240, 160);
}

TEST_F(MovieOrientation, AGameCallbackInTheMiddleOfTheMovieGetsItsOwnTransformsAndTheMovieItsOwnBack)
{
	begin_movie();
	fill_rect(0, 0, 40, 40, red);
	Handler->begin_display_callback();
	zaz::core::matrix4 game_view;
	game_view.setTranslation(zaz::core::vector3df(0.5f, 0.5f, 0.0f));
	// The test never undoes this shift; end_display_callback must bring the movie's own view back,
	// or the blue marker misses its corner.
	Driver->setTransform(zaz::video::ETS_VIEW, game_view);
	Handler->end_display_callback();
	fill_rect(440, 280, 480, 320, blue);
	end_movie();
	EXPECT_TRUE(same(at_window(10, 10), 255, 0, 0)) << at_window(10, 10);
	EXPECT_TRUE(same(at_window(470, 310), 0, 0, 255)) << at_window(470, 310);
}

TEST_F(MovieOrientation, TheFrameBufferIsReadBottomUpAndClearedToTransparentBlack)
{
	begin_movie();
	fill_rect(0, 0, 480, 320, green);
	Handler->end_display();
	// Portrait frame rows counted from the bottom, as OpenGL gives them.
	unsigned char pixels[4 * 2] = {};
	Handler->read_frame_buffer(0, 0, 2, 1, pixels);
	EXPECT_EQ(int(pixels[0]), 0);
	EXPECT_EQ(int(pixels[1]), 255);
	Handler->clear_frame_buffer();
	// Overwrites the first four bytes of the buffer, so the green byte that held 255 must now read
	// 0.
	Handler->read_frame_buffer(100, 200, 1, 1, pixels);
	EXPECT_EQ(int(pixels[1]), 0);
	EXPECT_EQ(Driver->getClearColor(), zaz::video::SColor(255, 0, 0, 0));
}

TEST_F(MovieOrientation, WireFrameDrawsTheEdgesOnly)
{
	Handler->set_wire_frame(true);
	begin_movie();
	// The shared diagonal runs from (300, 100) to (100, 200); at x = 150 it passes y = 175, well
	// below the sampled row 120.
	fill_rect(100, 100, 300, 200, green);
	end_movie();
	// Inside, away from the diagonal that the strip's two triangles share.
	EXPECT_TRUE(same(at_window(150, 120), 0, 0, 0)) << "inside: " << at_window(150, 120);
	// The edge lies between two rows of pixels: the rasteriser lights one of them.
	bool edge = false;
	for (int y = 98; y <= 102; ++y)
		edge = edge || same(at_window(200, y), 0, 255, 0);
	EXPECT_TRUE(edge) << "no top edge near row 100";
}

TEST_F(MovieOrientation, AMovieRectangleWithoutWidthShowsNothing)
{
	// Left and right are both 100 twips, a width of zero that a scale onto the frame would divide
	// by.
	Handler->begin_display(swf::rgba(), 0, 0, 320, 480, 100.0f, 100.0f, 0.0f, movie_height);
	fill_rect(0, 0, 480, 320, red);
	end_movie();
	for (int x : {10, 240, 470})
		EXPECT_TRUE(same(at_window(x, 160), 0, 0, 0)) << x << ": " << at_window(x, 160);
}

TEST_F(MovieOrientation, VisibilityIsTestedAgainstTheFramesOwnRectangle)
{
	// The bounds go left, right, top, bottom, the order the cases use too; is_visible is asked
	// before end_display, while this frame is open.
	Handler->begin_display(swf::rgba(), 0, 0, 320, 480, 2000.0f, 4000.0f, 1000.0f, 3000.0f);
	struct
	{
		float x0, x1, y0, y1;
		bool visible;
	} const cases[] = {
		{2500, 2600, 1500, 1600, true},  // inside
		{4000, 4500, 1500, 1600, true},  // touching the right edge
		{100, 1900, 1500, 1600, false},  // left of the frame, though inside (0, width)
		{2500, 2600, 3100, 3200, false}, // below
	};
	for (const auto& c : cases)
	{
		swf::rect r;
		r.m_x_min = c.x0;
		r.m_x_max = c.x1;
		r.m_y_min = c.y0;
		r.m_y_max = c.y1;
		EXPECT_EQ(Handler->is_visible(r), c.visible) << c.x0 << ".." << c.x1 << ", " << c.y0 << ".." << c.y1;
	}
	Handler->end_display();
}
} // namespace
} // namespace render_test
