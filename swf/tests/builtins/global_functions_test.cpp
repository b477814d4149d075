// The global functions that belong to no class: ASSetPropFlags, setInterval and clearInterval, trace,
// getVersion and the version texts.
#include "script_movie.h"

#include "../avm/avm1_harness.h"
#include "builtins/as_timer.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace builtin_test;
using swf_test::avm1_harness;

namespace
{
//! The traced lines, sorted (a for-in loop visits members in no set order), joined with '|'.
std::string sorted_traces(const avm1_harness& h)
{
	// Sorts a copy, so the harness keeps its lines in the order they were traced.
	std::vector<std::string> lines = h.traces();
	std::sort(lines.begin(), lines.end());
	std::string out;
	// The last character of a line is its line feed and is cut off. That holds for short lines; a
	// text long enough to be cut by trace has no line feed and would lose a real character.
	for (const std::string& line : lines)
		out += (out.empty() ? "" : "|") + line.substr(0, line.size() - 1);
	return out;
}

//! o = {a: 1, b: 2, c: 3} with visible members.
value make_abc()
{
	return value([](A& a) {
		assign("o", construct("Object")).emit(a);
		// The value follows from the letter: 'a' - 'a' + 1 is 1 and 'c' - 'a' + 1 is 3.
		for (const char* name : {"a", "b", "c"})
			assign_member(variable("o"), name, integer(name[0] - 'a' + 1)).emit(a);
	});
}

value set_prop_flags(const std::vector<value>& args)
{
	// The arguments are the object, the list of names, the bits to set and the bits to clear. The
	// number of arguments matters too, so they are passed on as given.
	return discard(call_function("ASSetPropFlags", args));
}

struct flags_case
{
	const char* call;
	std::vector<value> args;
	// Names in sorted order joined with '|'; an empty text means that the loop listed nothing.
	const char* visible;
};
} // namespace

TEST(GlobalFunctions, AssetpropflagsDecidesExactlyWhichMembersAForInLoopLists)
{
	const value o = variable("o");
	// Bit 1 hides a member. The flags are the three bits 1, 2 and 4, so 8 is masked down to 0, and
	// set and clear both being 0 is a case of its own that ignores the list: the rows naming just
	// a or b still expect nothing visible.
	const std::vector<flags_case> cases = {
		{"hide b by a list", {o, array_literal({text("b")}), integer(1)}, "a|c"},
		{"hide a and c, skipping a name o lacks and a number", {o, array_literal({text("a"), text("zz"), integer(3), text("c")}), integer(1)}, "b"},
		{"null list: every member", {o, A::null(), integer(1)}, ""},
		{"a text list counts as no list", {o, text("a,b"), integer(1)}, ""},
		{"set and clear both 0 hide every member", {o, array_literal({text("a")}), integer(0), integer(0)}, ""},
		{"set bits past 4 are dropped: 8 with clear 0 is 0 and 0", {o, array_literal({text("b")}), integer(8)}, ""},
	};
	for (const flags_case& c : cases)
	{
		// A new harness for each case, because flags and traced lines left by one case would
		// change the result of the next.
		avm1_harness h;
		h.run(script({make_abc(), set_prop_flags(c.args), trace_enumeration(o)}));
		EXPECT_EQ(sorted_traces(h), c.visible) << c.call;
	}
}

TEST(GlobalFunctions, AssetpropflagsClearsBitsThatAnEarlierCallSet)
{
	avm1_harness h;
	const value o = variable("o");
	// The second call gives all four arguments. Clearing 1 with set 0 avoids the case of two
	// zeros, which would hide everything, and touches b alone.
	h.run(script({make_abc(), set_prop_flags({o, A::null(), integer(1)}),
	              set_prop_flags({o, array_literal({text("b")}), integer(0), integer(1)}), trace_enumeration(o)}));
	EXPECT_EQ(sorted_traces(h), "b");
}

TEST(GlobalFunctions, AReadOnlyMemberSurvivesAssignmentAndDelete)
{
	avm1_harness h;
	const value o = variable("o");
	// Bit 4 goes on b alone. The same kind of assignment to a works as a control: without it, a
	// movie in which no assignment took effect would pass as well.
	h.run(script({make_abc(), set_prop_flags({o, array_literal({text("b")}), integer(4), integer(0)}),
	              assign_member(o, "b", integer(9)), assign_member(o, "a", integer(8)),
	              discard(value([](A& a) { a.push({A::str("o")}).op(swf_test::GET_VARIABLE).push({A::str("b")}).op(swf_test::DELETE); })),
	              trace(member(o, "b")), trace(member(o, "a"))}));
	// b keeps the 2 it got from make_abc through both the assignment and the delete, while a has
	// taken the 8.
	EXPECT_EQ(h.trace_text(), "2|8");
}

TEST(GlobalFunctions, AssetpropflagsOnANonObjectLogsAndChangesNothing)
{
	avm1_harness h;
	// The first call passes the text "o" and not the variable o, the second passes nothing at all;
	// both count as having no object.
	h.run(script({set_prop_flags({text("o"), A::null(), integer(1)}), set_prop_flags({})}));
	EXPECT_EQ(h.errors().size(), 2u);
	EXPECT_TRUE(h.logged("error: assetpropflags for NULL object\n"));
}

// With exactly three arguments a version-5 movie clears all three bits first, a later one clears none:
// after hiding every member, a second call with set bits 0 shows them again only in version 5 (in
// version 8 set and clear are both 0, which hides everything).
TEST(GlobalFunctions, ThreeArgumentsClearEveryBitInVersionFiveMoviesOnly)
{
	const value o = variable("o");
	// The same code is played twice, so the version is the sole difference. The text in place of a
	// list makes the second call apply to all members.
	const A code = script({make_abc(), set_prop_flags({o, A::null(), integer(1)}),
	                       set_prop_flags({o, text("anything"), integer(0)}), trace_enumeration(o)});
	{
		// The block ends the first capture before the second one starts, which keeps the names
		// traced in version 5 out of the check for version 8.
		movie_test::log_capture log;
		play_and_collect(code, 5);
		std::vector<std::string> names = log.traced();
		std::sort(names.begin(), names.end());
		EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c"}));
	}
	{
		movie_test::log_capture log;
		play_and_collect(code, 8);
		EXPECT_TRUE(log.traced().empty());
	}
}

TEST(GlobalFunctions, SetIntervalMakesATimerOnlyForAFunctionWithAnInterval)
{
	avm1_harness h;
	const value o = variable("o");
	// The body traces a text, so a timer that did call its function would show up in the trace
	// checked further down.
	const value f = value([](A& a) { a.defineFunction("", {}, A().push({A::str("called")}).op(swf_test::TRACE)); });
	// Just the last form makes a timer: an object, the name of a method it has, an interval and
	// then the arguments. A bare function with an interval, with or without an extra text, and a
	// method name the object lacks all give null.
	h.run(script({assign("o", construct("Object")), assign_member(o, "tick", f), assign("f", member(o, "tick")),
	              assign("two", call_function("setInterval", {variable("f"), integer(100)})),
	              assign("named", call_function("setInterval", {variable("f"), integer(100), text("x")})),
	              assign("missing", call_function("setInterval", {o, text("tock"), integer(100)})),
	              assign("t", call_function("setInterval", {o, text("tick"), integer(50), integer(1), text("two")}))}));
	for (const char* null_result : {"two", "named", "missing"})
		EXPECT_TRUE(h.m_env.get_variable(null_result, swf::with_stack()).is_null()) << null_result;
	swf::as_timer* timer = swf::cast_to<swf::as_timer>(h.m_env.get_variable("t", swf::with_stack()).to_object());
	ASSERT_NE(timer, nullptr);
	// The script gives the interval in milliseconds and the timer holds seconds: 50 becomes 0.05.
	EXPECT_FLOAT_EQ(timer->get_interval(), 0.05f);
	// What follows the interval is kept as arguments in the order given, with number and text
	// unchanged.
	ASSERT_EQ(timer->get_arguments().size(), 2);
	EXPECT_EQ(timer->get_arguments()[0].to_number(), 1);
	EXPECT_STREQ(timer->get_arguments()[1].to_string(), "two");
	// One listener for four calls: the calls that returned null registered nothing.
	EXPECT_EQ(h.m_root->get_advance_listener().size(), 1);

	// Fifty steps of 0.1 seconds make 5 seconds, a hundred times the interval, so a call that was
	// merely late would have come by now.
	for (int frame = 0; frame < 50; ++frame)
		h.m_root->advance(0.1f);
	EXPECT_EQ(h.trace_text(), "") << "a timer never calls its function";

	h.run(script({discard(call_function("clearInterval", {variable("t"), integer(2)}))}));
	EXPECT_EQ(h.m_root->get_advance_listener().size(), 1) << "two arguments do nothing";
	// Clearing the same timer again, or passing an object that is no timer, must do no harm.
	h.run(script({discard(call_function("clearInterval", {variable("t")})),
	              discard(call_function("clearInterval", {variable("t")})),
	              discard(call_function("clearInterval", {variable("o")}))}));
	EXPECT_EQ(h.m_root->get_advance_listener().size(), 0);
}

// The timer's function and arguments are references of the timer: a timer that nothing reaches is
// reclaimed even when its argument refers back to it.
TEST(GlobalFunctions, TheGarbagePassSeesWhatATimerHolds)
{
	avm1_harness h;
	const value o = variable("o");
	const value f = value([](A& a) { a.defineFunction("", {}, A()); });
	// Setting o to null at the end leaves the timer as the one holder of the function and of the
	// argument object.
	h.run(script({assign("o", construct("Object")), assign_member(o, "tick", f),
	              assign("t", call_function("setInterval", {o, text("tick"), integer(10), construct("Object")})),
	              assign("o", A::null())}));
	swf::as_timer* timer = swf::cast_to<swf::as_timer>(h.m_env.get_variable("t", swf::with_stack()).to_object());
	ASSERT_NE(timer, nullptr);
	swf::as_object* argument = timer->get_arguments()[0].to_object();
	ASSERT_NE(argument, nullptr);
	// Closes the cycle: the timer holds the argument, and the argument now holds the timer.
	argument->set_member("timer", swf::as_value(static_cast<swf::as_object*>(timer)));

	// The pass has two steps in this order: set_as_garbage marks the objects, then clear_garbage
	// reclaims those not found reachable. The variable t still leads to the timer here.
	h.m_player->set_as_garbage();
	h.m_player->clear_garbage();
	EXPECT_TRUE(timer->get_function().is_function()) << "a reachable timer keeps its function";
	EXPECT_EQ(h.m_root->get_advance_listener().size(), 1);

	// Drops the last way to reach the timer. After the next pass the raw pointers timer and
	// argument must not be used, so the result is checked through the listener count.
	h.run(script({assign("t", A::null())}));
	h.m_player->set_as_garbage();
	h.m_player->clear_garbage();
	EXPECT_EQ(h.m_root->get_advance_listener().size(), 0) << "the timer and its argument form a cycle no one reaches";
}

TEST(GlobalFunctions, TraceCutsATextAt499BytesAndDropsItsLineFeed)
{
	// The change of letter shows where the cut falls: 499 bytes keep the 300 x and 199 of the y.
	const std::string long_text = std::string(300, 'x') + std::string(300, 'y');
	avm1_harness h;
	// The limit includes the line feed. 498 letters and a line feed make exactly 499 bytes and
	// come through whole, while the longer text fills the space and has no room for one.
	h.run(script({trace(text(long_text)), trace(text(std::string(498, 'z'))), trace(A::undef())}));
	ASSERT_EQ(h.traces().size(), 3u);
	EXPECT_EQ(h.traces()[0], long_text.substr(0, 499));
	EXPECT_EQ(h.traces()[1], std::string(498, 'z') + "\n");
	EXPECT_EQ(h.traces()[2], "undefined\n");
}

// The variable is read in two spellings and once more through _global. All three give the same
// text, so the case of the name does not matter, and getVersion answers with a different one.
TEST(GlobalFunctions, VersionTexts)
{
	// The root movie has its own "$version", the player's name as the global one; getVersion gives the platform.
	EXPECT_EQ(report_values({call_function("getVersion"), variable("$version"), variable("$VERSION"),
	                         member(variable("_global"), "$version")}),
	          (std::vector<std::string>{"LINUX", "SwfPlayer", "SwfPlayer", "SwfPlayer"}));
}
