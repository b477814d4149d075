// Display-object base: standard properties in pixels, percent and degrees over twips, target paths,
// lazily recomputed world transforms, blend modes, the display callback and mouse dragging.
#include "display/character.h"
#include "display/render_handler.h"
#include "recording_render_handler.h"
#include "player/character_def.h"
#include "player/player.h"
#include "player/standard_method_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using swf::as_value;
using swf::character;
using swf::matrix;
using swf::smart_ptr;

namespace
{
//! A definition with fixed local bounds (twips).
class box_def : public swf::character_def
{
public:
	box_def(float width, float height) : swf::character_def(nullptr), m_width(width), m_height(height) {}
	void get_bound(swf::rect* r) override
	{
		r->m_x_min = 0;
		r->m_x_max = m_width;
		r->m_y_min = 0;
		r->m_y_max = m_height;
	}
	float m_width;
	float m_height;
};

//! A shape-like instance drawn from a definition.
class shape : public character
{
public:
	shape(swf::player* owner, character* parent, swf::character_def* def) : character(owner, parent, 1), m_def(def) {}
	swf::character_def* get_character_def() override { return m_def.get_ptr(); }
	// Keeps the definition made in add_shape alive as long as the instance; get_character_def only
	// lends the pointer.
	smart_ptr<swf::character_def> m_def;
};

//! A clip-like container: refreshes its children with itself, answers the mouse and the drag state when
//! it is the root, and is its own root movie then.
class clip : public character
{
public:
	clip(swf::player* owner, character* parent) : character(owner, parent, 2) {}
	void add(character* child) { m_children.push_back(child); }
	void update_world_matrix() override
	{
		// This clip goes first: a child's world matrix is built from its parent's, so refreshing
		// the children earlier would combine them with the old one.
		character::update_world_matrix();
		for (character* child : m_children)
			child->update_world_matrix();
	}
	void update_world_cxform() override
	{
		character::update_world_cxform();
		for (character* child : m_children)
			child->update_world_cxform();
	}
	void get_mouse_state(int* x, int* y, int* buttons) override
	{
		// The mouse position is kept in the root alone; a nested clip leaves the question to the
		// base class, as it does for the drag state.
		if (get_parent() != nullptr)
			return character::get_mouse_state(x, y, buttons);
		*x = m_mouse_x;
		*y = m_mouse_y;
		*buttons = 0;
	}
	void get_drag_state(drag_state* st) override
	{
		if (get_parent() != nullptr)
			return character::get_drag_state(st);
		*st = m_drag;
	}
	// The base answers null for a character without a parent, so the topmost clip has to name
	// itself.
	character* get_root_movie() override { return get_parent() != nullptr ? character::get_root_movie() : this; }

	// Owns the children, while m_children is the list of bare pointers the refreshes walk. Both
	// must hold the same characters, or a walk could reach a freed child.
	std::vector<smart_ptr<character> > m_children_refs;
	std::vector<character*> m_children;
	// Stage pixels, not twips: 150 here is 3000 in the drag bounds.
	int m_mouse_x = 0;
	int m_mouse_y = 0;
	drag_state m_drag;
};

class DisplayObject : public ::testing::Test
{
protected:
	void SetUp() override { swf::standard_method_map_init(); }

	clip* add_clip(clip* parent, const char* name)
	{
		clip* c = new clip(m_player.get_ptr(), parent);
		c->set_name(name);
		parent->add(c);
		parent->m_children_refs.push_back(c);
		return c;
	}

	shape* add_shape(clip* parent, const char* name, float width, float height)
	{
		shape* s = new shape(m_player.get_ptr(), parent, new box_def(width, height));
		s->set_name(name);
		parent->add(s);
		parent->m_children_refs.push_back(s);
		return s;
	}

	double get_number(character* ch, const char* name)
	{
		as_value v;
		EXPECT_TRUE(ch->get_member(name, &v)) << name;
		return v.to_number();
	}

	std::string get_text(character* ch, const char* name)
	{
		as_value v;
		EXPECT_TRUE(ch->get_member(name, &v)) << name;
		return v.to_string();
	}

	// Declared before m_root, whose initializer already reads it; members are destroyed in reverse
	// order, so the fixture drops its root first.
	smart_ptr<swf::player> m_player = new swf::player();
	smart_ptr<clip> m_root = new clip(m_player.get_ptr(), nullptr);
};
} // namespace

TEST_F(DisplayObject, PositionIsStoredInTwips)
{
	shape* s = add_shape(m_root.get_ptr(), "s", 100, 100);
	// Compares addresses, not contents: an untouched character points at the one shared matrix,
	// and the first write must give it a matrix of its own.
	EXPECT_EQ(s->m_matrix, &matrix::identity) << "nothing set: the shared identity";
	s->set_member("_x", as_value(10));
	// The capital letter shows that property names are matched without regard to case. -2.5 pixels
	// times 20 gives -50 twips.
	s->set_member("_Y", as_value(-2.5));
	EXPECT_FLOAT_EQ(s->m_matrix->m_[0][2], 200.0f);
	EXPECT_FLOAT_EQ(s->m_matrix->m_[1][2], -50.0f);
	EXPECT_EQ(get_number(s, "_x"), 10);
	EXPECT_EQ(get_number(s, "_y"), -2.5);
	EXPECT_TRUE(s->m_world_matrix_changed);
	s->set_member("_x", as_value(1e300)); // overflows the float: stored as 0
	EXPECT_EQ(get_number(s, "_x"), 0);
}

TEST_F(DisplayObject, ScaleAndRotationKeepTheOtherParts)
{
	shape* s = add_shape(m_root.get_ptr(), "s", 100, 100);
	s->set_member("_yscale", as_value(300));
	s->set_member("_xscale", as_value(50));
	EXPECT_NEAR(get_number(s, "_xscale"), 50, 1e-3);
	EXPECT_NEAR(get_number(s, "_yscale"), 300, 1e-3);
	s->set_member("_rotation", as_value(-45));
	EXPECT_NEAR(get_number(s, "_rotation"), -45, 1e-3);
	// With a rotation in place the scale is spread over all four matrix entries, so this write has
	// to take the matrix apart and rebuild it with the angle kept.
	s->set_member("_xscale", as_value(80));
	EXPECT_NEAR(get_number(s, "_rotation"), -45, 1e-3);

	shape* flipped = add_shape(m_root.get_ptr(), "f", 100, 100);
	matrix m;
	// Mirrors x and doubles it. The same matrix could be read as a half turn with y flipped; the
	// expected answer puts the sign on _xscale and leaves _yscale at 100.
	m.m_[0][0] = -2.0f;
	flipped->set_matrix(m);
	EXPECT_NEAR(get_number(flipped, "_xscale"), -200, 1e-3);
	EXPECT_NEAR(get_number(flipped, "_yscale"), 100, 1e-3);
}

TEST_F(DisplayObject, WidthAndHeightInWholePixels)
{
	shape* s = add_shape(m_root.get_ptr(), "s", 301, 419);
	EXPECT_EQ(get_number(s, "_width"), 15); // 15.05 truncated
	EXPECT_EQ(get_number(s, "_height"), 20); // 20.95 truncated
	// 30.1 pixels are 602 twips, and 602 / 301 gives a scale of 2, read back as 200 percent.
	s->set_member("_width", as_value(30.1));
	EXPECT_NEAR(s->get_width(), 602.0f, 0.01f);
	EXPECT_NEAR(get_number(s, "_xscale"), 200, 0.01);
	s->set_member("_height", as_value(-5));
	s->set_member("_height", as_value(0));
	EXPECT_NEAR(get_number(s, "_yscale"), 100, 1e-3) << "values not above 0 are ignored";
}

TEST_F(DisplayObject, AnEmptyInstanceIgnoresWidthAndHeight)
{
	shape* empty = add_shape(m_root.get_ptr(), "e", 0, 0);
	// A new scale would be the wanted size divided by the present one, here zero, so the write
	// must be dropped before it touches the shared matrix.
	empty->set_member("_width", as_value(50));
	empty->set_member("_height", as_value(50));
	EXPECT_EQ(empty->m_matrix, &matrix::identity) << "no scale can give an empty shape a size";
	// The right edge lies at -10, left of the left edge, and the bottom is not a number. Neither
	// may come out as a size; both answer 0.
	shape* inverted = add_shape(m_root.get_ptr(), "i", -10, std::nanf(""));
	EXPECT_EQ(inverted->get_width(), 0.0f);
	EXPECT_EQ(inverted->get_height(), 0.0f);
}

TEST_F(DisplayObject, AlphaCopiesTheTagColourTransform)
{
	shape* s = add_shape(m_root.get_ptr(), "s", 10, 10);
	swf::cxform tag;
	tag.m_[0][0] = 0.5f;
	tag.m_[2][1] = 30.0f;
	// The character borrows this transform and does not own it, so the alpha write must go to a
	// copy and leave tag alone.
	s->m_cxform = &tag;
	// Cleared by hand so that the check below can only pass if the write raises the flag.
	s->m_world_cxform_changed = false;
	s->set_member("_alpha", as_value(50));
	EXPECT_NE(s->m_cxform, &tag);
	EXPECT_FLOAT_EQ(s->m_cxform->m_[3][0], 0.5f);
	EXPECT_FLOAT_EQ(s->m_cxform->m_[0][0], 0.5f);
	EXPECT_FLOAT_EQ(s->m_cxform->m_[2][1], 30.0f);
	EXPECT_TRUE(s->m_world_cxform_changed);
	EXPECT_EQ(get_number(s, "_alpha"), 50);
}

TEST_F(DisplayObject, TargetsNamesAndParents)
{
	clip* menu = add_clip(m_root.get_ptr(), "menu");
	shape* button = add_shape(menu, "button", 10, 10);
	shape* unnamed = add_shape(m_root.get_ptr(), "", 10, 10);
	struct target_case
	{
		character* ch;
		const char* target;
	};
	const target_case cases[] = {{m_root.get_ptr(), "/"}, {menu, "/menu"}, {button, "/menu/button"}, {unnamed, "/noname"}};
	for (const target_case& c : cases)
		EXPECT_EQ(get_text(c.ch, "_target"), c.target);

	as_value v;
	m_root->get_member("_parent", &v);
	EXPECT_TRUE(v.is_null());
	button->get_member("_parent", &v);
	EXPECT_EQ(v.to_object(), menu);
	button->get_member("..", &v);
	EXPECT_EQ(v.to_object(), menu);
	for (const char* name : {"_root", "_level0"})
	{
		button->get_member(name, &v);
		EXPECT_EQ(v.to_object(), m_root.get_ptr()) << name;
	}
	button->get_member("_this", &v);
	EXPECT_EQ(v.to_object(), button);
	button->get_member("_global", &v);
	EXPECT_EQ(v.to_object(), m_player->get_global());

	// The path must follow the current names; one kept from the loop above would still end in
	// button.
	button->set_member("_name", as_value("ok"));
	EXPECT_EQ(get_text(button, "_target"), "/menu/ok");
}

TEST_F(DisplayObject, FixedAndIgnoredProperties)
{
	shape* s = add_shape(m_root.get_ptr(), "s", 10, 10);
	s->set_member("_highquality", as_value(0));
	// The write is swallowed: it neither changes the answer nor leaves a member behind that would
	// hide the fixed one.
	EXPECT_FALSE(s->has_own_member("_highquality"));
	as_value v;
	s->get_member("_highquality", &v);
	EXPECT_EQ(v, as_value(true));
	EXPECT_EQ(get_text(s, "_droptarget"), "/_root");
	EXPECT_EQ(get_text(s, "_url"), "swf");
	EXPECT_EQ(get_text(s, "_focusrect"), "false");
	EXPECT_FALSE(s->get_member("_currentframe", &v)) << "clips answer frames";
	EXPECT_FALSE(s->get_member("this", &v));

	s->set_member("_visible", as_value(0));
	EXPECT_FALSE(s->get_visible());
	s->set_member("_totalframes", as_value(7)); // an ordinary member for the base
	EXPECT_EQ(get_number(s, "_totalframes"), 7);
	s->set_member("_target", as_value("mine")); // own members answer first
	EXPECT_EQ(get_text(s, "_target"), "mine");
}

TEST_F(DisplayObject, AGrandchildSeesItsGrandparentMove)
{
	clip* parent = add_clip(m_root.get_ptr(), "p");
	shape* grandchild = add_shape(parent, "g", 10, 10);
	parent->set_member("_x", as_value(5));
	EXPECT_FLOAT_EQ(grandchild->get_world_matrix().m_[0][2], 100.0f);

	m_root->set_member("_x", as_value(10));
	// The read above refreshed the whole chain, and moving the root marks the root alone.
	// Descendants keep a clear flag and find the change by looking up through their parents.
	EXPECT_FALSE(parent->m_world_matrix_changed);
	EXPECT_FALSE(grandchild->m_world_matrix_changed);
	EXPECT_EQ(grandchild->get_world_matrix_root_change(), m_root.get_ptr());
	// 200 twips of the root plus 100 of the clip. The read also refreshes the clips on the way, so
	// afterwards no changed ancestor is left.
	EXPECT_FLOAT_EQ(grandchild->get_world_matrix().m_[0][2], 300.0f);
	EXPECT_EQ(grandchild->get_world_matrix_root_change(), nullptr);
	EXPECT_FLOAT_EQ(parent->get_world_matrix().m_[0][2], 300.0f);

	// The scale acts on what lies inside the root, not on the root's own offset: 200 + 100 * 2 =
	// 400.
	m_root->set_member("_xscale", as_value(200));
	EXPECT_FLOAT_EQ(grandchild->get_world_matrix().m_[0][2], 200.0f + 100.0f * 2.0f);
}

TEST_F(DisplayObject, WorldColourTransformsMultiply)
{
	clip* parent = add_clip(m_root.get_ptr(), "p");
	shape* child = add_shape(parent, "c", 10, 10);
	parent->set_member("_alpha", as_value(50));
	child->set_member("_alpha", as_value(50));
	EXPECT_FLOAT_EQ(child->get_world_cxform().m_[3][0], 0.25f);
	// The child's product was already computed as 0.5 * 0.5. A change at the root must make it
	// stale, giving 0.25 * 0.5 = 0.125.
	m_root->set_member("_alpha", as_value(50));
	EXPECT_FLOAT_EQ(child->get_world_cxform().m_[3][0], 0.125f);
}

TEST_F(DisplayObject, BlendModeOfTheOutermostAncestorThatHasOne)
{
	clip* parent = add_clip(m_root.get_ptr(), "p");
	shape* child = add_shape(parent, "c", 10, 10);
	EXPECT_EQ(child->get_blend_mode(), 0);
	child->get_custom()->m_script_effect.m_blend_mode = 3;
	child->m_effect = &child->get_custom()->m_script_effect;
	EXPECT_EQ(child->get_blend_mode(), 3);
	// Now both have a mode, and the ancestor's 5 wins over the child's own 3.
	parent->get_custom()->m_script_effect.m_blend_mode = 5;
	parent->m_effect = &parent->get_custom()->m_script_effect;
	EXPECT_EQ(child->get_blend_mode(), 5);
}

TEST_F(DisplayObject, MouseCoordinatesInTheCharactersOwnSpace)
{
	clip* parent = add_clip(m_root.get_ptr(), "p");
	parent->set_member("_x", as_value(100));
	parent->set_member("_xscale", as_value(50));
	m_root->m_mouse_x = 150;
	m_root->m_mouse_y = 40;
	EXPECT_NEAR(get_number(parent, "_xmouse"), 100, 1e-4); // (150 - 100) / 0.5
	EXPECT_NEAR(get_number(parent, "_ymouse"), 40, 1e-4);
}

TEST_F(DisplayObject, DraggingWithLockToCentreFollowsTheMouseWithinTheBounds)
{
	clip* parent = add_clip(m_root.get_ptr(), "p");
	parent->set_member("_x", as_value(100));
	shape* dragged = add_shape(parent, "d", 10, 10);
	m_root->m_mouse_x = 150;
	m_root->m_mouse_y = 40;
	m_root->m_drag.m_lock_center = true;
	dragged->do_mouse_drag();
	EXPECT_EQ(dragged->m_matrix, &matrix::identity) << "not the dragged character";

	m_root->m_drag.m_character = dragged;
	dragged->do_mouse_drag();
	// The mouse is at 150 and the parent at 100, so the position inside the parent is 50 pixels,
	// or 1000 twips.
	EXPECT_FLOAT_EQ(dragged->m_matrix->m_[0][2], 50.0f * 20.0f);
	EXPECT_FLOAT_EQ(dragged->m_matrix->m_[1][2], 40.0f * 20.0f);

	// Bounds in stage twips; the mouse is at (3000, 800). An inverted pair (y0 > y1) settles on y0.
	struct Case
	{
		float x0, y0, x1, y1;
		float stageX, stageY;
	};
	// In the first row 3000 is cut to 2500 and 800 raised to 1000. In the last, x0 is 4000 and x1
	// is 1000: 3000 is under x0 and ends there, although it also exceeds x1.
	const Case cases[] = {
		{0, 1000, 2500, 2000, 2500, 1000},
		{0, 0, 5000, 5000, 3000, 800},
		{3500, 0, 4000, 500, 3500, 500},
		{0, 1200, 5000, 900, 3000, 1200},
		{4000, 0, 1000, 5000, 4000, 800},
	};
	m_root->m_drag.m_bound = true;
	for (const Case& c : cases)
	{
		m_root->m_drag.m_bound_x0 = c.x0;
		m_root->m_drag.m_bound_y0 = c.y0;
		m_root->m_drag.m_bound_x1 = c.x1;
		m_root->m_drag.m_bound_y1 = c.y1;
		dragged->do_mouse_drag();
		EXPECT_FLOAT_EQ(dragged->m_matrix->m_[0][2], c.stageX - 2000.0f) << c.x0 << " " << c.x1;
		EXPECT_FLOAT_EQ(dragged->m_matrix->m_[1][2], c.stageY) << c.y0 << " " << c.y1;
	}
}

TEST_F(DisplayObject, DraggingWithoutLockToCentreLeavesTheCharacterInPlace)
{
	clip* parent = add_clip(m_root.get_ptr(), "p");
	shape* dragged = add_shape(parent, "d", 10, 10);
	dragged->set_member("_x", as_value(7));
	m_root->m_mouse_x = 150;
	m_root->m_mouse_y = 40;
	m_root->m_drag.m_character = dragged;
	// With the centre not locked, the mouse at (150, 40) must not pull the character to itself; 7
	// pixels stay 140 twips.
	dragged->do_mouse_drag();
	EXPECT_FLOAT_EQ(dragged->m_matrix->m_[0][2], 7.0f * 20.0f);
	EXPECT_FLOAT_EQ(dragged->m_matrix->m_[1][2], 0.0f);
}

namespace
{
// Writes the bracket calls into the same list as the callback, so one comparison proves their
// order.
struct recording_renderer : recording_render_handler
{
	void begin_display_callback() override { events.push_back("begin"); }
	void end_display_callback() override { events.push_back("end"); }
};
// A plain function pointer carries no object, so the callback finds the recorder here. It must be
// set before the callback can run.
recording_renderer* s_renderer = nullptr;

void display_callback(swf::render_state& state, void* arg)
{
	s_renderer->events.push_back(std::string("callback ") + static_cast<const char*>(arg) + " at " +
	                             std::to_string(int(state.world_matrix.m_[0][2])));
	EXPECT_NE(state.ch, nullptr);
}
} // namespace

TEST_F(DisplayObject, DisplayCallbackIsBracketedByTheRenderer)
{
	recording_renderer renderer;
	s_renderer = &renderer;
	swf::set_render_handler(&renderer);
	shape* s = add_shape(m_root.get_ptr(), "s", 10, 10);
	// With no callback set the call does nothing: it logs no bracket and does not create the
	// optional m_custom object.
	s->do_display_callback();
	EXPECT_TRUE(renderer.events.empty());
	EXPECT_EQ(s->m_custom, nullptr);
	static char label[] = "hud";
	s->set_display_callback(display_callback, label);
	// Moved after the callback was set: 3 pixels are 60 twips, so the 60 in the log shows that the
	// callback gets an up-to-date world matrix.
	m_root->set_member("_x", as_value(3));
	s->do_display_callback();
	// The recorder is a local object and must be unhooked before it goes out of scope.
	swf::set_render_handler(nullptr);
	EXPECT_EQ(renderer.events, (std::vector<std::string>{"begin", "callback hud at 60", "end"}));
}

TEST_F(DisplayObject, BaseOperationsAnswerLikeAnInertObject)
{
	shape* s = add_shape(m_root.get_ptr(), "s", 10, 10);
	EXPECT_TRUE(s->is(swf::CHARACTER));
	EXPECT_TRUE(s->is(swf::AS_OBJECT));
	EXPECT_FALSE(s->is(swf::SPRITE_INSTANCE));
	EXPECT_EQ(swf::cast_to<character>(static_cast<swf::as_object*>(s)), s);
	EXPECT_EQ(s->get_play_state(), character::STOP);
	EXPECT_EQ(s->get_current_frame(), -1);
	EXPECT_EQ(s->call_method("f", "%d", 1), nullptr);
	EXPECT_EQ(s->find_exported_resource("x"), nullptr);
	EXPECT_STREQ(s->get_variable("a"), "");
	int x = 7;
	int y = 8;
	int buttons = 9;
	// Has neither player nor parent, so a request that would be passed upwards ends here.
	character orphan(nullptr, nullptr, 0);
	orphan.get_mouse_state(&x, &y, &buttons);
	EXPECT_EQ(x, 7) << "no parent: outputs untouched";
	EXPECT_EQ(orphan.get_root_movie(), nullptr);
	orphan.add_ref(); // on the stack: never deleted through its count
}
