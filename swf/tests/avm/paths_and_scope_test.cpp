// Variable paths, SetTarget and with-blocks.
#include "avm1_harness.h"
#include "avm1_opcodes.h"

#include <gtest/gtest.h>

using fixtures::Avm1Assembler;
using namespace swf_test;

namespace
{
typedef Avm1Assembler A;

//! A harness whose root clip holds the clip "menu" (at a depth) holding the clip "hud".
struct clip_tree : avm1_harness
{
	clip_tree()
	{
		// The constructor takes the parent clip but no name. The paths in these tests go by name,
		// so each clip is also stored as a member of its parent below.
		m_menu = new swf::character(m_player.get_ptr(), m_movie.get_ptr(), 1);
		m_hud = new swf::character(m_player.get_ptr(), m_menu.get_ptr(), 2);
		m_movie->set_member("menu", swf::as_value(m_menu.get_ptr()));
		m_menu->set_member("hud", swf::as_value(m_hud.get_ptr()));
	}
	swf::smart_ptr<swf::character> m_menu;
	swf::smart_ptr<swf::character> m_hud;
};
} // namespace

TEST(PathsAndScope, ParsePathSplitsAtTheLastColonOrDot)
{
	struct path_case
	{
		const char* path;
		bool split;
		const char* target;
		const char* var;
	};
	// A colon wins over the dot in "_root.hud:x". The slash before a colon is dropped from
	// "/a/b/:x" but kept in "/:x", where it is the whole target and means the root.
	const path_case cases[] = {
		{"_root.hud:x", true, "_root.hud", "x"}, {"a.b.c", true, "a.b", "c"}, {"/a/b/:x", true, "/a/b", "x"},
		{"/:x", true, "/", "x"},                 {"plain", false, "", ""},
	};
	for (const path_case& c : cases)
	{
		swf::rt_string target;
		swf::rt_string var;
		ASSERT_EQ(swf::as_environment::parse_path(c.path, &target, &var), c.split) << c.path;
		// A path that does not split has no target or variable to compare, so the outputs are left
		// unchecked for it.
		if (c.split)
		{
			EXPECT_STREQ(target.c_str(), c.target) << c.path;
			EXPECT_STREQ(var.c_str(), c.var) << c.path;
		}
	}
}

TEST(PathsAndScope, DottedAndSlashPathsResolve)
{
	clip_tree h;
	// Stores through dots, then reads the same variable through slashes and a colon and through
	// dots again. The last store names a clip that does not exist and must log a line.
	h.run(A().push({A::str("menu.hud.score"), A::s32(7)}).op(SET_VARIABLE).push({A::str("/menu/hud:score")})
	          .op(GET_VARIABLE).op(TRACE).push({A::str("menu.hud.score")}).op(GET_VARIABLE).op(TRACE)
	          .push({A::str("menu.missing.score"), A::s32(1)}).op(SET_VARIABLE));
	EXPECT_EQ(h.trace_text(), "7|7");
	EXPECT_TRUE(h.logged("can't find target"));
	swf::as_value score;
	// Read from the clip itself, which shows that the value was stored on "hud" and not under the
	// whole path as a name.
	ASSERT_TRUE(h.m_hud->get_member("score", &score));
	EXPECT_EQ(score.to_int(), 7);
}

TEST(PathsAndScope, SetTargetEmptyReturnsToTheStartingTarget)
{
	clip_tree h;
	// The same plain name "s" goes to two clips: 1 to "hud" while it is the target, then 2 to the
	// movie once the empty name has brought the target back.
	h.run(A().setTarget("menu/hud").push({A::str("s"), A::s32(1)}).op(SET_VARIABLE).setTarget("")
	          .push({A::str("s"), A::s32(2)}).op(SET_VARIABLE).setTarget("nothing").push({A::str("t"), A::s32(3)})
	          .op(SET_VARIABLE));
	swf::as_value v;
	ASSERT_TRUE(h.m_hud->get_member("s", &v));
	EXPECT_EQ(v.to_int(), 1);
	ASSERT_TRUE(h.m_movie->get_member("s", &v));
	EXPECT_EQ(v.to_int(), 2);
	EXPECT_TRUE(h.m_movie->get_member("t", &v)) << "a missing clip leaves the target as it was";
	EXPECT_EQ(h.m_env.get_target(), h.m_movie.get_ptr());
}

TEST(PathsAndScope, EndKeepsTheTargetChosenBeforeIt)
{
	clip_tree h;
	// The environment outlives the run, so a target that the block never resets is still in force
	// afterwards.
	h.run(A().setTarget("menu"));
	EXPECT_EQ(h.m_env.get_target(), h.m_menu.get_ptr());
}

TEST(PathsAndScope, WithBlocksNestAndTheNinthRunsWithoutItsObject)
{
	avm1_harness h;
	// Nine nested blocks, each on an object whose member "depth" is its level; the innermost traces depth.
	A inner = A().push({A::str("depth")}).op(GET_VARIABLE).op(TRACE);
	// Builds from the inside out: level 9 wraps the trace first and level 1 ends up outermost.
	for (int level = 9; level >= 1; --level)
		inner = A().push({A::str("depth"), A::s32(level), A::s32(1)}).op(INIT_OBJECT).with(inner);
	h.run(inner.push({A::str("depth")}).op(GET_VARIABLE).op(TRACE));
	// The limit is eight objects. The ninth block still runs, but its object is not in scope, so
	// "depth" is found on level 8. After the blocks the name is not found at all.
	EXPECT_EQ(h.trace_text(), "8|undefined");
}

TEST(PathsAndScope, WithAssignsToTheObjectThatHasTheMember)
{
	avm1_harness h;
	// Register 1 keeps the object so it can be read after the block. It has "x", so the 5 goes to
	// it. It has no "y", so that 6 goes outside the object and is still found once the block has
	// ended.
	h.run(A().push({A::str("x"), A::s32(1), A::s32(1)}).op(INIT_OBJECT).storeRegister(1)
	          .with(A().push({A::str("x"), A::s32(5)}).op(SET_VARIABLE).push({A::str("y"), A::s32(6)}).op(SET_VARIABLE))
	          .push({A::reg(1), A::str("x")}).op(GET_MEMBER).op(TRACE).push({A::str("y")}).op(GET_VARIABLE).op(TRACE));
	EXPECT_EQ(h.trace_text(), "5|6");
}

TEST(PathsAndScope, LocalsAreCaseSensitiveAndThisIsTheTargetOutsideFunctions)
{
	avm1_harness h;
	h.m_movie->set_member("tag", swf::as_value("movie"));
	A body;
	// Defined as "Score" and read as "score" first: a local needs its exact spelling, unlike an
	// object's member.
	body.push({A::str("Score"), A::s32(1)}).op(DEFINE_LOCAL).push({A::str("score")}).op(GET_VARIABLE).op(TRACE)
		.push({A::str("Score")}).op(GET_VARIABLE).op(TRACE);
	// The 0 pushed before the name is the argument count. POP drops the function's return value,
	// so that the read of "this" starts from a clean stack.
	h.run(A().defineFunction("f", {}, body).push({A::s32(0), A::str("f")}).op(CALL_FUNCTION).op(POP)
	          .push({A::str("this")}).op(GET_VARIABLE).push({A::str("tag")}).op(GET_MEMBER).op(TRACE));
	EXPECT_EQ(h.trace_text(), "undefined|1|movie");
}

// Outside a function a var is a local as well: its exact name finds it (FOO is not foo), it is no member of
// the clip, and a var named like a class does not hide the class ("object" is not "Object").
TEST(PathsAndScope, ATopLevelVarIsALocalFoundByItsExactName)
{
	avm1_harness h;
	h.run(A().push({A::str("foo"), A::str("kept")}).op(DEFINE_LOCAL).push({A::str("object"), A::s32(5)})
	          .op(DEFINE_LOCAL).push({A::str("bar")}).op(DEFINE_LOCAL2)
	          .push({A::str("foo")}).op(GET_VARIABLE).op(TRACE).push({A::str("FOO")}).op(GET_VARIABLE).op(TRACE)
	          .push({A::str("Object")}).op(GET_VARIABLE).op(TYPE_OF).op(TRACE)
	          .push({A::str("object")}).op(GET_VARIABLE).op(TRACE));
	EXPECT_EQ(h.trace_text(), "kept|undefined|function|5");
	swf::as_value member;
	// Member lookup ignores case, so a false here rules out any spelling of the name on the clip.
	EXPECT_FALSE(h.m_movie->get_member(swf::rt_stringi("foo"), &member)) << "not a member of the timeline";
	EXPECT_FALSE(h.m_movie->get_member(swf::rt_stringi("bar"), &member));
}

TEST(PathsAndScope, MovieLoadsAreClassifiedByExtensionAndRefusedKindsSaySo)
{
	struct type_case
	{
		const char* path;
		int type;
	};
	// Case does not matter, as "PIC.JPG" shows. A name that is nothing but an extension, such as
	// ".swf", counts as unknown, type 0.
	const type_case cases[] = {{"menu.swf", 1}, {"PIC.JPG", 2}, {"m.3ds", 3}, {"a.txt", 0}, {".swf", 0}};
	for (const type_case& c : cases)
		EXPECT_EQ(swf::get_file_type(c.path), c.type) << c.path;
	// The base is put in front of a relative path alone. A leading slash or a colon as the second
	// character marks a path as complete, even when nothing follows the colon.
	EXPECT_STREQ(swf::get_full_url("data/", "menu.swf").c_str(), "data/menu.swf");
	EXPECT_STREQ(swf::get_full_url("data/", "/abs/menu.swf").c_str(), "/abs/menu.swf");
	EXPECT_STREQ(swf::get_full_url("data/", "c:menu.swf").c_str(), "c:menu.swf") << "a drive letter";
	EXPECT_STREQ(swf::get_full_url("data/", "m:").c_str(), "m:");

	avm1_harness h;
	EXPECT_FALSE(h.m_env.load_file("PIC.JPG", swf::as_value("")));
	EXPECT_TRUE(h.logged("swf is not linked to jpeglib"));
	// Drops the line about the picture, so the check below sees what the text file alone causes: a
	// refusal without any message.
	h.errors().clear();
	EXPECT_FALSE(h.m_env.load_file("notes.txt", swf::as_value("")));
	EXPECT_TRUE(h.errors().empty());
}

TEST(PathsAndScope, NextSlashOrDotStepsOverParentPairs)
{
	struct step_case
	{
		const char* path;
		int at; // -1: none
	};
	// Two dots in a row are stepped over as a pair. In "a..b.c" the pair is at 1 and 2, so the dot
	// at 4 is found. In "...x" the pair takes 0 and 1, which leaves the dot at 2.
	const step_case cases[] = {{"menu/hud", 4}, {"menu.hud", 4}, {"../hud", 2}, {"..", -1}, {"a..b.c", 4},
	                           {"...x", 2},     {"plain", -1},   {"", -1}};
	for (const step_case& c : cases)
	{
		const char* found = swf::next_slash_or_dot(c.path);
		EXPECT_EQ(found == nullptr ? -1 : int(found - c.path), c.at) << c.path;
	}
}

TEST(PathsAndScope, RegisterNIsCountedFromTheEndOfTheInnermostBlock)
{
	avm1_harness h;
	// The blocks lie end to end in one array: 3, 2 and 4 registers make 9. Each push returns a
	// value that the matching pop needs, and the blocks are popped innermost first.
	const int outer = h.m_env.push_register_block(3);
	const int middle = h.m_env.push_register_block(2);
	const int inner = h.m_env.push_register_block(4);
	ASSERT_EQ(h.m_env.m_local_register.size(), 9);
	// Register n is at size - 1 - n. With 9 registers, register 1 is index 7 and register 3 is
	// index 5, the first of the inner block's four.
	h.m_env.set_register(1, swf::as_value(7));
	h.m_env.set_register(3, swf::as_value(8));
	EXPECT_EQ(h.m_env.m_local_register[7].to_int(), 7) << "second to last";
	EXPECT_EQ(h.m_env.m_local_register[5].to_int(), 8);
	EXPECT_EQ(h.m_env.get_register(1)->to_int(), 7);

	h.m_env.pop_register_block(4, inner);
	// With the inner block gone the size is 5, so the same number now means index 5 - 1 - 1 = 3.
	h.m_env.set_register(1, swf::as_value(9));
	EXPECT_EQ(h.m_env.m_local_register[3].to_int(), 9) << "the middle block's second to last";
	// Counting back would reach index 2, which belongs to the outer block, so the lookup gives
	// null instead of another block's register.
	EXPECT_EQ(h.m_env.get_register(2), nullptr) << "past the middle block's two registers";
	h.m_env.pop_register_block(2, middle);
	// This is index 2 of the outer block, which none of the writes above touched.
	EXPECT_TRUE(h.m_env.get_register(0)->is_undefined());
	h.m_env.pop_register_block(3, outer);
	EXPECT_EQ(h.m_env.m_local_register.size(), 0);
}
