// One assembled block per action family, checked by what it traces.
#include "avm1_harness.h"
#include "avm1_opcodes.h"

#include "../player/movie_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using fixtures::Avm1Assembler;
using namespace swf_test;

namespace
{
typedef Avm1Assembler A;

//! A script, the lines it traces and a line it must log (none when null).
struct family_case
{
	const char* name;
	// The script stays an assembler value until it is run, so a table entry can be built as one
	// chain of calls and turned into bytes where a test needs them.
	Avm1Assembler code;
	// Holds the traced lines joined by "|", in the order they were traced: "8|14|6" stands for
	// three traces. An empty text means that the script must trace nothing at all.
	const char* expected;
	// Part of the message is enough: one case below gives "dict_lookup(1) is out of bounds"
	// without the "error: " before it or the "!" after it. The entries of families() leave this
	// null.
	const char* logged = nullptr;
};

//! Pushes the items, runs the action, traces the result.
Avm1Assembler binary(const A::Item& left, const A::Item& right, uint8_t action)
{
	// The left operand goes first and so lies under the right one, which is the order the actions
	// expect: 10 and 4 with SUBTRACT give 10 - 4 = 6. Swapping the two would still pass for
	// symmetric actions such as MULTIPLY.
	return A().push({left, right}).op(action).op(TRACE);
}
Avm1Assembler unary(const A::Item& operand, uint8_t action)
{
	return A().push({operand}).op(action).op(TRACE);
}

// Builds the table anew at each call. Every entry has to set up the variables, registers and
// objects it reads, because each one runs in a player of its own.
std::vector<family_case> families()
{
	// Counts go on the stack last: 20, 10, 2 with INIT_ARRAY takes 2 as the count, then 10 as
	// element 0 and 20 as element 1. Substring positions start at 1, so "abc" from 3 gives "c" and
	// a start of 0 acts as 1. ORD reads the first byte as signed: 0xC3 is 195, and 195 - 256 =
	// -61. The loop adds register 0 while it runs from 0 to 5, which makes 15. ENUMERATE2 puts
	// null below the names, so a script can pop names until it meets null.
	return {
		{"add2 of a number and a string concatenates", binary(A::s32(1), A::str("2"), ADD2), "12"},
		{"add converts both to numbers", binary(A::s32(1), A::str("2"), ADD), "3"},
		{"add2 joins into the place of a text that only its left part holds",
		 A().push({A::s32(12)}).op(TO_STRING).push({A::str("x")}).op(ADD2).op(TRACE)
			 .push({A::str("y"), A::f64(0.5)}).op(TO_STRING).op(ADD2).op(TRACE),
		 "12x|y0.5"},
		{"add2 joins numbers in their %.14g text, either side",
		 A().push({A::str("x"), A::f64(-0.25)}).op(ADD2).op(TRACE).push({A::f64(1e21), A::str("y")}).op(ADD2).op(TRACE)
			 .push({A::f64(-0.0), A::str("")}).op(ADD2).op(TRACE).push({A::f64(1.0 / 3), A::str("")}).op(ADD2).op(TRACE),
		 "x-0.25|1e+21y|-0|0.33333333333333"},
		{"add2 joins NaN, booleans and undefined by their names",
		 A().push({A::s32(0), A::s32(0)}).op(DIVIDE).push({A::str("z")}).op(ADD2).op(TRACE)
			 .push({A::boolean(true), A::undef()}).op(STRING_ADD).op(TRACE),
		 "NaNz|trueundefined"},
		{"string add joins past the inline length",
		 binary(A::str("a text longer than fifteen bytes "), A::s32(-123456), STRING_ADD), "a text longer than fifteen bytes -123456"},
		{"add2 of numbers adds", binary(A::s32(2), A::f64(0.5), ADD2), "2.5"},
		{"subtract", binary(A::s32(10), A::s32(4), SUBTRACT), "6"},
		{"multiply", binary(A::s32(6), A::s32(7), MULTIPLY), "42"},
		{"divide", binary(A::s32(1), A::s32(4), DIVIDE), "0.25"},
		{"modulo keeps the dividend's sign", binary(A::s32(-7), A::s32(2), MODULO), "-1"},
		{"modulo by zero is undefined", binary(A::s32(7), A::s32(0), MODULO), "undefined"},
		{"unsigned shift of 4294967295 by 0 reads back signed", binary(A::f64(4294967295.0), A::s32(0), BIT_URSHIFT), "-1"},
		{"unsigned shift of -1 by 0 gives 0", binary(A::s32(-1), A::s32(0), BIT_URSHIFT), "0"},
		{"left shift by 33 gives 0", binary(A::s32(1), A::s32(33), BIT_LSHIFT), "0"},
		{"left shift by 31 reaches the sign bit", binary(A::s32(1), A::s32(31), BIT_LSHIFT), "-2147483648"},
		{"arithmetic right shift past 31 fills with the sign", binary(A::s32(-8), A::s32(40), BIT_RSHIFT), "-1"},
		{"bit and, or, xor",
		 A().push({A::s32(12), A::s32(10)}).op(BIT_AND).op(TRACE).push({A::s32(12), A::s32(10)}).op(BIT_OR).op(TRACE)
			 .push({A::s32(12), A::s32(10)}).op(BIT_XOR).op(TRACE),
		 "8|14|6"},
		{"substring clamps its start to the first byte",
		 A().push({A::str("abc"), A::s32(0), A::s32(2)}).op(STRING_EXTRACT).op(TRACE), "ab"},
		{"substring stops at the end", A().push({A::str("abc"), A::s32(3), A::s32(10)}).op(STRING_EXTRACT).op(TRACE), "c"},
		{"substring with a negative count is empty",
		 A().push({A::str("abc"), A::s32(1), A::s32(-1)}).op(STRING_EXTRACT).op(STRING_LENGTH).op(TRACE), "0"},
		{"ord of a high byte is negative", unary(A::str("\xC3\xA9"), ORD), "-61"},
		{"chr", unary(A::s32(65), CHR), "A"},
		{"string length counts characters", unary(A::str("h\xC3\xA9llo"), STRING_LENGTH), "5"},
		{"less2 of strings compares bytes", binary(A::str("10"), A::str("9"), LESS2), "true"},
		{"less2 of numbers compares numbers", binary(A::s32(10), A::s32(9), LESS2), "false"},
		{"greater of strings", binary(A::str("b"), A::str("a"), GREATER), "true"},
		{"less with NaN is false", A().push({A::s32(0), A::s32(0)}).op(DIVIDE).push({A::s32(1)}).op(LESS).op(TRACE), "false"},
		{"string equals, less, greater, add",
		 A().push({A::str("a"), A::str("a")}).op(STRING_EQUALS).op(TRACE).push({A::str("a"), A::str("b")})
			 .op(STRING_LESS).op(TRACE).push({A::str("a"), A::str("b")}).op(STRING_GREATER).op(TRACE)
			 .push({A::str("a"), A::str("b")}).op(STRING_ADD).op(TRACE),
		 "true|true|false|ab"},
		{"logic", A().push({A::boolean(true), A::s32(0)}).op(AND).op(TRACE).push({A::s32(0), A::s32(3)}).op(OR).op(TRACE)
			 .push({A::s32(0)}).op(NOT).op(TRACE),
		 "false|true|true"},
		{"equality", binary(A::s32(2), A::f64(2.0), EQUALS2), "true"},
		{"NaN equals nothing, itself included",
		 A().push({A::s32(0), A::s32(0)}).op(DIVIDE).op(DUP).op(EQUALS2).op(TRACE).push({A::s32(1), A::s32(2)}).op(EQUALS2)
			 .op(TRACE),
		 "false|false"},
		{"a pushed double is read high word first", A().push({A::f64(1.5)}).op(TRACE), "1.5"},
		{"push items of every kind",
		 A().push({A::f32(0.5f), A::null(), A::undef(), A::boolean(true)}).op(TRACE).op(TRACE).op(TRACE).op(TRACE),
		 "true|undefined|null|0.5"},
		{"constant pool strings and an index past the pool",
		 A().constantPool({"hello", "x"}).push({A::constant(0)}).op(TRACE).push({A::constant(2)}).op(TRACE), "hello|0"},
		{"increment and decrement", A().push({A::s32(5)}).op(INCREMENT).op(TRACE).push({A::s32(5)}).op(DECREMENT).op(TRACE),
		 "6|4"},
		{"increment and decrement convert text, booleans and undefined",
		 A().push({A::str("2.5")}).op(INCREMENT).op(TRACE).push({A::boolean(true)}).op(DECREMENT).op(TRACE)
			 .push({A::undef()}).op(INCREMENT).op(TRACE),
		 "3.5|0|NaN"},
		{"arithmetic and comparison of a number with text or a boolean convert it",
		 A().push({A::str("8"), A::s32(3)}).op(SUBTRACT).op(TRACE).push({A::s32(3), A::boolean(true)}).op(ADD2).op(TRACE)
			 .push({A::s32(2), A::str("10")}).op(LESS2).op(TRACE).push({A::str("7"), A::s32(6)}).op(GREATER).op(TRACE),
		 "5|4|true|true"},
		{"string length of a number counts its digits", unary(A::f64(-12.5), STRING_LENGTH), "5"},
		{"to integer floors", A().push({A::f64(-1.5)}).op(TO_INTEGER).op(TRACE).push({A::f64(2.9)}).op(TO_INTEGER).op(TRACE),
		 "-2|2"},
		{"to number and to string",
		 A().push({A::str("12")}).op(TO_NUMBER).op(TYPE_OF).op(TRACE).push({A::s32(5)}).op(TO_STRING).op(TYPE_OF).op(TRACE),
		 "number|string"},
		{"duplicate and swap", A().push({A::s32(1), A::s32(2)}).op(SWAP).op(TRACE).op(DUP).op(TRACE).op(TRACE), "1|2|2"},
		{"pop on an empty stack changes nothing", A().op(POP).push({A::s32(1)}).op(TRACE), "1"},
		{"variables", A().push({A::str("v"), A::s32(5)}).op(SET_VARIABLE).push({A::str("v")}).op(GET_VARIABLE).op(TRACE), "5"},
		{"locals", A().push({A::str("l"), A::s32(7)}).op(DEFINE_LOCAL).push({A::str("l")}).op(DEFINE_LOCAL2)
			 .push({A::str("l")}).op(GET_VARIABLE).op(TRACE),
		 "7"},
		{"registers", A().push({A::s32(9)}).storeRegister(2).op(POP).push({A::reg(2)}).op(TRACE), "9"},
		{"init object and get member",
		 A().push({A::str("a"), A::s32(1), A::s32(1)}).op(INIT_OBJECT).push({A::str("a")}).op(GET_MEMBER).op(TRACE), "1"},
		{"init array", A().push({A::s32(20), A::s32(10), A::s32(2)}).op(INIT_ARRAY).op(DUP).push({A::str("0")})
			 .op(GET_MEMBER).op(TRACE).push({A::str("1")}).op(GET_MEMBER).op(TRACE),
		 "10|20"},
		{"set member, delete", A().push({A::s32(0)}).op(INIT_OBJECT).storeRegister(1).push({A::str("x"), A::s32(3)})
			 .op(SET_MEMBER).push({A::reg(1), A::str("x")}).op(DELETE).op(TRACE).push({A::reg(1), A::str("x")})
			 .op(GET_MEMBER).op(TRACE),
		 "true|undefined"},
		{"enumerate leaves the names above a null sentinel",
		 A().push({A::s32(0)}).op(INIT_OBJECT).storeRegister(1).push({A::str("a"), A::s32(1)}).op(SET_MEMBER)
			 .push({A::reg(1)}).op(ENUMERATE2).op(TRACE).op(TRACE),
		 "a|null"},
		{"init object members are hidden from enumeration",
		 A().push({A::str("a"), A::s32(1), A::s32(1)}).op(INIT_OBJECT).op(ENUMERATE2).op(TRACE), "null"},
		{"type of", A().push({A::str("s")}).op(TYPE_OF).op(TRACE).push({A::null()}).op(TYPE_OF).op(TRACE), "string|null"},
		{"a loop with a backward jump",
		 A().push({A::s32(0)}).storeRegister(0).op(POP).push({A::s32(0)}).storeRegister(1).op(POP).label("top")
			 .push({A::reg(1), A::reg(0)}).op(ADD).storeRegister(1).op(POP).push({A::reg(0)}).op(INCREMENT)
			 .storeRegister(0).push({A::s32(6)}).op(LESS).branchIfTrue("top").push({A::reg(1)}).op(TRACE),
		 "15"},
		{"a function defined and called by name",
		 A().defineFunction("f", {"a", "b"}, A().push({A::str("a")}).op(GET_VARIABLE).push({A::str("b")})
			 .op(GET_VARIABLE).op(ADD).op(RETURN))
			 .push({A::s32(3), A::s32(2), A::s32(2), A::str("f")}).op(CALL_FUNCTION).op(TRACE),
		 "5"},
		{"new object of a native class",
		 A().push({A::s32(0), A::str("Object")}).op(NEW_OBJECT).op(TYPE_OF).op(TRACE), "object"},
		{"new object of a script class runs its constructor",
		 A().defineFunction("C", {}, A().push({A::str("this")}).op(GET_VARIABLE).push({A::str("k"), A::s32(4)}).op(SET_MEMBER))
			 .push({A::s32(0), A::str("C")}).op(NEW_OBJECT).push({A::str("k")}).op(GET_MEMBER).op(TRACE),
		 "4"},
		{"with reads members of its object first",
		 A().push({A::str("x"), A::s32(1)}).op(SET_VARIABLE).push({A::str("x"), A::s32(2), A::s32(1)}).op(INIT_OBJECT)
			 .with(A().push({A::str("x")}).op(GET_VARIABLE).op(TRACE)).push({A::str("x")}).op(GET_VARIABLE).op(TRACE),
		 "2|1"},
		{"random below 1 is 0", unary(A::s32(1), RANDOM), "0"},
		{"get time is a number", A().op(GET_TIME).op(TYPE_OF).op(TRACE), "number"},
		{"return outside a function ends the run", A().push({A::s32(1)}).op(RETURN).push({A::s32(2)}).op(TRACE), ""},
		{"delete2 of a variable", A().push({A::str("d"), A::s32(1)}).op(SET_VARIABLE).push({A::str("d")}).op(DELETE2).op(TRACE)
			 .push({A::str("d")}).op(GET_VARIABLE).op(TRACE),
		 "true|undefined"},
	};
}
//! An object whose text form runs work on the script stack, as a getter's script would: each time the
//! stack grows past its storage (which moves) and shrinks back before the text is given.
class stack_moving_object : public swf::as_object
{
public:
	// Keeps a plain pointer to the environment, which therefore has to outlive every call of
	// to_string.
	stack_moving_object(swf::player* owner, swf::as_environment* env) : swf::as_object(owner), m_env(env) {}
	// Changes the stack while an action is in the middle of reading its operands. An action that
	// keeps a pointer or reference to a stack value across this call is left pointing into the old
	// storage, which is what the test using this class is there to catch.
	const char* to_string() override
	{
		// The depth to return to: the calling action still has its operands on the stack and must
		// find them at the same places.
		const int depth = m_env->stack_size();
		// One more value than the present storage has room for. It is taken once, before the
		// pushes, because the capacity rises as the stack grows: a loop that compared the size
		// with the current capacity would never end. A later call starts from the larger capacity
		// and so forces another move.
		const int past_storage = m_env->m_stack.capacity() + 1;
		while (m_env->stack_size() < past_storage)
			m_env->push(swf::as_value(1));
		// Removes exactly the values pushed above. With a depth of 2 and a target of 17, for
		// instance, 15 values are dropped and the two operands remain.
		m_env->drop(m_env->stack_size() - depth);
		// A literal lives as long as the program, so the returned pointer does not depend on the
		// stack or on this object.
		return "obj";
	}

private:
	// Not owned; in the test it is the environment of the same harness that holds the movie.
	swf::as_environment* m_env;
};
} // namespace

// Takes the object through each action that needs its text, as left operand, right operand, sole
// operand and variable name, since each of these reads the stack in its own way.
TEST(ActionFamilies, StringAndVariableActionsOnAnObjectWhoseTextMovesTheStackReadItsText)
{
	avm1_harness h;
	// As a member of the movie the object can be fetched by the scripts with GET_VARIABLE under
	// the name "o"; the assembler has no push item for an object.
	h.m_movie->set_member("o", swf::as_value(new stack_moving_object(h.m_player.get_ptr(), &h.m_env)));
	h.run(A().push({A::str("x"), A::str("o")}).op(GET_VARIABLE).op(ADD2).op(TRACE)
	          .push({A::str("o")}).op(GET_VARIABLE).push({A::str("y")}).op(STRING_ADD).op(TRACE)
	          .push({A::str("o")}).op(GET_VARIABLE).op(STRING_LENGTH).op(TRACE)
	          .push({A::str("o")}).op(GET_VARIABLE).push({A::str("obj")}).op(STRING_EQUALS).op(TRACE)
	          .push({A::str("o")}).op(GET_VARIABLE).push({A::s32(2), A::s32(2)}).op(STRING_EXTRACT).op(TRACE)
	          // The object as a variable's name, set and read.
	          .push({A::str("o")}).op(GET_VARIABLE).push({A::s32(5)}).op(SET_VARIABLE)
	          .push({A::str("o")}).op(GET_VARIABLE).op(GET_VARIABLE).push({A::str("obj")}).op(GET_VARIABLE).op(ADD2)
	          .op(TRACE));
	// The final 10 is 5 + 5: the value is stored under the object's text, then read once with the
	// object as the name and once with the plain string "obj". Both reads must reach the same
	// variable.
	EXPECT_EQ(h.trace_text(), "xobj|objy|3|true|bj|10");
}

// Runs the whole table of families(); a new action case needs only a new entry there.
TEST(ActionFamilies, EachBlockTracesItsExpectedOutput)
{
	for (const family_case& c : families())
	{
		// A fresh harness for each case keeps variables, registers and traces of one script from
		// reaching the next.
		avm1_harness h;
		h.run(c.code);
		EXPECT_EQ(h.trace_text(), c.expected) << c.name;
		// A run also drops what its script leaves behind, so a depth of 0 shows that the run
		// restored the stack, not that the script popped all it pushed.
		EXPECT_EQ(h.m_env.stack_size(), 0) << c.name << ": the frame's stack is back to its depth";
	}
}

TEST(ActionFamilies, PopOnEmptyStackLogsAndConstantIndexPastPoolLogs)
{
	avm1_harness h;
	// The pool has one entry, index 0, so index 1 is the first one past it. That push still puts a
	// value on the stack, which the second POP removes; only the first POP meets an empty stack.
	h.run(A().op(POP).constantPool({"a"}).push({A::constant(1)}).op(POP));
	EXPECT_TRUE(h.logged("error: empty stack\n"));
	EXPECT_TRUE(h.logged("error: dict_lookup(1) is out of bounds!"));
}

// The length in a push action's header is the limit for its items. An item that needs more bytes
// than are left must not borrow them from the actions that follow.
TEST(ActionFamilies, APushItemCutShortIsLoggedAndPushesNothingWhileTheItemsBeforeItStay)
{
	struct cut_case
	{
		const char* name;
		std::vector<uint8_t> item; // the last item of a push whose first item is the integer 7
	};
	// Each item opens with its type byte and then has fewer bytes than that type needs: the double
	// has four of its eight, the integer three of its four.
	const cut_case cases[] = {
		{"float of two bytes", {0x01, 0x00, 0x00}},
		{"double of four bytes", {0x06, 0x00, 0x00, 0xF0, 0x3F}},
		{"integer of three bytes", {0x07, 0x05, 0x00, 0x00}},
		{"register without its number", {0x04}},
		{"boolean without its byte", {0x05}},
		{"long constant index of one byte", {0x09, 0x00}},
		{"string without its terminator", {0x00, 'a', 'b'}},
	};
	for (const cut_case& c : cases)
	{
		avm1_harness h;
		// Code 0x96 is the push, followed by its length in two bytes, low byte first. The 5 counts
		// the first item, type 0x07 and the four bytes of the integer 7. With three header bytes
		// before it, that item fills offsets 3 to 7, so the cut item starts at 8, the offset named
		// in the expected message.
		std::vector<uint8_t> bytes = {0x96, uint8_t(5 + c.item.size()), 0x00, 0x07, 0x07, 0x00, 0x00, 0x00};
		bytes.insert(bytes.end(), c.item.begin(), c.item.end());
		// These bytes stand right where a reader that ignored the action's length would go on: the
		// cut string would take the final 0x00 for its terminator, and the boolean would take the
		// Trace code for its value.
		bytes.insert(bytes.end(), {TRACE, 0x00});
		swf::action_buffer buffer;
		buffer.set_bytes(bytes.data(), int(bytes.size()));
		for (int run = 0; run < 2; ++run) // the second run reads the items decoded by the first
		{
			// Without clearing, the message and the trace of the first run would let the second
			// run pass its checks unseen.
			h.errors().clear();
			h.traces().clear();
			buffer.execute(&h.m_env);
			EXPECT_TRUE(h.logged("push item at 8 runs past the end of its action")) << c.name << ", run " << run;
			// A single 7 shows three things: the item before the cut one was pushed, the cut one
			// added nothing on top of it, and the run went on to the Trace after the push.
			EXPECT_EQ(h.trace_text(), "7") << c.name << ", run " << run;
		}
	}
}

// A decoded push may be kept between runs, but its constants and registers have to be looked up
// each time it runs. Keeping the looked-up values would give "first" and 0 on both turns.
TEST(ActionFamilies, APushRunAgainReadsTheConstantPoolAndRegistersInForceThen)
{
	avm1_harness h;
	// The label stands after the first pool, so the loop does not declare that pool again. Turn
	// one traces from the top of the stack: literal, register 0 as 0, then "first". The pool is
	// then replaced and the register becomes 1; as 1 is less than 2 the same push runs again, now
	// with 1 and "second". At 2 the loop ends.
	h.run(A().constantPool({"first"}).push({A::s32(0)}).storeRegister(0).op(POP).label("top")
	          .push({A::constant(0), A::reg(0), A::str("literal")}).op(TRACE).op(TRACE).op(TRACE)
	          .constantPool({"second"}).push({A::reg(0)}).op(INCREMENT).storeRegister(0).push({A::s32(2)}).op(LESS)
	          .branchIfTrue("top"));
	EXPECT_EQ(h.trace_text(), "literal|0|first|literal|1|second");
}

TEST(ActionFamilies, APushDecodedBeforeGivesTheSameItemsAsItsFirstRun)
{
	// Each block runs twice from one buffer: the first run decodes its pushes, the second pushes the
	// decoded items. Items that cannot be copied as bits sit between plain ones.
	const family_case cases[] = {
		{"a register holding text between plain items",
		 A().push({A::str("t")}).storeRegister(1).op(POP).push({A::s32(1), A::reg(1), A::boolean(true)}).op(TRACE)
			 .op(TRACE).op(TRACE),
		 "true|t|1", nullptr},
		{"a register holding an object",
		 A().push({A::s32(0)}).op(INIT_OBJECT).storeRegister(2).op(POP).push({A::s32(5), A::reg(2)}).op(TYPE_OF)
			 .op(TRACE).op(TRACE),
		 "object|5", nullptr},
		{"a constant past the pool after plain items",
		 A().constantPool({"a"}).push({A::s32(3), A::constant(0), A::constant(1)}).op(TRACE).op(TRACE).op(TRACE),
		 "0|a|3", "dict_lookup(1) is out of bounds"},
		{"a register past the global four", A().push({A::s32(2), A::reg(5)}).op(TRACE).op(TRACE), "undefined|2",
		 "push register[5] -- register out of bounds"},
		{"a function's own registers, and one past them",
		 A().defineFunction2("f", 2, 0, {{1, "n"}},
		                     A().push({A::reg(1), A::s32(1)}).op(ADD2).op(TRACE).push({A::reg(2)}).op(TRACE).push({A::reg(3)})
		                         .op(TRACE))
			 .push({A::s32(4), A::s32(1), A::str("f")}).op(CALL_FUNCTION).op(POP),
		 "5|undefined|undefined", "push register[3] -- register outside this function's registers"},
		{"pushes that make the stack grow on every turn",
		 A().push({A::s32(0)}).storeRegister(0).op(POP).label("top").push({A::s32(7), A::reg(0), A::reg(0)}).op(INCREMENT)
			 .storeRegister(0).push({A::s32(100)}).op(LESS).branchIfTrue("top").op(TRACE).op(TRACE).op(TRACE),
		 "99|7|98", nullptr},
	};
	// The growing case shows why the order of its last traces matters: each turn leaves 7 and the
	// register's old value on the stack, so 100 turns leave 200 values. The top three are 99 and 7
	// from the last turn and 98 from the turn before it.
	for (const family_case& c : cases)
	{
		avm1_harness h;
		const std::vector<uint8_t> bytes = c.code.block();
		// One buffer serves both runs, since the decoded items belong to it; a buffer made inside
		// the loop would decode afresh and the second run would test nothing new.
		swf::action_buffer buffer;
		buffer.set_bytes(bytes.data(), int(bytes.size()));
		for (int run = 0; run < 2; ++run)
		{
			h.errors().clear();
			h.traces().clear();
			buffer.execute(&h.m_env);
			EXPECT_EQ(h.trace_text(), c.expected) << c.name << ", run " << run;
			// The errors were cleared before this run, so an item out of range has to be reported
			// by the decoded push as well, not just while decoding.
			if (c.logged != nullptr)
			{
				EXPECT_TRUE(h.logged(c.logged)) << c.name << ", run " << run;
			}
		}
	}
}

// Covers arithmetic, comparison, branches and registers with operands that a script's own push
// would not give: values already asked for their text.
TEST(ActionFamilies, NumbersAndBooleansHoldingTheirTextGiveTheSameResults)
{
	// Values whose text form was built hold that text: the actions take them the general way.
	struct text_case
	{
		const char* name;
		// Values are put on the stack in this order, so the last one is the right operand: {2, 3}
		// with SUBTRACT gives 2 - 3 = -1.
		std::vector<swf::as_value> below; // on the stack before the block runs, bottom first
		Avm1Assembler code;
		const char* expected;
	};
	const text_case cases[] = {
		{"add2", {2, 3}, A().op(ADD2).op(TRACE), "5"},
		{"subtract, right from left", {2, 3}, A().op(SUBTRACT).op(TRACE), "-1"},
		{"less2", {2, 3}, A().op(LESS2).op(TRACE), "true"},
		{"greater", {2, 3}, A().op(GREATER).op(TRACE), "false"},
		{"equals2", {3, 3}, A().op(EQUALS2).op(TRACE), "true"},
		{"increment", {2}, A().op(INCREMENT).op(TRACE), "3"},
		{"decrement", {2}, A().op(DECREMENT).op(TRACE), "1"},
		{"if on true", {true}, A().branchIfTrue("skip").push({A::str("not taken")}).op(TRACE).label("skip"), ""},
		{"if on false", {false}, A().branchIfTrue("skip").push({A::str("taken")}).op(TRACE).label("skip"), "taken"},
		{"store register, pop, push register", {7},
		 A().storeRegister(0).op(POP).push({A::reg(0), A::reg(0)}).op(ADD2).op(TRACE), "14"},
	};
	for (const text_case& c : cases)
	{
		avm1_harness h;
		// Taken by value, because the table is const and asking for the text can change the value
		// that holds it.
		for (swf::as_value value : c.below)
		{
			// Called for its effect on the value, not for the result. It has to come before the
			// push, or the value would go on the stack without its text.
			const std::string text = value.to_string();
			h.m_env.push(value);
		}
		h.run(c.code);
		EXPECT_EQ(h.trace_text(), c.expected) << c.name;
		// An action that failed to find its operands would log an empty stack, so this also shows
		// that the values pushed from outside were the ones used.
		EXPECT_TRUE(h.errors().empty()) << c.name;
	}
}

// The unimplemented actions log their code and leave even their operands; the multi-byte ord does nothing.
TEST(ActionFamilies, UnimplementedActionsLogAndLeaveTheStackAsItWas)
{
	struct todo_case
	{
		uint8_t code;
		// Null means that the code must log nothing at all, which is checked against the whole
		// error list.
		const char* logged;
	};
	const todo_case cases[] = {{0x08, "todo opcode: 08\n"}, {0x2C, "todo opcode: 2C\n"}, {0x31, "todo opcode: 31\n"},
	                           {0x35, "todo opcode: 35\n"}, {0x37, "todo opcode: 37\n"}, {0x45, "todo opcode: 45\n"},
	                           {0x36, nullptr}};
	for (const todo_case& c : cases)
	{
		avm1_harness h;
		// Three values are pushed so that an action taking up to three operands would be noticed:
		// all of them must come back, from the top down, as ab, 2 and 7.
		h.run(A().push({A::s32(7), A::s32(2), A::str("ab")}).op(c.code).op(TRACE).op(TRACE).op(TRACE));
		EXPECT_EQ(h.trace_text(), "ab|2|7") << int(c.code);
		if (c.logged != nullptr)
			EXPECT_TRUE(h.logged(c.logged)) << int(c.code);
		else
			EXPECT_TRUE(h.errors().empty()) << int(c.code);
	}
}

// Codes below 0x80 stand alone, while codes from 0x80 up carry a two-byte length. Skipping an
// unknown code by the wrong amount would run its payload or swallow the action after it.
TEST(ActionFamilies, CodesThatNameNoActionAreSkippedWithTheirPayload)
{
	avm1_harness h;
	// Short code 0x01, then long code 0xC0 with a two-byte payload that reads as a Trace if run.
	h.run_bytes({0x96, 0x05, 0x00, 0x07, 0x03, 0x00, 0x00, 0x00, 0x01, 0xC0, 0x02, 0x00, TRACE, TRACE, TRACE, 0x00});
	// Exactly one line: the push gives 3 and only the Trace after the payload runs. Running the
	// two payload bytes too would trace more lines.
	EXPECT_EQ(h.trace_text(), "3");
	EXPECT_FALSE(h.logged("error"));
}

TEST(ActionFamilies, SecondConstantPoolTakesOverForTheRestOfTheRun)
{
	avm1_harness h;
	// Both pushes use index 0, so only the pool in force can make their results differ.
	h.run(A().constantPool({"first"}).push({A::constant(0)}).op(TRACE).constantPool({"second"}).push({A::constant(0)}).op(TRACE));
	EXPECT_EQ(h.trace_text(), "first|second");
}

// Outside a function there are four registers, 0 to 3, so 4 is the first number refused.
TEST(ActionFamilies, StoreRegisterPastTheGlobalFourLogsAndStoresNothing)
{
	avm1_harness h;
	h.run(A().push({A::s32(1)}).storeRegister(4).op(TRACE));
	EXPECT_TRUE(h.logged("store_register[4] -- register out of bounds!"));
	// The action reads the top value without popping it, and a refused store keeps to that: the 1
	// is still there to trace.
	EXPECT_EQ(h.trace_text(), "1");
}

// The push of true takes bytes 0 to 4 and the If bytes 5 to 9, and the offset counts from the byte
// after the If. Offset 1 gives 10 + 1 = 11, the length of the block, which is a valid place to
// stop; offset 2 gives 12.
TEST(ActionFamilies, IfToTheEndOfTheSectionEndsNormallyAndOneFurtherIsRefused)
{
	avm1_harness h;
	// The block is 11 bytes; the If ends at 10, so offset 1 lands exactly on the end and 2 past it.
	h.run_bytes({0x96, 0x02, 0x00, 0x05, 0x01, 0x9D, 0x02, 0x00, 0x02, 0x00, 0x00});
	EXPECT_TRUE(h.logged("branch to offset"));
	// Both runs share one harness, so the message of the refused branch has to go before its
	// absence can be checked.
	h.errors().clear();
	h.run_bytes({0x96, 0x02, 0x00, 0x05, 0x01, 0x9D, 0x02, 0x00, 0x01, 0x00, 0x00});
	EXPECT_FALSE(h.logged("branch to offset"));
}

TEST(ActionFamilies, UnbalancedFrameCodeDoesNotGrowTheStackAcrossFrames)
{
	avm1_harness h;
	// Each frame leaves two values behind; if they were kept, the depth would be 6 after the
	// third.
	for (int frame = 0; frame < 3; ++frame)
		h.run(A().push({A::s32(1), A::s32(2)}));
	EXPECT_EQ(h.m_env.stack_size(), 0);
}

TEST(ActionFamilies, ABackwardLoopStopsAtTheInstructionBudget)
{
	avm1_harness h;
	// The budget is a static setting that all buffers share, so the old value is kept here and put
	// back right after the run. Otherwise later tests would run under the small limit.
	const int budget = swf::action_buffer::get_instruction_budget();
	swf::action_buffer::set_instruction_budget(10000);
	// The jump goes to itself and has no way out, so the run returns only if the budget stops it.
	// The limit of 10000 set above keeps that quick.
	h.run(A().label("spin").jump("spin"));
	swf::action_buffer::set_instruction_budget(budget);
	EXPECT_TRUE(h.logged("instruction budget"));
}

namespace
{
//! A clip with the label "intro" that records the frame moves and play states asked of it.
class recording_clip : public swf::character
{
public:
	explicit recording_clip(swf::player* owner) : swf::character(owner, nullptr, 0) {}
	// Writes down the number as it arrives, after any conversion by the action, and moves nothing.
	void goto_frame(int frame) override { m_log += "frame " + std::to_string(frame) + ";"; }
	// Answers false for any other label and records nothing, so a failed lookup does not show in
	// the log. The action can then go on to read the text as a number, as the cases with "3" and
	// "7.5" require.
	bool goto_labeled_frame(const char* label) override
	{
		if (std::string(label) != "intro")
			return false;
		m_log += "label intro;";
		return true;
	}
	// Every state other than PLAY is written as a stop.
	void set_play_state(play_state state) override { m_log += state == PLAY ? "play;" : "stop;"; }
	// The calls in the order they came, each closed by a semicolon, so that one comparison checks
	// the moves and their order together.
	std::string m_log;
};
} // namespace

TEST(ActionFamilies, GotoFrame2TakesANumberALabelOrANumberInTextAndDropsTheValue)
{
	struct goto_case
	{
		const char* name;
		A::Item frame;
		bool play;
		// An empty text means neither a move nor a change of play state: a frame value that cannot
		// be used must leave the clip as it was, even when play is asked for.
		const char* moves;
	};
	// Fractions lose their decimals, 4.9 giving 4 and "7.5" giving 7. The boolean true is not
	// taken as frame 1, and undefined and NaN name no frame.
	const goto_case cases[] = {
		{"number", A::s32(2), true, "frame 2;play;"},
		{"fraction as int", A::f64(4.9), false, "frame 4;stop;"},
		{"NaN", A::f64(std::nan("")), true, ""},
		{"label", A::str("intro"), false, "label intro;stop;"},
		{"digits that are no label", A::str("3"), true, "frame 3;play;"},
		{"a number in text keeps its integer part", A::str("7.5"), false, "frame 7;stop;"},
		{"neither label nor number", A::str("nowhere"), true, ""},
		{"undefined", A::undef(), true, ""},
		{"boolean", A::boolean(true), true, ""},
	};
	for (const goto_case& c : cases)
	{
		avm1_harness h;
		// The smart pointer keeps the clip alive past the run, so that its log can still be read.
		swf::smart_ptr<recording_clip> clip = new recording_clip(h.m_player.get_ptr());
		h.m_env.set_target(clip.get_ptr());
		// The text "below" lies under the frame value. Tracing it shows that the action removed
		// its own operand and nothing more, also in the cases where no frame was found.
		h.run(A().push({A::str("below"), c.frame}).gotoFrame2(c.play).op(TRACE));
		EXPECT_EQ(clip->m_log, c.moves) << c.name;
		EXPECT_EQ(h.trace_text(), "below") << c.name << ": the frame value is dropped";
	}
}

// For calls that fail, the stack matters as much as the result: name, count and arguments must go
// and one undefined take their place, or the rest of the script would work on the wrong values.
TEST(ActionFamilies, ObjectAndCallActionsOnMissingAndPresentMembers)
{
	const uint8_t k_cast = 0x2B;
	// The function literal function (n) { return "r:" + n; }.
	const A resolver = A().push({A::str("r:"), A::str("n")}).op(GET_VARIABLE).op(ADD2).op(RETURN);
	// Arguments go first, then their count, then the object where there is one, and the name on
	// top. In the case of the unknown class, 1 and 2 are arguments and the second 2 is the count;
	// finding "below" under the result proves that all of them were removed. A function defined
	// with an empty name stays on the stack as a value, which lets INIT_OBJECT take it as a
	// member. The cast takes the class below the object, INSTANCE_OF the object below the class.
	const family_case cases[] = {
		{"get member asks __resolve with the name",
		 A().push({A::str("__resolve")}).defineFunction("", {"n"}, resolver).push({A::s32(1)}).op(INIT_OBJECT)
			 .push({A::str("abc")}).op(GET_MEMBER).op(TRACE),
		 "r:abc", nullptr},
		{"get member without the member or __resolve",
		 A().push({A::str("x"), A::s32(1), A::s32(1)}).op(INIT_OBJECT).push({A::str("y")}).op(GET_MEMBER).op(TRACE),
		 "undefined", nullptr},
		{"call function of a name that is no function",
		 A().push({A::s32(0), A::str("nothing")}).op(CALL_FUNCTION).op(TRACE), "undefined",
		 "error in call_function: 'nothing' is not a function\n"},
		{"call method of a name the object lacks",
		 A().push({A::str("below"), A::s32(0), A::s32(0)}).op(INIT_OBJECT).push({A::str("nope")}).op(CALL_METHOD)
			 .op(TRACE).op(TRACE),
		 "undefined|below", "error: can't find method nope\n"},
		{"new of an unknown class removes its arguments",
		 A().push({A::str("below"), A::s32(1), A::s32(2), A::s32(2), A::str("Nowhere")}).op(NEW_OBJECT).op(TRACE)
			 .op(TRACE),
		 "undefined|below", "can't create object with unknown class 'Nowhere'\n"},
		{"new method of a script function member runs it on the new object",
		 A().push({A::s32(0), A::str("C")})
			 .defineFunction("", {}, A().push({A::str("this")}).op(GET_VARIABLE).push({A::str("k"), A::s32(4)}).op(SET_MEMBER))
			 .push({A::s32(1)}).op(INIT_OBJECT).push({A::str("C")}).op(NEW_METHOD).push({A::str("k")}).op(GET_MEMBER)
			 .op(TRACE),
		 "4", nullptr},
		{"delete of a missing member and delete2 of an undefined name are false",
		 A().push({A::s32(0)}).op(INIT_OBJECT).push({A::str("q")}).op(DELETE).op(TRACE).push({A::str("nothing")})
			 .op(DELETE2).op(TRACE),
		 "false|false", nullptr},
		{"chr of 0 is the empty string",
		 A().push({A::str("["), A::s32(0)}).op(CHR).op(ADD2).push({A::str("]")}).op(ADD2).op(TRACE), "[]", nullptr},
		{"instance of and cast keep only instances of the class",
		 A().push({A::s32(0), A::str("Object")}).op(NEW_OBJECT).storeRegister(1).op(POP)
			 .push({A::reg(1), A::str("Object")}).op(GET_VARIABLE).op(INSTANCE_OF).op(TRACE)
			 .push({A::str("Array")}).op(GET_VARIABLE).push({A::reg(1)}).op(k_cast).op(TRACE)
			 .push({A::str("Object")}).op(GET_VARIABLE).push({A::reg(1)}).op(k_cast).op(TYPE_OF).op(TRACE),
		 "true|null|object", nullptr},
		{"extends gives the subclass a prototype whose proto is the superclass's",
		 A().defineFunction("Sup", {}, A()).push({A::str("Sup")}).op(GET_VARIABLE).push({A::str("prototype")})
			 .op(GET_MEMBER).push({A::str("kind"), A::str("sup")}).op(SET_MEMBER).defineFunction("Sub", {}, A())
			 .push({A::str("Sub")}).op(GET_VARIABLE).push({A::str("Sup")}).op(GET_VARIABLE).op(EXTENDS)
			 .push({A::str("Sub")}).op(GET_VARIABLE).push({A::str("prototype")}).op(GET_MEMBER).push({A::str("kind")})
			 .op(GET_MEMBER).op(TRACE),
		 "sup", nullptr},
	};
	for (const family_case& c : cases)
	{
		avm1_harness h;
		h.run(c.code);
		EXPECT_EQ(h.trace_text(), c.expected) << c.name;
		// A case without an expected message accepts whatever was logged; only its trace and the
		// stack depth are checked.
		EXPECT_TRUE(c.logged == nullptr || h.logged(c.logged)) << c.name;
		EXPECT_EQ(h.m_env.stack_size(), 0) << c.name;
	}
}

// Outside a frame advance a run is the frame its repeated errors are told for: its count comes as it ends,
// and the next run's first error is logged again, whatever ran before.
TEST(ActionFamilies, AnErrorRepeatedOutsideAFrameIsToldWhenItsRunEnds)
{
	// The first 0 is the call's argument count and the second the member count of an empty object,
	// so the method is sure to be missing. POP removes the undefined result and keeps the loop's
	// stack level. The same assembler is returned, so the caller can go on with the chain.
	const auto callMissingMethod = [](A& a) -> A& {
		return a.push({A::s32(0), A::s32(0)}).op(INIT_OBJECT).push({A::str("nothing")}).op(CALL_METHOD).op(POP);
	};
	A loop;
	// Register 1 counts the calls: it becomes 1, 2, 3 and 4, which branch back, and then 5, which
	// does not. That makes five calls, the first logged in full and the other four told as "4 more
	// calls".
	callMissingMethod(loop.push({A::s32(0)}).storeRegister(1).op(POP).label("again"))
	    .push({A::reg(1)}).op(INCREMENT).storeRegister(1).push({A::s32(5)}).op(LESS2).branchIfTrue("again");
	// A named variable is needed because the helper takes a non-const reference, to which a
	// temporary A() cannot bind.
	A once;
	avm1_harness h;
	h.run(loop);
	EXPECT_EQ(h.errors(), (std::vector<std::string>{"error: can't find method nothing\n",
	                                                "error: can't find method: 4 more calls this frame\n"}));
	h.errors().clear();
	// The same error as before, in a new run: it must be logged in full again, and a single call
	// must bring no count line.
	h.run(callMissingMethod(once));
	EXPECT_EQ(h.errors(), (std::vector<std::string>{"error: can't find method nothing\n"}));
}

TEST(ActionFamilies, StopSoundsAsksTheInstalledBackEndAndIsHarmlessWithoutOne)
{
	const uint8_t k_stop_sounds = 0x09;
	avm1_harness h;
	// Runs before the recorder exists, so there is no back end to ask. The traced "kept" shows
	// that the action left the stack alone and the script went on.
	h.run(A().push({A::str("kept")}).op(k_stop_sounds).op(TRACE));
	EXPECT_EQ(h.trace_text(), "kept");
	// No separate call installs the recorder, so it has to be declared after the first run and
	// before the second.
	movie_test::recording_sound_handler sounds;
	h.run(A().op(k_stop_sounds));
	EXPECT_EQ(sounds.calls, std::vector<std::string>{"stop all"});
	// The errors were not cleared in between, so this covers the run without a back end as well.
	EXPECT_TRUE(h.errors().empty());
}
