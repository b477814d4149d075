// AsBroadcaster: the "_listeners" list and its three methods on an initialised object; TextFormat: the
// constructor's arguments as named members.
#include "script_movie.h"

#include "../avm/avm1_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace builtin_test;
using swf_test::avm1_harness;

namespace
{
// Both values are built before any script runs, so they hold code to emit, not results. Each use
// of list reads the member again when that script executes.
const value b = variable("b");
const value list = member(variable("b"), "_listeners");

//! b = {} made a broadcaster; l1 and l2 = {} whose onEvent traces their name.
value setup()
{
	return value([](A& a) {
		assign("b", construct("Object")).emit(a);
		// This must run before any addListener call in a test, since it is what puts the list and
		// the three methods on the object.
		discard(call(variable("AsBroadcaster"), "initialize", {b})).emit(a);
		for (const char* name : {"l1", "l2"})
		{
			assign(name, construct("Object")).emit(a);
			const std::string text = name;
			// A handler that was reached would trace its listener's name, so a broadcast that did
			// call someone would show up as an extra entry in the expected text.
			assign_member(variable(name), "onEvent",
			              value([text](A& code) { code.defineFunction("", {}, A().push({A::str(text)}).op(swf_test::TRACE)); }))
				.emit(a);
		}
	});
}

std::vector<std::string> sorted_lines(const avm1_harness& h)
{
	// Sorting a copy leaves the harness's record in order and frees the tests from the order in
	// which a for-in loop visits names. These raw lines keep their newline, unlike the text joined
	// with bars.
	std::vector<std::string> lines = h.traces();
	std::sort(lines.begin(), lines.end());
	return lines;
}
} // namespace

TEST(AsBroadcaster, ListenersAreListedOnceEachInOrderAndNeverCalled)
{
	avm1_harness h;
	// l1 is added twice around l2, and the second time changes nothing: the length is 2, with l1
	// at position 0 and l2 at position 1.
	h.run(script({setup(), discard(call(b, "addListener", {variable("l1")})),
	              discard(call(b, "addListener", {variable("l2")})), discard(call(b, "addListener", {variable("l1")})),
	              discard(call(b, "broadcastMessage", {text("onEvent"), integer(1)})), trace(member(list, "length")),
	              trace(value([](A& a) {
		              list.emit(a);
		              a.push({A::str("0")}).op(swf_test::GET_MEMBER).push({A::str("l1")}).op(swf_test::GET_VARIABLE)
		                  .op(swf_test::EQUALS2);
	              })),
	              trace(value([](A& a) {
		              list.emit(a);
		              a.push({A::str("1")}).op(swf_test::GET_MEMBER).push({A::str("l2")}).op(swf_test::GET_VARIABLE)
		                  .op(swf_test::EQUALS2);
	              })),
	              trace(member(list, "2")), trace(member(list, "-1")), assign_member(list, "length", integer(9)),
	              trace(member(list, "length"))}));
	// After the length and the two identity checks, positions 2 and -1 lie outside the list and
	// read as null. Writing 9 to length has no effect, so it still reads 2.
	EXPECT_EQ(h.trace_text(), "2|true|true|null|null|2") << "broadcastMessage calls no one";

	h.traces().clear();
	h.run(script({discard(call(b, "removeListener", {variable("l1")})), trace(member(list, "length")),
	              trace(value([](A& a) {
		              // With l1 removed, l2 has moved down to position 0, so reading toString must
		              // give l2 itself and not a method.
		              member(list, "toString").emit(a);
		              a.push({A::str("l2")}).op(swf_test::GET_VARIABLE).op(swf_test::EQUALS2);
	              })),
	              trace_enumeration(list)}));
	// A name that is not a number reads as position 0; a for-in loop visits the positions.
	EXPECT_EQ(h.trace_text(), "1|true|0");
}

TEST(AsBroadcaster, TheListsLengthIsReadWhateverItsCase)
{
	avm1_harness h;
	h.run(script({setup(), discard(call(b, "addListener", {variable("l1")})),
	              discard(call(b, "addListener", {variable("l2")})), trace(member(list, "LENGTH")),
	              trace(member(list, "Length"))}));
	// If case mattered, these spellings would count as non-numeric names and read position 0,
	// giving l1 in place of 2.
	EXPECT_EQ(h.trace_text(), "2|2");
}

TEST(AsBroadcaster, AListenerNothingElseHoldsDropsOutAfterTheGarbagePass)
{
	avm1_harness h;
	h.run(script({setup(), discard(call(b, "addListener", {variable("l1")})),
	              discard(call(b, "addListener", {variable("l2")})), assign("l1", A::null())}));
	// The list's entry does not keep l1 alive once its variable is null. l2 is still held by its
	// own variable, so one listener remains after the two steps, which run in this order.
	h.m_player->set_as_garbage();
	h.m_player->clear_garbage();
	h.run(script({trace(member(list, "length"))}));
	EXPECT_EQ(h.trace_text(), "1");
}

TEST(AsBroadcaster, InitializeNeedsExactlyOneObjectAndGivesVisibleMembers)
{
	avm1_harness h;
	h.run(script({assign("o", construct("Object")), discard(call(variable("AsBroadcaster"), "initialize")),
	              discard(call(variable("AsBroadcaster"), "initialize", {variable("o"), integer(2)})),
	              trace_enumeration(variable("o")), discard(call(variable("AsBroadcaster"), "initialize", {variable("o")})),
	              trace_enumeration(variable("o"))}));
	// The calls with no argument and with two add nothing, so the first enumeration is empty. Had
	// the two-argument call worked, each name would appear twice here.
	const std::vector<std::string> lines = sorted_lines(h);
	EXPECT_EQ(lines, (std::vector<std::string>{"_listeners\n", "addListener\n", "broadcastMessage\n", "removeListener\n"}));
}

TEST(AsBroadcaster, MethodsWithoutAListenerListDoNothing)
{
	avm1_harness h;
	// The methods stay on the object but find a number where the list should be. addListener is
	// tried both on the object and as a plain function, and must neither replace the 3 nor log an
	// error.
	h.run(script({setup(), assign_member(b, "_listeners", integer(3)), discard(call(b, "addListener", {variable("l1")})),
	              assign("f", member(b, "addListener")), discard(call_function("f", {variable("l1")})),
	              trace(member(b, "_listeners"))}));
	EXPECT_EQ(h.trace_text(), "3");
	EXPECT_TRUE(h.errors().empty());
}

TEST(TextFormat, ArgumentsBecomeTheNamedMembersInOrderUnconverted)
{
	avm1_harness h;
	const value f = variable("f");
	// The third argument is undefined, yet color is still created: the number of arguments passed
	// decides which members exist, not their values.
	h.run(script({assign("f", construct("TextFormat", {text("Arial"), text("12"), A::undef()})), trace_enumeration(f)}));
	EXPECT_EQ(sorted_lines(h), (std::vector<std::string>{"color\n", "font\n", "size\n"}));

	h.traces().clear();
	// The type is traced because the string "12" and the number 12 would print alike.
	h.run(script({trace(value([f](A& a) {
		              member(f, "size").emit(a);
		              a.op(swf_test::TYPE_OF);
	              })),
	              trace(member(f, "font")), trace(member(f, "bold")), trace(call(f, "hasOwnProperty", {text("color")}))}));
	// bold had no argument and reads undefined, while color holds undefined but exists as an own
	// member.
	EXPECT_EQ(h.trace_text(), "string|Arial|undefined|true");
}

TEST(TextFormat, AllThirteenNamesAndNothingBeyond)
{
	avm1_harness h;
	// Fifteen arguments are two more than there are names, so 13 and 14 must land nowhere.
	std::vector<value> args;
	for (int i = 0; i < 15; ++i)
		args.push_back(integer(i));
	// TextFormat is called here without construction and still returns a filled object. The one
	// constructed with no arguments enumerates nothing, so the thirteen sorted lines all come from
	// the first.
	h.run(script({assign("f", call_function("TextFormat", args)), trace_enumeration(variable("f")),
	              assign("e", construct("TextFormat")), trace_enumeration(variable("e"))}));
	EXPECT_EQ(sorted_lines(h), (std::vector<std::string>{"align\n", "bold\n", "color\n", "font\n", "indent\n", "italic\n",
	                                                      "leading\n", "leftMargin\n", "rightMargin\n", "size\n",
	                                                      "target\n", "underline\n", "url\n"}));
	// Argument i lands in the i-th name.
	h.traces().clear();
	// These names follow the argument order, not the sorted order above, so each read must give
	// its own index, from 0 for font to 12 for leading.
	std::vector<value> reads;
	for (const char* name : {"font", "size", "color", "bold", "italic", "underline", "url", "target", "align",
	                         "leftMargin", "rightMargin", "indent", "leading"})
		reads.push_back(trace(member(variable("f"), name)));
	h.run(script(reads));
	EXPECT_EQ(h.trace_text(), "0|1|2|3|4|5|6|7|8|9|10|11|12");
}

TEST(TextFormat, ATextFieldTakesATextFormatAndNoOtherObject)
{
	avm1_harness h;
	const value field = variable("field");
	h.run(script({assign("field", construct("TextField")),
	              discard(call(field, "setTextFormat", {construct("TextFormat", {text("Arial"), integer(20)})})),
	              trace(member(call(field, "getTextFormat"), "size")), assign("plain", construct("Object")),
	              assign_member(variable("plain"), "size", integer(30)),
	              discard(call(field, "setTextFormat", {variable("plain")})),
	              trace(member(call(field, "getTextFormat"), "size"))}));
	// The plain object also has a size, 30, but the field ignores it and keeps the 20 from the
	// real TextFormat. A matching member name is not enough.
	EXPECT_EQ(h.trace_text(), "20|20");
}
