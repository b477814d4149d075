// Matrix and colour-transform arithmetic: composition, inversion, decomposition, overflow filtering,
// rectangle bounds and colour blending.
#include "display/cxform.h"
#include "display/matrix.h"
#include "display/point.h"
#include "display/rect.h"
#include "display/rgba.h"
#include "display/rt_float.h"

#include "../avm/log_capture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using swf::cxform;
using swf::matrix;
using swf::point;
using swf::rect;
using swf::rgba;

namespace
{
// These tests check the display arithmetic against values that can be worked out by hand. Each one
// builds its own operands and shares no state, so they can run in any order. The helper fills a
// matrix row by row, so that x' = a·x + b·y + tx and y' = c·x + d·y + ty. Later tests set fields
// directly, since colour transforms and rectangles are plain arrays and edges here.
matrix make(float a, float b, float tx, float c, float d, float ty)
{
	matrix m;
	m.m_[0][0] = a;
	m.m_[0][1] = b;
	m.m_[0][2] = tx;
	m.m_[1][0] = c;
	m.m_[1][1] = d;
	m.m_[1][2] = ty;
	return m;
}
} // namespace

TEST(RtFloat, InfinitiesBecomeZeroAndNaNStays)
{
	// 3e38 still fits in a float, but ten times that overflows to infinity, which must be stored
	// as 0.
	swf::rt_float f = 3e38f;
	f *= 10.0f;
	EXPECT_EQ(float(f), 0.0f);
	f = -std::numeric_limits<float>::infinity();
	EXPECT_EQ(float(f), 0.0f);
	f = std::numeric_limits<float>::quiet_NaN();
	EXPECT_TRUE(std::isnan(float(f)));
	// The largest finite float has to survive, so the filter may catch only true infinities and
	// not merely large values.
	f = std::numeric_limits<float>::max();
	EXPECT_EQ(float(f), std::numeric_limits<float>::max());
}

TEST(Matrix, ConcatenateAppliesTheArgumentFirst)
{
	// The point (1, 1) moves to (101, 51) and is then doubled. The opposite order would give (102,
	// 52).
	matrix scale = make(2, 0, 0, 0, 2, 0);
	const matrix translate = make(1, 0, 100, 0, 1, 50);
	scale.concatenate(translate);
	point p;
	scale.transform(&p, point(1, 1));
	EXPECT_FLOAT_EQ(p.m_x, 202.0f); // translated, then scaled
	EXPECT_FLOAT_EQ(p.m_y, 102.0f);

	// The added translation passes through the matrix's own scale: 10 + 2 x 5 = 20 and 20 + 3 x 5
	// = 35.
	matrix m = make(2, 0, 10, 0, 3, 20);
	m.concatenate_translation(5, 5);
	EXPECT_FLOAT_EQ(m.m_[0][2], 20.0f);
	EXPECT_FLOAT_EQ(m.m_[1][2], 35.0f);
}

TEST(Matrix, OverflowingEntriesBecomeZero)
{
	// 1e10 x 1e30 is beyond the float range, so both diagonal entries drop to 0. The scale acts
	// before the translation, which therefore keeps its 7.
	matrix m = make(1e10f, 0, 7, 0, 1e10f, 0);
	m.concatenate_scale(1e30f);
	EXPECT_EQ(float(m.m_[0][0]), 0.0f);
	EXPECT_EQ(float(m.m_[1][1]), 0.0f);
	EXPECT_EQ(float(m.m_[0][2]), 7.0f);
}

TEST(Matrix, InverseOfRegularAndSingularMatrices)
{
	// The determinant is 2 x 3 - 1 x 1 = 5, and (7, -3) maps to (41, -42). Both ways back must
	// recover the point: the stored inverse and the direct transform_by_inverse.
	const matrix m = make(2, 1, 30, 1, 3, -40);
	matrix inverse;
	inverse.set_inverse(m);
	point p;
	m.transform(&p, point(7, -3));
	point back;
	inverse.transform(&back, p);
	EXPECT_NEAR(back.m_x, 7.0f, 1e-4f);
	EXPECT_NEAR(back.m_y, -3.0f, 1e-4f);
	m.transform_by_inverse(&back, p);
	EXPECT_NEAR(back.m_x, 7.0f, 1e-4f);

	// With a zero determinant there is no inverse. The result falls back to an unscaled matrix
	// that only undoes the translation.
	const matrix singular = make(0, 0, 100, 0, 0, -40);
	inverse.set_inverse(singular);
	EXPECT_FLOAT_EQ(inverse.m_[0][0], 1.0f);
	EXPECT_FLOAT_EQ(inverse.m_[1][1], 1.0f);
	EXPECT_FLOAT_EQ(inverse.m_[0][1], 0.0f);
	EXPECT_FLOAT_EQ(inverse.m_[0][2], -100.0f);
	EXPECT_FLOAT_EQ(inverse.m_[1][2], 40.0f);
}

TEST(Matrix, ScalesAndRotation)
{
	// A negative determinant, here -6, means a flip. The x scale carries the sign, so the rotation
	// stays 0 rather than half a turn.
	matrix flipped = make(-2, 0, 0, 0, 3, 0);
	EXPECT_TRUE(flipped.does_flip());
	EXPECT_FLOAT_EQ(flipped.get_x_scale(), -2.0f);
	EXPECT_FLOAT_EQ(flipped.get_y_scale(), 3.0f);
	EXPECT_FLOAT_EQ(flipped.get_max_scale(), 3.0f);
	EXPECT_NEAR(flipped.get_rotation(), 0.0f, 1e-6f);

	// The translation is set first to show that set_scale_rotation leaves it alone.
	matrix m;
	m.m_[0][2] = 55.0f;
	m.set_scale_rotation(2, 1, float(M_PI / 2));
	// The first row is (2 cos, -1 sin): its length is 1, not the x scale that was set.
	EXPECT_NEAR(m.get_x_scale(), 1.0f, 1e-5f);
	EXPECT_NEAR(m.get_rotation(), float(M_PI / 2), 1e-5f);
	EXPECT_FLOAT_EQ(m.m_[0][2], 55.0f);
}

TEST(Matrix, RectangleBoundsOfMappedCorners)
{
	const matrix rotate = make(0, -1, 10, 1, 0, 0); // a quarter turn, then 10 to the right
	// This matrix gives x' = 10 - y and y' = x, so the corner (20, 10) lands on (0, 20) and the
	// sides swap lengths.
	rect r;
	r.m_x_min = 0;
	r.m_x_max = 20;
	r.m_y_min = 0;
	r.m_y_max = 10;
	rect mapped;
	mapped.enclose_transformed_rect(rotate, r);
	EXPECT_FLOAT_EQ(mapped.m_x_min, 0.0f);
	EXPECT_FLOAT_EQ(mapped.m_x_max, 10.0f);
	EXPECT_FLOAT_EQ(mapped.m_y_min, 0.0f);
	EXPECT_FLOAT_EQ(mapped.m_y_max, 20.0f);
	// The bounds return to the original size because a quarter turn keeps edges parallel to the
	// axes. At a slanted angle the enclosing box would grow on each trip.
	rotate.transform_by_inverse(&mapped);
	EXPECT_FLOAT_EQ(mapped.m_x_max, 20.0f);
	EXPECT_FLOAT_EQ(mapped.m_y_max, 10.0f);
}

TEST(Rect, EdgesCountAsInside)
{
	rect a;
	a.m_x_min = 0;
	a.m_x_max = 10;
	a.m_y_min = 0;
	a.m_y_max = 10;
	EXPECT_TRUE(a.point_test(10, 0));
	EXPECT_FALSE(a.point_test(10.01f, 5));
	// The two rectangles share only the edge x = 10, which is enough to overlap.
	rect b = a;
	b.m_x_min = 10;
	b.m_x_max = 20;
	EXPECT_TRUE(a.bound_test(b));
	b.m_y_min = 11;
	b.m_y_max = 12;
	EXPECT_FALSE(a.bound_test(b));
	EXPECT_FALSE(b.bound_test(a));
	// Touching on a y edge overlaps too, whichever rectangle lies above.
	b.m_x_min = 2;
	b.m_x_max = 8;
	b.m_y_min = 10;
	b.m_y_max = 20;
	EXPECT_TRUE(a.bound_test(b));
	EXPECT_TRUE(b.bound_test(a));
}

TEST(Cxform, TransformClampsEveryChannel)
{
	// Column 0 multiplies and column 1 adds. Red reaches 400 and is cut to 255, green falls to
	// -100 and becomes 0, and alpha 127.5 is truncated to 127. Blue shows that an untouched
	// channel passes unchanged.
	cxform cx;
	cx.m_[0][0] = 2.0f;
	cx.m_[1][1] = -300.0f;
	cx.m_[3][0] = 0.5f;
	const rgba out = cx.transform(rgba(200, 200, 77, 255));
	EXPECT_EQ(out.m_r, 255);
	EXPECT_EQ(out.m_g, 0);
	EXPECT_EQ(out.m_b, 77);
	EXPECT_EQ(out.m_a, 127);
}

TEST(Cxform, ConcatenateAndClamp)
{
	cxform outer;
	outer.m_[0][0] = 0.5f;
	outer.m_[0][1] = 10.0f;
	cxform inner;
	inner.m_[0][0] = 0.5f;
	inner.m_[0][1] = 100.0f;
	outer.concatenate(inner);
	EXPECT_FLOAT_EQ(outer.m_[0][0], 0.25f);
	EXPECT_FLOAT_EQ(outer.m_[0][1], 60.0f); // 10 + 0.5 x 100
	outer.m_[1][0] = 3.0f;
	outer.m_[2][1] = -999.0f;
	outer.clamp();
	EXPECT_FLOAT_EQ(outer.m_[1][0], 1.0f);
	EXPECT_FLOAT_EQ(outer.m_[2][1], -255.0f);
}

TEST(Rgba, LerpAndColourNumbers)
{
	// Halfway is 127.5, which rounds up to 128 here, whereas cxform::transform truncates.
	rgba c;
	c.set_lerp(rgba(0, 0, 0, 0), rgba(255, 255, 255, 255), 0.5f);
	EXPECT_EQ(c.m_r, 128);
	EXPECT_EQ(c.m_a, 128);
	c.set_lerp(rgba(0, 0, 0, 0), rgba(255, 255, 255, 255), 7.0f); // out of range: limited
	EXPECT_EQ(c.m_r, 255);
	// The fraction is dropped, not rounded, so blue stays 0x56. A number carries no alpha, and the
	// colour comes out opaque.
	const rgba number(double(0x123456) + 0.9);
	EXPECT_EQ(number.m_r, 0x12);
	EXPECT_EQ(number.m_g, 0x34);
	EXPECT_EQ(number.m_b, 0x56);
	EXPECT_EQ(number.m_a, 255);
	EXPECT_EQ(rgba(std::nan("")).get(), 0u);
}

TEST(Point, BitwiseEqualityTellsSignedZerosApart)
{
	// The two zeros differ only in their sign bit, which == ignores. NaN is the reverse case:
	// unequal to itself under ==, yet identical in its bits.
	EXPECT_FALSE(point(0.0f, 1.0f).bitwise_equal(point(-0.0f, 1.0f)));
	EXPECT_TRUE(point(0.0f, 1.0f) == point(-0.0f, 1.0f));
	const float nan = std::numeric_limits<float>::quiet_NaN();
	EXPECT_TRUE(point(nan, 1.0f).bitwise_equal(point(nan, 1.0f)));
	EXPECT_FLOAT_EQ(point(3, 4).get_length(), 5.0f);
}

TEST(Print, RectangleColourAndColourTransformLogLines)
{
	swf_test::log_capture log;
	// Rectangle edges are printed divided by 20, so 300 appears as 15 and -40 as -2.
	rect r;
	r.m_x_min = 20;
	r.m_x_max = 300;
	r.m_y_min = -40;
	r.m_y_max = 1000;
	r.print();
	rgba(1, 2, 3, 4).print();
	cxform cx;
	cx.m_[0][0] = 0.5f;
	cx.m_[3][1] = -10.0f;
	cx.print();
	EXPECT_EQ(log.get(), (std::vector<std::string>{"xmin = 1, ymin = -2, xmax = 15, ymax = 50\n", "rgba: 1 2 3 4\n",
	                                               "    *         +\n", "| 0.5000 0.0000|\n", "| 1.0000 0.0000|\n",
	                                               "| 1.0000 0.0000|\n", "| 1.0000 -10.0000|\n"}));
}
