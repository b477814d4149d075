// Fill and line styles on the real driver: colour transforms on solid and bitmap fills, line thickness.
#include "render_test_support.h"

#include "base/image.h"
#include "base/smart_ptr.h"
#include "display/bitmap_info.h"

#include <vector>

namespace render_test
{
namespace
{
class Styles : public RendererTest
{
};

TEST_F(Styles, ABitmapFillTakesTheColourTransformsMultipliersButNotItsAdditions)
{
	swf::image_rgba image(1, 1);
	unsigned char* p = swf::scanline(&image, 0);
	p[0] = p[1] = p[2] = p[3] = 255;
	swf::smart_ptr<swf::bitmap_info> white(Handler->create_bitmap_info_rgba(&image));
	swf::cxform tint;
	tint.m_[0][0] = 0.5f;   // red multiplier
	tint.m_[0][1] = 100.0f; // red addition
	tint.m_[2][0] = 0.0f;   // no blue
	begin_movie();
	Handler->set_cxform(tint);
	Handler->fill_style_bitmap(0, white.get_ptr(), swf::matrix(), swf::render_handler::WRAP_REPEAT);
	strip_rect(100, 100, 200, 200);
	// A solid fill takes the whole transform: 255 x 0.5 + 100.
	fill_rect(300, 100, 400, 200, swf::rgba(255, 255, 255, 255));
	end_movie();
	EXPECT_TRUE(same(at_window(150, 150), 127, 255, 0)) << at_window(150, 150);
	EXPECT_TRUE(same(at_window(350, 150), 227, 255, 0)) << at_window(350, 150);
}

TEST_F(Styles, LinesAreAsThickAsTheirWidthUnderTheShapesScaleAndNeverThinnerThanAPixel)
{
	struct
	{
		float width, scale;
		int pixels; // expected thickness
	} const cases[] = {
		{40.0f, 2.0f, 4}, // 0.025 x 40 x (2 + 2)
		{0.0f, 1.0f, 1},  // at least one pixel
		{160.0f, 1.0f, 8},
	};
	for (const auto& c : cases)
	{
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		begin_movie();
		swf::matrix scale;
		scale.m_[0][0] = scale.m_[1][1] = c.scale;
		Handler->set_matrix(scale);
		Handler->line_style_color(swf::rgba(255, 0, 0, 255));
		Handler->line_style_width(c.width);
		// Along the boundary between rows 159 and 160 of the movie.
		const float line[4] = {0.0f, 3200.0f / c.scale, 9600.0f / c.scale, 3200.0f / c.scale};
		Handler->draw_line_strip(line, 2);
		end_movie();
		const int half = c.pixels / 2;
		const int first = c.pixels > 1 ? 160 - half : 159, last = c.pixels > 1 ? 159 + half : 160;
		if (c.pixels > 1)
		{
			EXPECT_TRUE(same(at_window(240, first), 255, 0, 0)) << "width " << c.width << " row " << first;
			EXPECT_TRUE(same(at_window(240, last), 255, 0, 0)) << "width " << c.width << " row " << last;
		}
		else
			EXPECT_TRUE(same(at_window(240, 159), 255, 0, 0) || same(at_window(240, 160), 255, 0, 0));
		EXPECT_TRUE(same(at_window(240, first - 2), 0, 0, 0)) << "width " << c.width;
		EXPECT_TRUE(same(at_window(240, last + 2), 0, 0, 0)) << "width " << c.width;
	}
}

// A line of width 1e30 over a strip of 300,000 vertices (2.4 MB of coordinates) back and forth along one row
// painted a band 255 pixels high once per segment, 96 s for one frame: a strip whose length alone covers the
// frame many times over is drawn a pixel wide. One short segment as wide still covers what it spans, from
// the top of the frame to the bottom, as it always did.
TEST_F(Styles, ALineIsNoWiderThanWhatTheFrameCanShowAndItsStrokesMayPaint)
{
	const float huge = 1e30f;
	clearTo(zaz::video::SColor(255, 0, 0, 0));
	begin_movie();
	Handler->line_style_color(swf::rgba(255, 0, 0, 255));
	Handler->line_style_width(huge);
	const float segment[4] = {4000.0f, 3200.0f, 5600.0f, 3200.0f}; // pixels 200 to 280 of row 160
	Handler->draw_line_strip(segment, 2);
	end_movie();
	EXPECT_TRUE(same(at_window(240, 40), 255, 0, 0)) << at_window(240, 40);
	EXPECT_TRUE(same(at_window(240, 280), 255, 0, 0)) << at_window(240, 280);
	EXPECT_TRUE(same(at_window(150, 160), 0, 0, 0)) << at_window(150, 160);
	EXPECT_TRUE(same(at_window(330, 160), 0, 0, 0)) << at_window(330, 160);

	const int vertices = 300000;
	std::vector<float> strip(2 * vertices);
	for (int i = 0; i < vertices; ++i)
	{
		strip[2 * i] = i % 2 == 0 ? 4600.0f : 5000.0f; // pixels 230 and 250
		strip[2 * i + 1] = 3200.0f;
	}
	clearTo(zaz::video::SColor(255, 0, 0, 0));
	begin_movie();
	Handler->line_style_color(swf::rgba(255, 0, 0, 255));
	Handler->line_style_width(huge);
	Handler->draw_line_strip(strip.data(), vertices);
	end_movie();
	EXPECT_TRUE(same(at_window(240, 159), 255, 0, 0) || same(at_window(240, 160), 255, 0, 0));
	EXPECT_TRUE(same(at_window(240, 150), 0, 0, 0)) << at_window(240, 150);
	EXPECT_TRUE(same(at_window(240, 170), 0, 0, 0)) << at_window(240, 170);
}
} // namespace
} // namespace render_test
