// A block's first run reads its bytes; a block that runs again, or loops, runs from instructions decoded
// once. Both must do the same: the same traces, log lines and stack, and the budget stops a loop at the
// same action.
#include "avm1_harness.h"
#include "avm1_opcodes.h"

#include "avm/action_buffer.h"
#include "avm/avm1_interpreter.h"
#include "avm/fn_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <utility>

using fixtures::Avm1Assembler;
using namespace swf_test;

namespace
{
typedef Avm1Assembler A;

//! Runs the buffer on a fresh player, leaving what the code leaves on the stack, and describes what was
//! seen: traces, log lines and the stack from the bottom.
std::string run_and_describe(const swf::action_buffer& buffer, void (*prepare)(swf::as_environment&) = nullptr)
{
	avm1_harness h;
	if (prepare != nullptr)
		prepare(h.m_env);
	buffer.execute(&h.m_env, 0, buffer.get_length(), nullptr, swf::with_stack(), false);
	std::string seen = "traces: " + h.trace_text() + "\nerrors:";
	for (const std::string& line : avm1_harness::errors())
		seen += " " + line;
	seen += "\nstack:";
	for (int i = 0; i < h.m_env.stack_size(); ++i)
		seen += std::string(" ") + h.m_env.bottom(i)._typeof() + ":" + h.m_env.bottom(i).to_string();
	return seen;
}

swf::action_buffer buffer_of(const std::vector<uint8_t>& bytes)
{
	swf::action_buffer buffer;
	buffer.set_bytes(bytes.data(), int(bytes.size()));
	return buffer;
}

struct block_case
{
	const char* name;
	std::vector<uint8_t> bytes;
	//! What the first run traces, where the case pins it.
	const char* traces = nullptr;
	//! Sets the environment up before each run.
	void (*prepare)(swf::as_environment&) = nullptr;
};

void answer_five(const swf::fn_call& call)
{
	call.set_result(swf::as_value(5));
}

//! Global register 0 holds a property whose getter answers 5.
void property_in_register(swf::as_environment& env)
{
	*env.global_register_ptr(0) = swf::as_value(swf::as_value(answer_five), swf::as_value());
}

//! Register steps (r++ and r-- stored back) on numbers, and on what else a register holds or lacks.
std::vector<uint8_t> register_steps()
{
	A code;
	code.push({A::s32(5)}).storeRegister(0).op(POP).push({A::reg(0)}).op(INCREMENT).storeRegister(0).op(POP)
		.push({A::reg(0)}).op(TRACE).push({A::reg(0)}).op(DECREMENT).storeRegister(0).op(POP).push({A::reg(0)})
		.op(TRACE);
	// A text, an object, another register stored to, a register that is not there.
	code.push({A::str("7")}).storeRegister(1).op(POP).push({A::reg(1)}).op(INCREMENT).storeRegister(1).op(POP)
		.push({A::reg(1)}).op(TRACE).push({A::s32(0)}).op(INIT_OBJECT).storeRegister(2).op(POP).push({A::reg(2)})
		.op(INCREMENT).storeRegister(2).op(POP).push({A::reg(2)}).op(TRACE).push({A::reg(0)}).op(INCREMENT)
		.storeRegister(3).op(POP).push({A::reg(3), A::reg(0)}).op(ADD2).op(TRACE).push({A::reg(9)}).op(INCREMENT)
		.storeRegister(9).op(POP).push({A::reg(9)}).op(TRACE);
	return code.block();
}

//! A pushed number as the right operand of each arithmetic and Modulo, on numbers and on other left values.
std::vector<uint8_t> number_operands()
{
	A code;
	for (uint8_t action : {ADD, ADD2, SUBTRACT, MULTIPLY, MODULO})
		code.push({A::s32(-7)}).push({A::s32(3)}).op(action).op(TRACE);
	code.push({A::f64(2.5)}).push({A::f64(0.75)}).op(MODULO).op(TRACE).push({A::s32(7)}).push({A::s32(0)})
		.op(MODULO).op(TRACE).push({A::str("4")}).push({A::s32(3)}).op(ADD2).op(TRACE).push({A::str("4")})
		.push({A::s32(3)}).op(MULTIPLY).op(TRACE).push({A::undef()}).push({A::s32(3)}).op(SUBTRACT).op(TRACE)
		.push({A::s32(3)}).op(MULTIPLY).op(TRACE);
	return code.block();
}

//! A pushed item joined to the text on top by the Add2 after it: a constant, a register holding a number or a
//! text, a plain value; and the same pushes over a text held twice, over a number, of a register that is not
//! there, and over nothing.
std::vector<uint8_t> pushed_joins()
{
	A code;
	code.constantPool({" of "}).push({A::s32(12)}).storeRegister(0).op(POP).push({A::str("b")}).storeRegister(1)
		.op(POP).push({A::str("item "), A::reg(0)}).op(ADD2).push({A::constant(0)}).op(ADD2).push({A::reg(0)})
		.op(ADD2).push({A::reg(1)}).op(ADD2).push({A::boolean(true)}).op(ADD2).push({A::str("!")}).op(ADD2)
		.op(TRACE);
	code.push({A::reg(1)}).push({A::reg(1)}).op(ADD2).op(TRACE).push({A::s32(1)}).push({A::reg(0)}).op(ADD2)
		.op(TRACE).push({A::str("a"), A::reg(0)}).op(ADD2).push({A::reg(9)}).op(ADD2).op(TRACE)
		.push({A::reg(1)}).op(TRACE).push({A::str("x")}).op(ADD2).op(TRACE); // the last on an empty stack
	return code.block();
}

//! Members of registers read by the GetMember after their push: a plain member, a member holding an object, a
//! missing one, one with a getter; the length of a text (in any case) and another member of it; a register
//! that is not there; each with an item pushed below.
std::vector<uint8_t> pushed_members()
{
	const A::Item x = A::constant(0), o = A::constant(1), length = A::constant(2), upper_length = A::constant(3),
	              size = A::constant(4), p = A::constant(5);
	A code;
	code.constantPool({"x", "o", "length", "LENGTH", "size", "p"})
		.defineFunction("g", {}, A().push({A::s32(7)}).op(RETURN))
		.push({x, A::s32(5), o}).push({A::s32(0)}).op(INIT_OBJECT).push({A::s32(2)}).op(INIT_OBJECT)
		.storeRegister(0).op(POP).push({A::null(), A::str("g")}).op(GET_VARIABLE)
		.push({p, A::s32(3), A::reg(0), A::str("addProperty")}).op(CALL_METHOD).op(POP)
		.push({A::str("h\xC3\xA9llo")}).storeRegister(1).op(POP);
	for (const A::Item& name : {x, o, size, p})
		code.push({A::reg(0), name}).op(GET_MEMBER).op(TYPE_OF).op(TRACE);
	code.push({A::reg(0), x}).op(GET_MEMBER).op(TRACE).push({A::reg(0), p}).op(GET_MEMBER).op(TRACE);
	for (const A::Item& name : {length, upper_length, size})
		code.push({A::reg(1), name}).op(GET_MEMBER).op(TRACE);
	code.push({A::reg(9), x}).op(GET_MEMBER).op(TRACE).push({A::constant(1), A::reg(1), length}).op(GET_MEMBER)
		.op(ADD2).op(TRACE).push({A::reg(1), A::reg(0), x}).op(GET_MEMBER).op(ADD2).op(TRACE);
	return code.block();
}

//! Arithmetic stored in a register and popped: into a number's register, a text's, one that is not there.
std::vector<uint8_t> results_in_registers()
{
	A code;
	code.push({A::s32(20), A::s32(6)}).op(MODULO).storeRegister(0).op(POP).push({A::reg(0)}).op(TRACE)
		.push({A::str("text")}).storeRegister(1).op(POP).push({A::reg(0), A::s32(3)}).op(MULTIPLY).storeRegister(1)
		.op(POP).push({A::reg(1)}).op(TRACE).push({A::reg(0), A::s32(0)}).op(MODULO).storeRegister(0).op(POP)
		.push({A::reg(0)}).op(TRACE).push({A::s32(1), A::s32(2)}).op(SUBTRACT).storeRegister(9).op(POP)
		.push({A::s32(2), A::s32(3)}).op(ADD2).storeRegister(2).op(POP).push({A::reg(2)}).op(TRACE);
	return code.block();
}

//! Comparisons of two pushed registers or numbers: their result kept, taken by an If, or by a Not and an If;
//! and of registers holding a text (compared as texts) or missing. Then arithmetic and comparisons of the
//! last two items of a push.
std::vector<uint8_t> pushed_tests()
{
	A code;
	code.push({A::s32(2)}).storeRegister(0).op(POP).push({A::str("10")}).storeRegister(1).op(POP);
	for (uint8_t action : {LESS, LESS2, GREATER, EQUALS, EQUALS2, STRICT_EQUALS})
		code.push({A::reg(0), A::s32(2)}).op(action).op(TRACE);
	code.push({A::reg(0), A::s32(3)}).op(LESS2).branchIfTrue("taken").push({A::str("not taken")}).op(TRACE)
		.label("taken").push({A::s32(3), A::reg(0)}).op(LESS2).op(NOT).branchIfTrue("skipped")
		.push({A::str("not skipped")}).op(TRACE).label("skipped").push({A::reg(1), A::s32(9)}).op(LESS2).op(TRACE)
		.push({A::reg(1), A::s32(9)}).op(GREATER).op(TRACE).push({A::reg(9), A::s32(1)}).op(LESS2).op(TRACE);
	// Items pushed below the two: the text stays under the result.
	code.push({A::reg(1), A::reg(0), A::s32(3)}).op(LESS2).op(ADD2).op(TRACE)
		.push({A::reg(1), A::reg(0), A::s32(3)}).op(MULTIPLY).op(ADD2).op(TRACE)
		.push({A::reg(1), A::reg(0), A::s32(0)}).op(MODULO).op(ADD2).op(TRACE);
	return code.block();
}

//! Each fused shape over the register holding a property (see property_in_register).
std::vector<uint8_t> property_register_shapes()
{
	A code;
	code.push({A::reg(0), A::s32(9)}).op(LESS2).op(TRACE).push({A::reg(0), A::s32(3)}).op(ADD2).storeRegister(1)
		.op(POP).push({A::reg(1)}).op(TRACE).push({A::reg(0)}).op(INCREMENT).storeRegister(0).op(POP)
		.push({A::reg(0)}).op(TRACE);
	return code.block();
}

//! Three functions, each tracing its own name, called out of the order they were defined in, twice each.
std::vector<uint8_t> calls_in_turn()
{
	A code;
	for (const char* name : {"f", "g", "h"})
		code.defineFunction(name, {}, A().push({A::str(name)}).op(TRACE));
	for (int round = 0; round < 2; ++round)
	{
		for (const char* name : {"h", "f", "g"})
			code.push({A::s32(0), A::str(name)}).op(CALL_FUNCTION).op(POP);
	}
	return code.block();
}

std::vector<block_case> uncommon_cases()
{
	A fact;
	fact.push({A::reg(1), A::s32(2)}).op(LESS).op(NOT).branchIfTrue("recurse").push({A::s32(1)}).op(RETURN)
		.label("recurse").push({A::reg(1), A::reg(1), A::s32(1)}).op(SUBTRACT).push({A::s32(1), A::str("fact")})
		.op(CALL_FUNCTION).op(MULTIPLY).op(RETURN);
	A remainders;
	const std::pair<A::Item, A::Item> operands[] = {
		{A::s32(7), A::s32(3)}, {A::s32(-7), A::s32(3)}, {A::s32(7), A::s32(-3)}, {A::s32(-6), A::s32(3)},
		{A::f64(5.5), A::s32(2)}, {A::f64(9007199254740990.0), A::s32(7)}, {A::f64(9007199254740992.0), A::s32(10)},
		{A::s32(-2147483647 - 1), A::s32(-1)}, {A::s32(3), A::s32(0)}, {A::str("8"), A::s32(5)}};
	for (const auto& pair : operands)
		remainders.push({pair.first, pair.second}).op(MODULO).op(TRACE);
	// NaN and infinity from divisions.
	remainders.push({A::s32(0), A::s32(0)}).op(DIVIDE).push({A::s32(3)}).op(MODULO).op(TRACE)
		.push({A::s32(1), A::s32(0)}).op(DIVIDE).push({A::s32(3)}).op(MODULO).op(TRACE)
		.push({A::s32(3), A::s32(1), A::s32(0)}).op(DIVIDE).op(MODULO).op(TRACE);
	// A top-tested loop: r0 counts to 3 under Less2, Not and If, and a Not of each kind of value.
	A nots;
	nots.push({A::s32(0)}).storeRegister(0).op(POP).label("test").push({A::reg(0), A::s32(3)}).op(LESS2).op(NOT)
		.branchIfTrue("done").push({A::reg(0)}).op(TRACE).push({A::reg(0)}).op(INCREMENT).storeRegister(0).op(POP)
		.jump("test").label("done");
	for (const A::Item& value : {A::s32(0), A::s32(2), A::str(""), A::str("a"), A::undef(), A::boolean(false)})
		nots.push({value}).op(NOT).op(TRACE);
	nots.push({A::s32(0)}).op(NOT).branchIfTrue("skip").push({A::str("not skipped")}).op(TRACE).label("skip");
	// Members of an object in a register, and the length of texts in registers.
	A members;
	members.constantPool({"x", "length", "LENGTH"}).push({A::constant(0), A::s32(5), A::s32(1)}).op(INIT_OBJECT)
		.storeRegister(1).op(POP).push({A::reg(1), A::constant(0), A::reg(1), A::constant(0)}).op(GET_MEMBER)
		.push({A::s32(2)}).op(MULTIPLY).op(SET_MEMBER).push({A::reg(1), A::constant(0)}).op(GET_MEMBER).op(TRACE)
		.push({A::str("h\xC3\xA9llo, a text longer than the inline room")}).storeRegister(2).op(POP)
		.push({A::reg(2), A::constant(1)}).op(GET_MEMBER).op(TRACE).push({A::reg(2), A::constant(2)}).op(GET_MEMBER)
		.op(TRACE).push({A::reg(2), A::reg(2)}).op(ADD2).op(TRACE).push({A::reg(2), A::str("size")}).op(GET_MEMBER)
		.op(TRACE);
	// Member stores in loops: a member added each turn (its name built, so uncached) changes the object's
	// table under the cached x; once x is read-only its stores are ignored.
	A stores;
	stores.constantPool({"x", "z"}).push({A::constant(0), A::s32(1), A::s32(1)}).op(INIT_OBJECT).storeRegister(1)
		.op(POP);
	for (const char* pass : {"1", "2"})
	{
		const std::string test = std::string("test") + pass, done = std::string("done") + pass;
		stores.push({A::s32(0)}).storeRegister(2).op(POP).label(test).push({A::reg(2), A::s32(3)}).op(LESS2)
			.op(NOT).branchIfTrue(done).push({A::reg(1), A::constant(0), A::reg(1), A::constant(0)}).op(GET_MEMBER)
			.push({A::s32(1)}).op(ADD2).op(SET_MEMBER).push({A::reg(1), A::constant(1), A::reg(2)}).op(ADD2)
			.push({A::reg(2)}).op(SET_MEMBER).push({A::reg(1), A::constant(0)}).op(GET_MEMBER).op(TRACE)
			.push({A::reg(2)}).op(INCREMENT).storeRegister(2).op(POP).jump(test).label(done);
		stores.push({A::s32(4), A::constant(0), A::reg(1), A::s32(3), A::str("ASSetPropFlags")})
			.op(CALL_FUNCTION).op(POP);
	}
	stores.push({A::reg(1), A::str("z2")}).op(GET_MEMBER).op(TRACE);
	// A text grown in a register (s += i) and joined on the stack, with a copy kept in another register
	// after the second turn: the copy keeps its text while the grown one and the joins go on.
	A joins;
	joins.push({A::str("a text longer than the inline room ")}).storeRegister(1).op(POP).push({A::s32(0)})
		.storeRegister(0).op(POP).label("test").push({A::reg(0), A::s32(3)}).op(LESS2).op(NOT).branchIfTrue("done")
		.push({A::reg(1), A::reg(0)}).op(ADD2).storeRegister(1).op(POP).push({A::reg(1), A::str("-")}).op(ADD2)
		.push({A::reg(0)}).op(ADD2).op(TRACE).push({A::reg(0), A::s32(1)}).op(EQUALS2).op(NOT).branchIfTrue("next")
		.push({A::reg(1)}).storeRegister(2).op(POP).label("next").push({A::reg(0)}).op(INCREMENT).storeRegister(0)
		.op(POP).jump("test").label("done").push({A::reg(2)}).op(TRACE).push({A::reg(1)}).op(TRACE);
	return {
		{"register steps", register_steps(), "6|5|8|1|11|undefined"},
		{"numbers pushed as operands", number_operands(), "-4|-4|-10|-21|-1|0.25|undefined|43|12|NaN|NaN"},
		{"arithmetic stored in registers", results_in_registers(), "2|6|undefined|5"},
		{"members of pushed registers", pushed_members(),
		 "number|object|undefined|number|5|7|6|6|undefined|undefined|o6|h\xC3\xA9llo5"},
		{"pushed items joined to texts", pushed_joins(), "item 12 of 12btrue!|bb|13|a12undefined|b|undefinedx"},
		{"tests of pushed registers and numbers", pushed_tests(),
		 "false|false|false|true|true|true|true|false|false|10true|106|10undefined"},
		{"a register holding a property", property_register_shapes(), nullptr, property_in_register},
		{"texts grown in loops", joins.block(),
		 "a text longer than the inline room 0-0|a text longer than the inline room 01-1|"
		 "a text longer than the inline room 012-2|a text longer than the inline room 01|"
		 "a text longer than the inline room 012"},
		{"member stores in loops", stores.block(), "2|3|4|4|4|4|2"},
		{"remainders", remainders.block(), "1|-1|1|-0|1.5|2|2|-0|undefined|3|NaN|NaN|3"},
		{"Not and a top-tested loop", nots.block(), "0|1|2|true|false|true|false|true|true"},
		{"members and the length of texts", members.block(),
		 "10|42|42|h\xC3\xA9llo, a text longer than the inline roomh\xC3\xA9llo, a text longer than the inline room|undefined"},
		{"numbers in text and other kinds",
		 A().push({A::str("3"), A::s32(4)}).op(ADD2).op(TRACE).push({A::str("b"), A::str("a")}).op(LESS2).op(TRACE)
			 .push({A::undef(), A::s32(1)}).op(ADD).op(TRACE).push({A::boolean(true), A::s32(2)}).op(LESS).op(TRACE)
			 .push({A::s32(0)}).op(INIT_OBJECT).push({A::s32(1)}).op(ADD).op(TRACE)
			 .push({A::str("7")}).op(INCREMENT).op(TRACE).block()},
		{"a comparison of texts before an If",
		 A().push({A::str("b"), A::str("a")}).op(LESS2).branchIfTrue("x").push({A::str("not taken")}).op(TRACE)
			 .label("x").push({A::str("end")}).op(TRACE).block()},
		{"an If on a number",
		 A().push({A::s32(2)}).branchIfTrue("x").push({A::str("not taken")}).op(TRACE).label("x").block()},
		{"registers that are not there or hold text",
		 A().push({A::reg(7)}).op(TRACE).push({A::s32(1)}).storeRegister(9).op(POP).push({A::str("t")})
			 .storeRegister(0).op(POP).push({A::reg(0), A::reg(0)}).op(ADD2).op(TRACE).push({A::s32(0)})
			 .op(INIT_OBJECT).storeRegister(1).op(POP).push({A::reg(1)}).op(TYPE_OF).op(TRACE).block()},
		{"constants past the pool and a pool replaced",
		 A().push({A::constant(0)}).op(TRACE).constantPool({"a"}).push({A::constant(0), A::constant(3)}).op(ADD2)
			 .op(TRACE).constantPool({"b"}).push({A::constant(0)}).op(TRACE).block()},
		{"values missing below the stack", A().op(ADD).op(TRACE).op(POP).op(POP).op(INCREMENT).op(TRACE).block()},
		{"a function with registers of its own, called twice",
		 A().defineFunction2("fact", 2, 0x2A, {{1, "n"}}, fact).push({A::s32(5), A::s32(1), A::str("fact")})
			 .op(CALL_FUNCTION).op(TRACE).push({A::s32(6), A::s32(1), A::str("fact")}).op(CALL_FUNCTION).op(TRACE)
			 .push({A::reg(1)}).op(TRACE).block()},
		{"functions called in turn, each again", calls_in_turn(), "h|f|g|h|f|g"},
		// A jump into the middle of a push, whose integer 0x26 then runs as Trace.
		{"a jump into an action", {0x99, 0x02, 0x00, 0x04, 0x00, 0x96, 0x05, 0x00, 0x07, 0x26, 0x00, 0x00, 0x00}},
		{"an If past the section's end",
		 {0x96, 0x02, 0x00, 0x05, 0x01, 0x9D, 0x02, 0x00, 0x40, 0x00, 0x96, 0x02, 0x00, 0x07, 0x00}},
		{"an If whose payload is short", {0x96, 0x02, 0x00, 0x05, 0x01, 0x9D, 0x01, 0x00, 0x10, 0x26}},
		{"a header cut by the end", {0x96, 0x05, 0x00, 0x07, 0x01, 0x00, 0x00, 0x00, 0x26, 0x96, 0x09}},
	};
}
//! Where the budget stops a loop: the actions it ran into the turn the budget ends in, and what the stack (from
//! the bottom) and global registers 0 and 1 hold then.
struct budget_case
{
	int actions_into_turn;
	std::vector<std::string> stack;
	std::string r0, r1 = "undefined";
};

//! Runs the loop under budgets that end in one turn of it, each twice on a fresh player (from the bytes, then
//! from the decoded instructions): the budget is spent to its last action and reported alone, and the stack and
//! registers are as each case says. actions_before: the actions before that turn.
void expect_budget_stops(const swf::action_buffer& loop, int actions_before, const std::vector<budget_case>& cases)
{
	const int saved_budget = swf::action_buffer::get_instruction_budget();
	for (const budget_case& c : cases)
	{
		const int budget = actions_before + c.actions_into_turn;
		swf::action_buffer::set_instruction_budget(budget);
		for (int run = 0; run < 2; ++run)
		{
			avm1_harness h;
			const long long before = swf::avm1_interpreter::executed_actions();
			loop.execute(&h.m_env, 0, loop.get_length(), nullptr, swf::with_stack(), false);
			EXPECT_EQ(swf::avm1_interpreter::executed_actions() - before, budget) << c.actions_into_turn;
			EXPECT_EQ(avm1_harness::errors().size(), 1u) << c.actions_into_turn;
			EXPECT_TRUE(h.logged("stopped after " + std::to_string(budget) + " actions")) << c.actions_into_turn;
			std::vector<std::string> stack;
			for (int i = 0; i < h.m_env.stack_size(); ++i)
				stack.push_back(h.m_env.bottom(i).to_string());
			EXPECT_EQ(stack, c.stack) << c.actions_into_turn << " run " << run;
			EXPECT_EQ(h.m_env.global_register_ptr(0)->to_string(), c.r0) << c.actions_into_turn;
			EXPECT_EQ(h.m_env.global_register_ptr(1)->to_string(), c.r1) << c.actions_into_turn;
		}
	}
	swf::action_buffer::set_instruction_budget(saved_budget);
}
} // namespace

TEST(DecodedSections, LaterRunsDoWhatTheFirstRunDid)
{
	for (const block_case& c : uncommon_cases())
	{
		const swf::action_buffer buffer = buffer_of(c.bytes);
		const std::string first = run_and_describe(buffer, c.prepare);
		if (c.traces != nullptr)
		{
			EXPECT_EQ(first.substr(0, first.find('\n')), std::string("traces: ") + c.traces) << c.name;
		}
		EXPECT_EQ(run_and_describe(buffer, c.prepare), first) << c.name;
		EXPECT_EQ(run_and_describe(buffer, c.prepare), first) << c.name;
	}
}

// A loop of 7 actions a turn after 3 to start: the budget's last action is the one the count reaches, also
// when it falls between a StoreRegister and its Pop or a comparison and its If.
TEST(DecodedSections, TheBudgetStopsALoopAtTheSameAction)
{
	const swf::action_buffer loop = buffer_of(A().push({A::s32(0)}).storeRegister(0).op(POP).label("top")
	                                              .push({A::reg(0)}).op(INCREMENT).storeRegister(0).op(POP)
	                                              .push({A::reg(0), A::s32(1000000)}).op(LESS).branchIfTrue("top")
	                                              .block());
	expect_budget_stops(loop, 3 + 7 * 5,
	                    {
	                        {3, {"6"}, "6"},    // after the StoreRegister, its value still on the stack
	                        {4, {}, "6"},       // after the Pop
	                        {6, {"true"}, "6"}, // after the Less, its result still on the stack
	                        {7, {}, "6"},       // after the If
	                    });
}

// A top-tested loop of 9 actions a turn after 3 to start (test, Not, If out, the step, a jump back): the
// budget's last action is the one the count reaches, also when it falls between the test, its Not and the If.
TEST(DecodedSections, TheBudgetStopsATopTestedLoopAtTheSameAction)
{
	const swf::action_buffer loop = buffer_of(A().push({A::s32(0)}).storeRegister(0).op(POP).label("test")
	                                              .push({A::reg(0), A::s32(1000000)}).op(LESS2).op(NOT)
	                                              .branchIfTrue("done").push({A::reg(0)}).op(INCREMENT)
	                                              .storeRegister(0).op(POP).jump("test").label("done").block());
	expect_budget_stops(loop, 3 + 9 * 5,
	                    {
	                        {2, {"true"}, "5"},  // after the Less2, its result still on the stack
	                        {3, {"false"}, "5"}, // after the Not
	                        {4, {}, "5"},        // after the If
	                        {7, {"6"}, "6"},     // after the StoreRegister, its value still on the stack
	                        {9, {}, "6"},        // after the jump back
	                    });
}

// A loop of 16 actions a turn after 6 to start, each fused shape in it: the test of two pushed values with its
// Not and If, arithmetic of a push's last two items, a pushed number as an operand, arithmetic stored in a
// register, and r0++ with the jump back. The budget's last action is the one the count reaches, wherever it
// falls inside a shape.
TEST(DecodedSections, TheBudgetStopsInsideEachFusedShapeAtTheSameAction)
{
	const swf::action_buffer loop = buffer_of(A().push({A::s32(0)}).storeRegister(0).op(POP).push({A::s32(0)})
	                                              .storeRegister(1).op(POP).label("test")
	                                              .push({A::reg(0), A::s32(1000000)}).op(LESS2).op(NOT)
	                                              .branchIfTrue("done").push({A::reg(1), A::reg(0), A::s32(7)})
	                                              .op(MULTIPLY).push({A::s32(3)}).op(MODULO).op(ADD2).storeRegister(1)
	                                              .op(POP).push({A::reg(0)}).op(INCREMENT).storeRegister(0).op(POP)
	                                              .jump("test").label("done").block());
	// Turn 6 starts with r0 = 5 and r1 = (0 + 7 + 14 + 21 + 28) % 3 each, summed: 0 + 1 + 2 + 0 + 1 = 4.
	expect_budget_stops(loop, 6 + 16 * 5,
	                    {{1, {"5", "1000000"}, "5", "4"}, {2, {"true"}, "5", "4"},       {3, {"false"}, "5", "4"},
	                     {4, {}, "5", "4"},               {5, {"4", "5", "7"}, "5", "4"}, {6, {"4", "35"}, "5", "4"},
	                     {7, {"4", "35", "3"}, "5", "4"}, {8, {"4", "2"}, "5", "4"},     {9, {"6"}, "5", "4"},
	                     {10, {"6"}, "5", "6"},           {11, {}, "5", "6"},            {12, {"5"}, "5", "6"},
	                     {13, {"6"}, "5", "6"},           {14, {"6"}, "6", "6"},         {15, {}, "6", "6"},
	                     {16, {}, "6", "6"}});
}

// A loop of 13 actions a turn after 3 to start that builds a text: the budget stops a pushed item's join to the
// text between the push and the Add2 as it stops the two apart. The texts joined in the first five turns
// charge the work of one action more.
TEST(DecodedSections, TheBudgetStopsAJoinOfAPushedItemAtTheSameAction)
{
	const swf::action_buffer loop = buffer_of(A().push({A::s32(0)}).storeRegister(0).op(POP).label("top")
	                                              .push({A::str("n"), A::reg(0)}).op(ADD2).push({A::str(" of ")})
	                                              .op(ADD2).push({A::reg(0)}).op(ADD2).storeRegister(1).op(POP)
	                                              .push({A::reg(0)}).op(INCREMENT).storeRegister(0).op(POP)
	                                              .jump("top").block());
	expect_budget_stops(loop, 3 + 13 * 5 + 1,
	                    {{2, {"n5"}, "5", "n4 of 4"},
	                     {3, {"n5", " of "}, "5", "n4 of 4"},
	                     {4, {"n5 of "}, "5", "n4 of 4"},
	                     {5, {"n5 of ", "5"}, "5", "n4 of 4"},
	                     {6, {"n5 of 5"}, "5", "n4 of 4"}});
}

// A loop of 6 actions a turn after 7 to start that adds a text's length: the budget stops a register's member
// read between its push and the GetMember as it stops the two apart.
TEST(DecodedSections, TheBudgetStopsAMemberReadOfAPushedRegisterAtTheSameAction)
{
	const swf::action_buffer loop = buffer_of(A().constantPool({"length"}).push({A::s32(0)}).storeRegister(0)
	                                              .op(POP).push({A::str("abc")}).storeRegister(1).op(POP).label("top")
	                                              .push({A::reg(0), A::reg(1), A::constant(0)}).op(GET_MEMBER)
	                                              .op(ADD2).storeRegister(0).op(POP).jump("top").block());
	expect_budget_stops(loop, 7 + 6 * 5,
	                    {{1, {"15", "abc", "length"}, "15", "abc"},
	                     {2, {"15", "3"}, "15", "abc"},
	                     {3, {"18"}, "15", "abc"},
	                     {4, {"18"}, "18", "abc"},
	                     {5, {}, "18", "abc"},
	                     {6, {}, "18", "abc"}});
}

// Near the stack's limit a push that does not fit stops the run: so must the fused shapes that start with a
// push, though they leave less on the stack. The stack is filled by a loop (decoded after its first turn),
// 4,096 values a turn, then by a last push of a number made a text (which the stack alone holds) that leaves
// room for the given count; after the shape, two values are dropped to make room for a trace.
TEST(DecodedSections, AFusedPushThatWouldNotFitStopsTheRunAsThePushDoes)
{
	const int limit = 1 << 20, turns = limit / 4096 - 1; // the stack holds 1,048,576 values
	const auto filled_but = [turns](int room, void (*then)(A&)) {
		A code;
		code.constantPool({"length", " of "}).push({A::str("abc")}).storeRegister(1).op(POP).push({A::s32(0)})
			.storeRegister(0).op(POP).label("fill").push(std::vector<A::Item>(4096, A::null())).push({A::reg(0)})
			.op(INCREMENT).storeRegister(0).op(POP).push({A::reg(0), A::s32(turns)}).op(LESS2)
			.branchIfTrue("fill");
		std::vector<A::Item> last(4096 - room - 1, A::null());
		last.push_back(A::s32(7));
		code.push(last).op(TO_STRING);
		then(code);
		return buffer_of(code.op(POP).op(POP).push({A::str("not reached")}).op(TRACE).block());
	};
	const std::pair<const char*, swf::action_buffer> shapes[] = {
		{"a pushed item joined", filled_but(0, [](A& code) { code.push({A::constant(1)}).op(ADD2); })},
		{"a register's member read",
		 filled_but(1, [](A& code) { code.push({A::reg(1), A::constant(0)}).op(GET_MEMBER); })},
	};
	for (const auto& shape : shapes)
	{
		avm1_harness h;
		shape.second.execute(&h.m_env, 0, shape.second.get_length(), nullptr, swf::with_stack(), false);
		EXPECT_TRUE(h.logged("the value stack is full")) << shape.first;
		EXPECT_EQ(h.trace_text(), "") << shape.first;
	}
}
