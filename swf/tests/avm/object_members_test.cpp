// Script objects: case-free members, prototype slot, addProperty properties, watches, Object natives,
// prototypes of new instances, target paths, events and bounded proto chains.
#include "avm/as_c_function.h"
#include "avm/as_environment.h"
#include "avm/as_object.h"
#include "avm/as_object_natives.h"
#include "avm/call_method.h"
#include "avm/event_id.h"
#include "avm/fn_call.h"
#include "display/character.h"
#include "player/player.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include "log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using swf::as_c_function;
using swf::as_environment;
using swf::as_object;
using swf::as_value;
using swf::fn_call;
using swf::smart_ptr;

namespace
{
//! What the test natives saw, reset by each test.
struct call_record
{
	// Holds the texts of the latest recorded call, since record_call empties it first. The count
	// below keeps growing until the record is reset.
	std::vector<std::string> args;
	as_object* this_ptr = nullptr;
	int calls = 0;
};
// The natives are plain functions with no state of their own, so they leave what they saw in this
// shared record, which the tests read after the call.
call_record s_seen;

// Serves as setter, event handler and constructor body. It leaves fn.result alone, so it can stand
// wherever the returned value does not matter.
void record_call(const fn_call& fn)
{
	++s_seen.calls;
	s_seen.this_ptr = fn.this_ptr;
	s_seen.args.clear();
	// Arguments are kept as text, so a test can compare numbers, strings and undefined in one
	// list.
	for (int i = 0; i < fn.nargs; ++i)
		s_seen.args.push_back(fn.arg(i).to_string());
}

void getter_returns_this(const fn_call& fn)
{
	record_call(fn);
	*fn.result = as_value(fn.this_ptr);
}

// Does not record its call, unlike getter_returns_this.
// AddPropertyAgainCallsTheOldSetterWithTheNewProperty depends on that: its count of 1 must come
// from the setter alone.
void getter_returns_seven(const fn_call& fn)
{
	*fn.result = as_value(7);
}

//! Adds enough members to this that its member table grows and moves, then returns 7.
void getter_grows_this(const fn_call& fn)
{
	// Adds "added0" to "added63". The test reads the last one back to show that the loop ran to
	// its end.
	for (int i = 0; i < 64; ++i)
		fn.this_ptr->set_member(("added" + std::to_string(i)).c_str(), as_value(i));
	*fn.result = as_value(7);
}

// A watch callback gets the member's name, the old value, the new value and the user's value, in
// that order, so argument 2 is the new value.
void watch_doubles_new_value(const fn_call& fn)
{
	record_call(fn);
	*fn.result = as_value(fn.arg(2).to_number() * 2);
}

// Writes no result, which lets a test see what is stored when a callback returns nothing.
void watch_returns_nothing(const fn_call& fn)
{
	record_call(fn);
}

//! Assigns the watched member from inside its own watch, then returns 1.
void watch_assigns_itself(const fn_call& fn)
{
	// Recorded before the nested assignment. If that assignment ran the callback again, the count
	// would go past 1.
	record_call(fn);
	fn.this_ptr->set_member(fn.arg(0).to_tu_stringi(), as_value(99));
	*fn.result = as_value(1);
}

class ObjectMembers : public ::testing::Test
{
protected:
	void SetUp() override
	{
		swf::standard_method_map_init();
		// The record outlives each fixture, so without this reset the calls of an earlier test
		// would still be counted.
		s_seen = call_record();
	}

	//! Calls the object's method of that name with the arguments (argument 0 first).
	as_value call(as_object* object, const char* name, const std::vector<as_value>& args)
	{
		as_value method;
		// The helper returns a value, so it can't use ASSERT_TRUE here. A missing method is
		// reported by name and the call then goes on with an undefined method.
		EXPECT_TRUE(object->get_member(name, &method)) << name;
		as_environment env(m_player.get_ptr());
		// Pushed from last to first so that argument 0 ends on top, at the index handed to
		// call_method. With two arguments, args[1] is pushed first and args[0] lands above it.
		for (int i = int(args.size()) - 1; i >= 0; --i)
			env.push(args[i]);
		return swf::call_method(method, &env, as_value(object), int(args.size()), env.get_top_index());
	}

	static as_value native(swf::as_c_function_ptr f) { return as_value(f); }

	// Must be declared before m_object, whose initializer uses the player. Members are built in
	// the order of declaration and destroyed in the reverse order.
	smart_ptr<swf::player> m_player = new swf::player();
	smart_ptr<as_object> m_object = new as_object(m_player.get_ptr());
};
} // namespace

TEST_F(ObjectMembers, NamesIgnoreCaseAndKeepTheFirstSpelling)
{
	m_object->set_member("Foo", as_value(1));
	// Differs from the first store in case alone, so it must overwrite that member and not add a
	// second one.
	m_object->set_member("foo", as_value(2));
	as_value v;
	ASSERT_TRUE(m_object->get_member("FOO", &v));
	EXPECT_EQ(v.to_number(), 2);
	as_environment env(m_player.get_ptr());
	// Pushes the member names on the environment's stack. One entry shows that both stores went to
	// one member, and its text shows which spelling was kept.
	m_object->enumerate(&env);
	ASSERT_EQ(env.stack_size(), 1);
	EXPECT_EQ(env.bottom(0).to_tu_string(), "Foo");
	EXPECT_FALSE(m_object->get_member("bar", &v));
	EXPECT_EQ(v.to_number(), 2) << "a missing member leaves out alone";
}

TEST_F(ObjectMembers, StoresOverAnExistingMemberOwnTheirTextAndReleaseWhatTheyReplace)
{
	smart_ptr<as_object> held = new as_object(m_player.get_ptr());
	// Taken before the object is stored as a member, so a reference that is never released would
	// show as a higher count at the end.
	const int refs_before = held->get_ref_count();
	struct store_case
	{
		const char* name;
		as_object* old_object; // the old value when set, else old_number
		double old_number;
	};
	const store_case cases[] = {
		{"numberToText", nullptr, 1.5},
		{"objectToText", held.get_ptr(), 0},
	};
	for (const store_case& c : cases)
	{
		// Gives the member its old value. For the second row this adds a reference to held, which
		// the text stored below must release.
		m_object->set_member(c.name, c.old_object ? as_value(c.old_object) : as_value(c.old_number));
		{
			// The inner block destroys pool_text before the member is read. A member that merely
			// pointed at its characters would then read freed memory.
			const swf::rt_string pool_text("new text");
			m_object->set_member(c.name, as_value(&pool_text)); // a text that dies with its pool
		}
		as_value v;
		ASSERT_TRUE(m_object->get_member(c.name, &v)) << c.name;
		EXPECT_EQ(v.to_tu_string(), "new text") << c.name;
	}
	EXPECT_EQ(held->get_ref_count(), refs_before) << "the replaced object is let go";

	m_object->set_member("fixed", as_value(3));
	// The flag is set after the first store, so the 3 gets in and the 4 is turned away.
	m_object->set_member_flags("fixed", as_value::READ_ONLY, 0);
	m_object->set_member("fixed", as_value(4));
	as_value v;
	ASSERT_TRUE(m_object->get_member("fixed", &v));
	EXPECT_EQ(v.to_number(), 3) << "a read-only member keeps its value";
}

TEST_F(ObjectMembers, StoringAPropertyReadRunsItsGetterBeforeTheMemberIsFound)
{
	// The member exists before the property is read, so the later store replaces a value. A
	// position in the table looked up before the getter runs would be stale once the table has
	// grown.
	m_object->set_member("a", as_value(1));
	call(m_object.get_ptr(), "addProperty", {as_value("p"), native(getter_grows_this), as_value()});
	as_value bound;
	ASSERT_TRUE(m_object->get_member("p", &bound));
	// get_member hands out the property itself, bound to its object, and not the getter's 7. The
	// getter is therefore still to run when the store below begins.
	ASSERT_TRUE(bound.is_property());
	m_object->set_member("a", bound); // the getter moves the member table before "a" is stored
	as_value v;
	ASSERT_TRUE(m_object->get_member("a", &v));
	// The member now holds the plain 7 that the getter returned, not a second property.
	EXPECT_EQ(v, as_value(7));
	ASSERT_TRUE(m_object->get_member("added63", &v));
	EXPECT_EQ(v, as_value(63));
}

TEST_F(ObjectMembers, PrototypeSlotIsNotAnOwnOrEnumeratedMember)
{
	// Stored in capitals and read in small letters, so the slot ignores case as ordinary members
	// do.
	m_object->set_member("PROTOTYPE", as_value(7));
	as_value v;
	ASSERT_TRUE(m_object->get_member("prototype", &v));
	EXPECT_EQ(v.to_number(), 7);
	EXPECT_EQ(call(m_object.get_ptr(), "hasOwnProperty", {as_value("prototype")}), as_value(false));
	as_environment env(m_player.get_ptr());
	m_object->enumerate(&env);
	EXPECT_EQ(env.stack_size(), 0);
}

TEST_F(ObjectMembers, AddPropertyGetterSeesThisAndSetterReceivesAssignments)
{
	EXPECT_EQ(call(m_object.get_ptr(), "addProperty", {as_value("p"), native(getter_returns_this), native(record_call)}), as_value(true));
	// Two arguments are too few and give false. A property without a setter needs an explicit
	// undefined as the third argument, as the other tests pass.
	EXPECT_EQ(call(m_object.get_ptr(), "addProperty", {as_value("q"), native(record_call)}), as_value(false));

	as_value read;
	ASSERT_TRUE(m_object->get_member("P", &read));
	as_value value = read; // a bound property read by assignment calls its getter
	EXPECT_EQ(value.to_object(), m_object.get_ptr());
	EXPECT_EQ(s_seen.this_ptr, m_object.get_ptr());

	m_object->set_member("p", as_value("new"));
	EXPECT_EQ(s_seen.this_ptr, m_object.get_ptr());
	// This is the check that proves the setter ran. The getter had already recorded the same this,
	// but with no arguments.
	EXPECT_EQ(s_seen.args, std::vector<std::string>{"new"});

	as_environment env(m_player.get_ptr());
	m_object->enumerate(&env);
	EXPECT_EQ(env.stack_size(), 0) << "addProperty members are not enumerated";
}

TEST_F(ObjectMembers, AddPropertyAgainCallsTheOldSetterWithTheNewProperty)
{
	call(m_object.get_ptr(), "addProperty", {as_value("p"), native(getter_returns_this), native(record_call)});
	// Forgets anything recorded so far, so the count below covers the second addProperty alone.
	s_seen = call_record();
	// The name already holds a property with a setter, so this acts as an assignment to it:
	// record_call receives the new property, whose getter yields the text "7".
	call(m_object.get_ptr(), "addProperty", {as_value("p"), native(getter_returns_seven), as_value()});
	EXPECT_EQ(s_seen.calls, 1);
	EXPECT_EQ(s_seen.this_ptr, m_object.get_ptr());
	EXPECT_EQ(s_seen.args, std::vector<std::string>{"7"}) << "the setter got the new property, read as a value";
}

TEST_F(ObjectMembers, UnboundPropertiesCopyAndBoundOnesRead)
{
	// Made from a getter and an undefined setter, with no target. There is no object to call the
	// getter on, so copying keeps the property as it is.
	const as_value unbound(native(getter_returns_this), as_value());
	as_value copy = unbound;
	EXPECT_TRUE(copy.is_property());
	// Binding changes what a copy does: the next line runs the getter with this object as its
	// this, and read holds the result instead of a property.
	copy.set_property_target(m_object.get_ptr());
	const as_value read = copy;
	EXPECT_EQ(read.to_object(), m_object.get_ptr());
	copy.set_property_target(nullptr);
	EXPECT_EQ(copy.get_property_target(), nullptr);
}

TEST_F(ObjectMembers, WatchSeesNameOldNewAndUserAndItsResultIsStored)
{
	m_object->set_member("score", as_value(1));
	// The member is stored as "score", watched as "Score" and assigned as "SCORE". All three mean
	// one member, and the callback is told the spelling used in the assignment.
	EXPECT_EQ(call(m_object.get_ptr(), "watch", {as_value("Score"), native(watch_doubles_new_value), as_value("user")}), as_value(true));
	m_object->set_member("SCORE", as_value(5));
	EXPECT_EQ(s_seen.args, (std::vector<std::string>{"SCORE", "1", "5", "user"}));
	EXPECT_EQ(s_seen.this_ptr, m_object.get_ptr());
	as_value v;
	m_object->get_member("score", &v);
	// The callback doubled the assigned 5 and its result was stored in place of that 5.
	EXPECT_EQ(v.to_number(), 10);

	// Watching a member that is already watched succeeds and replaces the callback: the next
	// assignment goes to the new one.
	EXPECT_EQ(call(m_object.get_ptr(), "watch", {as_value("score"), native(watch_returns_nothing)}), as_value(true));
	m_object->set_member("score", as_value(6));
	m_object->get_member("score", &v);
	// The callback set no result, so undefined is stored and the assigned 6 is lost.
	EXPECT_TRUE(v.is_undefined());
	// No user value was given to this watch, so the callback's last argument arrives as undefined.
	EXPECT_EQ(s_seen.args.back(), "undefined");

	EXPECT_EQ(call(m_object.get_ptr(), "unwatch", {as_value("score")}), as_value(true));
	// The first unwatch removed the watch, so the second finds nothing to remove and reports
	// false.
	EXPECT_EQ(call(m_object.get_ptr(), "unwatch", {as_value("score")}), as_value(false));
	EXPECT_EQ(call(m_object.get_ptr(), "watch", {as_value("x")}), as_value(false));
	EXPECT_EQ(call(m_object.get_ptr(), "watch", {as_value("x"), as_value(3)}), as_value(false)) << "not a function";
}

TEST_F(ObjectMembers, WatchOnAReadOnlyMemberRunsButTheMemberKeepsItsValue)
{
	as_value locked(1);
	// Here the flag travels with the value into a new member, where the earlier read-only test
	// sets it on a member that already exists.
	locked.set_flags(as_value::READ_ONLY);
	m_object->set_member("fixed", locked);
	call(m_object.get_ptr(), "watch", {as_value("fixed"), native(watch_doubles_new_value)});
	m_object->set_member("fixed", as_value(5));
	EXPECT_EQ(s_seen.calls, 1);
	as_value v;
	m_object->get_member("fixed", &v);
	// The callback ran and returned 10, yet the flag still blocks the store, so the 1 stays.
	EXPECT_EQ(v.to_number(), 1);
}

TEST_F(ObjectMembers, AWatchThatAssignsItsOwnMemberRunsOnce)
{
	call(m_object.get_ptr(), "watch", {as_value("m"), native(watch_assigns_itself)});
	// The callback runs for 5 and stores 99 from inside. That nested store does not call it again,
	// which would never end. The callback then returns 1, and this replaces the 99.
	m_object->set_member("m", as_value(5));
	EXPECT_EQ(s_seen.calls, 1);
	as_value v;
	m_object->get_member("m", &v);
	EXPECT_EQ(v.to_number(), 1) << "the outer callback's result is stored last";
	m_object->set_member("m", as_value(6));
	EXPECT_EQ(s_seen.calls, 2) << "the watch still runs for later assignments";
}

TEST_F(ObjectMembers, AWatchKeepsItsCallbackAlive)
{
	// Watches the callback's lifetime without extending it, so a null here means the last strong
	// reference is gone.
	swf::weak_ptr<as_object> callback;
	{
		as_c_function* f = new as_c_function(nullptr, watch_doubles_new_value);
		callback = f;
		// Keeps the new function alive until watch has taken its own reference. When the block
		// ends, the watch is what holds it.
		as_value hold(f);
		m_object->watch("w", f, as_value());
	}
	ASSERT_NE(callback.get_ptr(), nullptr);
	m_object->set_member("w", as_value(2));
	EXPECT_EQ(s_seen.calls, 1);
	m_object->unwatch("w");
	EXPECT_EQ(callback.get_ptr(), nullptr);
}

TEST_F(ObjectMembers, StandardMethodNamesStillReadAsTheMethod)
{
	m_object->set_member("Watch", as_value(3));
	as_value v;
	m_object->get_member("watch", &v);
	// The 3 stored as "Watch" does not hide the built-in method: reading the name still gives a
	// function.
	EXPECT_TRUE(v.is_function());
	EXPECT_EQ(call(m_object.get_ptr(), "hasOwnProperty", {as_value("WATCH")}), as_value(true));
	EXPECT_EQ(call(m_object.get_ptr(), "hasOwnProperty", {}), as_value(false));
}

TEST_F(ObjectMembers, NewInstancesHoldCopiesOfThePrototypeMembers)
{
	as_c_function* ctor = new as_c_function(m_player.get_ptr(), record_call);
	// Holds the constructor for the rest of the test, since ctor itself is a bare pointer.
	const as_value ctor_value(ctor);
	as_value prototype;
	ctor->get_member("prototype", &prototype);
	prototype.to_object()->set_member("greeting", as_value("hi"));

	smart_ptr<as_object> instance = new as_object(m_player.get_ptr());
	as_object* proto = instance->create_proto(ctor_value);
	ASSERT_NE(proto, nullptr);
	EXPECT_EQ(instance->get_proto(), proto);
	// Changed after the instance was made. The instance still reads "hi", which shows that
	// create_proto copied the member and did not link to the prototype.
	prototype.to_object()->set_member("greeting", as_value("changed"));
	as_value v;
	instance->get_member("greeting", &v);
	EXPECT_EQ(v.to_tu_string(), "hi");
	EXPECT_TRUE(instance->is_instance_of(ctor));
	as_c_function* other = new as_c_function(nullptr, getter_returns_this);
	const as_value other_value(other);
	EXPECT_FALSE(instance->is_instance_of(other));
	// A plain object is made by the Object constructor, and so is a primitive value.
	as_value object_ctor(swf::as_global_object_ctor);
	EXPECT_TRUE(m_object->is_instance_of(object_ctor.to_function()));
	EXPECT_TRUE(as_value(1).is_instance_of(object_ctor.to_function()));
	// Undefined has no constructor, unlike the number 1 checked above.
	EXPECT_FALSE(as_value().is_instance_of(object_ctor.to_function()));
}

TEST_F(ObjectMembers, LookupsThroughTheProtoChain)
{
	smart_ptr<as_object> base = new as_object(m_player.get_ptr());
	base->set_member("inherited", as_value(4));
	// Links the objects directly, without a constructor. Nothing is copied here, so the lookup has
	// to climb from m_object to base.
	m_object->m_proto = base;
	as_value v;
	ASSERT_TRUE(m_object->get_member("INHERITED", &v));
	EXPECT_EQ(v.to_number(), 4);
	EXPECT_EQ(call(m_object.get_ptr(), "hasOwnProperty", {as_value("inherited")}), as_value(false));
}

TEST_F(ObjectMembers, AProtoChainThatLoopsEndsWithALogLine)
{
	swf_test::log_capture log;
	smart_ptr<as_object> other = new as_object(m_player.get_ptr());
	// Makes a ring of two objects: m_object leads to other, and other leads back. Without a limit,
	// a lookup that finds nothing would go round it for ever.
	m_object->m_proto = other;
	other->m_proto = m_object;
	as_value v;
	EXPECT_FALSE(m_object->get_member("missing", &v));
	// No constructor equals null, so this check too has to follow the chain to its limit.
	EXPECT_FALSE(m_object->is_instance_of(nullptr));
	ASSERT_FALSE(log.get().empty());
	EXPECT_NE(log.get()[0].find("prototype chain deeper than"), std::string::npos);
	other->m_proto = nullptr; // let the pair go
}

TEST_F(ObjectMembers, TargetPathsTable)
{
	swf::character* movie = new swf::character(m_player.get_ptr(), nullptr, 0);
	smart_ptr<swf::root> r = new swf::root(m_player.get_ptr(), movie);
	smart_ptr<as_object> a = new as_object(m_player.get_ptr());
	smart_ptr<as_object> b = new as_object(m_player.get_ptr());
	smart_ptr<as_object> odd = new as_object(m_player.get_ptr());
	m_object->set_member("a", as_value(a.get_ptr()));
	a->set_member("b", as_value(b.get_ptr()));
	// A member whose own name contains two dots. The path "a..b" must find it whole instead of
	// being split at a dot.
	m_object->set_member("a..b", as_value(odd.get_ptr()));
	m_object->set_member("n", as_value(3));
	struct path_case
	{
		as_value path;
		as_object* expected;
	};
	// A slash means the root's movie and an empty path the object itself. Dots and slashes both
	// separate names, case is ignored, a trailing slash is dropped, and an object given as the
	// path is its own target.
	const path_case cases[] = {
		{as_value("/"), movie},
		{as_value(""), m_object.get_ptr()},
		{as_value("a.b"), b.get_ptr()},
		{as_value("a/b"), b.get_ptr()},
		{as_value("A/B"), b.get_ptr()},
		{as_value("a/"), a.get_ptr()},
		{as_value("a..b"), odd.get_ptr()},
		{as_value(b.get_ptr()), b.get_ptr()},
		{as_value(5), nullptr},
	};
	for (const path_case& c : cases)
		EXPECT_EQ(m_object->find_target(c.path), c.expected) << c.path.to_string();

	// Capturing starts after the table, so the two lines expected below come from the two lookups
	// that follow.
	swf_test::log_capture log;
	EXPECT_EQ(m_object->find_target(as_value("a/missing")), nullptr);
	EXPECT_EQ(m_object->find_target(as_value("n.x")), nullptr) << "a member that is not an object";
	ASSERT_EQ(log.get().size(), 2u);
	EXPECT_EQ(log.get()[0], "can't find target a/missing\n");
}

TEST_F(ObjectMembers, EventsCallTheHandlerWithTheirArguments)
{
	// The event finds its handler through the member's name. PRESS has no such member here, so
	// on_event returns false for it.
	m_object->set_member("onKeyDown", native(record_call));
	swf::array<as_value> args;
	args.push_back(as_value(65));
	args.push_back(as_value("second"));
	EXPECT_TRUE(m_object->on_event(swf::event_id(swf::event_id::KEY_DOWN, 65, &args)));
	EXPECT_EQ(s_seen.args, (std::vector<std::string>{"65", "second"}));
	EXPECT_EQ(s_seen.this_ptr, m_object.get_ptr());
	EXPECT_FALSE(m_object->on_event(swf::event_id(swf::event_id::PRESS)));
	EXPECT_FALSE(m_object->on_event(swf::event_id(swf::event_id::id_code(200)))) << "a code outside the table";
}

TEST(EventNames, TableAndRebuild)
{
	EXPECT_EQ(swf::event_id(swf::event_id::ENTER_FRAME).get_function_name().to_string(), "onEnterFrame");
	// This name carries an underscore that the other names checked here lack, so a handler must be
	// stored under exactly this spelling to be found.
	EXPECT_EQ(swf::event_id(swf::event_id::RELEASE_OUTSIDE).get_function_name().to_string(), "onRelease_Outside");
	// Empties the table of names. The next lookup has to fill it again and still give the right
	// name.
	swf::clear_standard_fnames();
	EXPECT_EQ(swf::event_id(swf::event_id::LOAD_START).get_function_name().to_string(), "onLoadStart");
	// A code that has no name gives an empty text.
	EXPECT_EQ(swf::event_id(swf::event_id::id_code(27)).get_function_name().size(), 0);
}

TEST(ObjectNatives, CallsWithoutThisFindNothing)
{
	swf::standard_method_map_init();
	as_environment env(nullptr);
	// The 7 is a marker: it tells a native that wrote a result from one that left it alone.
	as_value result(7);
	const as_value no_this;
	// The stack is empty, so there are no arguments and the index of the first one is -1.
	swf::as_object_hasownproperty(fn_call(&result, nullptr, no_this, &env, 0, -1));
	EXPECT_EQ(result, as_value(false));
	result = as_value(7);
	swf::as_object_add_event_listener(fn_call(&result, nullptr, no_this, &env, 0, -1));
	EXPECT_EQ(result, as_value(7)) << "left untouched";
	// One argument where registerClass needs more, so together with the missing this the answer is
	// false.
	env.push(as_value("Symbol"));
	swf::as_object_registerclass(fn_call(&result, nullptr, no_this, &env, 1, env.get_top_index()));
	EXPECT_EQ(result, as_value(false));
	// Makes a new object even when there is no this to work on.
	swf::as_global_object_ctor(fn_call(&result, nullptr, no_this, &env, 0, -1));
	EXPECT_STREQ(result._typeof(), "object");
}
