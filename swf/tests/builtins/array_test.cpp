// Arrays: elements are members, so any visible member counts toward "length" and takes part in the join;
// the methods are found before own members; "arguments" is an array.
#include "script_movie.h"

#include "../avm/avm1_harness.h"
#include "builtins/as_array.h"

#include <gtest/gtest.h>

using namespace builtin_test;
using swf_test::avm1_harness;

namespace
{
const value a = variable("a");

//! "length = n, listed = m": the length an array reports and the names a for-in loop visits, counted
//! independently by the loop.
value length_and_listed(const value& array)
{
	static int s_loops = 0;
	const std::string count = "count" + std::to_string(++s_loops);
	const std::string counted = "counted" + std::to_string(s_loops);
	return value([array, count, counted](A& code) {
		code.push({A::s32(0)}).storeRegister(1).op(swf_test::POP);
		array.emit(code);
		code.op(swf_test::ENUMERATE2).label(count).push({A::null()}).op(swf_test::EQUALS2).branchIfTrue(counted);
		code.push({A::reg(1)}).op(swf_test::INCREMENT).storeRegister(1).op(swf_test::POP).jump(count).label(counted);
		code.push({A::str("")});
		member(array, "length").emit(code);
		code.op(swf_test::ADD2).push({A::str("/")}).op(swf_test::ADD2).push({A::reg(1)}).op(swf_test::ADD2);
	});
}
} // namespace

TEST(Array, AVisibleMemberOfAnyNameCountsAndSortsIntoTheJoin)
{
	avm1_harness h;
	h.run(script({assign("a", array_literal({text("x"), text("y")})), assign_member(a, "b", text("B")),
	              trace(member(a, "length")), trace(as_text(a)), trace(call(a, "push", {text("z")})),
	              trace(as_text(a)), trace(call(a, "pop")), trace(member(a, "length"))}));
	// "b" sorts after the digits; push then writes "3", leaving "2" out; pop looks for "3" after counting
	// four members and finds it.
	EXPECT_EQ(h.trace_text(), "3|x,y,B|4|x,y,z,B|z|3");

	h.traces().clear();
	h.run(script({trace(call(a, "pop")), trace(member(a, "length")), trace(as_text(a))}));
	EXPECT_EQ(h.trace_text(), "undefined|3|x,y,B") << "pop looks for \"2\", which was never written";
}

TEST(Array, MethodsAreFoundBeforeOwnMembersOfTheirName)
{
	avm1_harness h;
	h.run(script({assign("a", array_literal({integer(1)})), assign_member(a, "push", integer(5)),
	              trace(call(a, "push", {integer(7)})), trace(member(a, "1")), trace(as_text(a))}));
	EXPECT_EQ(h.trace_text(), "3|undefined|1,7,5") << "the own member \"push\" is an element too";
}

TEST(Array, LengthAlwaysMatchesTheMembersAForInLoopVisits)
{
	avm1_harness h;
	const value watcher = value([](A& code) {
		// A watch on "w" that stores another element while "w" is being stored.
		code.defineFunction("", {"name", "old", "now"},
		                    A().push({A::str("this")}).op(swf_test::GET_VARIABLE).push({A::str("inner"), A::s32(1)})
		                        .op(swf_test::SET_MEMBER).push({A::str("now")}).op(swf_test::GET_VARIABLE).op(swf_test::RETURN));
	});
	h.run(script({assign("a", construct("Array", {integer(3)})), trace(length_and_listed(a)),
	              discard(call(a, "push", {integer(1)})), assign_member(a, "9", integer(2)), trace(length_and_listed(a)),
	              discard(call_function("ASSetPropFlags", {a, array_literal({text("0"), text("1")}), integer(1)})),
	              trace(length_and_listed(a)),
	              discard(call_function("ASSetPropFlags", {a, array_literal({text("1")}), integer(0), integer(1)})),
	              trace(length_and_listed(a)), assign_member(a, "0", integer(4)), trace(length_and_listed(a)),
	              discard(call(a, "watch", {text("w"), watcher})), assign_member(a, "w", integer(5)),
	              trace(length_and_listed(a)), discard(call(a, "pop")), discard(call(a, "pop")),
	              trace(length_and_listed(a))}));
	// Assigning the hidden "0" gives it the assigned value's flags: visible again.
	EXPECT_EQ(h.trace_text(), "3/3|5/5|3/3|4/4|5/5|7/7|7/7");
}

TEST(Array, AnArrayThatHoldsItselfJoinsAsEmptyWhereItRecurs)
{
	avm1_harness h;
	h.run(script({assign("a", array_literal({integer(1)})), discard(call(a, "push", {a})), trace(as_text(a)),
	              assign("b", array_literal({a, integer(2)})), trace(as_text(variable("b")))}));
	EXPECT_EQ(h.trace_text(), "1,|1,,2");
}

TEST(Array, AHugeLengthIsRefusedWithALogLine)
{
	avm1_harness h;
	const int too_long = swf::as_array::k_max_constructed_length + 1;
	h.run(script({assign("huge", construct("Array", {integer(too_long)})), trace(summary(variable("huge")))}));
	EXPECT_EQ(h.trace_text(), "0:");
	EXPECT_EQ(h.errors(), std::vector<std::string>{"error: Array(65537) is longer than 65536 elements; the array is left empty\n"});
}

TEST(Array, ArgumentsIsAnArrayOfEveryPassedValue)
{
	avm1_harness h;
	// f(a) declares one argument; three are passed.
	const A body = A().push({A::str("arguments")}).op(swf_test::GET_VARIABLE).op(swf_test::RETURN);
	h.run(A().defineFunction2("f", 2, 0, {{1, "x"}}, body));
	h.run(script({assign("args", call_function("f", {integer(1), text("two"), integer(3)})),
	              trace(summary(variable("args"))), trace(call(variable("args"), "pop")),
	              trace(value([](A& code) {
		              code.push({A::str("args")}).op(swf_test::GET_VARIABLE).push({A::str("Array")})
		                  .op(swf_test::GET_VARIABLE).op(swf_test::INSTANCE_OF);
	              }))}));
	EXPECT_EQ(h.trace_text(), "3:1,two,3|3|true");
}
