// Script functions: DefineFunction2 registers and preloads, recursion, the caller's stack, Function.call,
// the bound on nested calls and the clip a placed clip's function runs in.
#include "../builtins/script_movie.h"
#include "avm1_harness.h"
#include "avm1_opcodes.h"

#include "avm/as_s_function.h"
#include "avm/call_method.h"

#include <gtest/gtest.h>

using fixtures::Avm1Assembler;
using namespace swf_test;

namespace
{
// Assembles small scripts as stack code, runs them in a player and judges them by what they trace,
// by the variables they leave behind and by the state of the environment afterwards. A call takes
// its operands from the top down: the function's name, the argument count, then the first
// argument. Arguments are therefore pushed last first, so 30, 20, 10, 3, "f" means f(10, 20, 30).
// Most tests use a fresh harness, while the last two need a placed clip and so work with a whole
// movie.
typedef Avm1Assembler A;

//! function2 fact(r1 = n): n <= 1 ? 1 : n * fact(n - 1)
A factorial()
{
	A body;
	// LESS and NOT together send every n that is not below 2 to "recurse". There, n is pushed
	// twice: SUBTRACT uses the upper copy to make the argument n - 1, while the lower copy waits
	// under the nested call for MULTIPLY. A call that disturbed its caller's stack would therefore
	// spoil the product. For n = 3 the waiting copies are 3 and 2, and the result is 3 * (2 * 1) =
	// 6.
	body.push({A::reg(1), A::s32(2)}).op(LESS).op(NOT).branchIfTrue("recurse").push({A::s32(1)}).op(RETURN)
		.label("recurse").push({A::reg(1), A::reg(1), A::s32(1)}).op(SUBTRACT).push({A::s32(1), A::str("fact")})
		.op(CALL_FUNCTION).op(MULTIPLY).op(RETURN);
	// The flags 0x2A contain no preload bit, so nothing else claims register 1 and n can be bound
	// there.
	return A().defineFunction2("fact", 2, 0x2A, {{1, "n"}}, body);
}
} // namespace

TEST(ScriptFunctions, RecursiveFactorialReturnsItsValueAndLeavesTheStackAsItWas)
{
	avm1_harness h;
	h.run(A(factorial()).push({A::s32(10), A::s32(1), A::str("fact")}).op(CALL_FUNCTION).op(TRACE));
	EXPECT_EQ(h.trace_text(), "3628800");

	// The marker lies under a call made from native code. It has to be the one entry left
	// afterwards, with every register block and local frame of the ten nested calls released.
	h.m_env.push(swf::as_value("below"));
	const swf::as_value n(10);
	EXPECT_EQ(std::string(swf::call_method(&h.m_env, nullptr, "fact", &n, 1).c_str()), "3628800");
	ASSERT_EQ(h.m_env.stack_size(), 1);
	EXPECT_EQ(std::string(h.m_env.top(0).to_string()), "below");
	EXPECT_EQ(h.m_env.m_local_register.size(), 0);
	EXPECT_EQ(h.m_env.local_frame_count(), 0);
}

TEST(ScriptFunctions, Function2PreloadsThisAndArgumentsAndBindsRegisterArguments)
{
	avm1_harness h;
	// flags 0x0005: this into r1, arguments into r2; declared arguments in r3 and r4.
	A body;
	// The third argument has no declared parameter, so only the arguments array can give it:
	// element "2" is 30. The last two traces look up this and arguments by name, because
	// preloading them into registers does not by itself remove the variables.
	body.push({A::reg(1)}).op(TYPE_OF).op(TRACE).push({A::reg(2), A::str("length")}).op(GET_MEMBER).op(TRACE)
		.push({A::reg(3)}).op(TRACE).push({A::reg(4)}).op(TRACE).push({A::reg(2), A::str("2")}).op(GET_MEMBER).op(TRACE)
		.push({A::str("this")}).op(GET_VARIABLE).op(TYPE_OF).op(TRACE).push({A::str("arguments")}).op(GET_VARIABLE)
		.op(TYPE_OF).op(TRACE);
	h.run(A().defineFunction2("f", 4, 0x0005, {{3, "a"}, {4, "b"}}, body)
	          .push({A::s32(30), A::s32(20), A::s32(10), A::s32(3), A::str("f")}).op(CALL_FUNCTION).op(POP));
	EXPECT_EQ(h.trace_text(), "object|3|10|20|30|object|object");
}

TEST(ScriptFunctions, Function2PreloadsTakeRegistersFromOneInTheirFixedOrder)
{
	avm1_harness h;
	//! Stores registers 1 to count in the variables prefix1, prefix2, ... of the calling clip.
	const auto store_registers = [](const char* prefix, int count) {
		A body;
		for (int r = 1; r <= count; ++r)
			body.push({A::str(prefix + std::to_string(r)), A::reg(r)}).op(SET_VARIABLE);
		return body;
	};
	// this, arguments, super, _root, _parent and _global (0x01D5) take registers 1 to 6; only arguments and
	// _global (0x0104) take registers 1 and 2.
	h.run(A().defineFunction2("all", 6, 0x01D5, {}, store_registers("all", 6))
	          .defineFunction2("two", 2, 0x0104, {}, store_registers("two", 2))
	          .push({A::str("o"), A::s32(0)}).op(INIT_OBJECT).op(SET_VARIABLE)
	          .push({A::str("o")}).op(GET_VARIABLE).push({A::str("all"), A::str("all")}).op(GET_VARIABLE).op(SET_MEMBER)
	          .push({A::s32(8), A::s32(7), A::s32(2), A::str("o")}).op(GET_VARIABLE)
	          .push({A::str("all")}).op(CALL_METHOD).op(POP)
	          .push({A::s32(9), A::s32(1), A::str("two")}).op(CALL_FUNCTION).op(POP));
	// A missing variable fails here under its own name, so a register that was never stored is not
	// mistaken for one that held undefined.
	const auto seen = [&h](const char* name) {
		swf::as_value v;
		EXPECT_TRUE(h.m_movie->get_member(name, &v)) << name;
		return v;
	};
	const auto length_of = [](const swf::as_value& array) {
		swf::as_value length;
		EXPECT_TRUE(array.get_member("length", &length));
		return length.to_number();
	};
	// The function "all" was called as o.all(7, 8), so this is o and arguments has two elements.
	EXPECT_EQ(seen("all1").to_object(), seen("o").to_object());
	EXPECT_EQ(length_of(seen("all2")), 2);
	EXPECT_TRUE(seen("all3").is_null()) << "a plain object's proto";
	EXPECT_EQ(seen("all4").to_object(), h.m_movie.get_ptr());
	EXPECT_EQ(seen("all5"), h.m_env.get_variable("_parent", swf::with_stack()));
	EXPECT_EQ(seen("all6").to_object(), h.m_player->get_global());
	// With only two preloads requested, _global moves down from register 6 to register 2: skipped
	// preloads leave no gaps in the numbering.
	EXPECT_EQ(length_of(seen("two1")), 1);
	EXPECT_EQ(seen("two2").to_object(), h.m_player->get_global());
}

TEST(ScriptFunctions, SuppressedArgumentsWithoutPreloadMakeNoArray)
{
	avm1_harness h;
	A body;
	body.push({A::str("arguments")}).op(GET_VARIABLE).op(TYPE_OF).op(TRACE);
	// In f, 0x0008 suppresses arguments, so the name finds nothing. In g, 0x000C adds the preload
	// bit, and the array is still made for register 1, where its length for g(7) is 1.
	h.run(A().defineFunction2("f", 1, 0x0008, {}, body).push({A::s32(0), A::str("f")}).op(CALL_FUNCTION).op(POP)
	          .defineFunction2("g", 2, 0x000C, {}, A().push({A::reg(1), A::str("length")}).op(GET_MEMBER).op(TRACE))
	          .push({A::s32(7), A::s32(1), A::str("g")}).op(CALL_FUNCTION).op(POP));
	EXPECT_EQ(h.trace_text(), "undefined|1");
}

TEST(ScriptFunctions, RegisterNumbersPastTheFunctionsBlockAreRefused)
{
	avm1_harness h;
	// Register 9 is tried in three ways although f asks for a single register: as the home of
	// parameter a, as the target of a store and as a source. Neither the argument 1 nor the stored
	// 5 may come back from it.
	h.run(A().defineFunction2("f", 1, 0, {{9, "a"}}, A().push({A::s32(5)}).storeRegister(9).push({A::reg(9)}).op(TRACE))
	          .push({A::s32(1), A::s32(1), A::str("f")}).op(CALL_FUNCTION).op(POP));
	EXPECT_EQ(h.trace_text(), "undefined");
	EXPECT_TRUE(h.logged("register"));
}

TEST(ScriptFunctions, EarlyReturnAfterPushesRestoresTheCallersStack)
{
	avm1_harness h;
	// The return takes 4 from the top and leaves 1, 2 and 3 unused. If they stayed on the stack,
	// the second trace would show 3 instead of "mark".
	h.run(A().defineFunction("f", {}, A().push({A::s32(1), A::s32(2), A::s32(3), A::s32(4)}).op(RETURN))
	          .push({A::str("mark"), A::s32(0), A::str("f")}).op(CALL_FUNCTION).op(TRACE).op(TRACE));
	EXPECT_EQ(h.trace_text(), "4|mark");
}

TEST(ScriptFunctions, NestedFunctionReadsCallerLocalsButDeclaresItsOwn)
{
	avm1_harness h;
	A inner;
	// The read comes before the declaration, so it finds outer's x through the calling frame and
	// traces 1. The declaration then makes a separate x in inner's frame; if it wrote to outer's
	// x, the second trace would be 2.
	inner.push({A::str("x")}).op(GET_VARIABLE).op(TRACE).push({A::str("x"), A::s32(2)}).op(DEFINE_LOCAL);
	A outer;
	outer.push({A::str("x"), A::s32(1)}).op(DEFINE_LOCAL).push({A::s32(0), A::str("inner")}).op(CALL_FUNCTION).op(POP)
		.push({A::str("x")}).op(GET_VARIABLE).op(TRACE);
	h.run(A().defineFunction("inner", {}, inner).defineFunction("outer", {}, outer)
	          .push({A::s32(0), A::str("outer")}).op(CALL_FUNCTION).op(POP));
	EXPECT_EQ(h.trace_text(), "1|1");
}

TEST(ScriptFunctions, FunctionCallPassesThisAndOnlyTheFirstArgument)
{
	avm1_harness h;
	A body;
	body.push({A::str("this")}).op(GET_VARIABLE).push({A::str("tag")}).op(GET_MEMBER).op(TRACE)
		.push({A::str("a")}).op(GET_VARIABLE).op(TRACE).push({A::str("b")}).op(GET_VARIABLE).op(TRACE);
	// The count of 3 given to CALL_METHOD includes the object {tag: "o"}, which becomes this, so
	// the declared parameters begin with the value after it.
	h.run(A().defineFunction("f", {"a", "b"}, body)
	          .push({A::s32(2), A::s32(1), A::str("tag"), A::str("o"), A::s32(1)}).op(INIT_OBJECT)
	          .push({A::s32(3), A::str("f")}).op(GET_VARIABLE).push({A::str("call")}).op(CALL_METHOD).op(POP));
	EXPECT_EQ(h.trace_text(), "o|1|undefined");
}

TEST(ScriptFunctions, RunawayRecursionIsStoppedInOrder)
{
	avm1_harness h;
	// The function has no end condition, so only the nesting limit stops it. Reaching that limit
	// must not end the outer script: "done" is traced after the calls have unwound, and no local
	// frame may remain.
	h.run(A().defineFunction("r", {}, A().push({A::s32(0), A::str("r")}).op(CALL_FUNCTION).op(RETURN))
	          .push({A::s32(0), A::str("r")}).op(CALL_FUNCTION).op(POP).push({A::str("done")}).op(TRACE));
	EXPECT_EQ(h.trace_text(), "done");
	EXPECT_TRUE(h.logged("nested deeper than"));
	EXPECT_EQ(h.m_env.local_frame_count(), 0);
}

TEST(ScriptFunctions, RunningTheSameFrameAgainReusesTheFunctionObject)
{
	avm1_harness h;
	// The buffer is built by hand so that both executions use the very same one. The comparison is
	// by object identity, since two separately made functions would behave alike.
	swf::action_buffer buffer;
	const std::vector<uint8_t> bytes = A().defineFunction("f", {}, A()).block();
	buffer.set_bytes(bytes.data(), int(bytes.size()));
	buffer.execute(&h.m_env);
	swf::as_value first;
	ASSERT_TRUE(h.m_env.get_member("f", &first));
	buffer.execute(&h.m_env);
	swf::as_value second;
	h.m_env.get_member("f", &second);
	EXPECT_EQ(first.to_object(), second.to_object());
}

using ScriptFunctionsInClips = builtin_test::kept_movie;

TEST_F(ScriptFunctionsInClips, AFunctionDefinedInAPlacedClipRunsInThatClipWhereverItIsCalledFrom)
{
	// Both clips hold a "mark" with different text, so the value f returns tells whose variables
	// it read.
	run(A().push({A::str("mark"), A::str("root's")}).op(SET_VARIABLE));
	// The placed clip "kid" defines f, which writes "where" and reads "mark" as variables.
	const std::vector<uint8_t> kid_code =
		A().push({A::str("mark"), A::str("kid's")}).op(SET_VARIABLE)
			.defineFunction("f", {}, A().push({A::str("where"), A::str("set")}).op(SET_VARIABLE)
			                             .push({A::str("mark")}).op(GET_VARIABLE).op(RETURN))
			.block();
	swf::action_buffer buffer;
	buffer.set_bytes(kid_code.data(), int(kid_code.size()));
	// Running the code in the kid's own environment makes the kid the clip that defines f.
	buffer.execute(child("kid")->get_environment());
	// The root calls it as a plain function of its own, with no `this`.
	A call;
	// Copying kid.f into the root's variable g allows a call that does not name the kid, so only
	// the function itself can lead back to that clip.
	call.push({A::str("g"), A::str("kid")}).op(GET_VARIABLE).push({A::str("f")}).op(GET_MEMBER).op(SET_VARIABLE);
	builtin_test::emit_report(call, builtin_test::value([](A& a) { a.push({A::s32(0), A::str("g")}).op(CALL_FUNCTION); }));
	EXPECT_EQ(run_more(call), (std::vector<std::string>{"kid's"}));
	swf::as_value where;
	EXPECT_TRUE(child("kid")->get_member("where", &where));
	EXPECT_EQ(where.to_tu_string(), "set");
	// The write is checked as well as the read: "where" must be missing from the root, which made
	// the call.
	EXPECT_FALSE(root_clip()->get_member("where", &where));
}

// A movie whose clip "kid", placed at depth 1, defines f; the root's next frame calls it as a plain function
// of its own. `this` is the caller's target, the root, while the body reads the variables of the clip that
// defined it.
TEST(ScriptFunctions, APlainCallOfAPlacedClipsFunctionHasTheCallersTargetAsThis)
{
	using namespace builtin_test;
	const A body = script({trace(member(variable("this"), "_target")), trace(variable("mark"))});
	fixtures::SwfWriter kid(8, {}, 12.0, 1);
	kid.tag(12, script({assign("mark", text("kid's")), value([body](A& a) { a.defineFunction("f", {}, body); })}).block());
	kid.showFrame();
	fixtures::SwfPlace place;
	place.characterId = 1;
	place.depth = 1;
	place.name = "kid";
	fixtures::SwfWriter movie(8, {0, 4000, 0, 4000}, 12.0, 2);
	movie.defineSprite(1, 1, kid).placeObject2(place).showFrame();
	// These actions wait for the second frame because they need kid.f, which exists only once the
	// kid's own first frame has run.
	movie.tag(12, script({assign("mark", text("root's")), assign("g", member(variable("kid"), "f")),
	                      discard(call_function("g")), discard(call(variable("kid"), "f"))})
	                  .block());
	movie.showFrame().end();

	movie_test::log_capture log;
	swf::smart_ptr<swf::player> player = new swf::player();
	{
		swf::smart_ptr<swf::movie_def_impl> def = movie_test::load_movie(movie.fws(), player.get_ptr());
		ASSERT_NE(def, nullptr);
		swf::smart_ptr<swf::root> root = def->create_instance();
		root->advance(1.0f / 12.0f);
		root->advance(1.0f / 12.0f);
	}
	player->clear_heap();
	// The plain call, then the call as the kid's method.
	EXPECT_EQ(log.traced(), (std::vector<std::string>{"/", "kid's", "/kid", "kid's"}));
}
