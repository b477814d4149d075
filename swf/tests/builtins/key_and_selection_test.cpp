// The Key object fed through the player's key entry, its methods and listeners, and Selection.setFocus.
#include "script_movie.h"

#include "../avm/avm1_harness.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace builtin_test;
using swf_test::avm1_harness;

namespace
{
// A value holds code to emit, not an object, so this constant can serve the harness of every test:
// Key is looked up again each time a script using it runs.
const value key = variable("Key");

value key_call(const std::string& method, const std::vector<value>& args = {})
{
	return call(key, method, args);
}

//! A function that traces the text.
value tracer(const std::string& text)
{
	// The lambda copies the text because the function body is emitted later, when the caller's
	// string may be gone.
	return value([text](A& a) { a.defineFunction("", {}, A().push({A::str(text)}).op(swf_test::TRACE)); });
}

//! l = {onKeyDown: trace "down", onKeyUp: trace "up"}.
value make_listener()
{
	// The object must be assigned to l before the handlers, since each later line finds it again
	// through that variable.
	return value([](A& a) {
		assign("l", construct("Object")).emit(a);
		assign_member(variable("l"), "onKeyDown", tracer("down")).emit(a);
		assign_member(variable("l"), "onKeyUp", tracer("up")).emit(a);
	});
}

//! Runs the probes and returns what each traced, joined with '|'.
std::string probe(avm1_harness& h, const std::vector<value>& values)
{
	// Drops what key handlers or earlier probes traced, so the joined text holds the answers to
	// these values alone.
	h.traces().clear();
	std::vector<value> traces;
	for (const value& v : values)
		traces.push_back(trace(v));
	// The probes run in one script in the order given, so an answer's place in the joined text
	// tells which probe gave it.
	h.run(script(traces));
	return h.trace_text();
}
} // namespace

TEST(Key, AListenerAddedTwiceHearsEachKeyOnceUntilRemoved)
{
	avm1_harness h;
	h.run(script({make_listener(), discard(key_call("addListener", {variable("l")})),
	              discard(key_call("addListener", {variable("l")}))}));
	// The events come from the player after the script has ended. Had the second addListener made
	// a second entry, the text would be "down|down|up|up".
	h.m_player->notify_key_event(65, true);
	h.m_player->notify_key_event(65, false);
	EXPECT_EQ(h.trace_text(), "down|up");

	// One removal undoes both additions. The traces are cleared after it, so an empty text means
	// that key 66 reached no handler.
	h.run(script({discard(key_call("removeListener", {variable("l")}))}));
	h.traces().clear();
	h.m_player->notify_key_event(66, true);
	EXPECT_EQ(h.trace_text(), "");
}

TEST(Key, ListenerArgumentsThatAreMissingOrNotObjectsAreLogged)
{
	avm1_harness h;
	h.run(script({discard(key_call("addListener")), discard(key_call("addListener", {A::null()})),
	              discard(key_call("addListener", {text("l")})), discard(key_call("removeListener"))}));
	// The whole list is compared, so order and count matter too. Null and the text "l" share one
	// message because neither gives an object, while a missing argument has its own.
	EXPECT_EQ(h.errors(), (std::vector<std::string>{"key_add_listener needs one argument (the listener object)\n",
	                                                "key_add_listener passed a NULL object; ignored\n",
	                                                "key_add_listener passed a NULL object; ignored\n",
	                                                "key_remove_listener needs one argument (the listener object)\n"}));
}

TEST(Key, CodesAsciiAndKeyStates)
{
	avm1_harness h;
	// Both probes are reused below; each use asks for the key's state at that moment.
	const value is_down_65 = key_call("isDown", {integer(65)});
	const value is_down_66 = key_call("isDown", {integer(66)});
	// Before any event the last code is 0, which has no character, so getAscii gives undefined
	// rather than an empty text.
	EXPECT_EQ(probe(h, {key_call("getAscii"), key_call("getCode"), is_down_65}), "undefined|0|false");

	h.m_player->notify_key_event(65, true);
	h.m_player->notify_key_event(66, true);
	// The last event decides code and character, while each key keeps its own state: 65 is still
	// down after 66 is pressed.
	EXPECT_EQ(probe(h, {key_call("getAscii"), key_call("getCode"), is_down_65, is_down_66}), "B|66|true|true");

	h.m_player->notify_key_event(65, false);
	// A release counts as the last event as well, so the code goes back to 65 although 66 is the
	// key still held.
	EXPECT_EQ(probe(h, {key_call("getAscii"), key_call("getCode"), is_down_65, is_down_66}), "A|65|false|true");

	// Codes outside 0..222 are not in the table: ignored as events and up when asked.
	h.m_player->notify_key_event(223, true);
	h.m_player->notify_key_event(-1, true);
	// getCode still gives 65, so the two events outside the table did not become the last key. The
	// text "B" reads as false here because code 0 is up; the next step presses 0 and the same
	// question gives true.
	EXPECT_EQ(probe(h, {key_call("getCode"), key_call("isDown", {integer(223)}), key_call("isDown", {integer(-1)}),
	                    key_call("isDown", {text("B")}), key_call("isToggled", {integer(20)})}),
	          "65|false|false|false|false");

	h.m_player->notify_key_event(0, true);
	EXPECT_EQ(probe(h, {key_call("isDown", {text("B")}), key_call("getAscii")}), "true|undefined")
		<< "a text that is not a number asks for code 0";
}

TEST(Key, IsDownWithoutACodeLogsAndGivesUndefined)
{
	avm1_harness h;
	EXPECT_EQ(probe(h, {key_call("isDown")}), "undefined");
	EXPECT_TRUE(h.logged("key_is_down needs one argument (the key code)\n"));
}

TEST(Key, ConstantsAreVisibleAndWritableButTheMethodsAreHidden)
{
	avm1_harness h;
	// The constant is written as LEFT and read as left, so the 1 also shows that member names
	// match without regard to case.
	h.run(script({assign_member(key, "LEFT", integer(1)), trace(member(key, "left")), trace_enumeration(key)}));
	std::vector<std::string> lines = h.traces();
	ASSERT_FALSE(lines.empty());
	EXPECT_EQ(lines[0], "1\n");
	lines.erase(lines.begin());
	// Sorted so that the test does not depend on the order in which members are enumerated.
	std::sort(lines.begin(), lines.end());
	std::string names;
	// Each traced line ends in a newline; cutting the last character turns "TAB\n" into "TAB ".
	for (const std::string& line : lines)
		names += line.substr(0, line.size() - 1) + " ";
	// LEFT appears once although it was overwritten, and no method name such as getCode appears.
	EXPECT_EQ(names, "BACKSPACE CAPSLOCK CONTROL DELETEKEY DOWN END ENTER ESCAPE HOME INSERT LEFT PGDN PGUP RIGHT SHIFT "
	                 "SPACE TAB UP ");
	EXPECT_EQ(probe(h, {member(key, "PGDN"), member(key, "PGUP"), member(key, "DELETEKEY")}), "33|34|46");
}

TEST(Key, AKeyEventWithoutTheKeyObjectIsLoggedAndKeyPressListenersHearOnlyDowns)
{
	avm1_harness h;
	swf::smart_ptr<swf::as_object> pressed = new swf::as_object(h.m_player.get_ptr());
	h.run(script({assign("p", construct("Object")), assign_member(variable("p"), "onKeyPress", tracer("press"))}));
	// The object goes straight into the root's key press list, not through Key.addListener, so it
	// is called by another path than the listeners above.
	h.m_root->get_keypress_listener().add(h.m_env.get_variable("p", swf::with_stack()).to_object());
	h.m_player->notify_key_event(13, true);
	h.m_player->notify_key_event(13, false);
	EXPECT_EQ(h.trace_text(), "press");

	// A number in place of the Key object leaves the player nothing to pass the event to, which it
	// logs.
	h.m_player->get_global()->set_member("Key", swf::as_value(7));
	h.m_player->notify_key_event(13, true);
	EXPECT_TRUE(h.logged("swf::notify_key_event(): no Key built-in\n"));
}

TEST(Selection, SetFocusSendsTheFocusEventToADisplayObjectOnly)
{
	avm1_harness h;
	const value selection = variable("Selection");
	// setFocus is also stored on the plain object o, to be called below with something other than
	// Selection as its this.
	h.run(script({assign_member(variable("this"), "onSetFocus", tracer("focused")), assign("o", construct("Object")),
	              assign_member(variable("o"), "setFocus", member(selection, "setFocus"))}));
	// The handler runs inside the call, so its line comes before the traced result.
	EXPECT_EQ(probe(h, {call(selection, "setFocus", {variable("this")})}), "focused|true");
	// No "focused" among the answers: an unknown name, a plain object and a missing argument send
	// no event, nor does a valid clip when the method is called through o.
	EXPECT_EQ(probe(h, {call(selection, "setFocus", {text("nowhere")}), call(selection, "setFocus", {variable("o")}),
	                    call(selection, "setFocus"), call(variable("o"), "setFocus", {variable("this")})}),
	          "false|false|false|false");
}
