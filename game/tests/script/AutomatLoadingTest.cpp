// Loading compiled graphs: sharing by resource id, call sites bound once for every runner, the entry state, refusal of malformed files.
#include "ScriptTestSupport.h"

#include "fixtures/ByteWriter.h"
#include "io/LittleEndian.h"
#include "script/AutomatData.h"
#include "script/AutomatManager.h"
#include "script/AutomatState.h"

#include <cstring>

namespace
{
// Covers the graph manager and the runners together. Files are added first and map() is called
// after them, and only then are the names turned into ids.
class AutomatLoading : public ScriptData
{
protected:
	// Asks the manager with no runner in between, so a refused graph shows as null here, where a
	// runner would hold an empty automaton instead.
	AutomatData* load(const char* name) { return Automat::GetMgr()->GetAutomatData(id(name)); }
};

//! A graph whose entry state calls "Inc" on register 0 when entered.
GraphWriter counterGraph()
{
	GraphWriter g("Counter");
	const int entry = g.state("entry");
	// The 0 pushed is the register number, the call's single argument.
	g.instruction(entry, Code().number(0).call("Inc", 1));
	return g;
}
} // namespace

// Running a call rewrites the code that both runners share. The index written into it is the
// registry's, not a runner's local one, so it is valid for either of them.
TEST_F(AutomatLoading, OneGraphIsSharedAndACallSiteBoundByOneRunnerIsBoundForTheOther)
{
	addGraph("Counter.graphml", counterGraph());
	map();
	Scriptable first, second;
	first.m_registers[0] = second.m_registers[0] = Token::Number(0);
	first.LoadAutomat(id("Counter.graphml"), false);
	// The underscore spelling has to resolve to the same id as the dotted one, or the two runners
	// would not share a graph.
	second.LoadAutomat(id("Counter_graphml"), false);
	ASSERT_NE(first.GetCurrentAutomat(), nullptr);
	ASSERT_NE(second.GetCurrentAutomat(), nullptr);
	AutomatData* graph = first.GetCurrentAutomat()->m_data;
	EXPECT_EQ(graph, second.GetCurrentAutomat()->m_data);

	const Instruction& code = graph->GetEntryState()->m_instructions[0];
	// The push takes 8 bytes, so the call's first word is at offset 8 and its second at 12. The
	// first reads 30 while unbound and 31 after a run, when the second holds the function index.
	const zaz::u8* callSite = reinterpret_cast<const zaz::u8*>(code.m_data.get()) + 8; // after "push 0"
	EXPECT_EQ(readLE32(callSite), 30u);
	first.Update(16);
	EXPECT_EQ(readLE32(callSite), 31u);
	EXPECT_EQ(static_cast<int>(readLE32(callSite + 4)), Automat::FindFunction("Inc"));
	// This runner executes the call already rewritten by the first, yet counts in its own
	// registers: both end at 1.
	second.Update(16);
	EXPECT_EQ(first.m_registers[0].number, 1.0f);
	EXPECT_EQ(second.m_registers[0].number, 1.0f);
}

TEST_F(AutomatLoading, EntryIsTheFirstStateNamedEntryInAnyCase)
{
	// Index 1 is the expected entry: "Idle" does not match, "Entry" does, and the exact spelling
	// at index 2 comes too late.
	GraphWriter g("Cases");
	g.state("Idle");
	g.state("Entry");
	g.state("entry");
	addGraph("Cases.graphml", g);
	GraphWriter none("NoEntry");
	none.state("start");
	addGraph("NoEntry.graphml", none);
	map();
	AutomatData* graph = load("Cases.graphml");
	ASSERT_NE(graph, nullptr);
	EXPECT_EQ(graph->GetEntryState(), &graph->m_states[1]);
	EXPECT_STREQ(graph->m_fileName.get(), "Cases");
	EXPECT_EQ(graph->m_states[2].m_fileID, id("Cases.graphml"));

	// A graph without an entry loads; its automaton never enters a state.
	Scriptable runner;
	runner.LoadAutomat(id("NoEntry.graphml"), false);
	runner.Update(16);
	EXPECT_EQ(runner.GetCurrentAutomat()->m_state, nullptr);
	// The two counters are summed so that an entry would show whichever of them held it.
	EXPECT_EQ(runner.m_lastNumEnter + runner.m_numEnter, 0);
}

TEST_F(AutomatLoading, KindsAndForwardTargetsAreRead)
{
	GraphWriter g("Kinds");
	const int entry = g.state("entry");
	const int junction = g.state("j", GraphWriter::JUNCTION);
	const int decision = g.state("d", GraphWriter::DECISION);
	// A kind that is neither junction nor decision loads as an ordinary state, one that can be
	// entered and rested in.
	const int later = g.state("later", static_cast<GraphWriter::Kind>(7));
	// The target's record follows the state that names it, so m_target has to end up pointing at a
	// state that was not yet read when the transition was.
	g.transition(entry, later, GraphWriter::always());
	g.transition(entry, junction, GraphWriter::always().source("1"));
	addGraph("Kinds.graphml", g);
	map();
	AutomatData* graph = load("Kinds.graphml");
	ASSERT_NE(graph, nullptr);
	EXPECT_TRUE(graph->m_states[junction].m_isJunctionState);
	EXPECT_FALSE(graph->m_states[junction].m_isDecisionState);
	EXPECT_TRUE(graph->m_states[decision].m_isDecisionState);
	EXPECT_FALSE(graph->m_states[later].IsPassThrough());
	ASSERT_EQ(graph->m_states[entry].m_numTransitions, 2);
	EXPECT_EQ(graph->m_states[entry].m_transitions[0].m_target, &graph->m_states[later]);
	EXPECT_STREQ(graph->m_states[entry].m_transitions[1].m_condition.m_txtInstruction.get(), "1");
}

TEST_F(AutomatLoading, MalformedGraphsAreRefusedAndNotCached)
{
	GraphWriter badTarget("BadTarget");
	const int s = badTarget.state("entry");
	// The graph has one state, index 0, so 1 is the first index past the end; the next graph tries
	// the other side with -1.
	badTarget.transition(s, 1, GraphWriter::always());
	GraphWriter negativeTarget("Negative");
	negativeTarget.transition(negativeTarget.state("entry"), -1, GraphWriter::always());

	// With no states the count is the last word of the file, so the four bytes overwritten here
	// claim 0x10000000 states with nothing behind them.
	std::vector<uint8_t> hugeStates = GraphWriter("Huge").bytes();
	writeLE32(hugeStates.data() + hugeStates.size() - 4, 0x10000000u);
	std::vector<uint8_t> unterminated = counterGraph().bytes();
	unterminated[8 + 4 + 7] = 'X'; // the zero byte of "Counter"
	// The length written below is the largest positive 32-bit int, so a bounds check that adds an
	// offset to it in signed arithmetic would overflow.
	std::vector<uint8_t> hugeCode = counterGraph().bytes();
	// State count at 20, name "entry" (4 + 6), kind, instruction count, then the code length.
	writeLE32(hugeCode.data() + 20 + 4 + 10 + 4 + 4, 0x7fffffffu);

	addGraph("BadTarget.graphml", badTarget);
	addGraph("Negative.graphml", negativeTarget);
	addFile("Huge.graphml", hugeStates);
	addFile("Unterminated.graphml", unterminated);
	addFile("HugeCode.graphml", hugeCode);
	map();
	for (const char* name : {"BadTarget.graphml", "Negative.graphml", "Huge.graphml", "Unterminated.graphml", "HugeCode.graphml"})
	{
		EXPECT_EQ(load(name), nullptr) << name;
		// A refusal must not leave an entry behind, not even a null one.
		EXPECT_EQ(Automat::GetMgr()->fileidToAutomatData.count(id(name)), 0u) << name;
	}
	EXPECT_EQ(Automat::GetMgr()->GetAutomatData(-1), nullptr);
	EXPECT_EQ(Automat::GetMgr()->GetAutomatData(9999), nullptr);
}

TEST_F(AutomatLoading, EveryTruncationOfAGraphIsRefused)
{
	GraphWriter g("Whole");
	const int entry = g.state("entry");
	const int next = g.state("next");
	// Two pushes, an operator and a source text, plus the transition below, make the cuts fall
	// inside many different fields.
	g.instruction(entry, Code().number(1).number(2).op(GraphWriter::ADD).source("1+2"));
	g.transition(entry, next, GraphWriter::always());
	const std::vector<uint8_t> whole = g.bytes();
	// One file for each proper prefix, from the empty file up to one byte short of the whole.
	for (size_t length = 0; length < whole.size(); ++length)
		addFile("cut" + std::to_string(length) + ".graphml", std::vector<uint8_t>(whole.begin(), whole.begin() + length));
	addFile("whole.graphml", whole);
	map();
	// The uncut bytes must load, otherwise the refusals below would prove nothing about the cuts.
	EXPECT_NE(load("whole.graphml"), nullptr);
	for (size_t length = 0; length < whole.size(); ++length)
		EXPECT_EQ(load(("cut" + std::to_string(length) + ".graphml").c_str()), nullptr) << length;
}

TEST_F(AutomatLoading, AnUnknownGraphStillReplacesTheRunningOnesWithAnEmptyAutomaton)
{
	addGraph("Counter.graphml", counterGraph());
	map();
	Scriptable runner;
	runner.m_registers[0] = Token::Number(0);
	runner.LoadAutomat(id("Counter.graphml"), false);
	// Passing true unloads what runs before the new automaton is placed, so the count is 1 and the
	// Counter graph is gone although the id is unknown.
	runner.LoadAutomat(-1, true);
	ASSERT_EQ(runner.m_automatStack.Count(), 1);
	EXPECT_EQ(runner.GetCurrentAutomat()->m_data, nullptr);
	runner.LoadAutomat(12345, false);
	EXPECT_EQ(runner.m_automatStack.Count(), 2) << "a push of an unknown graph pushes an empty automaton";
	runner.Update(16);
	EXPECT_EQ(runner.m_registers[0].number, 0.0f) << "the counter graph was unloaded before its entry ran";
	EXPECT_EQ(runner.m_automatStack.Count(), 2) << "empty automata rest";
}

TEST_F(AutomatLoading, RegistryFindsNamesIgnoringCaseAndGrowsPastItsReservation)
{
	const int inc = Automat::RegisterFunction("IncScore");
	EXPECT_EQ(Automat::RegisterFunction("INCSCORE"), inc);
	EXPECT_EQ(Automat::FindFunction("incscore"), inc);
	EXPECT_EQ(Automat::FindFunction("missing"), -1);
	EXPECT_EQ(Automat::RegisterFunction(nullptr), -1);

	// Static storage and the reserve keep the strings alive and in place, so the c_str() pointers
	// stay valid even if the registry holds on to them.
	static std::vector<std::string> names;
	names.clear();
	names.reserve(AutomatManager::RESERVED_FUNCTIONS + 5);
	for (int i = 0; i < AutomatManager::RESERVED_FUNCTIONS + 5; ++i)
		names.push_back("fn" + std::to_string(i));
	for (const std::string& name : names)
		Automat::RegisterFunction(name.c_str());
	// The names follow "IncScore" directly, so fn0 is inc + 1 and fn404, the last of them, is inc
	// + 405, which is RESERVED_FUNCTIONS + 5 for a reservation of 400.
	EXPECT_EQ(Automat::FindFunction("fn404"), inc + AutomatManager::RESERVED_FUNCTIONS + 5);
	EXPECT_EQ(Automat::FindFunction("IncScore"), inc);
}

TEST_F(AutomatLoading, RunnersMapTheirTablesToConsecutiveLocalIndices)
{
	Scriptable runner;
	EXPECT_EQ(runner.m_numFunctions, 20);
	EXPECT_EQ(runner.m_firstFunctionIdx, 0);
	const int global = Automat::FindFunction("getstatetime");
	ASSERT_GE(global, 0);
	// The table's 20 functions take the local indices 0 to 19, and the next one added gets 20.
	EXPECT_EQ(runner.m_globalFunctionIdx[global], 19);
	EXPECT_EQ(runner.AddFunction("Extra"), 20);
	EXPECT_EQ(runner.m_globalFunctionIdx[Automat::FindFunction("extra")], 20);
}

TEST_F(AutomatLoading, WithoutAResourceMapNothingLoads)
{
	// map() is left out on purpose here, so even id 0 finds nothing.
	Scriptable runner;
	EXPECT_EQ(Automat::GetMgr()->GetAutomatData(0), nullptr);
	runner.LoadAutomat(0, false);
	ASSERT_EQ(runner.m_automatStack.Count(), 1) << "the slot is taken, empty";
	EXPECT_EQ(runner.GetCurrentAutomat()->m_data, nullptr);
	runner.Update(16);
	EXPECT_EQ(runner.m_automatStack.Count(), 1);
}
