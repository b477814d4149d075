// Variables and members named from the constant pool: reads and writes in one run keep reaching the right
// member, local or child when what they reached changes under them (the table grows, a property, watch or
// read-only flag arrives, a child takes the name, a local hides it or the locals move, the target, the
// object or a with-block changes).
#include "avm1_harness.h"
#include "avm1_opcodes.h"

#include "avm/as_c_function.h"
#include "avm/fn_call.h"
#include "display/sprite_instance.h"
#include "player/sprite_definition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

using fixtures::Avm1Assembler;
using namespace swf_test;

namespace
{
typedef Avm1Assembler A;

//! What the native "change" does when the script calls it.
std::function<void()>& change_hook()
{
	static std::function<void()> s_hook;
	return s_hook;
}
void call_change_hook(const swf::fn_call&)
{
	change_hook()();
}

std::string& setter_saw()
{
	static std::string s_seen;
	return s_seen;
}
void getter_gives_42(const swf::fn_call& fn)
{
	*fn.result = swf::as_value(42);
}
void setter_records(const swf::fn_call& fn)
{
	setter_saw() += fn.arg(0).to_string();
}
void watch_doubles(const swf::fn_call& fn)
{
	*fn.result = swf::as_value(fn.arg(2).to_number() * 2);
}

//! The harness with a movie clip as the target, so that children can take variable names.
struct clip_harness : avm1_harness
{
	clip_harness()
	{
		m_clip = new_clip(nullptr, "top");
		m_env.set_target(m_clip.get_ptr());
		m_clip->set_member("change", swf::as_value(call_change_hook));
		m_clip->set_member("v", swf::as_value(0)); // there before the run: its first access finds it
		m_object->set_member("v", swf::as_value(0));
		m_clip->set_member("o", swf::as_value(m_object.get_ptr()));

		setter_saw().clear();
	}
	~clip_harness()
	{
		change_hook() = nullptr;
		m_clip = nullptr;
		m_unplaced = nullptr;
		m_object = nullptr;
		m_player->clear_heap(); // clips and their environments hold each other
	}
	swf::sprite_instance* new_clip(swf::sprite_instance* parent, const char* name)
	{
		swf::sprite_instance* c = new swf::sprite_instance(m_player.get_ptr(), m_def.get_ptr(), nullptr, parent, 0);
		c->set_name(name);
		if (parent != nullptr)
			place(parent, c);
		return c;
	}
	void place(swf::sprite_instance* parent, swf::sprite_instance* child)
	{
		parent->get_display_list().add_display_object(child, ++m_depth, false, nullptr, nullptr, nullptr, 0, 0);
	}
	//! The own member as stored, without running a property's getter.
	static swf::as_value stored(swf::as_object* holder, const char* name)
	{
		const swf::as_value* member = holder->m_members.get_value_pointer(name);
		return member == nullptr ? swf::as_value() : *member;
	}
	swf::as_value stored(const char* name) { return stored(m_clip.get_ptr(), name); }

	swf::smart_ptr<swf::sprite_definition> m_def = new swf::sprite_definition(m_player.get_ptr(), nullptr);
	swf::smart_ptr<swf::sprite_instance> m_clip;
	swf::smart_ptr<swf::sprite_instance> m_unplaced; // a clip made, named, and not yet in a display list
	swf::smart_ptr<swf::as_object> m_object = new swf::as_object(m_player.get_ptr()); // the clip's "o"
	int m_depth = 0;
};

// Pool: 0 "v", 1 "change", 2 "s", 3 "i", 4 "other", 5 "f", 6 "o".
const A::Item V = A::constant(0), CHANGE = A::constant(1), S = A::constant(2), I = A::constant(3),
              O = A::constant(6);
const std::vector<std::string> k_pool = {"v", "change", "s", "i", "other", "f", "o"};

A& set_v(A& a, int value)
{
	return a.push({V, A::s32(value)}).op(SET_VARIABLE);
}
A& trace_v(A& a)
{
	return a.push({V}).op(GET_VARIABLE).op(TRACE);
}
A& set_o_v(A& a, int value)
{
	return a.push({O}).op(GET_VARIABLE).push({V, A::s32(value)}).op(SET_MEMBER);
}
A& trace_o_v(A& a)
{
	return a.push({O}).op(GET_VARIABLE).push({V}).op(GET_MEMBER).op(TRACE);
}

//! How a script reaches "v": as a variable of the clip, or as the member of the clip's object "o".
struct access_form
{
	const char* what;
	A& (*set)(A&, int);
	A& (*trace)(A&);
	bool through_object;
};
const access_form k_forms[] = {{"variable", set_v, trace_v, false}, {"member o.v", set_o_v, trace_o_v, true}};
} // namespace

TEST(PooledNames, ALoopOfNamedVariablesSumsAsWritten)
{
	clip_harness h;
	// s = 0; i = 0; do { s = s + i; i = i + 1 } while (i < 100)
	h.run(A().constantPool(k_pool).push({S, A::s32(0)}).op(SET_VARIABLE).push({I, A::s32(0)}).op(SET_VARIABLE)
	          .label("top").push({S, S}).op(GET_VARIABLE).push({I}).op(GET_VARIABLE).op(ADD2).op(SET_VARIABLE)
	          .push({I, I}).op(GET_VARIABLE).push({A::s32(1)}).op(ADD2).op(SET_VARIABLE)
	          .push({I}).op(GET_VARIABLE).push({A::s32(100)}).op(LESS2).branchIfTrue("top"));
	EXPECT_EQ(h.stored("s").to_number(), 4950);
	EXPECT_EQ(h.stored("i").to_number(), 100);
}

// Each case: v = 1; trace(v); v = 2; change(); trace(v); v = 3; trace(v) -- with what change() does to
// the holder of v (the clip, or the object o), and the same with o.v for the cases that apply to objects.
TEST(PooledNames, ReadsAndWritesFollowWhatChangesUnderThem)
{
	struct change_case
	{
		const char* what;
		std::function<void(clip_harness&)> before_run;
		std::function<void(clip_harness&, swf::as_object*)> change;
		std::function<std::string(clip_harness&)> expected_trace;
		double expected_stored; // NaN: the stored member is not a plain value
		bool clip_only;         // about children, which only clips have
	};
	const double no_value = std::nan("");
	const auto nothing = [](clip_harness&) {};
	const auto child_text = [](clip_harness& h) {
		swf::as_value child;
		h.m_clip->get_member("v", &child);
		return std::string(child.to_string());
	};
	const change_case cases[] = {
		{"members added until the table grows and moves", nothing,
		 [](clip_harness&, swf::as_object* holder) {
			 for (int n = 0; n < 64; ++n)
				 holder->set_member(("added" + std::to_string(n)).c_str(), swf::as_value(n));
		 },
		 [](clip_harness&) { return std::string("1|2|3"); }, 3, false},
		{"a getter and setter put on it", nothing,
		 [](clip_harness&, swf::as_object* holder) {
			 holder->set_member("v", swf::as_value(swf::as_value(getter_gives_42), swf::as_value(setter_records)));
		 },
		 [](clip_harness&) { return std::string("1|42|42"); }, no_value, false},
		{"a watch set on it", nothing,
		 [](clip_harness& h, swf::as_object* holder) {
			 holder->watch("v", new swf::as_c_function(h.m_player.get_ptr(), watch_doubles), swf::as_value());
		 },
		 [](clip_harness&) { return std::string("1|2|6"); }, 6, false},
		{"made read-only", nothing,
		 [](clip_harness&, swf::as_object* holder) { holder->set_member_flags("v", swf::as_value::READ_ONLY, 0); },
		 [](clip_harness&) { return std::string("1|2|2"); }, 2, false},
		{"a child clip named like it placed", [](clip_harness& h) { h.m_unplaced = h.new_clip(nullptr, "v"); },
		 [](clip_harness& h, swf::as_object*) { h.place(h.m_clip.get_ptr(), h.m_unplaced.get_ptr()); },
		 [=](clip_harness& h) { return "1|" + child_text(h) + "|" + child_text(h); }, 3, true},
		{"a child renamed back to it",
		 [](clip_harness& h) { h.new_clip(h.m_clip.get_ptr(), "v")->set_name("elsewhere"); },
		 [](clip_harness& h, swf::as_object*) { h.m_clip->get_display_list().get_character(0)->set_name("v"); },
		 [=](clip_harness& h) { return "1|" + child_text(h) + "|" + child_text(h); }, 3, true},
	};
	for (const access_form& form : k_forms)
	{
		for (const change_case& c : cases)
		{
			if (c.clip_only && form.through_object)
				continue;
			clip_harness h;
			swf::as_object* holder = form.through_object ? h.m_object.get_ptr() : h.m_clip.get_ptr();
			c.before_run(h);
			change_hook() = [&] { c.change(h, holder); };
			A code;
			code.constantPool(k_pool);
			form.trace(form.set(code, 1));
			form.set(code, 2).push({A::s32(0), CHANGE}).op(CALL_FUNCTION).op(POP);
			form.trace(form.set(form.trace(code), 3));
			h.run(code);
			EXPECT_EQ(h.trace_text(), c.expected_trace(h)) << form.what << ": " << c.what;
			if (std::isnan(c.expected_stored))
				EXPECT_EQ(setter_saw(), "3") << form.what << ": " << c.what;
			else
				EXPECT_EQ(clip_harness::stored(holder, "v").to_number(), c.expected_stored) << form.what << ": " << c.what;
		}
	}
}

TEST(PooledNames, OneNameReadFromObjectsInTurnGivesEachItsOwnMember)
{
	clip_harness h;
	swf::smart_ptr<swf::as_object> other = new swf::as_object(h.m_player.get_ptr());
	other->set_member("v", swf::as_value(2));
	h.m_clip->set_member("other", swf::as_value(other.get_ptr()));
	// o.v = 1; trace(o.v); trace(other.v); other.v = 3; trace(o.v); trace(other.v)
	A code;
	trace_o_v(set_o_v(code.constantPool(k_pool), 1));
	const A::Item OTHER = A::constant(4);
	code.push({OTHER}).op(GET_VARIABLE).push({V}).op(GET_MEMBER).op(TRACE);
	code.push({OTHER}).op(GET_VARIABLE).push({V, A::s32(3)}).op(SET_MEMBER);
	trace_o_v(code).push({OTHER}).op(GET_VARIABLE).push({V}).op(GET_MEMBER).op(TRACE);
	h.run(code);
	EXPECT_EQ(h.trace_text(), "1|2|1|3");
	EXPECT_EQ(clip_harness::stored(h.m_object.get_ptr(), "v").to_number(), 1);
	EXPECT_EQ(clip_harness::stored(other.get_ptr(), "v").to_number(), 3);
}

TEST(PooledNames, ALocalDeclaredInAFunctionHidesTheTimelineVariable)
{
	clip_harness h;
	// function f() { trace(v); var v = 5; trace(v) }  v = 1; f(); trace(v)
	A body;
	trace_v(trace_v(body).push({V, A::s32(5)}).op(DEFINE_LOCAL));
	A code;
	set_v(code.constantPool(k_pool).defineFunction("f", {}, body), 1);
	trace_v(code.push({A::s32(0), A::constant(5)}).op(CALL_FUNCTION).op(POP));
	h.run(code);
	EXPECT_EQ(h.trace_text(), "1|5|1");
	EXPECT_EQ(h.stored("v").to_number(), 1);
}

TEST(PooledNames, AFunctionsLocalStaysRightWhenACallItMakesGrowsTheLocals)
{
	clip_harness h;
	// function g() { var x0 = 0; ... var x63 = 63; v = 5 }  -- enough locals to move every local slot,
	// then a store that reaches f's local (locals are found through the frames of the calls)
	A grow;
	for (int n = 0; n < 64; ++n)
		grow.push({A::str("x" + std::to_string(n)), A::s32(n)}).op(DEFINE_LOCAL);
	set_v(grow, 5);
	// function f() { var v = 1; trace(v); v = 2; g(); trace(v); v = 3; trace(v) }  f(); trace(v)
	A body;
	trace_v(body.push({V, A::s32(1)}).op(DEFINE_LOCAL));
	set_v(body, 2).push({A::s32(0), A::str("g")}).op(CALL_FUNCTION).op(POP);
	trace_v(set_v(trace_v(body), 3));
	A code;
	code.constantPool(k_pool).defineFunction("g", {}, grow).defineFunction("f", {}, body);
	trace_v(code.push({A::s32(0), A::constant(5)}).op(CALL_FUNCTION).op(POP));
	h.run(code);
	EXPECT_EQ(h.trace_text(), "1|5|3|0");
	EXPECT_EQ(h.stored("v").to_number(), 0) << "the local's stores stay in the local";
}

TEST(PooledNames, AnotherTargetOrAWithBlockAnswersInstead)
{
	clip_harness h;
	swf::sprite_instance* other = h.new_clip(h.m_clip.get_ptr(), "other");
	other->set_member("v", swf::as_value(9));
	// v = 1; trace(v); tellTarget("other") { trace(v); v = 5 } trace(v); with ({v: 7}) { trace(v); v = 8 } trace(v)
	A with_body;
	set_v(trace_v(with_body), 8);
	A code;
	trace_v(set_v(code.constantPool(k_pool), 1)).setTarget("other");
	set_v(trace_v(code), 5).setTarget("");
	trace_v(code).push({V, A::s32(7), A::s32(1)}).op(INIT_OBJECT).with(with_body);
	trace_v(code);
	h.run(code);
	EXPECT_EQ(h.trace_text(), "1|9|1|7|1");
	swf::as_value v;
	ASSERT_TRUE(other->get_member("v", &v));
	EXPECT_EQ(v.to_number(), 5);
	EXPECT_EQ(h.stored("v").to_number(), 1) << "the with-block's store went to its object";
}

TEST(PooledNames, AFunctionDefinedInAWithBlockReachesItsObjectOnEveryCall)
{
	clip_harness h;
	// v = 1; trace(v); with ({v: 7}) { function f() { trace(v); v = v + 1 } } trace(v); f(); f(); trace(v)
	A body;
	trace_v(body).push({V, V}).op(GET_VARIABLE).push({A::s32(1)}).op(ADD2).op(SET_VARIABLE);
	const A::Item F = A::constant(5);
	A code;
	trace_v(set_v(code.constantPool(k_pool), 1));
	code.push({V, A::s32(7), A::s32(1)}).op(INIT_OBJECT).with(A().defineFunction("f", {}, body));
	trace_v(code);
	code.push({A::s32(0), F}).op(CALL_FUNCTION).op(POP).push({A::s32(0), F}).op(CALL_FUNCTION).op(POP);
	trace_v(code);
	h.run(code);
	EXPECT_EQ(h.trace_text(), "1|1|7|8|1");
	EXPECT_EQ(h.stored("v").to_number(), 1) << "the function's stores went to the with-block's object";
}
