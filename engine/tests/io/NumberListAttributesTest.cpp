// The number-list attribute kinds: their text forms, reading numbers out of any text, conversions
// between the geometric types, the colour kinds' packed and hexadecimal forms, and the derived values.
#include "CBBoxAttribute.h"
#include "CColorAttribute.h"
#include "CColorfAttribute.h"
#include "CLine3dAttribute.h"
#include "CMatrixAttribute.h"
#include "CPlaneAttribute.h"
#include "CPosition2DAttribute.h"
#include "CQuaternionAttribute.h"
#include "CRectAttribute.h"
#include "CTriangleAttribute.h"
#include "CVector3DAttribute.h"

#include "HeldAttribute.h"

#include <gtest/gtest.h>

#include <climits>

namespace zaz
{
namespace io
{
namespace
{
using test::Held;

// Checks attributes that keep their value as a list of numbers and can be written as one type and
// read as another. A value goes in through a constructor or setter, lands in the elements, and
// comes out through a getter of a different type, which exposes the element order, the filling of
// absent elements with zero and the cutting of fractions. Text takes the same path, except that
// the packed colour kind also has a hexadecimal form. Attributes are reference counted, so Held
// drops them when a test ends.
TEST(NumberListAttribute, TextJoinsElementsWithCommaAndBlank)
{
	Held<CVector3DAttribute> vector(new CVector3DAttribute("v", core::vector3df(1.f, 2.5f, -3.f)));
	EXPECT_EQ(vector->getString(), "1.000000, 2.500000, -3.000000");
	Held<CPosition2DAttribute> position(new CPosition2DAttribute("p", core::position2di(10, -20)));
	EXPECT_EQ(position->getString(), "10, -20");
	EXPECT_EQ(position->getStringW(), core::stringw(L"10, -20"));
	// INT_MIN has no positive counterpart in an int, so printing it by negating first would
	// overflow.
	position->setPosition(core::position2di(INT_MIN, 0));
	EXPECT_EQ(position->getString(), "-2147483648, 0");
	EXPECT_EQ(position->getType(), EAT_POSITION2D);
	EXPECT_EQ(vector->getType(), EAT_VECTOR3D);
}

//! Everything but digits and '-' separates numbers, and an exponent is read only after a point: stored files
//! were written and read this way.
TEST(NumberListAttribute, NumbersAreReadOutOfAnyText)
{
	// In "1e2" no point precedes the e, so it separates 1 from 2, while "1.5e1" is one number, 15.
	// The point of ".5" has no digit before it and is skipped, leaving 5. In "--7" the first sign
	// counts as a number without digits, 0, and the second belongs to -7. Numbers beyond the third
	// element are ignored.
	const struct
	{
		const c8* Text;
		core::vector3df Value;
	} cases[] = {{"x=4;y=5", {4.f, 5.f, 0.f}},
	             {"1e2", {1.f, 2.f, 0.f}},
	             {".5", {5.f, 0.f, 0.f}},
	             {"1.5e1 -2 +3", {15.f, -2.f, 3.f}},
	             {"1, 2, 3, 4, 5", {1.f, 2.f, 3.f}},
	             {"--7", {0.f, -7.f, 0.f}},
	             {"none", {0.f, 0.f, 0.f}},
	             {"", {0.f, 0.f, 0.f}},
	             {nullptr, {0.f, 0.f, 0.f}}};
	Held<CVector3DAttribute> vector(new CVector3DAttribute("v", core::vector3df()));
	for (const auto& c : cases)
	{
		// The nines show that setString() resets elements the text does not supply: they must come
		// back as 0, also for empty and null text.
		vector->setVector(core::vector3df(9.f, 9.f, 9.f));
		vector->setString(c.Text);
		EXPECT_EQ(vector->getVector(), c.Value) << (c.Text ? c.Text : "(null)");
	}
	Held<CRectAttribute> rect(new CRectAttribute("r", core::recti()));
	// Integer elements drop the fraction toward zero, so -2.9 gives -2. "3e9" has no point and
	// yields two numbers, which fill the last two elements.
	rect->setString("1.9, -2.9, 3e9");
	EXPECT_EQ(rect->getRect(), core::recti(1, -2, 3, 9));
}

TEST(NumberListAttribute, GeometricValuesConvertThroughTheElements)
{
	Held<CRectAttribute> rect(new CRectAttribute("r", core::recti(1, 2, 3, 4)));
	EXPECT_EQ(rect->getRect(), core::recti(1, 2, 3, 4));
	EXPECT_EQ(rect->getPosition(), core::position2di(1, 2));
	Held<CPosition2DAttribute> position(new CPosition2DAttribute("p", core::position2di(5, 6)));
	// A position has two elements, and as a rectangle it supplies both corners.
	EXPECT_EQ(position->getRect(), core::recti(5, 6, 5, 6));
	position->setRect(core::recti(7, 8, 9, 10));
	EXPECT_EQ(position->getPosition(), core::position2di(7, 8));
	position->setVector(core::vector3df(1.9f, -1.9f, 3.f));
	EXPECT_EQ(position->getPosition(), core::position2di(1, -1));
	// 1e20 is far outside the int range, where a plain cast is undefined, so the result has to be
	// limited to INT_MAX.
	position->setFloat(1e20f);
	EXPECT_EQ(position->getInt(), INT_MAX);

	const core::triangle3df triangle(core::vector3df(1, 2, 3), core::vector3df(4, 5, 6), core::vector3df(7, 8, 9));
	Held<CTriangleAttribute> t(new CTriangleAttribute("t", triangle));
	EXPECT_EQ(t->getTriangle(), triangle);
	// Three numbers go into nine elements: the rest become 0, so the old pointC (7, 8, 9) must be
	// gone.
	t->setVector(core::vector3df(1, 1, 1));
	EXPECT_EQ(t->getTriangle().pointC, core::vector3df(0, 0, 0));

	Held<CBBoxAttribute> box(new CBBoxAttribute("b", core::aabbox3df(1, 2, 3, 4, 5, 6)));
	EXPECT_EQ(box->getBBox().MaxEdge, core::vector3df(4, 5, 6));
	EXPECT_EQ(box->getLine3d().end, core::vector3df(4, 5, 6));
	EXPECT_TRUE(box->getBool());
	// An integer is written to all elements, so 0 clears the box and getBool() finds nothing but
	// zeros. The 7 below likewise fills the whole vector.
	box->setInt(0);
	EXPECT_FALSE(box->getBool());
	box->setInt(7);
	EXPECT_EQ(box->getVector(), core::vector3df(7, 7, 7));

	Held<CVector3DAttribute> vector(new CVector3DAttribute("v", core::vector3df(1, 2, 3)));
	EXPECT_EQ(vector->getLine3d(), core::line3df(1, 2, 3, 0, 0, 0));
	EXPECT_EQ(vector->getMatrix().getTranslation(), core::vector3df(1, 2, 3));
	// Only two numbers are given, so the third element, 3 until now, becomes 0.
	vector->setDimension2d(core::dimension2di(4, 5));
	EXPECT_EQ(vector->getVector(), core::vector3df(4, 5, 0));
	EXPECT_EQ(vector->getFloatArray().size(), 3u);
	EXPECT_EQ(vector->getIntArray()[1], 5);
}

TEST(ColorAttribute, PackedIntegerHexadecimalTextAndBytes)
{
	Held<CColorAttribute> colour(new CColorAttribute("c", video::SColor(255, 255, 0, 0)));
	// The wide text is the packed colour in hexadecimal, alpha first, whereas the narrow text
	// lists red, green, blue and alpha as fractions.
	EXPECT_EQ(colour->getStringW(), core::stringw(L"ffff0000"));
	EXPECT_EQ(colour->getString(), "1.000000, 0.000000, 0.000000, 1.000000");
	EXPECT_EQ(colour->getType(), EAT_COLOR);
	// Eight hexadecimal digits are read as alpha, red, green, blue: 80, ff, 80, 00.
	colour->setString("80ff8000");
	EXPECT_EQ(colour->getColor(), video::SColor(0x80, 0xFF, 0x80, 0x00));
	colour->setString("not hex");
	EXPECT_EQ(colour->getColor(), video::SColor(0, 0, 0, 0));
	// Unlike the geometric kinds, a colour takes an integer as its packed value, so 7 ends up in
	// the blue byte alone.
	colour->setInt(7);
	EXPECT_EQ(colour->getColor(), video::SColor(0, 0, 0, 7));
	colour->setFloat(colour->getFloat());
	EXPECT_EQ(colour->getColor(), video::SColor(0, 0, 0, 7));
	// A packed colour above 0x7FFFFFFF that a float holds exactly comes back through the float form.
	colour->setColor(video::SColor(0xFF, 1, 2, 0));
	// The blue byte is 0, so the 24 bits above it fit a float's significand and the trip through
	// getFloat() loses nothing.
	EXPECT_EQ(colour->getInt(), static_cast<s32>(0xFF010200u));
	colour->setFloat(colour->getFloat());
	EXPECT_EQ(colour->getColor(), video::SColor(0xFF, 1, 2, 0));
	colour->setBool(true);
	EXPECT_EQ(colour->getColor(), video::SColor(0, 0, 0, 1));

	// Channels are shown as fractions of 255, so a byte must survive scaling down and up again.
	// Alpha, red and green pass through all 256 values.
	for (u32 value = 0; value < 256; ++value)
	{
		colour->setColor(video::SColor(value, value, 255 - value, value / 2));
		ASSERT_EQ(colour->getColor(), video::SColor(value, value, 255 - value, value / 2)) << value;
	}
}

TEST(ColorfAttribute, ChannelsOutOfRangeAndTheFloatColourText)
{
	Held<CColorfAttribute> colour(new CColorfAttribute("c", video::SColorf(1.5f, -0.2f, 1.0f, 0.5f)));
	// Channels are scaled by 255 and cut to a byte: alpha 0.5 gives 127.5 and so 127, red 1.5
	// gives 382, whose low byte is 126, and the negative green gives 0.
	EXPECT_EQ(colour->getColor(), video::SColor(127, 126, 0, 255));
	EXPECT_EQ(colour->getStringW(), core::stringw(L"1.500000, -0.200000, 1.000000, 0.500000"));
	// Three numbers leave alpha, the fourth element, at 0 and not at an opaque 1.
	colour->setString("0.25 0.5 0.75");
	EXPECT_EQ(colour->getColorf().B, 0.75f);
	EXPECT_EQ(colour->getColorf().A, 0.f);
	colour->setInt(static_cast<s32>(0x80FF0000u));
	EXPECT_EQ(colour->getColor(), video::SColor(0x80, 0xFF, 0, 0));
	EXPECT_EQ(colour->getType(), EAT_COLORF);
}

TEST(QuaternionAndMatrixAttributes, IdentityBothWaysAndARotation)
{
	Held<CQuaternionAttribute> q(new CQuaternionAttribute("q", core::quaternion(0, 0, 0, 1)));
	EXPECT_TRUE(q->getMatrix().isIdentity());
	Held<CMatrixAttribute> m(new CMatrixAttribute("m", core::matrix4()));
	EXPECT_EQ(m->getQuaternion(), core::quaternion(0, 0, 0, 1));

	// A half turn about Z takes every branch of the trace test away from the first.
	const f32 s = std::sqrt(0.5f);
	// With both parts at about 0.7071 this is a quarter turn about Z, and w is not 0.
	q->setQuaternion(core::quaternion(0, 0, s, s));
	m->setMatrix(q->getMatrix());
	EXPECT_TRUE(m->getQuaternion().equals(core::quaternion(0, 0, s, s), 1e-6f));
	// Half turns have w = 0 and a rotation trace of -1, so x, y and z cannot be found by dividing
	// by w. Turns about Z, X and Y each make a different component the largest.
	q->setQuaternion(core::quaternion(0, 0, 1, 0));
	m->setMatrix(q->getMatrix());
	EXPECT_TRUE(m->getQuaternion().equals(core::quaternion(0, 0, 1, 0), 1e-6f));
	q->setQuaternion(core::quaternion(1, 0, 0, 0));
	m->setMatrix(q->getMatrix());
	EXPECT_TRUE(m->getQuaternion().equals(core::quaternion(1, 0, 0, 0), 1e-6f));
	q->setQuaternion(core::quaternion(0, 1, 0, 0));
	m->setMatrix(q->getMatrix());
	EXPECT_TRUE(m->getQuaternion().equals(core::quaternion(0, 1, 0, 0), 1e-6f));
	// The attribute began with an identity matrix, and that mark must not stick to the half turn
	// it now holds.
	EXPECT_FALSE(m->getMatrix().getDefinitelyIdentityMatrix());
}

TEST(TriangleAttribute, PlaneThroughThePoints)
{
	Held<CTriangleAttribute> t(new CTriangleAttribute(
	    "t", core::triangle3df(core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 0))));
	const core::plane3df plane = t->getPlane();
	// The normal points against the cross product of AB and AC, which would be (0, 0, 1).
	EXPECT_EQ(plane.Normal, core::vector3df(0, 0, -1));
	EXPECT_EQ(plane.D, 0.f);
	t->setTriangle(core::triangle3df(core::vector3df(0, 0, 2), core::vector3df(2, 0, 2), core::vector3df(0, 2, 2)));
	// On the plane the normal times the point plus D is 0: with z = 2 and a normal of -1 in z, D
	// is 2.
	EXPECT_EQ(t->getPlane().D, 2.f);
	// All three points coincide, so there is no direction to normalize: the normal must be zero
	// and not NaN.
	t->setInt(0);
	EXPECT_EQ(t->getPlane().Normal, core::vector3df(0, 0, 0));
}

TEST(PlaneAndLineAttributes, ComponentsInOrder)
{
	Held<CPlaneAttribute> plane(new CPlaneAttribute("p", core::plane3df(core::vector3df(0, 0, 1), 5.f)));
	EXPECT_EQ(plane->getString(), "0.000000, 0.000000, 1.000000, 5.000000");
	Held<CLine3dAttribute> line(new CLine3dAttribute("l", core::line3df(1, 2, 3, 4, 5, 6)));
	EXPECT_EQ(line->getLine3d(), core::line3df(1, 2, 3, 4, 5, 6));
	// The 2D line takes the first four elements in order, not x and y of each end, which would
	// give (1, 2, 4, 5).
	EXPECT_EQ(line->getLine2d(), core::line2df(1, 2, 3, 4));
	EXPECT_EQ(line->getTypeString(), std::wstring(L"line3d"));
}
} // namespace
} // namespace io
} // namespace zaz
