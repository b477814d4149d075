// Definitions made into display-list instances: the generic character's drawing and hit test, and the
// registered script class run on a new instance.
#include "avm/as_c_function.h"
#include "avm/fn_call.h"
#include "display/matrix.h"
#include "display/rect.h"
#include "player/character_def.h"
#include "player/generic_character.h"
#include "player/player.h"

#include <gtest/gtest.h>

namespace
{
//! A 100 x 100 twip square that counts its draws.
class square_def : public swf::character_def
{
public:
	square_def() : swf::character_def(nullptr) {}
	void display(swf::character*) override { ++draws; }
	bool point_test_local(float x, float y) override { return x >= 0 && y >= 0 && x <= 100 && y <= 100; }
	int draws = 0;
};

// A plain native function has nowhere to keep results of its own, so record_constructor leaves
// them in these two variables. They outlive a test, which must reset the count before relying on
// it.
swf::as_object* s_constructed_this = nullptr;
int s_constructor_calls = 0;

void record_constructor(const swf::fn_call& call)
{
	s_constructed_this = call.this_ptr;
	++s_constructor_calls;
}
} // namespace

TEST(GenericCharacter, DrawsWhileVisibleAndHitTestsInItsOwnCoordinates)
{
	swf::smart_ptr<square_def> definition(new square_def());
	swf::smart_ptr<swf::character> instance(definition->create_character_instance(nullptr, 3));
	ASSERT_NE(instance, nullptr);
	EXPECT_EQ(instance->get_character_def(), definition.get_ptr());
	EXPECT_EQ(instance->m_id, 3);

	// Only the first call reaches square_def::display. The second finds the instance hidden, so
	// the count stays at 1.
	instance->display();
	instance->set_visible(false);
	instance->display();
	EXPECT_EQ(definition->draws, 1);

	swf::matrix moved;
	// The offset puts the square at x 1000 to 1100 in the parent. The point 1050 becomes 50 in
	// local coordinates, which is inside, while 50 becomes -950 and misses.
	moved.m_[0][2] = 1000.0f;
	instance->set_matrix(moved);
	EXPECT_TRUE(instance->hit_test(1050.0f, 50.0f));
	EXPECT_FALSE(instance->hit_test(50.0f, 50.0f));
	EXPECT_EQ(instance->get_topmost_mouse_entity(1001.0f, 1.0f), instance.get_ptr());
}

TEST(GenericCharacter, RegisteredClassRunsOnceOnTheInstance)
{
	swf::smart_ptr<swf::player> owner(new swf::player());
	swf::smart_ptr<square_def> definition(new square_def());
	swf::smart_ptr<swf::as_c_function> ctor(new swf::as_c_function(owner.get_ptr(), &record_constructor));
	definition->set_registered_class_constructor(swf::as_value(ctor.get_ptr()));
	EXPECT_EQ(definition->get_registered_class_constructor(), ctor.get_ptr());

	swf::smart_ptr<swf::character> instance(definition->create_character_instance(nullptr, 1));
	// Cleared after the instance is created, so that the count covers the explicit
	// instanciate_registered_class call alone.
	s_constructor_calls = 0;
	definition->instanciate_registered_class(instance.get_ptr());
	EXPECT_EQ(s_constructor_calls, 1);
	EXPECT_EQ(s_constructed_this, instance.get_ptr());

	// A number is not a function, so the getter gives null. Running the class again then calls
	// nothing, and the count stays at 1.
	definition->set_registered_class_constructor(swf::as_value(5));
	EXPECT_EQ(definition->get_registered_class_constructor(), nullptr);
	definition->instanciate_registered_class(instance.get_ptr());
	EXPECT_EQ(s_constructor_calls, 1);
}
