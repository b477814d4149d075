// Fill and line styles: gradient texels, blending, and what each style hands to the renderer.
#include "display/fill_style.h"
#include "display/line_style.h"
#include "display/render_handler.h"
#include "recording_render_handler.h"
#include "shape_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace shape_test;

namespace
{
const swf::rgba k_red(255, 0, 0, 255);
const swf::rgba k_blue(0, 0, 255, 255);

swf::gradient_record stop(uint8_t ratio, const swf::rgba& c)
{
	swf::gradient_record g;
	g.m_ratio = ratio;
	g.m_color = c;
	return g;
}

swf::fill_style gradient(int type, std::initializer_list<swf::gradient_record> stops)
{
	swf::fill_style f;
	f.m_type = type;
	for (const swf::gradient_record& s : stops)
		f.m_gradients.push_back(s);
	return f;
}

//! The texel (x, y) of a recorded RGBA bitmap.
swf::rgba texel(const recorded_bitmap* b, int x, int y)
{
	// Rows follow one another without padding, four bytes to a texel. x and y are not checked
	// against the size.
	const unsigned char* p = &b->pixels[size_t((y * b->width + x) * 4)];
	return swf::rgba(p[0], p[1], p[2], p[3]);
}

//! A bitmap character of the dictionary with a texture.
struct test_bitmap : swf::bitmap_character_def
{
	test_bitmap() : bitmap_character_def(nullptr), m_texture(new recorded_bitmap) {}
	swf::bitmap_info* get_bitmap_info() override { return m_texture.get_ptr(); }
	swf::smart_ptr<swf::bitmap_info> m_texture;
};

bool same(const swf::rgba& a, const swf::rgba& b)
{
	return a.m_r == b.m_r && a.m_g == b.m_g && a.m_b == b.m_b && a.m_a == b.m_a;
}

class FillStyles : public ::testing::Test
{
protected:
	void SetUp() override { swf::set_render_handler(&m_renderer); }
	// The recorder is a member of the fixture, so it must be unhooked here, before the fixture and
	// the recorder with it are destroyed.
	void TearDown() override { swf::set_render_handler(nullptr); }

	//! The bitmap the style builds, owned by the returned reference.
	swf::smart_ptr<swf::bitmap_info> bitmap_of(const swf::fill_style& f)
	{
		return swf::smart_ptr<swf::bitmap_info>(f.create_gradient_bitmap());
	}

	recording_render_handler m_renderer;
};
} // namespace

TEST_F(FillStyles, LinearGradientTexels)
{
	// Red at ratio 0, green at 64, blue at 255: texel x of the 256-wide strip shows ratio x, each colour
	// weighted by its share of the way between the two stops around x.
	swf::fill_style f = gradient(0x10, {stop(0, k_red), stop(64, swf::rgba(0, 255, 0, 255)), stop(255, k_blue)});
	auto bi = bitmap_of(f);
	const recorded_bitmap* b = static_cast<const recorded_bitmap*>(bi.get_ptr());
	ASSERT_EQ(b->width, 256);
	ASSERT_EQ(b->height, 8);
	// At 160 the way from 64 to 255 is 96 / 191 done, so green is about 126.8 and blue about
	// 128.2. The tolerance of 1 leaves the rounding open.
	const struct
	{
		int x;
		double r, g, b;
	} expected[] = {
		{0, 255, 0, 0},
		{32, 255 * 32 / 64.0, 255 * 32 / 64.0, 0},
		{64, 0, 255, 0},
		{160, 0, 255 * (1 - 96 / 191.0), 255 * 96 / 191.0},
		{255, 0, 0, 255},
	};
	for (const auto& e : expected)
	{
		const swf::rgba t = texel(b, e.x, 0);
		EXPECT_NEAR(t.m_r, e.r, 1.0) << e.x;
		EXPECT_NEAR(t.m_g, e.g, 1.0) << e.x;
		EXPECT_NEAR(t.m_b, e.b, 1.0) << e.x;
		EXPECT_EQ(t.m_a, 255) << e.x;
	}
	for (int y = 1; y < 8; ++y)
		EXPECT_TRUE(same(texel(b, 77, y), texel(b, 77, 0)));
}

TEST_F(FillStyles, StopsBeyondTheEndsAndEqualRatios)
{
	swf::rgba green(0, 255, 0, 255);
	// The first stop is at 100 and the last at 200: ratios outside that span take the colour of
	// the nearer end and are not extrapolated.
	swf::fill_style f = gradient(0x10, {stop(100, k_red), stop(150, green), stop(150, k_blue), stop(200, k_blue)});
	EXPECT_TRUE(same(f.sample_gradient(0), k_red));
	EXPECT_TRUE(same(f.sample_gradient(99), k_red));
	EXPECT_TRUE(same(f.sample_gradient(150), green)); // the earlier of two equal stops
	EXPECT_TRUE(same(f.sample_gradient(201), k_blue));
	EXPECT_TRUE(same(f.sample_gradient(255), k_blue));
}

TEST_F(FillStyles, RadialGradientTexels)
{
	swf::fill_style f = gradient(0x12, {stop(0, swf::rgba(0, 0, 0, 255)), stop(255, swf::rgba(255, 255, 255, 255))});
	auto bi = bitmap_of(f);
	const recorded_bitmap* b = static_cast<const recorded_bitmap*>(bi.get_ptr());
	ASSERT_EQ(b->width, 64);
	ASSERT_EQ(b->height, 64);
	// Black to white: a texel's red is its ratio (rgba::set_lerp adds 0.5 and truncates).
	for (int c : {31, 32})
		EXPECT_EQ(texel(b, c, 31).m_r, 5);
	// The centre lies between texels 31 and 32, with a radius of 31.5. The corner is 31.5 *
	// sqrt(2), about 44.5 texels away, and so beyond the circle; its ratio is held at 255.
	EXPECT_EQ(texel(b, 0, 0).m_r, 255);
	EXPECT_EQ(texel(b, 63, 63).m_r, 255);
	EXPECT_EQ(texel(b, 0, 32).m_r, 255);
	// Row 31, columns 1 and 5: distances 0.96838 and 0.84142 of the radius give 247.42 and 214.98 at a
	// scale of 255.5 (246.94 and 214.56 at 255, 247.91 and 215.40 at 256).
	EXPECT_EQ(texel(b, 1, 31).m_r, 247);
	// The two texels together fix the scale: column 1 rules out 255, which would give 246, and
	// column 5 rules out 256, which would give 215.
	EXPECT_EQ(texel(b, 5, 31).m_r, 214);
}

TEST_F(FillStyles, GradientMatricesMapTheGradientSquare)
{
	// The gradient square runs from -16384 to 16384. The linear strip is 256 wide, which means a
	// scale of 1/128 and an offset of 128. The radial bitmap is 64 wide, so 1/512 and 32: -16384 /
	// 512 + 32 gives 0.
	swf::matrix linear = swf::gradient_texel_matrix(0x10, swf::matrix());
	swf::matrix radial = swf::gradient_texel_matrix(0x12, swf::matrix());
	swf::point out;
	linear.transform(&out, swf::point(-16384, 0));
	EXPECT_FLOAT_EQ(out.m_x, 0.0f);
	linear.transform(&out, swf::point(16384, 0));
	EXPECT_FLOAT_EQ(out.m_x, 256.0f);
	radial.transform(&out, swf::point(16384, -16384));
	EXPECT_FLOAT_EQ(out.m_x, 64.0f);
	EXPECT_FLOAT_EQ(out.m_y, 0.0f);
}

TEST_F(FillStyles, ApplyHandsEachTypeOverWithItsWrapMode)
{
	struct Case
	{
		int type;
		int wrap; // -1: a solid colour
	} cases[] = {{0x00, -1}, {0x10, 1}, {0x12, 1}, {0x13, 1}, {0x40, 1}, {0x41, 1}, {0x42, 0}, {0x43, 1}};
	swf::smart_ptr<swf::bitmap_character_def> bitmap(new test_bitmap);
	for (const Case& c : cases)
	{
		// Each style carries both a stop and a bitmap, so m_type alone decides which of them is
		// handed over.
		swf::fill_style f = gradient(c.type, {stop(0, k_red)});
		f.m_bitmap_character = bitmap;
		m_renderer.events.clear();
		f.apply(0, 1.0f);
		ASSERT_EQ(m_renderer.events.size(), 1u) << c.type;
		EXPECT_EQ(m_renderer.wrap, c.wrap) << c.type;
	}
	// Neither a type outside the known ones nor a bitmap type without its bitmap may reach the
	// renderer, hence no event at all.
	swf::fill_style unknown;
	unknown.m_type = 0x33;
	swf::fill_style missing_bitmap;
	missing_bitmap.m_type = 0x40;
	m_renderer.events.clear();
	unknown.apply(0, 1.0f);
	missing_bitmap.apply(0, 1.0f);
	EXPECT_TRUE(m_renderer.events.empty());
}

TEST_F(FillStyles, GradientWithoutStopsReadsNoStop)
{
	swf::fill_style f = gradient(0x10, {});
	// With an empty stop list there is no end colour to fall back on, so m_color answers instead,
	// both for a single sample and in the bitmap.
	f.m_color = swf::rgba(1, 2, 3, 4);
	EXPECT_TRUE(same(f.sample_gradient(128), f.m_color));
	auto bi = bitmap_of(f);
	EXPECT_TRUE(same(texel(static_cast<const recorded_bitmap*>(bi.get_ptr()), 200, 0), f.m_color));
}

TEST_F(FillStyles, SetLerpBlendsAndRebuildsTheBitmapLazily)
{
	swf::fill_style a = gradient(0x10, {stop(0, k_red), stop(100, k_red)});
	swf::fill_style b = gradient(0x10, {stop(50, k_blue), stop(255, k_blue)});
	a.m_color = k_red;
	b.m_color = k_blue;
	swf::fill_style blend;
	// Plays a bitmap built from earlier stops. The blend must drop it, or the old colours would go
	// on being drawn.
	blend.m_gradient_bitmap_info = new recorded_bitmap;
	blend.set_lerp(a, b, 0.0f);
	EXPECT_EQ(blend.m_gradient_bitmap_info.get_ptr(), nullptr);
	EXPECT_EQ(blend.m_type, 0x10);
	EXPECT_TRUE(same(blend.m_color, k_red));
	ASSERT_EQ(blend.m_gradients.size(), 2);
	EXPECT_EQ(blend.m_gradients[1].m_ratio, 100);
	// Halfway, red is 255 * 0.5 = 127.5, rounded to 128, and the first ratio lies between 0 and
	// 50, at 25.
	blend.set_lerp(a, b, 0.5f);
	EXPECT_EQ(blend.m_color.m_r, 128);
	EXPECT_EQ(blend.m_gradients[0].m_ratio, 25);
	// This apply builds the missing bitmap, keeps it in the style and hands that same object to
	// the renderer.
	blend.apply(0, 1.0f);
	EXPECT_NE(blend.m_gradient_bitmap_info.get_ptr(), nullptr);
	EXPECT_EQ(m_renderer.fill_bitmap, blend.m_gradient_bitmap_info.get_ptr());
}

TEST_F(FillStyles, SetLerpWithDifferentStopCountsStaysInsideBothStyles)
{
	swf::fill_style a = gradient(0x10, {stop(0, k_red), stop(128, k_red), stop(255, k_red)});
	swf::fill_style b = gradient(0x10, {stop(0, k_blue)});
	swf::fill_style none = gradient(0x10, {});
	swf::fill_style blend;
	// The result takes its stop count from the first style. The second has a single stop, which
	// also serves for index 2: at 1.0 that stop becomes blue with ratio 0.
	blend.set_lerp(a, b, 1.0f);
	ASSERT_EQ(blend.m_gradients.size(), 3);
	EXPECT_TRUE(same(blend.m_gradients[2].m_color, k_blue));
	EXPECT_EQ(blend.m_gradients[2].m_ratio, 0);
	// With no stop to blend towards, the first style's colour stays.
	blend.set_lerp(a, none, 1.0f);
	EXPECT_TRUE(same(blend.m_gradients[2].m_color, k_red));
	// The first style has no stops, so the three of the second are not used and the earlier three
	// in blend are removed.
	blend.set_lerp(none, a, 0.5f);
	EXPECT_EQ(blend.m_gradients.size(), 0);
}

TEST_F(FillStyles, LineStyleAppliesColourThenWidth)
{
	swf::line_style l;
	l.m_width = 60;
	l.m_color = k_blue;
	l.apply(1.0f);
	EXPECT_EQ(m_renderer.events, (std::vector<std::string>{"line_style_color", "line_style_width"}));
	EXPECT_FLOAT_EQ(m_renderer.line_width, 60.0f);
	EXPECT_TRUE(same(m_renderer.line_color, k_blue));
}

TEST_F(FillStyles, ReadGradientBuildsItsBitmapOnceAtLoad)
{
	fixtures::ShapeWriter w(32);
	w.bounds(box(0, 0, 100, 100));
	fixtures::SwfFillStyle lin;
	lin.type = 0x10;
	lin.gradientModeBits = 2; // ignored: three stops from 0x23
	lin.stops = {{0, {255, 0, 0, 255}}, {128, {0, 255, 0, 255}}, {255, {0, 0, 255, 128}}};
	w.fill(lin);
	square(w.records(), 0, 0, 100, 1);
	auto shape = read_shape(w.body(1), 32);
	ASSERT_EQ(shape->m_fill_styles.size(), 1);
	const swf::fill_style& f = shape->m_fill_styles[0];
	EXPECT_EQ(f.m_gradients.size(), 3);
	EXPECT_EQ(f.m_gradients[2].m_color.m_a, 128);
	EXPECT_TRUE(same(f.m_color, k_red));
	// A single entry: reading the shape builds the bitmap for its style, and no second one is
	// made.
	EXPECT_EQ(m_renderer.bitmaps_made, (std::vector<std::string>{"rgba"}));
}

TEST(RenderDispatch, WithoutARendererNothingIsDrawnAndBitmapsAreStandIns)
{
	swf::set_render_handler(nullptr);
	swf::render::set_matrix(swf::matrix());
	float coords[6] = {0, 0, 1, 0, 0, 1};
	swf::render::draw_triangle_list(coords, 3);
	swf::render::begin_submit_mask();
	swf::render::end_submit_mask();
	swf::render::disable_mask();
	// With no renderer to ask, even a default rectangle counts as visible, so nothing is skipped
	// on its account.
	EXPECT_TRUE(swf::render::is_visible(swf::rect()));
	EXPECT_EQ(swf::render::create_video_handler(), nullptr);
	// Callers get an object and not null, so they may still ask for its size; lock answers null
	// because there are no pixels.
	swf::smart_ptr<swf::bitmap_info> bi(swf::render::create_bitmap_info_empty());
	ASSERT_NE(bi.get_ptr(), nullptr);
	EXPECT_EQ(bi->get_width(), 0);
	EXPECT_EQ(bi->lock(), nullptr);
	// Without a renderer a texture object is a stand-in of no size and no pixels, whatever size was asked.
	swf::smart_ptr<swf::bitmap_info> alpha(swf::render::create_bitmap_info_alpha(4, 3, nullptr));
	EXPECT_EQ(alpha->get_width(), 0);
	EXPECT_EQ(alpha->get_height(), 0);
	EXPECT_EQ(alpha->lock(), nullptr);
}

TEST(RenderDispatch, EmptyBitmapIsATwoByTwoAlphaWithOneOpaqueTexel)
{
	recording_render_handler renderer;
	swf::set_render_handler(&renderer);
	swf::smart_ptr<swf::bitmap_info> bi(swf::render::create_bitmap_info_empty());
	// Unhooked before the checks, since the recorder is local. The mask bound below is thus set
	// and read without a renderer, which shows that it is not kept in one.
	swf::set_render_handler(nullptr);
	const recorded_bitmap* b = static_cast<const recorded_bitmap*>(bi.get_ptr());
	EXPECT_EQ(renderer.bitmaps_made, (std::vector<std::string>{"alpha"}));
	EXPECT_EQ(b->width, 2);
	// One byte per texel: four bytes for 2 x 2, with only the first opaque.
	EXPECT_EQ(b->pixels, (std::vector<unsigned char>{255, 0, 0, 0}));
	swf::rect bound;
	bound.m_x_max = 7;
	swf::render::set_mask_bound(bound);
	EXPECT_FLOAT_EQ(swf::render::get_mask_bound().m_x_max, 7.0f);
}
