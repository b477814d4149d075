// Hostile action blocks: seeded random mutations of valid blocks (truncations, flipped bytes, huge lengths
// and counts) run to an orderly end within the instruction budget.
#include "avm1_harness.h"
#include "avm1_opcodes.h"

#include "avm/action_buffer.h"

#include <gtest/gtest.h>

#include <random>

using fixtures::Avm1Assembler;
using namespace swf_test;

namespace
{
typedef Avm1Assembler A;

std::vector<std::vector<uint8_t>> seed_blocks()
{
	A fact;
	fact.push({A::reg(1), A::s32(2)}).op(LESS).op(NOT).branchIfTrue("recurse").push({A::s32(1)}).op(RETURN)
		.label("recurse").push({A::reg(1), A::reg(1), A::s32(1)}).op(SUBTRACT).push({A::s32(1), A::str("fact")})
		.op(CALL_FUNCTION).op(MULTIPLY).op(RETURN);
	return {
		A().defineFunction2("fact", 2, 0x1FF, {{1, "n"}}, fact).push({A::s32(6), A::s32(1), A::str("fact")})
			.op(CALL_FUNCTION).op(TRACE).block(),
		A().constantPool({"a", "b", "c"}).push({A::constant(0), A::constant(1), A::constant(2)}).op(ADD2).op(ADD2)
			.op(TRACE).block(),
		A().push({A::s32(0)}).storeRegister(0).op(POP).label("top").push({A::reg(0)}).op(INCREMENT).storeRegister(0)
			.push({A::s32(20)}).op(LESS).branchIfTrue("top").block(),
		A().push({A::str("x"), A::s32(1), A::s32(1)}).op(INIT_OBJECT)
			.with(A().push({A::str("x")}).op(GET_VARIABLE).op(TRACE)).block(),
		A().push({A::s32(1), A::s32(2), A::s32(1000000000)}).op(INIT_ARRAY).push({A::s32(-5)}).op(INIT_OBJECT)
			.push({A::s32(2147483647), A::str("f")}).op(CALL_FUNCTION).push({A::s32(99), A::str("o"), A::str("m")})
			.op(CALL_METHOD).push({A::s32(-1), A::str("Object")}).op(NEW_OBJECT).block(),
		A().defineFunction("f", {"a"}, A().push({A::str("a")}).op(GET_VARIABLE).op(RETURN))
			.push({A::str("s"), A::s32(2), A::s32(1), A::str("f")}).op(CALL_FUNCTION).op(STRING_EXTRACT).op(TRACE)
			.setTarget("nowhere").getUrl("FSCommand:x", "y").gotoFrame2(true).block(),
	};
}

std::vector<uint8_t> mutate(std::vector<uint8_t> bytes, std::mt19937& rng)
{
	auto pick = [&rng](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(rng)); };
	switch (pick(4))
	{
	case 0: // truncate
		bytes.resize(pick(bytes.size()));
		break;
	case 1: // flip a few bytes
		for (int i = 0; i < 3 && !bytes.empty(); ++i)
			bytes[pick(bytes.size())] = uint8_t(rng());
		break;
	case 2: // a huge 16-bit field somewhere
		if (bytes.size() > 2)
		{
			const size_t at = pick(bytes.size() - 1);
			bytes[at] = 0xFF;
			bytes[at + 1] = uint8_t(0x7F + pick(2) * 0x80);
		}
		break;
	default: // random bytes spliced in
		for (int i = 0; i < 4; ++i)
			bytes.insert(bytes.begin() + long(pick(bytes.size() + 1)), uint8_t(rng()));
		break;
	}
	return bytes;
}
} // namespace

TEST(MutatedBlocks, SeededMutationsRunCleanAndEndWithinTheBudget)
{
	const int budget = swf::action_buffer::get_instruction_budget();
	const int small_budget = 2000;
	swf::action_buffer::set_instruction_budget(small_budget);
	std::mt19937 rng(20261212);
	const std::vector<std::vector<uint8_t>> seeds = seed_blocks();
	for (int i = 0; i < 3000; ++i)
	{
		avm1_harness h;
		const std::vector<uint8_t> bytes = mutate(seeds[size_t(i) % seeds.size()], rng);
		h.run_bytes(bytes);
		h.run_bytes(bytes);
		// The frame's stack is back to its depth and every call's registers are gone.
		ASSERT_EQ(h.m_env.stack_size(), 0) << "mutation " << i;
		ASSERT_EQ(h.m_env.m_local_register.size(), 0) << "mutation " << i;
		ASSERT_LE(h.traces().size(), size_t(2 * small_budget)) << "mutation " << i;
	}
	swf::action_buffer::set_instruction_budget(budget);
}

TEST(MutatedBlocks, HugeCountsAreCutToTheStack)
{
	avm1_harness h;
	h.run(A().push({A::s32(1), A::s32(2), A::s32(1000000000)}).op(INIT_ARRAY).push({A::str("length")}).op(GET_MEMBER)
	          .op(TRACE).push({A::s32(-3), A::str("trace")}).op(CALL_FUNCTION).op(POP));
	EXPECT_EQ(h.trace_text(), "2|undefined");
	EXPECT_TRUE(h.logged("does not fit the stack"));
}

TEST(MutatedBlocks, PayloadsAndBodiesPastTheBlockAreRefused)
{
	avm1_harness h;
	// A push claiming 0x100 bytes in a block of 6, then a function whose body runs past the end.
	h.run_bytes({0x96, 0x00, 0x01, 0x07, 0x01, 0x00});
	EXPECT_TRUE(h.logged("payload runs past the end"));
	h.run_bytes({0x9B, 0x05, 0x00, 0x00, 0x00, 0x00, 0x50, 0x00, 0x00});
	EXPECT_TRUE(h.logged("function body runs past the end"));
	h.run_bytes({0x96, 0x03, 0x00, 0x00, 0x61, 0x62, 0x26, 0x00});
	EXPECT_TRUE(h.logged("push item"));
	EXPECT_EQ(h.m_env.stack_size(), 0);
}

TEST(MutatedBlocks, RunawayPushesAndStringDoublingStopBeforeTakingAllMemory)
{
	avm1_harness h;
	std::vector<A::Item> nulls(4000, A::null());
	h.run(A().label("more").push(nulls).jump("more"));
	EXPECT_TRUE(h.logged("the value stack is full"));
	EXPECT_EQ(h.m_env.stack_size(), 0);

	const A doubling = A().push({A::str("s"), A::str("0123456789abcdef")}).op(SET_VARIABLE).label("double")
	                       .push({A::str("s"), A::str("s")}).op(GET_VARIABLE).push({A::str("s")}).op(GET_VARIABLE)
	                       .op(ADD2).op(SET_VARIABLE).jump("double");
	// The bytes joined are charged to the budget (64 an action): the default budget ends the loop first.
	h.run(doubling);
	EXPECT_TRUE(h.logged("instruction budget"));
	EXPECT_FALSE(h.logged("string longer than 16 MB"));
	// With budget enough for the bytes, the 16 MB limit on one text ends it.
	const int saved_budget = swf::action_buffer::get_instruction_budget();
	swf::action_buffer::set_instruction_budget(20000000);
	h.run(doubling);
	swf::action_buffer::set_instruction_budget(saved_budget);
	EXPECT_TRUE(h.logged("string longer than 16 MB"));
}
