// Native code calling script: call_method on values, by name, with a format, and FS commands.
#include "avm1_harness.h"
#include "avm1_opcodes.h"

#include "avm/call_method.h"
#include "player/fscommand.h"

#include <gtest/gtest.h>

#include <cstdarg>

using fixtures::Avm1Assembler;
using namespace swf_test;

namespace
{
typedef Avm1Assembler A;

// Shared by the tests of this file because the callback is a plain function with no state of its
// own; clear it before use.
std::vector<std::string> s_commands;
void record_command(swf::character*, const char* command, const char* arg)
{
	s_commands.push_back(std::string(command) + "(" + arg + ")");
}

// Turns a variable argument list into the va_list that call_method_parsed takes.
const char* call_parsed(avm1_harness& h, const char* name, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	const char* result = swf::call_method_parsed(&h.m_env, nullptr, name, format, args);
	va_end(args);
	return result;
}

//! join(a, b) traces its arguments in order and returns a + "/" + b.
A join_function()
{
	// The "/" in the middle makes both additions join strings, even for numbers: 5 and "x" give
	// "5/", then "5/x". A missing argument reads as "undefined".
	return A().defineFunction("join", {"a", "b"}, A().push({A::str("a")}).op(GET_VARIABLE).push({A::str("/")})
	                                                  .op(ADD2).push({A::str("b")}).op(GET_VARIABLE).op(ADD2).op(RETURN));
}
} // namespace

TEST(HostCalls, CallMethodByNamePassesArgumentZeroOnTopAndReturnsTheResult)
{
	avm1_harness h;
	h.run(join_function());
	const swf::as_value args[2] = {swf::as_value("a"), swf::as_value("b")};
	EXPECT_EQ(std::string(swf::call_method(&h.m_env, nullptr, "join", args, 2).c_str()), "a/b");
	// Calling by name leaves the stack as it was, unlike the call on a function value tested
	// below.
	EXPECT_EQ(h.m_env.stack_size(), 0);
	EXPECT_EQ(std::string(swf::call_method(&h.m_env, nullptr, "missing", args, 2).c_str()), "undefined");
}

TEST(HostCalls, CallMethodParsedConvertsItsFormat)
{
	avm1_harness h;
	h.run(join_function());
	EXPECT_STREQ(call_parsed(h, "join", "%d, %s", 5, "x"), "5/x");
	EXPECT_STREQ(call_parsed(h, "join", "%f%ls", 1.5, L"w"), "1.5/w");
	// The rejected directive passes no argument, so both parameters are undefined.
	EXPECT_STREQ(call_parsed(h, "join", "%x"), "undefined/undefined");
	EXPECT_TRUE(h.logged("invalid fmt '%x'"));
	// Bad directives and stray characters are logged and consume no argument.
	EXPECT_STREQ(call_parsed(h, "join", "%lq %d", 4), "4/undefined");
	// The whole "%lq" is rejected and 4 is left for "%d", which makes it the first argument.
	EXPECT_TRUE(h.logged("call_method_parsed('join','%lq %d') -- invalid fmt '%lq'\n"));
	EXPECT_STREQ(call_parsed(h, "join", "d\t%s,%s", "y", "z"), "y/z");
	EXPECT_TRUE(h.logged("call_method_parsed('join','d\t%s,%s') -- invalid char 'd'\n"));
	EXPECT_EQ(h.m_env.stack_size(), 0);
}

TEST(HostCalls, CallMethodOnAFunctionValueGivesItsResult)
{
	avm1_harness h;
	h.run(join_function());
	const swf::as_value func = h.m_env.get_variable("join", swf::with_stack());
	// Arguments are pushed last first: "1" ends on top as argument zero, hence "1/2".
	h.m_env.push(swf::as_value("2"));
	h.m_env.push(swf::as_value("1"));
	const swf::as_value result = swf::call_method(func, &h.m_env, swf::as_value(), 2, h.m_env.get_top_index());
	EXPECT_EQ(std::string(result.to_string()), "1/2");
	EXPECT_EQ(h.m_env.stack_size(), 2) << "the caller removes the arguments";
	// Calling a value that is no function yields undefined.
	EXPECT_TRUE(swf::call_method(swf::as_value(3), &h.m_env, swf::as_value(), 0, 0).is_undefined());
}

TEST(HostCalls, GetUrlFsCommandCallsTheHandlerOnceWithItsArgument)
{
	avm1_harness h;
	s_commands.clear();
	h.run(A().getUrl("FSCommand:quit", "now"));
	EXPECT_TRUE(s_commands.empty()) << "no handler, nothing happens";
	swf::register_fscommand_callback(record_command);
	// The first command carries its strings in the action, the second takes them from the stack,
	// address first. Both must reach the handler without the "FSCommand:" prefix.
	h.run(A().getUrl("FSCommand:quit", "now").push({A::str("FSCommand:menu"), A::str("main")}).action(0x9A, {0}));
	// The registration outlives the harness, so it is undone here to keep later tests from
	// recording.
	swf::register_fscommand_callback(nullptr);
	ASSERT_EQ(s_commands.size(), 2u);
	EXPECT_EQ(s_commands[0], "quit(now)");
	EXPECT_EQ(s_commands[1], "menu(main)");
}
