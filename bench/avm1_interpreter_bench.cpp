// AVM1 interpreter speed: a register loop of arithmetic and branches, and a recursive DefineFunction2 call.
#include "avm/action_buffer.h"
#include "avm/as_environment.h"
#include "display/character.h"
#include "player/player.h"

#include <fixtures/Avm1Assembler.h>

#include <benchmark/benchmark.h>

using fixtures::Avm1Assembler;
typedef Avm1Assembler A;

namespace
{
//! A movie clip environment ready to run blocks.
struct bench_env
{
	swf::smart_ptr<swf::player> owner = new swf::player();
	swf::smart_ptr<swf::character> movie = new swf::character(owner.get_ptr(), nullptr, 0);
	swf::as_environment env{owner.get_ptr()};
	bench_env() { env.set_target(movie.get_ptr()); }
};

swf::action_buffer buffer_of(const A& code)
{
	swf::action_buffer buffer;
	const std::vector<uint8_t> bytes = code.block();
	buffer.set_bytes(bytes.data(), int(bytes.size()));
	return buffer;
}

void BM_RegisterLoop(benchmark::State& state)
{
	bench_env b;
	// r0 counts to 1000 while r1 sums it: about 12 actions per turn.
	const swf::action_buffer loop = buffer_of(
		A().push({A::s32(0)}).storeRegister(0).op(0x17).push({A::s32(0)}).storeRegister(1).op(0x17).label("top")
			.push({A::reg(1), A::reg(0)}).op(0x0A).storeRegister(1).op(0x17).push({A::reg(0)}).op(0x50).storeRegister(0)
			.push({A::s32(1000)}).op(0x0F).branchIfTrue("top"));
	for (auto _ : state)
		loop.execute(&b.env);
	state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RegisterLoop);

void BM_RecursiveFunction2(benchmark::State& state)
{
	bench_env b;
	A body;
	body.push({A::reg(1), A::s32(2)}).op(0x0F).op(0x12).branchIfTrue("recurse").push({A::s32(1)}).op(0x3E)
		.label("recurse").push({A::reg(1), A::reg(1), A::s32(1)}).op(0x0B).push({A::s32(1), A::str("fact")})
		.op(0x3D).op(0x0C).op(0x3E);
	buffer_of(A().defineFunction2("fact", 2, 0x2A, {{1, "n"}}, body)).execute(&b.env);
	const swf::action_buffer call = buffer_of(A().push({A::s32(20), A::s32(1), A::str("fact")}).op(0x3D).op(0x17));
	for (auto _ : state)
		call.execute(&b.env);
	state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_RecursiveFunction2);
} // namespace
