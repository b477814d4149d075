// Cost of the script automaton: interpreter operations per second, one frame of three runners, and call sites bound only on first run.
#include "fixtures/GraphWriter.h"
#include "io/BufferStream.h"
#include "io/DataStream.h"
#include "io/LittleEndian.h"
#include "script/AutomatData.h"
#include "script/AutomatManager.h"
#include "script/SkateScriptWrapper.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using fixtures::GraphWriter;
using Code = fixtures::GraphWriter::Code;

namespace
{
constexpr int GRAPH_ID = 1;

//! A skater-like graph: an idle state tests four conditions every frame and, every few frames,
//! passes through a trick state and a junction back to idle.
GraphWriter typicalGraph()
{
	GraphWriter g("Typical");
	const int entry = g.state("entry");
	const int idle = g.state("Idle");
	const int trick = g.state("Trick");
	const int junction = g.state("j", GraphWriter::JUNCTION);
	g.instruction(entry, Code().number(60).text("speed").call("Set", 2));
	g.transition(entry, idle, GraphWriter::always());
	g.transition(idle, trick,
	             Code().text("speed").call("Get", 1).number(50).op(GraphWriter::GT).text("Trick").call("GetThis", 0)
	                 .call("HasEnteredState", 2).op(GraphWriter::AND));
	g.transition(idle, trick, Code().number(100).number(0).call("Rand", 2).number(0).op(GraphWriter::LT));
	g.transition(idle, trick, Code().number(1).call("TimerGet", 1).number(0).op(GraphWriter::LT));
	g.transition(idle, trick, Code().number(0).call("TimerGet", 1).number(100).op(GraphWriter::GT));
	g.instruction(trick, Code().number(0).number(0).call("TimerSet", 2));
	g.instruction(trick, Code().text("laps").call("Inc", 1));
	g.instruction(trick, Code().text("laps").call("Get", 1).text("%d").number(0).call("SetStr", 3));
	g.transition(trick, junction, GraphWriter::always());
	g.transition(junction, idle, Code().number(2).text("laps").call("Get", 1).op(GraphWriter::MOD).number(0).op(GraphWriter::EQ));
	g.transition(junction, idle, GraphWriter::always());
	return g;
}

//! Puts a graph into the manager's cache under GRAPH_ID, as a load through the resource map would.
bool cacheGraph(const GraphWriter& graph)
{
	Automat::FreeAllAutomats();
	std::vector<uint8_t> bytes = graph.bytes();
	BufferStream buffer(Stream::MODE_READ, static_cast<int>(bytes.size()), bytes.data());
	DataStream in(buffer, DataStream::LITTLE_END);
	auto data = std::make_unique<AutomatData>(GRAPH_ID);
	if (!data->Load(in, static_cast<int>(bytes.size())))
		return false;
	Automat::GetMgr()->fileidToAutomatData[GRAPH_ID] = std::move(data);
	return true;
}

//! The registry as a full game has it: about 170 names of the runners' tables and more.
void registerGameSizedTable()
{
	static std::vector<std::string> names;
	if (!names.empty())
		return;
	for (int i = 0; i < 300; ++i)
		names.push_back("GameFunction" + std::to_string(i));
	for (const std::string& name : names)
		Automat::RegisterFunction(name.c_str());
}
} // namespace

// Operations per second of a typical condition (11 operations, two of them calls).
static void ScriptConditionOperations(benchmark::State& state)
{
	SkateScriptWrapper runner;
	runner.SetVariable("speed", 60.0f);
	runner.m_registers[3] = Token::Number(4);
	const Code code = Code().text("speed").call("Get", 1).number(50).op(GraphWriter::GT).number(3).call("Get", 1)
	                      .number(10.5f).number(2).op(GraphWriter::ADD).op(GraphWriter::LT).op(GraphWriter::AND);
	std::vector<char> bytes(code.bytes().begin(), code.bytes().end());
	constexpr int OPERATIONS = 11;
	for (auto _ : state)
		benchmark::DoNotOptimize(runner.Execute(bytes.data(), static_cast<int>(bytes.size())));
	state.SetItemsProcessed(state.iterations() * OPERATIONS);
}
BENCHMARK(ScriptConditionOperations);

// One frame of the game's three runners (world, skater, control manager) on a typical graph.
static void ScriptThreeRunnersFrame(benchmark::State& state)
{
	registerGameSizedTable();
	if (!cacheGraph(typicalGraph()))
		state.SkipWithError("the typical graph does not load");
	SkateScriptWrapper runners[3];
	for (SkateScriptWrapper& runner : runners)
		runner.LoadAutomat(GRAPH_ID, false);
	for (auto _ : state)
	{
		for (SkateScriptWrapper& runner : runners)
			runner.Update(16);
	}
	state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ScriptThreeRunnersFrame);

// A call site's first run looks its name up in the registry (here behind 300 other names) and
// binds it; later runs go by index. Arg 0: unbound every run; arg 1: bound once. The counter
// "bound" confirms the code was rewritten to the bound call.
static void ScriptCallSite(benchmark::State& state)
{
	registerGameSizedTable();
	SkateScriptWrapper runner;
	const Code code = Code().call("IsGamePaused", 0);
	std::vector<char> bytes(code.bytes().begin(), code.bytes().end());
	const bool rebind = state.range(0) == 0;
	zaz::u8* opcode = reinterpret_cast<zaz::u8*>(bytes.data());
	for (auto _ : state)
	{
		if (rebind)
			writeLE32(opcode, 30);
		benchmark::DoNotOptimize(runner.Execute(bytes.data(), static_cast<int>(bytes.size())));
	}
	state.counters["bound"] = readLE32(opcode) == 31 ? 1 : 0;
}
BENCHMARK(ScriptCallSite)->Arg(0)->Arg(1);
