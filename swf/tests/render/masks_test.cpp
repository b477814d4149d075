// Masks in the depth buffer: one mask, masks side by side, nested masks (only the intersection shows), the
// enclosing mask after the inner one closes, and thousands of masks in a frame.
#include "render_test_support.h"

namespace render_test
{
namespace
{
const swf::rgba white(255, 255, 255, 255), red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);

class Masks : public RendererTest
{
protected:
	//! Submits a rectangular mask (movie pixels); its colour must never show.
	void mask(float x0, float y0, float x1, float y1)
	{
		Handler->begin_submit_mask();
		fill_rect(x0, y0, x1, y1, white);
		Handler->end_submit_mask();
	}

	void whole_movie(const swf::rgba& color) { fill_rect(0, 0, 480, 320, color); }
};

TEST_F(Masks, ContentShowsOnlyInsideTheMaskAndTheMaskItselfNever)
{
	begin_movie();
	mask(100, 50, 300, 250);
	fill_rect(0, 0, 200, 320, green);
	Handler->disable_mask();
	end_movie();
	EXPECT_TRUE(same(at_window(150, 150), 0, 255, 0)) << at_window(150, 150);
	EXPECT_TRUE(same(at_window(50, 150), 0, 0, 0)) << "outside the mask: " << at_window(50, 150);
	EXPECT_TRUE(same(at_window(150, 280), 0, 0, 0)) << "below the mask: " << at_window(150, 280);
	EXPECT_TRUE(same(at_window(250, 150), 0, 0, 0)) << "the mask's own shape: " << at_window(250, 150);
	EXPECT_EQ(Handler->mask_level(), 0);
}

// The game's 3D pass leaves its depths in the buffer, all of them nearer than any mask's: the first mask of the
// movie's frame must start from a cleared depth buffer, or it would be hidden behind them and so its content.
TEST_F(Masks, TheFirstMaskIsNotHiddenByTheDepthsTheGameLeft)
{
	glDepthMask(GL_TRUE);
	glClearDepthf(0.0f);
	glClear(GL_DEPTH_BUFFER_BIT);
	glClearDepthf(1.0f);
	begin_movie();
	fill_rect(0, 0, 40, 40, red); // drawn before any mask, as most of a movie is
	mask(100, 50, 300, 250);
	whole_movie(green);
	Handler->disable_mask();
	end_movie();
	EXPECT_TRUE(same(at_window(20, 20), 255, 0, 0)) << at_window(20, 20);
	EXPECT_TRUE(same(at_window(150, 150), 0, 255, 0)) << at_window(150, 150);
	EXPECT_TRUE(same(at_window(50, 150), 0, 0, 0)) << "outside the mask: " << at_window(50, 150);
}

TEST_F(Masks, SiblingMasksEachHideOnlyTheirOwnContent)
{
	begin_movie();
	mask(100, 50, 300, 250);
	EXPECT_FLOAT_EQ(Handler->mask_depth(), 0.001f);
	whole_movie(green);
	Handler->disable_mask();
	mask(320, 50, 460, 250);
	EXPECT_FLOAT_EQ(Handler->mask_depth(), 0.002f);
	whole_movie(blue);
	Handler->disable_mask();
	fill_rect(0, 280, 40, 320, red); // unmasked again
	end_movie();
	EXPECT_TRUE(same(at_window(200, 150), 0, 255, 0)) << at_window(200, 150);
	EXPECT_TRUE(same(at_window(400, 150), 0, 0, 255)) << at_window(400, 150);
	EXPECT_TRUE(same(at_window(310, 150), 0, 0, 0)) << at_window(310, 150);
	EXPECT_TRUE(same(at_window(50, 150), 0, 0, 0)) << at_window(50, 150);
	EXPECT_TRUE(same(at_window(20, 300), 255, 0, 0)) << at_window(20, 300);
}

TEST_F(Masks, ANestedMaskShowsOnlyTheIntersectionAndClosingItRestoresTheEnclosingMask)
{
	begin_movie();
	mask(100, 50, 300, 250);
	mask(200, 100, 400, 300);
	EXPECT_EQ(Handler->mask_level(), 2);
	whole_movie(red);
	Handler->disable_mask();
	// Still inside the outer mask: this shows in its whole shape, and only there.
	fill_rect(0, 0, 150, 320, green);
	Handler->disable_mask();
	end_movie();
	expect_probes({
		{250, 200, 255, 0, 0, "in both masks"},
		{350, 200, 0, 0, 0, "in the inner mask only"},
		{250, 75, 0, 0, 0, "in the outer mask only, outside the later content"},
		{120, 200, 0, 255, 0, "the outer mask's later content"},
		{120, 20, 0, 0, 0, "the later content above the outer mask"},
		{50, 150, 0, 0, 0, "the later content left of the outer mask"},
		{220, 280, 0, 0, 0, "below the outer mask, inside the inner one"},
	});
}

TEST_F(Masks, ANestedMaskOutsideItsEnclosingMaskHidesEverything)
{
	begin_movie();
	mask(100, 50, 300, 250);
	mask(350, 50, 450, 250);
	whole_movie(red);
	Handler->disable_mask();
	Handler->disable_mask();
	end_movie();
	for (int x : {150, 200, 250, 400})
		EXPECT_TRUE(same(at_window(x, 150), 0, 0, 0)) << x << ": " << at_window(x, 150);
}

TEST_F(Masks, ANestedMaskOfLinesOnlyGivesItsContentNothingToShowIn)
{
	begin_movie();
	mask(100, 50, 300, 250);
	// A thick line across the whole movie, inside and outside the outer mask.
	Handler->begin_submit_mask();
	Handler->line_style_color(white);
	Handler->line_style_width(200.0f);
	const float line[4] = {0.0f, 3000.0f, movie_width, 3000.0f};
	Handler->draw_line_strip(line, 2);
	Handler->end_submit_mask();
	whole_movie(red);
	Handler->disable_mask();
	Handler->disable_mask();
	end_movie();
	for (int x : {50, 200, 400})
		EXPECT_TRUE(same(at_window(x, 150), 0, 0, 0)) << x << ": " << at_window(x, 150);
}

TEST_F(Masks, ANestedMaskOfTiltedTrianglesIsClippedToTheEnclosingShape)
{
	begin_movie();
	// The outer mask is the triangle with corners (100, 50), (300, 50) and (100, 250): the part of its
	// square above the diagonal x + y = 350.
	Handler->begin_submit_mask();
	Handler->fill_style_color(0, white);
	const float triangle[6] = {2000, 1000, 6000, 1000, 2000, 5000};
	Handler->draw_triangle_list(triangle, 3);
	Handler->end_submit_mask();
	mask(0, 0, 480, 320);
	whole_movie(green);
	Handler->disable_mask();
	Handler->disable_mask();
	end_movie();
	EXPECT_TRUE(same(at_window(150, 150), 0, 255, 0)) << at_window(150, 150);
	EXPECT_TRUE(same(at_window(250, 200), 0, 0, 0)) << "below the diagonal: " << at_window(250, 200);
}

TEST_F(Masks, ClosingAMaskThatWasNeverOpenedChangesNothing)
{
	begin_movie();
	Handler->disable_mask();
	EXPECT_EQ(Handler->mask_level(), 0);
	whole_movie(green);
	end_movie();
	EXPECT_TRUE(same(at_window(240, 160), 0, 255, 0)) << at_window(240, 160);
}

TEST_F(Masks, AFrameEndedWhileAMaskIsSubmittedLeavesColourWritesOn)
{
	begin_movie();
	Handler->begin_submit_mask();
	fill_rect(0, 0, 40, 40, white);
	end_movie();
	EXPECT_EQ(Handler->mask_level(), 0);
	clearTo(zaz::video::SColor(255, 0, 255, 0));
	frame();
	EXPECT_TRUE(same(at_window(240, 160), 0, 255, 0)) << at_window(240, 160);
}

TEST_F(Masks, ThousandsOfMasksInAFrameStillClipTheirContent)
{
	begin_movie();
	const int count = 3500;
	for (int i = 0; i + 1 < count; ++i)
	{
		mask(float(i % 100), 0, float(i % 100 + 2), 2);
		fill_rect(0, 0, 4, 4, green);
		Handler->disable_mask();
	}
	// Past the far end of the depth range the last masks would have vanished with their content.
	mask(300, 100, 400, 200);
	whole_movie(blue);
	Handler->disable_mask();
	end_movie();
	EXPECT_TRUE(same(at_window(350, 150), 0, 0, 255)) << at_window(350, 150);
	EXPECT_TRUE(same(at_window(250, 150), 0, 0, 0)) << at_window(250, 150);
	EXPECT_TRUE(same(at_window(450, 150), 0, 0, 0)) << at_window(450, 150);
}
} // namespace
} // namespace render_test
