// The garbage pass over a player's script objects: unreachable cycles are cut and freed, objects reached
// from _global or held by native code survive untouched, listener lists keep no one, and long chains
// are walked without exhausting the stack.
#include "avm/as_object.h"
#include "avm/listener.h"
#include "player/player.h"

#include <gtest/gtest.h>

using swf::as_object;
using swf::as_value;
using swf::smart_ptr;
using swf::weak_ptr;

namespace
{
// Each test gets its own player, so heap counts and _global members start fresh and nothing leaks
// from one test to the next.
class GarbagePass : public ::testing::Test
{
protected:
	// One whole pass takes both calls in this order. The tests go through this helper, so none of
	// them runs half a pass.
	void run_pass()
	{
		m_player->set_as_garbage();
		m_player->clear_garbage();
	}

	// Hands back a raw pointer that owns nothing. The caller decides whether the object is held
	// (smart_ptr), only watched (weak_ptr) or linked into another object.
	as_object* make_object() { return new as_object(m_player.get_ptr()); }

	smart_ptr<swf::player> m_player = new swf::player();
};
} // namespace

TEST_F(GarbagePass, AnUnreachableTwoObjectCycleIsFreed)
{
	const int heap_before = m_player->get_heap_size();
	// Weak pointers only watch. A smart_ptr here would count as a native holder and keep the pair
	// alive through the pass.
	weak_ptr<as_object> a = make_object();
	weak_ptr<as_object> b = make_object();
	a->set_member("other", as_value(b.get_ptr()));
	b->set_member("other", as_value(a.get_ptr()));
	run_pass();
	EXPECT_EQ(a.get_ptr(), nullptr);
	EXPECT_EQ(b.get_ptr(), nullptr);
	EXPECT_EQ(m_player->get_heap_size(), heap_before);
}

TEST_F(GarbagePass, ObjectsReachableFromGlobalSurviveEveryPass)
{
	weak_ptr<as_object> kept = make_object();
	weak_ptr<as_object> child = make_object();
	// The links form two cycles, kept to itself and kept to child and back, so the walk from
	// _global meets objects it has already seen.
	kept->set_member("self", as_value(kept.get_ptr()));
	kept->set_member("child", as_value(child.get_ptr()));
	child->set_member("parent", as_value(kept.get_ptr()));
	m_player->get_global()->set_member("kept", as_value(kept.get_ptr()));
	// Repeating the pass shows that the state one pass leaves behind does not make the next one
	// free live objects.
	for (int pass = 0; pass < 3; ++pass)
		run_pass();
	ASSERT_NE(kept.get_ptr(), nullptr);
	ASSERT_NE(child.get_ptr(), nullptr);
	{
		as_value v; // a value on the C++ stack holds its object like any native holder: scoped
		child->get_member("parent", &v);
		EXPECT_EQ(v.to_object(), kept.get_ptr());
	}

	// Overwriting the member drops the only reference from outside. The self and parent links
	// remain, so reference counts alone would not free the pair.
	m_player->get_global()->set_member("kept", as_value());
	run_pass();
	EXPECT_EQ(kept.get_ptr(), nullptr);
	EXPECT_EQ(child.get_ptr(), nullptr);
}

TEST_F(GarbagePass, ObjectsThatNativeCodeHoldsKeepTheirCycles)
{
	// Only host_value is held from C++. Its partner has to survive purely because the held object
	// reaches it.
	smart_ptr<as_object> host_value = make_object();
	weak_ptr<as_object> partner = make_object();
	host_value->set_member("partner", as_value(partner.get_ptr()));
	partner->set_member("owner", as_value(host_value.get_ptr()));
	const int heap_size = m_player->get_heap_size();
	run_pass();
	ASSERT_NE(partner.get_ptr(), nullptr);
	{
		// The inner block ends this value's life before the host lets go. Otherwise it would still
		// hold the object during the last pass.
		as_value v;
		partner->get_member("owner", &v);
		EXPECT_EQ(v.to_object(), host_value.get_ptr()) << "the cycle was cut under the host's feet";
	}
	EXPECT_EQ(m_player->get_heap_size(), heap_size) << "held objects stay in the heap list";

	host_value = nullptr; // the host lets go: the next pass frees the pair
	run_pass();
	EXPECT_EQ(partner.get_ptr(), nullptr);
}

TEST_F(GarbagePass, AListenerListKeepsNoListenerAlive)
{
	swf::listener listeners;
	weak_ptr<as_object> held = make_object();
	weak_ptr<as_object> only_listed = make_object();
	// Both objects are in the list, but only this one has a holder elsewhere, so the pass
	// separates the two cases.
	m_player->get_global()->set_member("held", as_value(held.get_ptr()));
	listeners.add(held.get_ptr());
	listeners.add(only_listed.get_ptr());
	run_pass();
	EXPECT_EQ(only_listed.get_ptr(), nullptr) << "the list holds it weakly";
	ASSERT_NE(held.get_ptr(), nullptr);
	EXPECT_EQ(listeners.size(), 1);
	EXPECT_EQ(listeners[0], held.get_ptr());
}

TEST_F(GarbagePass, PrototypeObjectsOfReachableObjectsStayRegistered)
{
	as_object* ctor_like = make_object();
	// Linking the object into _global at once gives the raw pointer a holder before the pass runs.
	m_player->get_global()->set_member("Thing", as_value(ctor_like));
	weak_ptr<as_object> prototype = make_object();
	ctor_like->set_member("prototype", as_value(prototype.get_ptr()));
	prototype->set_member("constructor", as_value(ctor_like));
	const int heap_size = m_player->get_heap_size();
	run_pass();
	ASSERT_NE(prototype.get_ptr(), nullptr);
	EXPECT_EQ(m_player->get_heap_size(), heap_size);
	as_value v;
	prototype->get_member("constructor", &v);
	EXPECT_EQ(v.to_object(), ctor_like);
}

TEST_F(GarbagePass, LongChainsAreWalkedWithoutDeepRecursion)
{
	const int length = 50000;
	const int heap_of_new_player = m_player->get_heap_size(); // the global object and its builtins
	as_object* first = make_object();
	m_player->get_global()->set_member("list", as_value(first));
	as_object* last = first;
	// Starts at 1 because first already exists, which makes 50000 objects in all. A walk recursing
	// once per link would nest that many calls.
	for (int i = 1; i < length; ++i)
	{
		as_object* next = make_object();
		last->set_member("next", as_value(next));
		last = next;
	}
	weak_ptr<as_object> tail = last;
	last->set_member("next", as_value(first)); // a ring
	run_pass();
	ASSERT_NE(tail.get_ptr(), nullptr);

	m_player->get_global()->set_member("list", as_value());
	run_pass();
	EXPECT_EQ(tail.get_ptr(), nullptr);
	EXPECT_EQ(m_player->get_heap_size(), heap_of_new_player) << "only the global object and its builtins are left";
}

TEST(PlayerTeardown, CyclesDieWithThePlayer)
{
	// Declared outside the block so that it outlives the player. No pass is run: destroying the
	// player has to end the cycle itself.
	weak_ptr<as_object> a;
	{
		smart_ptr<swf::player> p = new swf::player();
		a = new as_object(p.get_ptr());
		as_object* b = new as_object(p.get_ptr());
		a->set_member("b", as_value(b));
		b->set_member("a", as_value(a.get_ptr()));
	}
	EXPECT_EQ(a.get_ptr(), nullptr);
}

TEST(ClearRefs, CutsReferencesBackToTheTargetAndUnbindsItsProperties)
{
	smart_ptr<as_object> target = new as_object(nullptr);
	smart_ptr<as_object> middle = new as_object(nullptr);
	smart_ptr<as_object> outside = new as_object(nullptr);
	target->set_member("middle", as_value(middle.get_ptr()));
	middle->set_member("back", as_value(target.get_ptr()));
	middle->set_member("outside", as_value(outside.get_ptr()));
	// The value is stored straight into m_members below, so the entry keeps its property target
	// for clear_refs to find.
	as_value bound{as_value(), as_value()};
	bound.set_property_target(target.get_ptr());
	middle->m_members.set("prop", bound);
	// The local value lets go of the target too, so it cannot add to the reference count checked
	// at the end.
	bound.set_property_target(nullptr);

	swf::hash<as_object*, bool> visited;
	// The target is passed twice in effect: the walk starts at it, and references to it are the
	// ones to cut.
	target->clear_refs(&visited, target.get_ptr());
	as_value v;
	middle->get_member("back", &v);
	EXPECT_TRUE(v.is_undefined());
	middle->get_member("outside", &v);
	EXPECT_EQ(v.to_object(), outside.get_ptr()) << "references elsewhere stay";
	EXPECT_EQ(middle->m_members.get_value_pointer("prop")->get_property_target(), nullptr);
	// The one reference left is the local smart_ptr; those from middle are gone.
	EXPECT_EQ(target->get_ref_count(), 1);
}

TEST(ClearRefs, LongChainsAreWalkedWithoutDeepRecursion)
{
	smart_ptr<as_object> target = new as_object(nullptr);
	as_object* last = target.get_ptr();
	const int length = 50000;
	for (int i = 0; i < length; ++i)
	{
		as_object* next = new as_object(nullptr);
		last->set_member("next", as_value(next));
		last = next;
	}
	// Only this last link points back at the target, so the walk must reach the far end to cut it.
	last->set_member("next", as_value(target.get_ptr()));
	swf::hash<as_object*, bool> visited;
	target->clear_refs(&visited, target.get_ptr());
	// The 50000 chained objects plus the target give 50001 entries, so the whole ring was visited.
	EXPECT_EQ(visited.size(), length + 1);
	EXPECT_EQ(target->get_ref_count(), 1);
	// Unlink front to back, so that no destructor chain runs the whole length.
	smart_ptr<as_object> node = target;
	while (node != nullptr)
	{
		// This value holds the following object while the link to it is cleared. Clearing the link
		// first would release the rest of the chain at once. The last object's link was already
		// cut, so to_object() gives null there and the loop ends.
		as_value next;
		node->get_member("next", &next);
		node->set_member("next", as_value());
		node = next.to_object();
	}
}
