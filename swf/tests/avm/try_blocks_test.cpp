// Try, catch and finally blocks and Throw: a catch block runs only for a value thrown inside its try
// block, directly or from a function it calls; a finally block runs after either; an uncaught throw ends
// every running action buffer with one log line.
#include "avm1_harness.h"
#include "avm1_opcodes.h"

#include <gtest/gtest.h>

using fixtures::Avm1Assembler;
using namespace swf_test;

namespace
{
typedef Avm1Assembler A;

A say(const std::string& text)
{
	return A().push({A::str(text)}).op(TRACE);
}

A throw_text(const std::string& text)
{
	return A().push({A::str(text)}).op(THROW);
}

//! Traces "caught " + the variable e.
A trace_caught()
{
	return A().push({A::str("caught "), A::str("e")}).op(GET_VARIABLE).op(ADD2).op(TRACE);
}

A::TryBlocks try_catch_finally(const A& body)
{
	A::TryBlocks blocks;
	blocks.body = body;
	blocks.hasCatch = true;
	blocks.catchBody = trace_caught();
	blocks.hasFinally = true;
	blocks.finallyBody = say("finally");
	return blocks;
}

struct try_case
{
	const char* name;
	A code;
	const char* traced;
};
} // namespace

TEST(TryBlocks, CatchRunsOnlyForAThrownValueAndFinallyAlways)
{
	A::TryBlocks quiet = try_catch_finally(say("try"));
	A::TryBlocks quiet_without_jump = quiet;
	quiet_without_jump.jumpOverCatch = false;
	A::TryBlocks in_register = try_catch_finally(A().op(DUP).op(THROW));
	in_register.catchRegister = 2;
	in_register.catchBody = A().push({A::reg(2)}).op(TRACE);
	A::TryBlocks finally_only;
	finally_only.body = A().op(THROW);
	finally_only.hasFinally = true;
	finally_only.finallyBody = say("finally");
	A::TryBlocks catch_only;
	catch_only.body = throw_text("x");
	catch_only.hasCatch = true;
	catch_only.catchBody = trace_caught();

	const std::vector<try_case> cases = {
		{"nothing thrown", A().tryBlock(quiet).push({A::str("after")}).op(TRACE), "try|finally|after"},
		{"nothing thrown, no jump over the catch block", A().tryBlock(quiet_without_jump).push({A::str("after")}).op(TRACE),
		 "try|finally|after"},
		{"thrown in the try block",
		 A().tryBlock(try_catch_finally(A().push({A::str("try")}).op(TRACE).push({A::str("x")}).op(THROW)
		                                    .push({A::str("not reached")}).op(TRACE)))
			 .push({A::str("after")}).op(TRACE),
		 "try|caught x|finally|after"},
		{"caught into a register", A().push({A::s32(7)}).tryBlock(in_register), "7|finally"},
		{"catch without finally", A().tryBlock(catch_only).push({A::str("after")}).op(TRACE), "caught x|after"},
		{"finally without catch hands the value on to the outer try",
		 A().tryBlock(try_catch_finally(A().push({A::str("inner")}).tryBlock(finally_only).push({A::str("not reached")})
		                                    .op(TRACE))),
		 "finally|caught inner|finally"},
		{"thrown from the catch block: finally, then the outer catch",
		 A().tryBlock(try_catch_finally(A().tryBlock([] {
			 A::TryBlocks rethrow = try_catch_finally(throw_text("first"));
			 rethrow.catchBody = trace_caught().push({A::str("second")}).op(THROW);
			 return rethrow;
		 }()))),
		 "caught first|finally|caught second|finally"},
	};
	for (const try_case& c : cases)
	{
		avm1_harness h;
		h.run(c.code);
		EXPECT_EQ(h.trace_text(), c.traced) << c.name;
		EXPECT_TRUE(h.errors().empty()) << c.name;
	}
}

TEST(TryBlocks, AValueThrownInACalledFunctionUnwindsToTheCallersTry)
{
	avm1_harness h;
	h.run(A().defineFunction("thrower", {}, say("in thrower").push({A::str("o")}).op(GET_VARIABLE).op(THROW)
	                                          .push({A::str("not reached")}).op(TRACE))
	          .defineFunction("middle", {}, A().push({A::s32(0), A::str("thrower")}).op(CALL_FUNCTION).op(POP)
	                                            .push({A::str("not reached either")}).op(TRACE))
	          .push({A::str("o"), A::s32(0), A::str("Object")}).op(NEW_OBJECT).op(SET_VARIABLE)
	          .tryBlock(try_catch_finally(A().push({A::s32(0), A::str("middle")}).op(CALL_FUNCTION).op(POP)))
	          .push({A::str("e"), A::str("o")}).op(GET_VARIABLE).op(SWAP).op(GET_VARIABLE).op(EQUALS2).op(TRACE));
	EXPECT_EQ(h.trace_text(), "in thrower|caught [object Object]|finally|true") << "the very object thrown is caught";
	EXPECT_EQ(h.m_env.stack_size(), 0);
}

// Function.call is a native between the two runs: the throw ends the native's call, and the outer run's
// try block takes the value before its next action.
TEST(TryBlocks, AValueThrownThroughANativeCallUnwindsToTheRunningTry)
{
	avm1_harness h;
	h.run(A().defineFunction("thrower", {}, throw_text("through call").push({A::str("not reached")}).op(TRACE))
	          .tryBlock(try_catch_finally(A().push({A::null(), A::s32(1), A::str("thrower")}).op(GET_VARIABLE)
	                                          .push({A::str("call")}).op(CALL_METHOD).op(POP)
	                                          .push({A::str("not reached either")}).op(TRACE)))
	          .push({A::str("after")}).op(TRACE));
	EXPECT_EQ(h.trace_text(), "caught through call|finally|after");
	EXPECT_TRUE(h.errors().empty());
	EXPECT_EQ(h.m_env.stack_size(), 0);
}

TEST(TryBlocks, AReturnRunsTheFinallyBlocksItLeavesFirst)
{
	avm1_harness h;
	// f: try { try { return "r" } finally { trace "inner" } } catch ... finally { trace "outer" }
	A::TryBlocks inner;
	inner.body = A().push({A::str("r")}).op(RETURN);
	inner.hasFinally = true;
	inner.finallyBody = say("inner");
	A::TryBlocks outer = try_catch_finally(A().tryBlock(inner));
	outer.finallyBody = say("outer");
	// g: try { throw } catch { return "from catch" } finally { trace "finally" }
	A::TryBlocks from_catch = try_catch_finally(throw_text("x"));
	from_catch.catchBody = A().push({A::str("from catch")}).op(RETURN);
	h.run(A().defineFunction("f", {}, A().tryBlock(outer).push({A::str("not reached")}).op(TRACE))
	          .defineFunction("g", {}, A().tryBlock(from_catch).push({A::str("not reached")}).op(TRACE))
	          .push({A::s32(0), A::str("f")}).op(CALL_FUNCTION).op(TRACE)
	          .push({A::s32(0), A::str("g")}).op(CALL_FUNCTION).op(TRACE));
	EXPECT_EQ(h.trace_text(), "inner|outer|r|finally|from catch");
	EXPECT_EQ(h.m_env.stack_size(), 0);
}

// Compilers end a try block with a jump over its catch block, straight into the finally block: a throw
// there is not the try block's, and a return there runs that finally block only once.
TEST(TryBlocks, AFinallyBlockReachedByTheJumpOverTheCatchBlockIsNoLongerTheTryBlock)
{
	avm1_harness h;
	A::TryBlocks throws_in_finally = try_catch_finally(say("try"));
	throws_in_finally.finallyBody = say("finally").push({A::str("late")}).op(THROW);
	A::TryBlocks outer = try_catch_finally(A().tryBlock(throws_in_finally));
	outer.finallyBody = say("outer finally");
	A::TryBlocks returns_in_finally = try_catch_finally(say("try"));
	returns_in_finally.finallyBody = say("finally").push({A::str("r")}).op(RETURN);
	h.run(A().tryBlock(outer).defineFunction("f", {}, A().tryBlock(returns_in_finally))
	          .push({A::s32(0), A::str("f")}).op(CALL_FUNCTION).op(TRACE));
	EXPECT_EQ(h.trace_text(), "try|finally|caught late|outer finally|try|finally|r");
	EXPECT_EQ(h.m_env.stack_size(), 0);
}

TEST(TryBlocks, AnUncaughtThrowEndsEveryRunningBufferWithOneLogLine)
{
	avm1_harness h;
	h.run(A().defineFunction("thrower", {}, throw_text("boom").push({A::str("not reached")}).op(TRACE))
	          .push({A::s32(0), A::str("thrower")}).op(CALL_FUNCTION).op(POP).push({A::str("not reached")}).op(TRACE));
	EXPECT_EQ(h.trace_text(), "");
	EXPECT_EQ(h.errors(), std::vector<std::string>{"error: uncaught throw of 'boom'; the running actions stopped\n"});

	h.run(say("the next buffer runs"));
	EXPECT_EQ(h.trace_text(), "the next buffer runs");
}

TEST(TryBlocks, TryBlocksThatRunPastTheirSectionAreRefused)
{
	avm1_harness h;
	// Claims a 200-byte try block in a section of a few bytes.
	h.run(A().action(0x8F, {0x01, 200, 0, 0, 0, 0, 0, 'e', 0}).push({A::str("after")}).op(TRACE));
	EXPECT_EQ(h.trace_text(), "");
	EXPECT_TRUE(h.logged("try blocks run past the end of their section"));

	h.errors().clear();
	h.run(A().action(0x8F, {0x04, 1, 0}));
	EXPECT_TRUE(h.logged("try record is truncated"));
}
