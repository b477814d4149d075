// Color, ColorTransform and Transform on a clip's colour, Point and Matrix arithmetic, and the flash
// package that reaches them. Expected colour bytes were worked out in 32-bit floats with python3.
#include "script_movie.h"

#include "builtins/as_event.h"
#include "builtins/flash_package.h"

#include <gtest/gtest.h>

using namespace builtin_test;
using ColourOfAClip = kept_movie;

namespace
{
// Emits a lookup of this. In these movies it stands for the root clip, which is why the tests can
// check the outcome through root_clip().
const value self = variable("this");

//! flash.geom.<name>.
value geom(const std::string& name)
{
	// Reads the constructor without calling it, so it can be inspected, for instance with TYPE_OF.
	return member(member(variable("flash"), "geom"), name);
}
//! new flash.geom.<name>(args...).
value make_geom(const std::string& name, const std::vector<value>& args = {})
{
	return value([name, args](A& a) {
		// NewMethod finds the method name on top of the stack, the object below it and the
		// arguments below that, so the arguments are emitted first and the name last.
		emit_arguments(a, args);
		member(variable("flash"), "geom").emit(a);
		a.push({A::str(name)}).op(0x53); // NewMethod
	});
}
//! "x,y" of a point value.
value point_text(const value& p)
{
	// The expression p is emitted twice, once for x and once for y, so a call inside it runs
	// twice. That suits calls that return a new point, such as add; a call that changes its object
	// would be applied twice.
	return value([p](A& a) {
		as_text(member(p, "x")).emit(a);
		// The comma makes this a join of texts, and the text on the left makes the second ADD2
		// join as well: 7 and 5 give "7,5", not 12.
		a.push({A::str(",")}).op(swf_test::ADD2);
		member(p, "y").emit(a);
		a.op(swf_test::ADD2);
	});
}
//! "x,y" of the point (x, y) mapped through the matrix held in the variable.
value mapped(const std::string& matrix, double x, double y)
{
	// The matrix is found by variable name when the movie runs, so an earlier report or the first
	// part of an after must have assigned it.
	return point_text(call(variable(matrix), "transformPoint", {make_geom("Point", {number(x), number(y)})}));
}
// Makes a new Color at each use. A colour set through one and read through the next therefore has
// to be stored on the clip, not in the Color object.
value color_of_this()
{
	return construct("Color", {self});
}

TEST_F(ColourOfAClip, AnIdentityClipReadsWhiteAndFullPercentages)
{
	const std::vector<std::string> got = report({
		call(color_of_this(), "getRGB"),
		member(call(color_of_this(), "getTransform"), "ra"),
		member(call(color_of_this(), "getTransform"), "ab"),
	});
	// 16777215 is 0xFFFFFF. Floats between 64 and 128 lie 2^-17 apart, about 0.00000762939, so
	// 100.00000762939 is the float just above 100, printed with 14 significant digits.
	EXPECT_EQ(got, (std::vector<std::string>{"16777215", "100.00000762939", "255"}));
}

TEST_F(ColourOfAClip, SetRGBRoundTripsThroughTheCeiling)
{
	// The two colours cover six channel values: 0x03C8FF is 3, 200 and 255, and 0x000180 is 0, 1
	// and 128. The second reads back as 1 * 256 + 128 = 384.
	const std::vector<std::string> got = report({
		after(discard(call(color_of_this(), "setRGB", {integer(0x03C8FF)})), call(color_of_this(), "getRGB")),
		after(discard(call(color_of_this(), "setRGB", {integer(0x000180)})), call(color_of_this(), "getRGB")),
	});
	// Red 3 reads 4 and green 200 reads 201; 0, 1, 128 and 255 read back unchanged.
	EXPECT_EQ(got, (std::vector<std::string>{std::to_string(4 << 16 | 201 << 8 | 255), "384"}));
	// The first index picks the channel, with 3 for alpha, and the second picks multiplier (0) or
	// offset (1). The alpha multiplier must still be 1 after two calls of setRGB.
	EXPECT_FLOAT_EQ(root_clip()->m_cxform->m_[3][0], 1.0f) << "alpha untouched";
}

TEST_F(ColourOfAClip, SetTransformStartsFromTheBaseEachTime)
{
	// Stores one Color in c, which the later reports go on using, so they test repeated calls on
	// the same object.
	const value transform_of = value([](A& a) { assign("c", color_of_this()).emit(a); });
	// This is code and not a stored result: each use calls getTransform again and sees the clip as
	// it is at that moment.
	const value red = member(call(variable("c"), "getTransform"), "rb");
	const value half = value([](A& a) {
		// INIT_OBJECT takes the pair count from the top and then that many name and value pairs,
		// so the last number must match the pairs pushed before it.
		a.push({A::str("ra"), A::s32(50), A::s32(1)}).op(swf_test::INIT_OBJECT);
	});
	const value half_and_scale = value([](A& a) {
		a.push({A::str("ra"), A::s32(50), A::str("rb"), A::s32(255), A::s32(2)}).op(swf_test::INIT_OBJECT);
	});
	const value scale_only = value([](A& a) {
		a.push({A::str("rb"), A::s32(64), A::s32(1)}).op(swf_test::INIT_OBJECT);
	});
	// The second report repeats the first and must not halve again. The third gives ra and rb
	// together and reads 128, since 255 is taken at half. The fourth leaves ra out and reads 64;
	// had the earlier half been kept it would read 32. An argument that is no object gives
	// undefined.
	const std::vector<std::string> got = report({
		after(transform_of, after(discard(call(variable("c"), "setTransform", {half})), red)),
		after(discard(call(variable("c"), "setTransform", {half})), red),
		after(discard(call(variable("c"), "setTransform", {half_and_scale})), red),
		after(discard(call(variable("c"), "setTransform", {scale_only})), red),
		as_text(call(variable("c"), "setTransform", {integer(5)})),
	});
	// Half of 255 is 127.5, read as 128; a quarter would read 64.
	EXPECT_EQ(got, (std::vector<std::string>{"128", "128", "128", "64", "undefined"}));
}

TEST_F(ColourOfAClip, ColorIsMadeOnlyForOneDisplayObject)
{
	// The cases are a text holding the clip's name, one argument too many, no argument at all, and
	// finally the clip itself.
	const std::vector<std::string> got = report({
		as_text(construct("Color", {text("kid")})),
		as_text(construct("Color", {self, integer(1)})),
		as_text(construct("Color")),
		member(construct("Color", {variable("kid")}), "getRGB") /* a function */,
	});
	ASSERT_EQ(got.size(), 4u);
	// The text "kid" is not resolved to the clip of that name; the clip itself has to be passed.
	EXPECT_EQ(got[0], "undefined");
	EXPECT_EQ(got[1], "undefined");
	EXPECT_EQ(got[2], "undefined");
	// getRGB is read but not called, so any value other than undefined shows that a Color was
	// made, whatever a function looks like as text.
	EXPECT_NE(got[3], "undefined");
}

TEST_F(ColourOfAClip, ColorTransformMembersAndItsRgb)
{
	// Missing arguments keep their defaults: with 0.5 and 2 given, blue stays at 1. Nine arguments
	// are ignored as a whole, so redMultiplier reads 1 and not 0.5. REDOFFSET finds redOffset, as
	// the case of the name does not matter.
	const std::vector<std::string> got = report({
		member(make_geom("ColorTransform"), "alphaMultiplier"),
		member(make_geom("ColorTransform"), "REDOFFSET"),
		member(make_geom("ColorTransform", {number(0.5), integer(2)}), "redMultiplier"),
		member(make_geom("ColorTransform", {number(0.5), integer(2)}), "greenMultiplier"),
		member(make_geom("ColorTransform", {number(0.5), integer(2)}), "blueMultiplier"),
		member(make_geom("ColorTransform", {number(0.5), integer(1), integer(1), integer(1), integer(1), integer(1),
		                                    integer(1), integer(1), integer(9)}),
		       "redMultiplier"),
		// Exactly eight: every one is read, the last into the alpha offset.
		member(make_geom("ColorTransform", {number(0.5), integer(1), integer(1), integer(1), integer(1), integer(1),
		                                    integer(1), integer(7)}),
		       "alphaOffset"),
		after(assign("ct", make_geom("ColorTransform")),
		      after(assign_member(variable("ct"), "rgb", integer(0xFF8000)), member(variable("ct"), "redMultiplier"))),
		member(variable("ct"), "redOffset"),
		member(variable("ct"), "greenOffset"),
		member(variable("ct"), "blueOffset"),
		member(variable("ct"), "alphaOffset"),
		member(variable("ct"), "alphaMultiplier"),
		as_text(member(variable("ct"), "rgb")),
		after(assign_member(variable("ct"), "redOffset", number(1e39)), member(variable("ct"), "redOffset")),
	});
	// Assigning 0xFF8000 to rgb sets the multipliers to 0 and the offsets to 255, 128 and 0, and
	// it also changes alpha to multiplier 0 and offset 255. Reading rgb gives undefined. The final
	// 0 comes from 1e39, which is beyond the largest 32-bit float, about 3.4e38.
	EXPECT_EQ(got, (std::vector<std::string>{"1", "0", "0.5", "2", "1", "1", "7", "0", "255", "128", "0", "255",
	                                         "0", "undefined", "0"}));
}

TEST_F(ColourOfAClip, ATransformColoursItsClipWithACopyOfTheColorTransform)
{
	// The order matters: ct is applied to kid first and changed afterwards, so an unchanged colour
	// in the fifth report proves a copy. With the offset of 10 counted, red would be 520 and its
	// low byte 8, so the 254 comes from the multiplier alone.
	const std::vector<std::string> got = report({
		after(assign("t", make_geom("Transform", {variable("kid")})), as_text(member(variable("t"), "colorTransform"))),
		as_text(member(variable("t"), "matrix")),
		after(assign_member(variable("t"), "matrix", integer(3)), as_text(member(variable("t"), "matrix"))),
		after(assign("ct", make_geom("ColorTransform", {integer(2), integer(1), integer(1), integer(1), integer(10)})),
		      after(assign_member(variable("t"), "colorTransform", variable("ct")),
		            call(construct("Color", {variable("kid")}), "getRGB"))),
		after(assign_member(variable("ct"), "redMultiplier", integer(0)),
		      call(construct("Color", {variable("kid")}), "getRGB")),
		after(assign_member(variable("t"), "colorTransform", integer(7)), as_text(member(variable("t"), "colorTransform"))),
		as_text(make_geom("Transform", {text("kid")})),
		as_text(call(member(variable("flash"), "geom"), "Transform", {variable("kid"), integer(1)})),
	});
	// A red multiplier of 2 reads 254: the low byte of 510.
	EXPECT_EQ(got, (std::vector<std::string>{"null", "undefined", "undefined", std::to_string(254 << 16 | 0xFFFF),
	                                         std::to_string(254 << 16 | 0xFFFF), "null", "null", "undefined"}));
	// Looks at the clip's own numbers, because getRGB folds them into one colour and would not
	// show the offset.
	const swf::cxform& cx = *child("kid")->m_cxform;
	EXPECT_FLOAT_EQ(cx.m_[0][0], 2.0f) << "the later change did not reach the clip";
	// The offset is stored as given, on the scale of 0 to 255, and not as a fraction.
	EXPECT_FLOAT_EQ(cx.m_[0][1], 10.0f);
}

TEST(GeometryPoint, ConstructionMembersAndMethods)
{
	// A lookup by name, so each report sees p as the earlier reports left it.
	const value p = variable("p");
	// The constructor uses its arguments just when there are exactly two; one or three give 0,0.
	// Setting x to the text "6" turns p into (6, 4), whose length is the root of 52, and writing
	// 99 to length changes nothing. normalize(0) leaves p alone, while normalize(10) scales (3, 4)
	// by 10 / 5 to (6, 8).
	const std::vector<std::string> got = report_values({
		point_text(make_geom("Point", {integer(1)})),
		point_text(make_geom("Point", {integer(1), integer(2), integer(3)})),
		after(assign("p", make_geom("Point", {integer(3), integer(4)})), member(p, "length")),
		after(assign_member(p, "x", text("6")), member(p, "X")),
		after(assign_member(p, "length", integer(99)), member(p, "length")),
		point_text(call(p, "add", {make_geom("Point", {integer(1), integer(1)})})),
		point_text(call(p, "subtract", {make_geom("Point", {integer(1), integer(1)})})),
		as_text(call(p, "add", {integer(1)})),
		after(discard(call(p, "normalize", {integer(0)})), point_text(p)),
		after(assign("q", make_geom("Point", {integer(3), integer(4)})),
		      after(discard(call(variable("q"), "normalize", {integer(10)})), point_text(variable("q")))),
	});
	EXPECT_EQ(got, (std::vector<std::string>{"0,0", "0,0", "5", "6", "7.2111024856567", "7,5", "5,3", "undefined",
	                                         "6,4", "6,8"}));
}

TEST(GeometryMatrix, CompositionInversionAndMapping)
{
	// Matrix(1, 2, 3, 4) sends (1, 0) to (1, 3) and (0, 1) to (2, 4), so the first two arguments
	// make x and the next two make y. For r, (12, 24) goes back to ((12 - 10) / 2, (24 - 20) / 4)
	// = (1, 1). For s the determinant is 1 * 1 - 1 * 1 = 0, which selects the singular case.
	const std::vector<std::string> got = report_values({
		after(assign("m", make_geom("Matrix", {integer(1), integer(2), integer(3), integer(4)})), mapped("m", 1, 0)),
		mapped("m", 0, 1),
		// scale then translate: (1, 1) -> (2, 2) -> (7, 2); translate then scale: (6, 1) -> (12, 2).
		after(assign("a", make_geom("Matrix")),
		      after(discard(call(variable("a"), "scale", {integer(2), integer(2)})),
		            after(discard(call(variable("a"), "translate", {integer(5), integer(0)})), mapped("a", 1, 1)))),
		after(assign("b", make_geom("Matrix")),
		      after(discard(call(variable("b"), "translate", {integer(5), integer(0)})),
		            after(discard(call(variable("b"), "scale", {integer(2), integer(2)})), mapped("b", 1, 1)))),
		// concat applies the argument after: scale 2, then move by (5, 0).
		after(assign("c", make_geom("Matrix")),
		      after(discard(call(variable("c"), "scale", {integer(2), integer(2)})),
		            after(discard(call(variable("c"), "concat",
		                               {make_geom("Matrix", {integer(1), integer(0), integer(0), integer(1), integer(5)})})),
		                  mapped("c", 1, 1)))),
		// A regular matrix inverted maps its images back.
		after(assign("r", make_geom("Matrix", {integer(2), integer(0), integer(0), integer(4), integer(10), integer(20)})),
		      after(discard(call(variable("r"), "invert")), mapped("r", 12, 24))),
		// A singular matrix inverts to the identity with the negated translation.
		after(assign("s", make_geom("Matrix", {integer(1), integer(1), integer(1), integer(1), integer(3), integer(4)})),
		      after(discard(call(variable("s"), "invert")), mapped("s", 1, 0))),
		after(assign("k", call(variable("r"), "clone")), mapped("k", 12, 24)),
		as_text(call(variable("a"), "concat", {make_geom("Point", {integer(1), integer(1)})})),
		mapped("a", 1, 1),
		as_text(call(variable("a"), "transformPoint", {variable("b")})),
		after(assign("z", make_geom("Matrix", {number(1e39)})), mapped("z", 1, 0)),
		after(assign("rot", make_geom("Matrix")),
		      after(discard(call(variable("rot"), "rotate", {number(3.14159265358979)})), mapped("rot", 1, 0))),
	});
	// The "7,2" after the first undefined shows that a rejected concat leaves the matrix as it
	// was. The 1e39 is stored as 0, hence "0,0". The float nearest to pi is about 8.74e-08 too
	// large, so its sine is that small negative number and not 0.
	EXPECT_EQ(got, (std::vector<std::string>{"1,3", "2,4", "7,2", "12,2", "7,2", "1,1", "-2,-4", "1,1", "undefined",
	                                         "7,2", "undefined", "0,0", "-1,-8.7422776573476e-08"}));
}

TEST(FlashPackage, ReachesTheGeometryConstructorsAndTheClickConstant)
{
	// Events and events, MouseEvent and mouseevent lead to the same constant, so lookups in the
	// package ignore case. A name the package does not have, such as Rectangle, gives undefined
	// and no error.
	const std::vector<std::string> got = report_values({
		value([](A& a) { geom("Point").emit(a); a.op(swf_test::TYPE_OF); }),
		member(member(member(variable("flash"), "Events"), "MouseEvent"), "CLICK"),
		member(member(member(variable("flash"), "events"), "mouseevent"), "CLICK"),
		as_text(member(member(variable("flash"), "geom"), "Rectangle")),
	});
	EXPECT_EQ(got, (std::vector<std::string>{"function", "click", "click", "undefined"}));

	// Builds the events object directly from C++, because type identities cannot be read from a
	// script. The smart pointer keeps it alive while its member is examined.
	swf::smart_ptr<swf::as_object> events = swf::event_init(nullptr);
	swf::as_value mouse_event;
	ASSERT_TRUE(events->get_member("MouseEvent", &mouse_event));
	EXPECT_TRUE(events->is(swf::AS_EVENT));
	EXPECT_TRUE(mouse_event.to_object()->is(swf::AS_MOUSE_EVENT));
	// The mouse event object answers to its own type and to AS_OBJECT, but not to AS_EVENT, so
	// code that tests for AS_EVENT will not match it.
	EXPECT_FALSE(mouse_event.to_object()->is(swf::AS_EVENT));
	EXPECT_TRUE(mouse_event.to_object()->is(swf::AS_OBJECT));
}
} // namespace
