// MovieClip operations: the mouse target search, hit tests, duplicates, frame calls, script variables and
// run-time children that must not point into their parent's records.
#include "avm/as_c_function.h"
#include "avm/as_environment.h"
#include "avm/fn_call.h"
#include "avm/as_value.h"
#include "display/canvas.h"
#include "display/render_handler.h"
#include "display/sprite_instance.h"
#include "player/player.h"
#include "player/sprite_definition.h"
#include "player/standard_method_map.h"

#include "recording_render_handler.h"

#include <gtest/gtest.h>

using swf::as_value;
using swf::canvas;
using swf::character;
using swf::smart_ptr;
using swf::sprite_instance;

namespace
{
// Exercises sprite_instance in small trees of clips: mouse search, hit tests, cloning, script
// members, depths, the drawing canvas, enumeration, callbacks and dump. The fixture holds a
// player, an empty definition and a top clip, and its helpers put children straight into a
// parent's display list. Tests mostly work on raw pointers to those children, which are good only
// while the list keeps them. Where output matters, a recording handler is installed globally just
// around display and taken out again before the results are checked.
const swf::rgba k_red(255, 0, 0, 255);

//! A filled square of 1000 twips drawn from (0, 0), left with its path closed.
void draw_square(canvas* c)
{
	c->begin_fill(k_red);
	c->line_to(1000, 0);
	c->line_to(1000, 1000);
	c->line_to(0, 1000);
	c->end_fill();
}

//! Edges of every path, so two drawings compare whole.
int edge_count(const canvas& c)
{
	int edges = 0;
	for (int i = 0; i < c.m_paths.size(); ++i)
		edges += c.m_paths[i].m_edges.size();
	return edges;
}

//! A square of 100 x 100 twips at the origin that answers the mouse search where the point is inside.
class square : public character
{
public:
	square(swf::player* owner, character* parent) : character(owner, parent, 1) {}
	character* get_topmost_mouse_entity(float x, float y) override { return hit_test(x, y) ? this : nullptr; }
	// Points on the edge count as inside. The point is compared as given, without the square's own
	// matrix, so the tests move the clip around a square and never the square.
	bool hit_test(float x, float y) override { return x >= 0 && x <= 100 && y >= 0 && y <= 100; }
	void get_bound(swf::rect* r) override
	{
		r->m_x_min = r->m_y_min = 0;
		r->m_x_max = r->m_y_max = 100;
	}
};

class MovieClipOperations : public ::testing::Test
{
protected:
	void SetUp() override { swf::standard_method_map_init(); }
	//! A clip and its script environment reference each other: the player's teardown cuts such cycles.
	void TearDown() override
	{
		// The fixture's own reference goes before the heap is cleared; the member destructors
		// would drop it only after TearDown.
		m_top = nullptr;
		m_player->clear_heap();
	}

	// The parent must be a sprite_instance, since the cast is unchecked. With a null parent the
	// clip enters no display list and the depth is unused, so the caller has to hold it, as m_top
	// does.
	sprite_instance* new_clip(character* parent, const char* name, int depth)
	{
		sprite_instance* c = new sprite_instance(m_player.get_ptr(), m_empty.get_ptr(), nullptr, parent, 0);
		c->set_name(name);
		if (parent != nullptr)
			static_cast<sprite_instance*>(parent)->get_display_list().add_display_object(c, depth, false, nullptr,
				nullptr, nullptr, 0, 0);
		return c;
	}
	square* new_square(sprite_instance* parent, const char* name, int depth)
	{
		square* s = new square(m_player.get_ptr(), parent);
		s->set_name(name);
		parent->get_display_list().add_display_object(s, depth, false, nullptr, nullptr, nullptr, 0, 0);
		return s;
	}

	// Declaration order matters: the definition needs the player, and the top clip needs both.
	// These initialisers run when the fixture is constructed, before SetUp.
	smart_ptr<swf::player> m_player = new swf::player();
	smart_ptr<swf::sprite_definition> m_empty = new swf::sprite_definition(m_player.get_ptr(), nullptr);
	smart_ptr<sprite_instance> m_top = new_clip(nullptr, "top", 0);
};

TEST_F(MovieClipOperations, AClipWithMouseHandlersTakesTheEventsOfEverythingInside)
{
	sprite_instance* outer = new_clip(m_top.get_ptr(), "outer", 1);
	sprite_instance* inner = new_clip(outer, "inner", 1);
	new_square(inner, "shape", 1);
	// The value is a number, not a function: storing a member under a handler name is enough to
	// make the clip take mouse events.
	inner->set_member("onPress", as_value(1.0));
	outer->set_member("onRelease", as_value(1.0));
	EXPECT_EQ(m_top->get_topmost_mouse_entity(50, 50), outer);
	EXPECT_EQ(m_top->get_topmost_mouse_entity(500, 500), nullptr) << "nothing under the point";

	// inner still has its onPress, yet the search now passes both clips and ends at the square
	// itself.
	outer->set_member("enabled", as_value(false));
	EXPECT_EQ(m_top->get_topmost_mouse_entity(50, 50)->m_name, swf::rt_string("shape"))
		<< "a disabled clip handles nothing, and disables the clip inside it";
}

TEST_F(MovieClipOperations, AHitZoneHidesTheSiblingsBelowIt)
{
	sprite_instance* below = new_clip(m_top.get_ptr(), "below", 1);
	new_square(below, "shape", 1);
	below->set_member("onPress", as_value(1.0));
	EXPECT_EQ(m_top->get_topmost_mouse_entity(50, 50), below);
	// The name makes this clip a hit zone; it has no children and no handlers. At depth 2 it is
	// met before the clip at depth 1.
	new_clip(m_top.get_ptr(), "hitzone", 2);
	EXPECT_EQ(m_top->get_topmost_mouse_entity(50, 50), nullptr) << "the empty hit zone ends the search";
}

TEST_F(MovieClipOperations, OnlyNamesBeginningWithLowerCaseOnGiveMouseHandlers)
{
	sprite_instance* c = new_clip(m_top.get_ptr(), "c", 1);
	new_square(c, "shape", 1);
	c->set_member("ONPRESS", as_value(1.0));
	EXPECT_FALSE(c->can_handle_mouse_event());
	// After the lower-case "on" the rest of the name matches in whatever case.
	c->set_member("onrollover", as_value(1.0));
	EXPECT_TRUE(c->can_handle_mouse_event());
}

namespace
{
// The script function is a plain function pointer without a user argument, so the count is global
// and has to be zeroed for each name.
int g_enter_frame_calls = 0;
void count_enter_frame(const swf::fn_call&)
{
	++g_enter_frame_calls;
}
} // namespace

TEST_F(MovieClipOperations, StoresOfHandlerNamesAndOfTheirLookAlikes)
{
	struct name_case
	{
		const char* name;
		bool mouse_handler;
		bool enter_frame;
	};
	// Look-alikes share a handler's length and its "on", or a name's text in other case.
	const name_case cases[] = {{"onPress", true, false}, {"onrollover", true, false},
	                           {"onReleaseOutside", true, false}, {"onKeyPRESS", true, false},
	                           {"onPressed", false, false}, {"onPresz", false, false}, {"ONPRESS", false, false},
	                           {"OnRelease", false, false}, {"onEnterFrame", false, true},
	                           {"onenterframe", false, false}, {"onEnterFrami", false, false}, {"on", false, false},
	                           {"o", false, false}, {"", false, false}, {"onReleaseOutsideX", false, false}};
	for (const name_case& c : cases)
	{
		// A new clip for each name, so that a handler stored in an earlier round cannot make a
		// look-alike pass.
		sprite_instance* clip = new_clip(m_top.get_ptr(), "c", 1);
		new_square(clip, "shape", 1);
		g_enter_frame_calls = 0;
		clip->set_member(c.name, as_value(new swf::as_c_function(m_player.get_ptr(), count_enter_frame)));
		EXPECT_EQ(c.mouse_handler, clip->can_handle_mouse_event()) << c.name;
		clip->advance(0.1f);
		clip->advance(0.1f);
		// Two advances give one call, not two: one of them passes without running the handler.
		EXPECT_EQ(c.enter_frame ? 1 : 0, g_enter_frame_calls) << c.name;
		// Frees depth 1 for the next round's clip.
		m_top->remove_display_object(clip);
	}
}

TEST_F(MovieClipOperations, HitTestsOfBoundsAndOfTwoClipsSharingAnEdge)
{
	sprite_instance* a = new_clip(m_top.get_ptr(), "a", 1);
	new_square(a, "shape", 1);
	sprite_instance* b = new_clip(m_top.get_ptr(), "b", 2);
	new_square(b, "shape", 1);
	swf::matrix moved;
	// m_[0][2] is the x translation in twips. Clip a covers 0 to 100 and b now 100 to 200, so they
	// share x = 100; a move to 101 opens a gap of one twip.
	moved.m_[0][2] = 100.0f;
	b->set_matrix(moved);
	EXPECT_TRUE(a->hit_test(b)) << "a shared edge touches";
	moved.m_[0][2] = 101.0f;
	b->set_matrix(moved);
	EXPECT_FALSE(a->hit_test(b));
	// The point is given in the space outside b: 150 - 101 = 49 lies in the square, while 50 - 101
	// = -51 does not.
	EXPECT_TRUE(b->hit_test(150.0f, 50.0f, false));
	EXPECT_FALSE(b->hit_test(50.0f, 50.0f, false));
	EXPECT_TRUE(b->hit_test(150.0f, 50.0f, true));
}

TEST_F(MovieClipOperations, ADuplicateCopiesTheMovedPositionAndDoesNotFollowLaterMoves)
{
	sprite_instance* original = new_clip(m_top.get_ptr(), "original", 1);
	swf::matrix moved;
	moved.m_[0][2] = 300.0f;
	original->set_matrix(moved);
	original->set_member("tag", as_value(7.0));
	character* copy = original->clone_display_object("copy", 5);
	ASSERT_NE(copy, nullptr);
	moved.m_[0][2] = 900.0f;
	original->set_matrix(moved);
	// 300 is the position when the copy was made; a matrix shared with the original would show 900
	// here.
	EXPECT_EQ(copy->m_matrix->m_[0][2], 300.0f);
	EXPECT_EQ(copy->m_depth, 5);
	as_value tag;
	EXPECT_TRUE(copy->get_member("tag", &tag));
	EXPECT_EQ(tag.to_number(), 7.0);
	EXPECT_EQ(m_top->clone_display_object("x", 3), nullptr) << "a clip without a parent is not cloned";
}

TEST_F(MovieClipOperations, ADuplicateMadeAtTheClipsOwnDepthTakesItsPlaceWithItsPosition)
{
	// The list holds the clip alone: the duplicate replaces it there and still copies its transforms.
	sprite_instance* original = new_clip(m_top.get_ptr(), "original", 7);
	swf::matrix moved;
	moved.m_[0][2] = 300.0f;
	original->set_matrix(moved);
	original->set_member("tag", as_value(7.0));
	// The original loses its place in the list during this call and may be gone afterwards, so it
	// is not touched again. The copy is held by a smart_ptr.
	smart_ptr<character> copy = original->clone_display_object("copy", 7);
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(m_top->get_display_list().get_character_at_depth(7), copy.get_ptr());
	EXPECT_EQ(m_top->get_display_list().size(), 1);
	EXPECT_EQ(copy->m_matrix->m_[0][2], 300.0f);
	as_value tag;
	EXPECT_TRUE(copy->get_member("tag", &tag));
}

TEST_F(MovieClipOperations, AnEmptyClipAndItsHighestDepth)
{
	// The answer is the next free depth, not one in use: 16384 for an empty clip, and 16390 + 1 =
	// 16391 once a child lies at 16390.
	EXPECT_EQ(m_top->get_highest_depth(), 16384);
	sprite_instance* made = m_top->add_empty_movieclip("made", 16390);
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(m_top->get_highest_depth(), 16391);
	EXPECT_EQ(made->get_frame_count(), 1);
	as_value found;
	ASSERT_TRUE(m_top->get_member("MADE", &found)) << "children are found by name without case";
	EXPECT_EQ(found.to_object(), made);
	// An empty movie clip has id 0, so a depth with nothing on it needs the different answer -1.
	EXPECT_EQ(m_top->get_id_at_depth(16390), 0);
	EXPECT_EQ(m_top->get_id_at_depth(3), -1);
}

TEST_F(MovieClipOperations, ScriptVariablesAndTheirNullArguments)
{
	m_top->set_variable("score", "12");
	EXPECT_STREQ(m_top->get_variable("score"), "12");
	m_top->set_variable(nullptr, "x");
	// The casts choose between the narrow and the wide overload, which a bare nullptr would leave
	// ambiguous. A null name or value leaves the variables as they were.
	m_top->set_variable("score", static_cast<const char*>(nullptr));
	m_top->set_variable("score", static_cast<const wchar_t*>(nullptr));
	EXPECT_STREQ(m_top->get_variable("score"), "12");
	m_top->set_variable("name", L"caf\u00e9 \u6f22");
	// U+00E9 becomes two bytes and U+6F22 three.
	EXPECT_STREQ(m_top->get_variable("name"), "caf\xc3\xa9 \xe6\xbc\xa2") << "wide text is stored as UTF-8";
}

TEST_F(MovieClipOperations, FrameCountsReadFromOne)
{
	as_value v;
	ASSERT_TRUE(m_top->get_member("_currentframe", &v));
	EXPECT_EQ(v.to_number(), 1.0);
	ASSERT_TRUE(m_top->get_member("_totalframes", &v));
	EXPECT_EQ(v.to_number(), 1.0);
}

TEST_F(MovieClipOperations, TheCanvasGoesOverEveryChildOnceAndStays)
{
	new_clip(m_top.get_ptr(), "a", 16384);
	new_clip(m_top.get_ptr(), "b", 16390);
	canvas* drawing = m_top->get_canvas();
	ASSERT_NE(drawing, nullptr);
	// The first get_canvas call makes the canvas one above the highest child, at 16390 + 1.
	character* shown = m_top->get_display_list().get_character_at_depth(16391);
	ASSERT_NE(shown, nullptr);
	// The list entry is a character whose definition is the canvas, not the canvas itself.
	EXPECT_EQ(shown->get_character_def(), drawing);
	EXPECT_EQ(shown->m_id, -1);
	EXPECT_EQ(m_top->get_canvas(), drawing) << "the same canvas afterwards";
	EXPECT_EQ(m_top->get_display_list().size(), 3) << "and nothing more added";
}

TEST_F(MovieClipOperations, WhatAClipDrawsIsShownWithTheClip)
{
	draw_square(m_top->get_canvas());
	recording_render_handler renderer;
	swf::set_render_handler(&renderer);
	m_top->display();
	// The renderer is a local, so the global pointer is cleared before it goes out of scope, and
	// ahead of the ASSERT, which may leave the test early.
	swf::set_render_handler(nullptr);
	ASSERT_EQ(renderer.draws.size(), 1u);
	EXPECT_EQ(renderer.draws[0].fill_color.m_r, 255);
}

TEST_F(MovieClipOperations, AClipsDrawingAndAttachedChildrenMoveOnceWithTheClip)
{
	// A clip at x = 100 pixels draws at 0: the drawing shows at 100, not at 200.
	sprite_instance* holder = new_clip(m_top.get_ptr(), "holder", 16384);
	swf::matrix moved;
	moved.m_[0][2] = 2000.0f;
	holder->set_matrix(moved);
	draw_square(holder->get_canvas());
	// The holder has no children, so its canvas takes the first free depth, 16384.
	character* shown = holder->get_display_list().get_character_at_depth(16384);
	ASSERT_NE(shown, nullptr);
	EXPECT_EQ(shown->m_matrix->m_[0][2], 0.0f) << "the canvas lies in the clip's own space";

	recording_render_handler renderer;
	swf::set_render_handler(&renderer);
	m_top->display();
	swf::set_render_handler(nullptr);
	ASSERT_EQ(renderer.draws.size(), 1u);
	// 2000 twips are the 100 pixels of the holder; a translation applied twice would leave 4000.
	EXPECT_EQ(renderer.current_matrix.m_[0][2], 2000.0f);
	EXPECT_EQ(renderer.current_matrix.m_[1][2], 0.0f);
}

TEST_F(MovieClipOperations, ACanvasReplacedAtItsDepthGivesWayToANewOneOnTop)
{
	// Held by a smart_ptr so that it outlives its replacement: if it were freed, the second canvas
	// could get the same address and the comparison would mean nothing.
	smart_ptr<canvas> first = m_top->get_canvas();
	ASSERT_NE(first, nullptr);
	m_top->add_empty_movieclip("over", 16384);
	canvas* second = m_top->get_canvas();
	ASSERT_NE(second, nullptr);
	EXPECT_NE(second, first.get_ptr()) << "drawing into a canvas no longer shown would show nothing";
	// The clip "over" now occupies 16384, so the new canvas goes to 16385.
	character* shown = m_top->get_display_list().get_character_at_depth(16385);
	ASSERT_NE(shown, nullptr);
	EXPECT_EQ(shown->get_character_def(), second);
}

TEST_F(MovieClipOperations, ADuplicateDrawsOnItsOwnCopyOfTheCanvas)
{
	sprite_instance* original = new_clip(m_top.get_ptr(), "original", 1);
	canvas* drawing = original->get_canvas();
	draw_square(drawing);
	// The line style and the pen position give the canvas a drawing state in progress, so the copy
	// has more to carry over than finished paths.
	drawing->set_line_style(20, k_red);
	drawing->move_to(500, 500);

	character* copy = original->clone_display_object("copy", 2);
	ASSERT_NE(copy, nullptr);
	canvas* copied = static_cast<sprite_instance*>(copy)->get_canvas();
	ASSERT_NE(copied, nullptr);
	ASSERT_NE(copied, drawing);
	// get_canvas would make an empty canvas if the duplicate had none, so the equal edge count is
	// what shows that the drawing was copied.
	EXPECT_EQ(edge_count(*copied), edge_count(*drawing));
	EXPECT_EQ(copied->m_fill_styles.size(), 1);
	EXPECT_EQ(copied->m_current_line, 1) << "the drawing state comes along";
	EXPECT_EQ(copied->m_current_x, 500.0f);
	EXPECT_TRUE(copied->point_test_local(500, 500));

	const int original_edges = edge_count(*drawing);
	copied->line_to(900, 900);
	EXPECT_EQ(edge_count(*copied), original_edges + 1);
	EXPECT_EQ(edge_count(*drawing), original_edges) << "drawing into the copy leaves the original";
	EXPECT_EQ(drawing->m_current_x, 500.0f);
}

TEST_F(MovieClipOperations, ADuplicateOfAClipWithoutACanvasOrMadeByAttachGetsNone)
{
	sprite_instance* plain = new_clip(m_top.get_ptr(), "plain", 1);
	sprite_instance* attached = new_clip(m_top.get_ptr(), "attached", 2);
	// The id -1 puts this clip in the attached case without going through an attach call.
	attached->m_id = -1;
	draw_square(attached->get_canvas());
	for (sprite_instance* original : {plain, attached})
	{
		SCOPED_TRACE(original->m_name.c_str());
		character* copy = original->clone_display_object("copy", 3);
		ASSERT_NE(copy, nullptr);
		// Counted through the display list because get_canvas would itself create the canvas that
		// must be absent. Both copies go to depth 3, so the second takes the place of the first.
		EXPECT_EQ(static_cast<sprite_instance*>(copy)->get_display_list().size(), 0);
	}
}

TEST_F(MovieClipOperations, EnumerationGivesTheMembersThenTheNamedChildrenInDisplayOrder)
{
	m_top->set_member("score", as_value(1.0));
	// Created before "a" but at a higher depth, so the expected order can come only from the
	// depths. The unnamed clip between them is left out.
	new_clip(m_top.get_ptr(), "b", 5);
	new_clip(m_top.get_ptr(), "", 3);
	new_clip(m_top.get_ptr(), "a", 1);
	swf::as_environment* env = m_top->get_environment();
	const int before = env->get_top_index();
	m_top->enumerate(env);
	std::vector<std::string> names;
	// enumerate pushes the names on the environment's stack. top(0) is the last one pushed, so
	// counting down from the oldest new entry restores the order of pushing.
	for (int n = env->get_top_index() - before - 1; n >= 0; --n)
		names.push_back(env->top(n).to_string());
	EXPECT_EQ(names, (std::vector<std::string>{"score", "a", "b"}));
}

namespace
{
void count_display(swf::render_state&, void* arg)
{
	++*static_cast<int*>(arg);
}
} // namespace

TEST_F(MovieClipOperations, TheHostAttachesADisplayCallbackByPath)
{
	sprite_instance* menu = new_clip(m_top.get_ptr(), "menu", 1);
	sprite_instance* button = new_clip(menu, "button", 1);
	int calls = 0;
	m_top->attach_display_callback("menu.button", count_display, &calls);
	// A path that leads to no clip is ignored, and the call count below stays at 1.
	m_top->attach_display_callback("nowhere", count_display, &calls);
	ASSERT_NE(button->m_custom, nullptr);
	EXPECT_EQ(button->m_custom->m_display_callback, &count_display);
	// The clip is only a step on the path and gets no callback data of its own.
	EXPECT_EQ(menu->m_custom, nullptr);
	recording_render_handler renderer;
	swf::set_render_handler(&renderer);
	m_top->display();
	swf::set_render_handler(nullptr);
	EXPECT_EQ(calls, 1);
}

TEST_F(MovieClipOperations, DumpPrintsTheClipThenItsChildrenIndented)
{
	new_clip(m_top.get_ptr(), "kid", 1);
	new_clip(m_top.get_ptr(), "", 2);
	swf::rt_string indent(">");
	testing::internal::CaptureStdout();
	m_top->dump(indent);
	const std::string out = testing::internal::GetCapturedStdout();
	// rfind from position 0 tests for a prefix. The address after 0x differs between runs, so the
	// line is not compared whole.
	EXPECT_EQ(out.rfind(">*** movieclip 0x", 0), 0u) << out;
	EXPECT_NE(out.find(">    *** displaylist ***\n>    kid\n>    <noname>\n"), std::string::npos) << out;
	// Children are printed four spaces deeper, yet the caller's indent string must come back
	// unchanged.
	EXPECT_STREQ(indent.c_str(), ">");
}
} // namespace
