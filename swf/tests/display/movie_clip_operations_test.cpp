// MovieClip operations: the mouse target search, hit tests, duplicates, frame calls, script variables and
// run-time children that must not point into their parent's records.
#include "avm/as_value.h"
#include "display/sprite_instance.h"
#include "player/player.h"
#include "player/sprite_definition.h"
#include "player/standard_method_map.h"

#include <gtest/gtest.h>

using swf::as_value;
using swf::character;
using swf::smart_ptr;
using swf::sprite_instance;

namespace
{
//! A square of 100 x 100 twips at the origin that answers the mouse search where the point is inside.
class square : public character
{
public:
	square(swf::player* owner, character* parent) : character(owner, parent, 1) {}
	character* get_topmost_mouse_entity(float x, float y) override { return hit_test(x, y) ? this : nullptr; }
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
		m_top = nullptr;
		m_player->clear_heap();
	}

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

	smart_ptr<swf::player> m_player = new swf::player();
	smart_ptr<swf::sprite_definition> m_empty = new swf::sprite_definition(m_player.get_ptr(), nullptr);
	smart_ptr<sprite_instance> m_top = new_clip(nullptr, "top", 0);
};

TEST_F(MovieClipOperations, AClipWithMouseHandlersTakesTheEventsOfEverythingInside)
{
	sprite_instance* outer = new_clip(m_top.get_ptr(), "outer", 1);
	sprite_instance* inner = new_clip(outer, "inner", 1);
	new_square(inner, "shape", 1);
	inner->set_member("onPress", as_value(1.0));
	outer->set_member("onRelease", as_value(1.0));
	EXPECT_EQ(m_top->get_topmost_mouse_entity(50, 50), outer);
	EXPECT_EQ(m_top->get_topmost_mouse_entity(500, 500), nullptr) << "nothing under the point";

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
	new_clip(m_top.get_ptr(), "hitzone", 2);
	EXPECT_EQ(m_top->get_topmost_mouse_entity(50, 50), nullptr) << "the empty hit zone ends the search";
}

TEST_F(MovieClipOperations, OnlyNamesBeginningWithLowerCaseOnGiveMouseHandlers)
{
	sprite_instance* c = new_clip(m_top.get_ptr(), "c", 1);
	new_square(c, "shape", 1);
	c->set_member("ONPRESS", as_value(1.0));
	EXPECT_FALSE(c->can_handle_mouse_event());
	c->set_member("onrollover", as_value(1.0));
	EXPECT_TRUE(c->can_handle_mouse_event());
}

TEST_F(MovieClipOperations, HitTestsOfBoundsAndOfTwoClipsSharingAnEdge)
{
	sprite_instance* a = new_clip(m_top.get_ptr(), "a", 1);
	new_square(a, "shape", 1);
	sprite_instance* b = new_clip(m_top.get_ptr(), "b", 2);
	new_square(b, "shape", 1);
	swf::matrix moved;
	moved.m_[0][2] = 100.0f;
	b->set_matrix(moved);
	EXPECT_TRUE(a->hit_test(b)) << "a shared edge touches";
	moved.m_[0][2] = 101.0f;
	b->set_matrix(moved);
	EXPECT_FALSE(a->hit_test(b));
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
	EXPECT_EQ(copy->m_matrix->m_[0][2], 300.0f);
	EXPECT_EQ(copy->m_depth, 5);
	as_value tag;
	EXPECT_TRUE(copy->get_member("tag", &tag));
	EXPECT_EQ(tag.to_number(), 7.0);
	EXPECT_EQ(m_top->clone_display_object("x", 3), nullptr) << "a clip without a parent is not cloned";
}

TEST_F(MovieClipOperations, AnEmptyClipAndItsHighestDepth)
{
	EXPECT_EQ(m_top->get_highest_depth(), 16384);
	sprite_instance* made = m_top->add_empty_movieclip("made", 16390);
	ASSERT_NE(made, nullptr);
	EXPECT_EQ(m_top->get_highest_depth(), 16391);
	EXPECT_EQ(made->get_frame_count(), 1);
	as_value found;
	ASSERT_TRUE(m_top->get_member("MADE", &found)) << "children are found by name without case";
	EXPECT_EQ(found.to_object(), made);
	EXPECT_EQ(m_top->get_id_at_depth(16390), 0);
	EXPECT_EQ(m_top->get_id_at_depth(3), -1);
}

TEST_F(MovieClipOperations, ScriptVariablesAndTheirNullArguments)
{
	m_top->set_variable("score", "12");
	EXPECT_STREQ(m_top->get_variable("score"), "12");
	m_top->set_variable(nullptr, "x");
	m_top->set_variable("score", static_cast<const char*>(nullptr));
	EXPECT_STREQ(m_top->get_variable("score"), "12");
}

TEST_F(MovieClipOperations, FrameCountsReadFromOne)
{
	as_value v;
	ASSERT_TRUE(m_top->get_member("_currentframe", &v));
	EXPECT_EQ(v.to_number(), 1.0);
	ASSERT_TRUE(m_top->get_member("_totalframes", &v));
	EXPECT_EQ(v.to_number(), 1.0);
}
} // namespace
