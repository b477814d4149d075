// AVM1 interpreter speed: three functions written as a menu's scripts are (a DefineFunction2 with its locals in
// registers and a top-tested loop: whole numbers with `%`, a label of text and numbers with its `.length`,
// members of an object) against the same functions under `node --jitless` (an interpreter too), the same
// turns on both sides and the results checked equal; and a recursive DefineFunction2 call.
#include "NodePeer.h"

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
#include <ctime>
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

//! Turns of each loop, the same on both sides: a menu's loop over its items or its digits.
const int k_turns = 1000;

//! The same function under `node --jitless` (an interpreter too), kept running beside the benchmark: it
//! computes `String(run(N))` once, then, each time it is asked, calls run(N) for a block of 50 ms and says its
//! CPU and wall time per turn. Asked between our iterations, it runs through the same minutes as ours.
class node_peer
{
public:
	//! False when node cannot run the function.
	bool start(const std::string& function)
	{
		const std::string script =
			function + "\nconst fs = process.getBuiltinModule(\"fs\"), N = " + std::to_string(k_turns) + ";"
			" fs.writeSync(1, String(run(N)) + \"\\n\");"
			" while (readLine() !== null) {"
			" const c0 = process.cpuUsage(), t0 = process.hrtime.bigint(); let runs = 0;"
			" do { run(N); runs++; } while (process.hrtime.bigint() - t0 < 50000000n);"
			" const c = process.cpuUsage(c0);"
			" fs.writeSync(1, (c.user + c.system) * 1000 / (runs * N) + \" \" +"
			" Number(process.hrtime.bigint() - t0) / (runs * N) + \"\\n\"); }";
		m_started = m_node.start({"--jitless"}, script, {}) && m_node.answer(&m_result);
		return m_started;
	}
	//! One block of turns, its times kept; false when the peer did not answer.
	bool time_a_block()
	{
		std::string reply;
		double cpu = 0, wall = 0;
		if (!m_started || !m_node.ask("block", &reply) || sscanf(reply.c_str(), "%lf %lf", &cpu, &wall) != 2 ||
		    cpu <= 0 || wall <= 0)
			return false;
		m_cpu_ns_per_turn.push_back(cpu);
		m_wall_ns_per_turn.push_back(wall);
		return true;
	}
	int blocks() const { return int(m_cpu_ns_per_turn.size()); }
	//! String(run(N)), as node printed it.
	const std::string& result() const { return m_result; }
	const std::vector<double>& cpu_ns_per_turn() const { return m_cpu_ns_per_turn; }
	const std::vector<double>& wall_ns_per_turn() const { return m_wall_ns_per_turn; }

private:
	NodePeer m_node;
	bool m_started = false;
	std::string m_result;
	std::vector<double> m_cpu_ns_per_turn, m_wall_ns_per_turn;
};

double thread_cpu_ns()
{
	timespec now{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

double median_of(std::vector<double> values)
{
	std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
	return values[values.size() / 2];
}

//! Defines the function "run" (the body, a DefineFunction2 with N in register 1 and its locals in the
//! registers after it, as a compiler writes a function) after a constant pool of the given names; then each
//! iteration calls run(k_turns) and stores the result. The same function in JavaScript runs under node, a
//! block of it after every 50 ms of ours (and at least seven blocks); the two results must agree. Reports the
//! medians of CPU and wall time per turn of both and their ratios.
void compare_with_node(benchmark::State& state, const std::vector<std::string>& pool, uint8_t registers,
                       const A& body, const std::string& javascript, bool clip_target = false)
{
	const int peer_blocks = 7;
	const double ours_ns_between_blocks = 50e6;
	node_peer peer;
	if (!peer.start(javascript))
		return state.SkipWithError("node --jitless could not be run");
	bench_env b(clip_target);
	buffer_of(A().constantPool(pool).defineFunction2("run", registers, 0x2A, {{1, "N"}}, body)).execute(&b.env);
	const swf::action_buffer call =
		buffer_of(A().push({A::str("result"), A::s32(k_turns), A::s32(1), A::str("run")}).op(0x3D).op(0x1D));
	std::vector<double> cpu_rounds, wall_rounds;
	double ours_since_block = 0;
	for (auto _ : state)
	{
		const double cpu_start = thread_cpu_ns();
		const auto start = std::chrono::steady_clock::now();
		call.execute(&b.env);
		wall_rounds.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count());
		cpu_rounds.push_back(thread_cpu_ns() - cpu_start);
		ours_since_block += wall_rounds.back();
		if (ours_since_block >= ours_ns_between_blocks)
		{
			state.PauseTiming();
			const bool answered = peer.time_a_block();
			state.ResumeTiming();
			if (!answered)
				return state.SkipWithError("node --jitless stopped answering");
			ours_since_block = 0;
		}
	}
	while (peer.blocks() < peer_blocks)
		if (!peer.time_a_block())
			return state.SkipWithError("node --jitless stopped answering");
	state.SetItemsProcessed(state.iterations() * k_turns);
	const std::string ours_result = b.env.get_variable("result", swf::with_stack()).to_string();
	if (ours_result != peer.result())
		return state.SkipWithError(("the results differ: ours " + ours_result + ", node " + peer.result()).c_str());
	const double cpu = median_of(cpu_rounds) / k_turns, wall = median_of(wall_rounds) / k_turns;
	const double node_cpu = median_of(peer.cpu_ns_per_turn()), node_wall = median_of(peer.wall_ns_per_turn());
	state.counters["cpu_ns_per_turn"] = cpu;
	state.counters["node_cpu_ns_per_turn"] = node_cpu;
	state.counters["ours_per_peer"] = wall / node_wall;
	state.counters["cpu_ours_per_peer"] = cpu / node_cpu;
}

// Registers of the loops: 1 holds N, the locals follow. Action codes as a compiler emits them.
enum : uint8_t
{
	NOT = 0x12,
	RETURN = 0x3E,
	MODULO = 0x3F,
	INIT_OBJECT = 0x43,
	ADD2 = 0x47,
	LESS2 = 0x48,
	GET_MEMBER = 0x4E,
	SET_MEMBER = 0x4F,
	INCREMENT = 0x50,
	MULTIPLY = 0x0C,
	POP = 0x17
};

//! Appends the resolved code of more (whose branches are relative, so they stay right).
A& append(A& code, const A& more)
{
	for (uint8_t byte : more.code())
		code.op(byte);
	return code;
}

//! `while (r<i> < N) { <body> r<i>++; }` as a compiler writes a top-tested loop: the test, Not, a branch out,
//! the body, the step and a jump back.
A while_below_n(uint8_t i, const A& body)
{
	A loop;
	loop.label("test").push({A::reg(i), A::reg(1)}).op(LESS2).op(NOT).branchIfTrue("done");
	return append(loop, body).push({A::reg(i)}).op(INCREMENT).storeRegister(i).op(POP).jump("test").label("done");
}

//! `var r<n> = value;`
A& local(A& code, uint8_t n, const A::Item& value)
{
	return code.push({value}).storeRegister(n).op(POP);
}

//! Whole numbers: s += (i * 7 + 3) % 11, with i and s in registers.
void BM_NumberLoop_AgainstNodeJitless(benchmark::State& state)
{
	A body;
	local(body, 2, A::s32(0));
	local(body, 3, A::s32(0));
	A turn;
	turn.push({A::reg(3), A::reg(2), A::s32(7)}).op(MULTIPLY).push({A::s32(3)}).op(ADD2).push({A::s32(11)})
		.op(MODULO).op(ADD2).storeRegister(3).op(POP);
	append(body, while_below_n(2, turn));
	body.push({A::reg(3)}).op(RETURN);
	compare_with_node(state, {}, 4, body,
	                  "function run(N) { var i = 0, s = 0; while (i < N) { s += (i * 7 + 3) % 11; i++; } return s; }");
}
BENCHMARK(BM_NumberLoop_AgainstNodeJitless);

//! A label built from text and numbers, and its length: t = "item " + i + " of " + N; n += t.length.
void BM_StringLoop_AgainstNodeJitless(benchmark::State& state)
{
	const A::Item item = A::constant(0), of = A::constant(1), length = A::constant(2);
	A body;
	local(body, 2, A::s32(0));
	local(body, 3, A::s32(0));
	A turn;
	turn.push({item, A::reg(3)}).op(ADD2).push({of}).op(ADD2).push({A::reg(1)}).op(ADD2).storeRegister(4).op(POP)
		.push({A::reg(2), A::reg(4), length}).op(GET_MEMBER).op(ADD2).storeRegister(2).op(POP);
	append(body, while_below_n(3, turn));
	body.push({A::reg(2)}).op(RETURN);
	compare_with_node(state, {"item ", " of ", "length"}, 5, body,
	                  "function run(N) { var n = 0, i = 0, t; while (i < N) { t = \"item \" + i + \" of \" + N;"
	                  " n += t.length; i++; } return n; }");
}
BENCHMARK(BM_StringLoop_AgainstNodeJitless);

//! A text grown a digit a turn, its length read each turn: s += i % 10; n += s.length.
void BM_StringBuildingLoop_AgainstNodeJitless(benchmark::State& state)
{
	const A::Item length = A::constant(0);
	A body;
	local(body, 2, A::str(""));
	local(body, 3, A::s32(0));
	local(body, 4, A::s32(0));
	A turn;
	turn.push({A::reg(2), A::reg(4), A::s32(10)}).op(MODULO).op(ADD2).storeRegister(2).op(POP)
		.push({A::reg(3), A::reg(2), length}).op(GET_MEMBER).op(ADD2).storeRegister(3).op(POP);
	append(body, while_below_n(4, turn));
	body.push({A::reg(3), A::reg(2), length}).op(GET_MEMBER).op(ADD2).op(RETURN);
	compare_with_node(state, {"length"}, 5, body,
	                  "function run(N) { var s = \"\", n = 0, i = 0; while (i < N) { s += i % 10; n += s.length;"
	                  " i++; } return n + s.length; }");
}
BENCHMARK(BM_StringBuildingLoop_AgainstNodeJitless);

//! Reads and writes of an object's members: o.x = o.x + i; o.y = o.x % 13.
void BM_ObjectLoop_AgainstNodeJitless(benchmark::State& state)
{
	const A::Item x = A::constant(0), y = A::constant(1);
	A body;
	body.push({x, A::s32(0), y, A::s32(0), A::s32(2)}).op(INIT_OBJECT).storeRegister(2).op(POP);
	local(body, 3, A::s32(0));
	A turn;
	turn.push({A::reg(2), x, A::reg(2), x}).op(GET_MEMBER).push({A::reg(3)}).op(ADD2).op(SET_MEMBER)
		.push({A::reg(2), y, A::reg(2), x}).op(GET_MEMBER).push({A::s32(13)}).op(MODULO).op(SET_MEMBER);
	append(body, while_below_n(3, turn));
	body.push({A::reg(2), x}).op(GET_MEMBER).push({A::reg(2), y}).op(GET_MEMBER).op(ADD2).op(RETURN);
	compare_with_node(state, {"x", "y"}, 4, body,
	                  "function run(N) { var o = {x: 0, y: 0}, i = 0; while (i < N) { o.x = o.x + i;"
	                  " o.y = o.x % 13; i++; } return o.x + o.y; }");
}
BENCHMARK(BM_ObjectLoop_AgainstNodeJitless);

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
