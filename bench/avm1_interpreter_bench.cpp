// AVM1 interpreter speed: three loops (registers, named variables through a constant pool, strings) against
// the same loops in JavaScript under `node --jitless` (an interpreter too), and a recursive DefineFunction2
// call.
#include "avm/action_buffer.h"
#include "avm/as_environment.h"
#include "display/character.h"
#include "display/sprite_instance.h"
#include "player/player.h"
#include "player/sprite_definition.h"
#include "player/standard_method_map.h"

#include <fixtures/Avm1Assembler.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using fixtures::Avm1Assembler;
typedef Avm1Assembler A;

namespace
{
//! An environment ready to run blocks, its target a plain character or a movie clip (whose member
//! stores also note event handlers).
struct bench_env
{
	explicit bench_env(bool clip_target = false)
	{
		swf::standard_method_map_init();
		if (clip_target)
			movie = new swf::sprite_instance(owner.get_ptr(), clip_definition.get_ptr(), nullptr, nullptr, 0);
		else
			movie = new swf::character(owner.get_ptr(), nullptr, 0);
		env.set_target(movie.get_ptr());
	}
	~bench_env()
	{
		// A clip and its script environment reference each other: the player's teardown cuts the cycle.
		movie = nullptr;
		owner->clear_heap();
	}

	swf::smart_ptr<swf::player> owner = new swf::player();
	swf::smart_ptr<swf::sprite_definition> clip_definition = new swf::sprite_definition(owner.get_ptr(), nullptr);
	swf::smart_ptr<swf::character> movie;
	swf::as_environment env{owner.get_ptr()};
};

swf::action_buffer buffer_of(const A& code)
{
	swf::action_buffer buffer;
	const std::vector<uint8_t> bytes = code.block();
	buffer.set_bytes(bytes.data(), int(bytes.size()));
	return buffer;
}

const int k_turns = 1000;

//! Nanoseconds per turn of a JavaScript loop run by node without its compiler: the median of seven timed
//! runs of 200,000 turns inside one node process; 0 when node cannot be run.
double node_ns_per_turn(const std::string& loop_body)
{
	const std::string script = "function run(N) { " + loop_body +
	                           " } const N = 200000, times = []; for (let k = 0; k < 7; k++) {"
	                           " const t0 = process.hrtime.bigint(); run(N);"
	                           " times.push(Number(process.hrtime.bigint() - t0) / N); }"
	                           " times.sort((a, b) => a - b); console.log(times[3]);";
	FILE* node = popen(("node --jitless -e '" + script + "' 2>/dev/null").c_str(), "r");
	if (!node)
		return 0;
	double ns = 0;
	if (fscanf(node, "%lf", &ns) != 1)
		ns = 0;
	return pclose(node) == 0 ? ns : 0;
}

//! Runs the block (k_turns turns of its loop) as the benchmark, then the JavaScript loop; reports both
//! times per turn and their ratio.
void compare_with_node(benchmark::State& state, const A& code, const std::string& loop_body, bool clip_target = false)
{
	bench_env b(clip_target);
	const swf::action_buffer loop = buffer_of(code);
	std::vector<double> rounds;
	for (auto _ : state)
	{
		const auto start = std::chrono::steady_clock::now();
		loop.execute(&b.env);
		rounds.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
	}
	state.SetItemsProcessed(state.iterations() * k_turns);
	const double peer = node_ns_per_turn(loop_body);
	if (peer <= 0)
		return state.SkipWithError("node --jitless could not be run");
	std::nth_element(rounds.begin(), rounds.begin() + rounds.size() / 2, rounds.end());
	const double ours = rounds[rounds.size() / 2] / k_turns;
	state.counters["ns_per_turn"] = ours;
	state.counters["node_ns_per_turn"] = peer;
	state.counters["ours_per_peer"] = ours / peer;
}

//! r1 += r0; r0++ while r0 < 1000, in registers.
void BM_RegisterLoop_AgainstNodeJitless(benchmark::State& state)
{
	compare_with_node(
		state,
		A().push({A::s32(0)}).storeRegister(0).op(0x17).push({A::s32(0)}).storeRegister(1).op(0x17).label("top")
			.push({A::reg(1), A::reg(0)}).op(0x0A).storeRegister(1).op(0x17).push({A::reg(0)}).op(0x50).storeRegister(0)
			.push({A::s32(k_turns)}).op(0x0F).branchIfTrue("top"),
		"let r0 = 0, r1 = 0; while (r0 < N) { r1 += r0; r0++; } return r1;");
}
BENCHMARK(BM_RegisterLoop_AgainstNodeJitless);

//! s = s + i; i = i + 1 while i < 1000, with the names from a constant pool: variables of the timeline, as
//! JavaScript's are properties of an object.
void named_variable_loop(benchmark::State& state, bool clip_target)
{
	const A::Item s = A::constant(0), i = A::constant(1);
	compare_with_node(
		state,
		A().constantPool({"s", "i"}).push({s, A::s32(0)}).op(0x1D).push({i, A::s32(0)}).op(0x1D).label("top")
			.push({s, s}).op(0x1C).push({i}).op(0x1C).op(0x47).op(0x1D)
			.push({i, i}).op(0x1C).push({A::s32(1)}).op(0x47).op(0x1D)
			.push({i}).op(0x1C).push({A::s32(k_turns)}).op(0x48).branchIfTrue("top"),
		"const o = {s: 0, i: 0}; while (o.i < N) { o.s = o.s + o.i; o.i = o.i + 1; } return o.s;", clip_target);
}

void BM_NamedVariableLoop_AgainstNodeJitless(benchmark::State& state)
{
	named_variable_loop(state, false);
}
BENCHMARK(BM_NamedVariableLoop_AgainstNodeJitless);

//! The same loop with a movie clip as the target, whose member stores also look for event handler names.
void BM_NamedVariableLoopOnClip_AgainstNodeJitless(benchmark::State& state)
{
	named_variable_loop(state, true);
}
BENCHMARK(BM_NamedVariableLoopOnClip_AgainstNodeJitless);

//! t = "item" + i; n += length(t); i = i + 1 while i < 1000.
void BM_StringLoop_AgainstNodeJitless(benchmark::State& state)
{
	const A::Item t = A::constant(0), n = A::constant(1), i = A::constant(2), item = A::constant(3);
	compare_with_node(
		state,
		A().constantPool({"t", "n", "i", "item"}).push({n, A::s32(0)}).op(0x1D).push({i, A::s32(0)}).op(0x1D)
			.label("top")
			.push({t, item, i}).op(0x1C).op(0x47).op(0x1D)
			.push({n, n}).op(0x1C).push({t}).op(0x1C).op(0x14).op(0x47).op(0x1D)
			.push({i, i}).op(0x1C).push({A::s32(1)}).op(0x47).op(0x1D)
			.push({i}).op(0x1C).push({A::s32(k_turns)}).op(0x48).branchIfTrue("top"),
		"let n = 0, t, i = 0; while (i < N) { t = \"item\" + i; n += t.length; i = i + 1; } return n;");
}
BENCHMARK(BM_StringLoop_AgainstNodeJitless);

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
