// Stepping automata: entering states, exit, graph stacks and restarts, the runaway guard, junction and decision walks, method calls.
#include "ScriptTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
// Builds small graphs in code and steps runners through them. Registers serve as evidence of which
// instructions ran, and the recorded state names as evidence of the path taken.
class AutomatStepping : public ScriptData
{
protected:
	// The value is pushed first and the register number last. RunAutomat is called the same way
	// further down, with the mode below the graph name.
	static Code setRegister(int reg, float value) { return Code().number(value).number(static_cast<float>(reg)).call("Set", 2); }
	static Code incRegister(int reg) { return Code().number(static_cast<float>(reg)).call("Inc", 1); }
	// Positive zero has no bit set, so a condition made of it fails. Negative zero would hold, as
	// ConditionBitsDecide shows.
	static Code never() { return Code().number(0); }

	//! The graph every runner restarts with; its entry sets register 15 to 99.
	void addPlayerGraph()
	{
		GraphWriter player("Player");
		// No other graph here writes 99 to register 15, so finding it there proves that this entry
		// state ran, not merely that the graph was loaded.
		player.instruction(player.state("entry"), setRegister(15, 99));
		addGraph("Player.graphml", player);
	}
};

//! A runner with a function table of its own, as the game's runner classes have.
class Pusher : public Scriptable
{
public:
	// The base constructor has registered its own functions by now, so these rows get the local
	// indices after them: with 20 base functions the table starts at 20.
	Pusher() { m_firstFunctionIdx = RegisterScriptTable(*this, s_functions); }
	void FunctionCall(const CallFunc& func, int i) override
	{
		// The local index becomes a row number by subtracting the table's start: with a start of
		// 20, index 21 is row 1, "PushValues". An index of the base gives a negative row, no row
		// is called, and the base class takes over.
		if (!CallScriptTableRow(*this, s_functions, i - m_firstFunctionIdx, func))
			Scriptable::FunctionCall(func, i);
	}
	// Does nothing but fill row 0, so that "PushValues" does not sit at the start of the table.
	void script_dummy_fn(const CallFunc&) {}
	// Leaves three results on this runner's own stack; a caller on another runner gets them in the
	// same order, 4 on top.
	void script_PushValues(const CallFunc&)
	{
		PushNumber(1);
		PushNumber(2);
		PushNumber(4);
	}
	//! Replaces every running graph at once, as the skater's speed switches do from their states.
	void script_ReplaceGraphs(const CallFunc& func) { LoadAutomat(FileManager::GetId(func.GetString(0, "")), true); }
	static const ScriptFunction<Pusher> s_functions[3];
	// Hides the base class member of the same name. The base needs its own value to find its rows,
	// so the two must stay separate.
	int m_firstFunctionIdx;
};
// The position of a row is its number in FunctionCall, and the array size in the class must match
// the number of rows here.
const ScriptFunction<Pusher> Pusher::s_functions[3] = {{"Pusherdummy_fn", &Pusher::script_dummy_fn},
                                                       {"PushValues", &Pusher::script_PushValues},
                                                       {"ReplaceGraphs", &Pusher::script_ReplaceGraphs}};
} // namespace

// One update carries the runner through three states. Roll's instruction raises register 0 to 1 on
// entering, and only that makes the condition towards Stop hold, so instructions have to run
// before the transitions of the same state are tried.
TEST_F(AutomatStepping, FollowsTransitionsAsLongAsConditionsHoldInOneUpdate)
{
	GraphWriter g("Walk");
	const int entry = g.state("entry");
	const int roll = g.state("Roll");
	const int stop = g.state("Stop");
	g.instruction(roll, incRegister(0));
	g.transition(entry, roll, GraphWriter::always());
	g.transition(roll, stop, Code().number(0).call("Get", 1).number(1).op(GraphWriter::EQ));
	addGraph("Walk.graphml", g);
	map();
	Scriptable runner;
	runner.m_registers[0] = Token::Number(0);
	runner.LoadAutomat(id("Walk.graphml"), false);
	runner.Update(10);
	EXPECT_EQ(enteredNow(runner), (std::vector<std::string>{"entry", "Roll", "Stop"}));
	// Stop is entered but not left, so the list of states left is one shorter.
	EXPECT_EQ(std::vector<std::string>(runner.m_leaveNames, runner.m_leaveNames + runner.m_numLeave),
	          (std::vector<std::string>{"entry", "Roll"}));
	EXPECT_EQ(currentState(runner), "Stop");
	// Nothing moves in the second update: the list of entered states starts afresh, while the name
	// of the last state stays.
	runner.Update(10);
	EXPECT_TRUE(enteredNow(runner).empty());
	EXPECT_STREQ(runner.m_lastStateName, "Stop");
}

// A condition holds when its result has any bit set, which is not the same as being unequal to
// zero: -0.0f compares equal to 0 but has its sign bit set, so it is taken.
TEST_F(AutomatStepping, ConditionBitsDecide)
{
	const struct
	{
		float value;
		bool taken;
	} cases[] = {{-0.0f, true}, {0.0f, false}, {0.5f, true}, {-1.0f, true}};
	// The loop variable must be a reference, since its distance from the start of the array
	// numbers the files. All four are added before the single map() call.
	for (const auto& c : cases)
	{
		GraphWriter g("Bits");
		const int entry = g.state("entry");
		g.transition(entry, g.state("Taken"), Code().number(c.value));
		addGraph("Bits" + std::to_string(&c - cases) + ".graphml", g);
	}
	map();
	for (const auto& c : cases)
	{
		Scriptable runner;
		runner.LoadAutomat(id(("Bits" + std::to_string(&c - cases) + ".graphml").c_str()), false);
		runner.Update(1);
		EXPECT_EQ(currentState(runner), c.taken ? "Taken" : "entry") << c.value;
	}
}

// The child is pushed from the parent's entry state, counts once, reaches its exit state and is
// removed. The parent then goes on to its own transition, all within one update.
TEST_F(AutomatStepping, ExitEndsInTheSameUpdateAndTheAutomatonBelowResumes)
{
	GraphWriter parent("Parent");
	const int entry = parent.state("entry");
	// With only a name and no mode, RunAutomat pushes the graph on top of the running one. The
	// name may leave out the extension.
	parent.instruction(entry, Code().text("Child").call("RunAutomat", 1));
	parent.transition(entry, parent.state("After"), GraphWriter::always());
	GraphWriter child("Child");
	const int childEntry = child.state("entry");
	child.instruction(childEntry, incRegister(1));
	// The exit state is recognised in capitals too.
	child.transition(childEntry, child.state("EXIT"), GraphWriter::always());
	addGraph("Parent.graphml", parent);
	addGraph("Child.graphml", child);
	map();
	Scriptable runner;
	runner.m_registers[1] = Token::Number(0);
	runner.LoadAutomat(id("Parent.graphml"), false);
	runner.Update(16);
	EXPECT_EQ(runner.m_registers[1].number, 1.0f);
	// The second "entry" is the child's. Names of both graphs go into one list in the order they
	// were entered, and the exit state is listed as well.
	EXPECT_EQ(enteredNow(runner), (std::vector<std::string>{"entry", "entry", "EXIT", "After"}));
	EXPECT_EQ(runner.m_automatStack.Count(), 1);
	EXPECT_EQ(currentState(runner), "After");
	// The child's slot must be back among the free ones, leaving just the parent's in use.
	EXPECT_EQ(runner.m_emptyAutomatStack.Count(), Scriptable::MAX_AUTOMATS - 1);
}

// The exit state starts a child before its own automaton has been removed. The child lies on top,
// so it is stepped first, and the exited automaton waits beneath it.
TEST_F(AutomatStepping, AGraphStartedByAnExitStateRunsAndTheExitedOneEndsAfterIt)
{
	GraphWriter parent("Leaver");
	const int entry = parent.state("entry");
	const int exit = parent.state("exit");
	parent.instruction(exit, Code().text("Child").call("RunAutomat", 1));
	parent.transition(entry, exit, GraphWriter::always());
	GraphWriter child("Child");
	const int childEntry = child.state("entry");
	child.instruction(childEntry, setRegister(2, 7));
	child.transition(childEntry, child.state("Stay"), GraphWriter::always());
	addGraph("Leaver.graphml", parent);
	addGraph("Child.graphml", child);
	map();
	Scriptable runner;
	runner.LoadAutomat(id("Leaver.graphml"), false);
	runner.Update(16);
	EXPECT_EQ(runner.m_registers[2].number, 7.0f);
	EXPECT_EQ(enteredNow(runner), (std::vector<std::string>{"entry", "exit", "entry", "Stay"}));
	// Two remain because the child rests in Stay: the exited parent can go only once the child
	// above it has ended.
	ASSERT_EQ(runner.m_automatStack.Count(), 2);
	EXPECT_EQ(runner.GetCurrentAutomat()->m_data->m_fileID, id("Child.graphml"));
}

// The graph is replaced from inside one of its own states, while the update is still stepping the
// automaton. The new graph takes over the slot being stepped, so the loop must not carry on with a
// state or transition of the old one.
TEST_F(AutomatStepping, AGraphReloadedIntoTheSteppingSlotStartsAtItsEntry)
{
	GraphWriter first("First");
	const int entry = first.state("entry");
	const int swap = first.state("Swap");
	// ReplaceGraphs hands the name straight to the file lookup, so the extension is written out
	// here.
	first.instruction(swap, Code().text("Second.graphml").call("ReplaceGraphs", 1));
	first.transition(entry, swap, GraphWriter::always());
	GraphWriter second("Second");
	const int secondEntry = second.state("entry");
	second.instruction(secondEntry, setRegister(3, 5));
	second.transition(secondEntry, second.state("Rolling"), GraphWriter::always());
	addGraph("First.graphml", first);
	addGraph("Second.graphml", second);
	map();
	// A plain Scriptable has no "ReplaceGraphs", so this test needs the derived runner.
	Pusher runner;
	runner.LoadAutomat(id("First.graphml"), false);
	runner.Update(16);
	ASSERT_EQ(runner.m_automatStack.Count(), 1);
	const Automat* top = runner.GetCurrentAutomat();
	EXPECT_EQ(top->m_data->m_fileID, id("Second.graphml"));
	ASSERT_NE(top->m_state, nullptr);
	// Checks the state as well as the graph: a state left over from First would carry the other
	// file id.
	EXPECT_EQ(top->m_state->m_fileID, id("Second.graphml"));
	EXPECT_EQ(currentState(runner), "Rolling");
	EXPECT_EQ(runner.m_registers[3].number, 5.0f);
}

// Mode 0 pushes at once and the new graph runs in the same update. Mode 1 only notes a restart,
// which replaces the whole stack at the end of the update, so the new entry runs in the next one.
// The variable IgnoreRunAutomat holds back restarts but not pushes.
TEST_F(AutomatStepping, RunAutomatPushesRestartsOrIsIgnored)
{
	addPlayerGraph();
	GraphWriter push("Push");
	push.instruction(push.state("entry"), Code().number(0).text("Player.graphml").call("RunAutomat", 2));
	GraphWriter restart("Restart");
	restart.instruction(restart.state("entry"), Code().number(1).text("Player").call("RunAutomat", 2));
	addGraph("Push.graphml", push);
	addGraph("Restart.graphml", restart);
	map();

	Scriptable pushed;
	pushed.LoadAutomat(id("Push.graphml"), false);
	pushed.Update(16);
	EXPECT_EQ(pushed.m_automatStack.Count(), 2);
	EXPECT_EQ(pushed.m_registers[15].number, 99.0f); // the pushed graph's entry ran in the same update

	Scriptable restarted;
	restarted.LoadAutomat(id("Push.graphml"), false);
	// A second automaton beneath the restarting one shows that a restart clears the whole stack,
	// not just its top.
	restarted.LoadAutomat(id("Restart.graphml"), false);
	restarted.Update(16);
	ASSERT_EQ(restarted.m_automatStack.Count(), 1);
	EXPECT_EQ(restarted.GetCurrentAutomat()->m_data->m_fileID, id("Player.graphml"));
	EXPECT_NE(restarted.m_registers[15].number, 99.0f); // entered at the next update
	restarted.Update(16);
	EXPECT_EQ(restarted.m_registers[15].number, 99.0f);

	Scriptable ignoring;
	// The restart request is dropped, so the graph that asked for it keeps running.
	ignoring.SetVariable("IgnoreRunAutomat", 1.0f);
	ignoring.LoadAutomat(id("Restart.graphml"), false);
	ignoring.Update(16);
	ASSERT_EQ(ignoring.m_automatStack.Count(), 1);
	EXPECT_EQ(ignoring.GetCurrentAutomat()->m_data->m_fileID, id("Restart.graphml"));
	ignoring.LoadAutomat(id("Push.graphml"), false); // a push is never blocked
	EXPECT_EQ(ignoring.m_automatStack.Count(), 2);
}

// None of the three calls may change the stack or leave a restart waiting, which m_newStartup
// shows by staying at -1.
TEST_F(AutomatStepping, RunAutomatRefusesUnknownAndOverlongNames)
{
	GraphWriter g("Starter");
	const int entry = g.state("entry");
	g.instruction(entry, Code().text("Nowhere").call("RunAutomat", 1));
	// Mode 1 would note a restart if the name were accepted; the 60 characters belong to no file
	// added here.
	g.instruction(entry, Code().number(1).text(std::string(60, 'x')).call("RunAutomat", 2));
	g.instruction(entry, Code().number(1).number(7).call("RunAutomat", 2)); // a number is no name
	addGraph("Starter.graphml", g);
	map();
	Scriptable runner;
	runner.LoadAutomat(id("Starter.graphml"), false);
	runner.Update(16);
	EXPECT_EQ(runner.m_automatStack.Count(), 1);
	EXPECT_EQ(runner.m_newStartup, -1);
}

// Two states that lead to each other without condition would keep a single update going forever.
// The guard stops after MAX_STATE_NAMES entries and restarts with the player graph.
TEST_F(AutomatStepping, RunawayLoopsRestartWithThePlayerGraph)
{
	addPlayerGraph();
	GraphWriter loop("Loop");
	const int entry = loop.state("entry");
	const int other = loop.state("other");
	loop.transition(entry, other, GraphWriter::always());
	loop.transition(other, entry, GraphWriter::always());
	addGraph("Loop.graphml", loop);
	map();
	Scriptable runner;
	runner.LoadAutomat(id("Loop.graphml"), false);
	// The graph is loaded twice so that the count of 1 below proves the restart removed both
	// automata.
	runner.LoadAutomat(id("Loop.graphml"), false);
	runner.Update(16);
	EXPECT_EQ(runner.m_lastNumEnter, Scriptable::MAX_STATE_NAMES);
	ASSERT_EQ(runner.m_automatStack.Count(), 1);
	EXPECT_EQ(runner.GetCurrentAutomat()->m_data->m_fileID, id("Player.graphml"));
	// The restart only places the player graph; its entry state runs in this further update.
	runner.Update(16);
	EXPECT_EQ(runner.m_registers[15].number, 99.0f);

	Scriptable ignoring;
	// The guard must still end the update when restarts are ignored; the looping graph then simply
	// stays loaded.
	ignoring.SetVariable("IgnoreRunAutomat", 1.0f);
	ignoring.LoadAutomat(id("Loop.graphml"), false);
	ignoring.Update(16);
	EXPECT_EQ(ignoring.GetCurrentAutomat()->m_data->m_fileID, id("Loop.graphml"));
}

// A decision state takes the transition whose value has the same bits as its result. With register
// 0 at 0 the walk goes through "empty", which has no instructions and counts as -1, to MinusOne.
// With 5 the first condition fails and "two" yields 2, leading to Two.
TEST_F(AutomatStepping, DecisionStatesCompareResultBits)
{
	GraphWriter g("Decide");
	const int entry = g.state("entry");
	const int empty = g.state("empty", GraphWriter::DECISION);
	const int two = g.state("two", GraphWriter::DECISION);
	const int one = g.state("One");
	const int minusOne = g.state("MinusOne");
	const int gotTwo = g.state("Two");
	g.transition(entry, empty, Code().number(0).call("Get", 1).number(0).op(GraphWriter::EQ));
	g.transition(entry, two, GraphWriter::always());
	g.transition(empty, one, Code().number(1));
	g.transition(empty, minusOne, Code().number(-1));
	g.instruction(two, Code().number(1));
	g.instruction(two, Code().number(2)); // the last result decides
	// This would match the first instruction's result, so landing in One would mean that the later
	// 2 was ignored.
	g.transition(two, one, Code().number(1));
	g.transition(two, gotTwo, Code().number(2));
	addGraph("Decide.graphml", g);
	map();
	for (float reg : {0.0f, 5.0f})
	{
		Scriptable runner;
		runner.m_registers[0] = Token::Number(reg);
		runner.LoadAutomat(id("Decide.graphml"), false);
		runner.Update(16);
		EXPECT_EQ(currentState(runner), reg == 0.0f ? "MinusOne" : "Two");
		// The two entries are "entry" and the final state.
		EXPECT_EQ(runner.m_numEnter, 2); // pass-through states are never entered
	}
}

// A junction that leads nowhere must hand the walk back to the state it came from. "dead" has no
// way that holds, loopA and loopB only lead to each other, and so the third transition of the
// entry is the one taken.
TEST_F(AutomatStepping, JunctionsFallBackAndCyclesEnd)
{
	GraphWriter g("Junctions");
	const int entry = g.state("entry");
	const int dead = g.state("dead", GraphWriter::JUNCTION);
	const int loopA = g.state("loopA", GraphWriter::JUNCTION);
	const int loopB = g.state("loopB", GraphWriter::JUNCTION);
	const int target = g.state("Target");
	const int unreached = g.state("Unreached");
	g.transition(entry, dead, GraphWriter::always());
	g.transition(entry, loopA, GraphWriter::always());
	g.transition(entry, target, GraphWriter::always());
	g.transition(dead, unreached, never());
	g.transition(loopA, loopB, GraphWriter::always());
	g.transition(loopB, loopA, GraphWriter::always());
	addGraph("Junctions.graphml", g);
	map();
	Scriptable runner;
	runner.LoadAutomat(id("Junctions.graphml"), false);
	runner.Update(16);
	EXPECT_EQ(currentState(runner), "Target");
}

// Twenty junctions, each with two ways to the next, make a million paths to a dead end: the walk gives up after a
// bounded number of junctions, says so once, and the next transition of the state is still taken.
TEST_F(AutomatStepping, AWalkThroughJunctionsOfManyPathsIsBounded)
{
	GraphWriter g("Paths");
	const int entry = g.state("entry");
	std::vector<int> junctions;
	for (int j = 0; j < 20; ++j)
		junctions.push_back(g.state(("j" + std::to_string(j)).c_str(), GraphWriter::JUNCTION));
	const int target = g.state("Target");
	const int unreached = g.state("Unreached");
	// Sets the counter to 0 on entering, before any way is tried, since Inc needs a number to
	// start from.
	g.instruction(entry, setRegister(5, 0));
	g.transition(entry, junctions[0], GraphWriter::always());
	g.transition(entry, target, GraphWriter::always());
	// Each way counts itself in register 5 and holds.
	const Code counted = Code().number(5).call("Inc", 1).number(1);
	// With two ways from each junction to the next, an unbounded walk would visit 1 + 2 + 4 + ...
	// + 524288 = 1048575 junctions before giving up.
	for (int j = 0; j + 1 < 20; ++j)
		for (int way = 0; way < 2; ++way)
			g.transition(junctions[j], junctions[j + 1], counted);
	// The last junction's only way fails, so no path through the chain succeeds and each choice
	// before it is tried again.
	g.transition(junctions[19], unreached, never());
	addGraph("Paths.graphml", g);
	map();
	Scriptable runner;
	runner.LoadAutomat(id("Paths.graphml"), false);
	testing::internal::CaptureStderr();
	runner.Update(16);
	const std::string log = testing::internal::GetCapturedStderr();
	EXPECT_EQ(currentState(runner), "Target");
	EXPECT_GT(runner.m_registers[5].number, 0.0f);
	// A visited junction tries at most its two ways, and each of them adds 1, so twice the
	// junction limit bounds the counter.
	EXPECT_LE(runner.m_registers[5].number, 2.0f * Scriptable::MAX_JUNCTIONS_PER_WALK) << "ways tried";
	const size_t told = log.find("junction walk through more than");
	ASSERT_NE(told, std::string::npos) << log;
	// The search resumes one character after the first hit, so any further message would be found.
	EXPECT_EQ(log.find("junction walk", told + 1), std::string::npos) << "told once: " << log;
}

// A walk that fails keeps failing on every update its state stays: the log says so once for each state of the graph
// whose walk failed, however many updates and runners walk it again.
TEST_F(AutomatStepping, AFailingWalkIsToldOnceForEachStateOfTheGraph)
{
	GraphWriter g("Stuck");
	const int entry = g.state("entry");
	const int second = g.state("Second");
	std::vector<int> junctions;
	for (int j = 0; j < 20; ++j)
		junctions.push_back(g.state(("j" + std::to_string(j)).c_str(), GraphWriter::JUNCTION));
	const int unreached = g.state("Unreached");
	// This loop adds the way into the junctions before the transition to Second, so the entry's
	// walk fails first in each update and only then is register 1 looked at.
	for (int from : {entry, second})
		g.transition(from, junctions[0], GraphWriter::always());
	// Register 1 set by the test moves the runner on to the second state, whose walk fails the same way.
	g.transition(entry, second, Code().number(1).call("Get", 1).number(1).op(GraphWriter::EQ));
	for (int j = 0; j + 1 < 20; ++j)
		for (int way = 0; way < 2; ++way)
			g.transition(junctions[j], junctions[j + 1], GraphWriter::always());
	g.transition(junctions[19], unreached, never());
	addGraph("Stuck.graphml", g);
	map();
	// Counts the messages by their common phrase, moving on one character after each hit until
	// none is left.
	auto toldLines = [](const std::string& log) {
		int lines = 0;
		for (size_t at = log.find("junction walk"); at != std::string::npos; at = log.find("junction walk", at + 1))
			++lines;
		return lines;
	};

	Scriptable runner;
	runner.m_registers[1] = Token::Number(0);
	runner.LoadAutomat(id("Stuck.graphml"), false);
	testing::internal::CaptureStderr();
	// All 200 updates walk the same dead end from the entry state, and one message must cover
	// them.
	for (int update = 0; update < 200; ++update)
		runner.Update(33);
	std::string log = testing::internal::GetCapturedStderr();
	EXPECT_EQ(currentState(runner), "entry");
	EXPECT_EQ(toldLines(log), 1) << log;

	// The first of these updates still walks from the entry, which has been reported already, and
	// then moves to Second, whose own failure gives the one new message.
	runner.m_registers[1] = Token::Number(1);
	testing::internal::CaptureStderr();
	for (int update = 0; update < 200; ++update)
		runner.Update(33);
	log = testing::internal::GetCapturedStderr();
	EXPECT_EQ(currentState(runner), "Second");
	EXPECT_EQ(toldLines(log), 1) << "the second state's walk, once: " << log;
	EXPECT_NE(log.find("junction walk through more than"), std::string::npos) << log;

	// Another runner walking the same graph from the same states adds nothing.
	Scriptable other;
	// Starts with the register at 1, so this runner fails in both states on its way. Silence shows
	// that the mark of having reported belongs to the graph and not to the runner.
	other.m_registers[1] = Token::Number(1);
	other.LoadAutomat(id("Stuck.graphml"), false);
	testing::internal::CaptureStderr();
	for (int update = 0; update < 200; ++update)
		other.Update(33);
	log = testing::internal::GetCapturedStderr();
	EXPECT_EQ(currentState(other), "Second");
	EXPECT_EQ(toldLines(log), 0) << log;
}

// Queries look at the states entered in the previous update, not at the list still being filled.
// The answer therefore does not depend on whether the asking runner is updated before or after the
// one it asks about.
TEST_F(AutomatStepping, EnteredStatesAreSeenFromTheNextUpdate)
{
	GraphWriter g("Jumps");
	const int entry = g.state("entry");
	// The register's value itself is the condition: 0 keeps the skater in its entry state and 1
	// sends it on.
	g.transition(entry, g.state("Jump"), Code().number(0).call("Get", 1));
	GraphWriter other("Other");
	other.state("Jump");
	addGraph("Jumps.graphml", g);
	addGraph("Other.graphml", other);
	map();
	Scriptable skater, watcher;
	skater.m_registers[0] = Token::Number(0);
	skater.LoadAutomat(id("Jumps.graphml"), false);
	skater.Update(16);
	skater.m_registers[0] = Token::Number(1);
	skater.Update(16);
	// Jump is already on the current list, which makes the 0 two lines below a matter of timing
	// and not of a missed transition.
	ASSERT_EQ(enteredNow(skater), std::vector<std::string>{"Jump"});
	// Asks through the watcher, so the runner in question comes from the arguments and not from
	// the one making the call.
	auto entered = [&](std::vector<Token> args) { return numberResult(callFunction(watcher, "HasEnteredState", args)); };
	EXPECT_EQ(entered({Token::Ptr(&skater), Token::String("JUMP")}), 0.0f); // not yet
	EXPECT_FALSE(skater.HasEnterState("", "jump"));
	// Nothing is entered in this update; it only turns the current list into the previous one,
	// which the queries read.
	skater.Update(16);
	EXPECT_EQ(entered({Token::Ptr(&skater), Token::String("JUMP")}), 1.0f);
	EXPECT_EQ(entered({Token::Ptr(&skater), Token::String("jump"), Token::String("Jumps_graphml")}), 1.0f);
	// Other.graphml has a state of the same name, but the skater entered the one in Jumps.graphml,
	// so the graph name has to tell them apart.
	EXPECT_EQ(entered({Token::Ptr(&skater), Token::String("jump"), Token::String("Other.graphml")}), 0.0f);
	EXPECT_EQ(entered({Token::Number(3), Token::String("jump")}), 0.0f);
	// The same query with named arguments, whose names are matched in any case.
	EXPECT_EQ(numberResult(callFunction(watcher, "HasEnteredState", {}, {{"who", Token::Ptr(&skater)}, {"STATE", Token::String("Jump")}})),
	          1.0f);
	EXPECT_EQ(numberResult(callFunction(watcher, "HasLeftState", {Token::Ptr(&skater), Token::String("entry")})), 1.0f);
	EXPECT_EQ(numberResult(callFunction(watcher, "HasLeftState", {})), 0.0f);
	// One update later the entry is forgotten, although the skater still rests in the state.
	skater.Update(16);
	EXPECT_EQ(entered({Token::Ptr(&skater), Token::String("JUMP")}), 0.0f);
	EXPECT_EQ(numberResult(callFunction(watcher, "IsInState", {Token::Ptr(&skater), Token::String("jump")})), 1.0f);
}

// The time of the update that enters a state is not counted: 25 ms leave 0, the next 40 give 40,
// and entering Next sets it back to 0.
TEST_F(AutomatStepping, StateTimeCountsFromTheLastEntry)
{
	GraphWriter g("Timed");
	const int entry = g.state("entry");
	g.transition(entry, g.state("Next"), Code().number(0).call("Get", 1));
	addGraph("Timed.graphml", g);
	map();
	Scriptable runner;
	runner.m_registers[0] = Token::Number(0);
	runner.LoadAutomat(id("Timed.graphml"), false);
	runner.Update(25);
	EXPECT_EQ(numberResult(callFunction(runner, "GetStateTime", {})), 0.0f);
	runner.Update(40);
	EXPECT_EQ(numberResult(callFunction(runner, "GetStateTime", {})), 40.0f);
	runner.m_registers[0] = Token::Number(1);
	runner.Update(40);
	EXPECT_EQ(numberResult(callFunction(runner, "GetStateTime", {})), 0.0f);
}

// A leading underscore calls the function on the runner given as the last argument pushed. Its
// results are then moved from that runner's stack to the caller's.
TEST_F(AutomatStepping, MethodCallsReturnTheOtherRunnersValuesInPushOrder)
{
	map();
	Pusher other;
	Scriptable caller;
	other.PushNumber(42); // a value of the other runner's own stays where it was
	// Keeps a pointer to the other runner in a variable, which the code below fetches with Get.
	callFunction(caller, "Set", {Token::String("other"), Token::Ptr(&other)});
	// [1, 2, 4] gives (4 - 2) then (2 - 1) = 1; reversed it would give -5.
	Code code = Code().text("other").call("Get", 1).call("_PushValues", 1).op(GraphWriter::SUB).op(GraphWriter::SUB);
	EXPECT_EQ(run(caller, code).number, 1.0f);
	// Only the 42 pushed beforehand is left, so the results were moved and not copied.
	ASSERT_EQ(other.m_paramStack.Count(), 1);
	EXPECT_EQ(other.m_paramStack.Top().number, 42.0f);
	// A plain runner has no such function: nothing is called, nothing pushed.
	callFunction(caller, "Set", {Token::String("plain"), Token::Ptr(&caller)});
	// The runner argument is still consumed, which brings the 7 back to the top.
	EXPECT_EQ(run(caller, Code().number(7).text("plain").call("Get", 1).call("_PushValues", 1)).number, 7.0f);
}

// The target is first a plain number, then a pointer to a destroyed runner, then a text. Had any
// call gone through, register 0 would hold 5.
TEST_F(AutomatStepping, MethodCallsOnWhatIsNotARunnerCallNothing)
{
	map();
	Scriptable caller;
	auto gone = std::make_unique<Scriptable>();
	callFunction(caller, "Set", {Token::String("gone"), Token::Ptr(gone.get())});
	// The variable still holds the old address, so the call must find out that the runner is gone
	// without reading through it.
	gone.reset();
	const Code calls[] = {
		Code().number(5).number(0).number(1234).call("_Set", 3),
		Code().number(5).number(0).text("gone").call("Get", 1).call("_Set", 3),
		Code().number(5).number(0).text("text").call("_Set", 3),
	};
	for (const Code& call : calls)
	{
		// Cleared before each call, so a register that is still INVALID afterwards proves that Set
		// did not run.
		caller.m_registers[0] = Token();
		// The arguments are taken off the stack all the same: the marker below them is the value.
		EXPECT_EQ(run(caller, Code().number(9).raw(call.bytes())).number, 9.0f);
		EXPECT_EQ(caller.m_registers[0].type, Token::INVALID);
	}
}

TEST_F(AutomatStepping, UnregisteredFunctionsCallNothingButTakeTheirArguments)
{
	map();
	Scriptable runner;
	// The two numbers and the parameter name between them are all taken, leaving the 9 at the
	// bottom as the result.
	EXPECT_EQ(run(runner, Code().number(9).number(1).param("speed").number(2).call("NoSuchFunction", 2)).number, 9.0f);
	// More arguments than the stack holds, or a negative count, take what is there and no more.
	EXPECT_EQ(run(runner, Code().number(1).call("NoSuchFunction", 1000000000)).number, 0.0f);
	// A negative count takes nothing, so the 9 stays. In the line above, the huge count empties
	// the stack and the result is 0.
	EXPECT_EQ(run(runner, Code().number(9).call("NoSuchFunction", -5)).number, 9.0f);
}

// There are MAX_AUTOMATS slots, and a load that finds none free leaves the stack as it was.
TEST_F(AutomatStepping, AThirteenthAutomatonIsRefused)
{
	GraphWriter g("Idle");
	g.state("entry");
	addGraph("Idle.graphml", g);
	map();
	Scriptable runner;
	for (int i = 0; i < Scriptable::MAX_AUTOMATS + 1; ++i)
		runner.LoadAutomat(id("Idle.graphml"), false);
	EXPECT_EQ(runner.m_automatStack.Count(), Scriptable::MAX_AUTOMATS);
	// Slots are handed out from the highest down, so the twelfth and last automaton accepted gets
	// slot 0 and is still the current one after the refusal.
	EXPECT_EQ(runner.GetCurrentAutomat(), &runner.m_allautomats[0]); // slot 11 went first
	// Called without an argument, this ends all the automata and gives every slot back.
	runner.UnloadAutomat();
	EXPECT_EQ(runner.m_emptyAutomatStack.Count(), Scriptable::MAX_AUTOMATS);
	// A runner that is not updateable takes no automaton, although all its slots are free.
	runner.SetUpdateable(false);
	runner.LoadAutomat(id("Idle.graphml"), false);
	EXPECT_TRUE(runner.m_automatStack.IsEmpty());
}

// Both calls sit in the same state and run in order. The restart is only noted, so the push that
// follows can withdraw it; otherwise the player graph would replace both automata at the end of
// the update.
TEST_F(AutomatStepping, APushCancelsARestartAskedEarlierInTheSameUpdate)
{
	addPlayerGraph();
	GraphWriter idle("Idle");
	idle.state("entry");
	GraphWriter g("Changes");
	const int entry = g.state("entry");
	g.instruction(entry, Code().number(1).text("Player").call("RunAutomat", 2));
	g.instruction(entry, Code().text("Idle").call("RunAutomat", 1));
	addGraph("Idle.graphml", idle);
	addGraph("Changes.graphml", g);
	map();
	Scriptable runner;
	runner.LoadAutomat(id("Changes.graphml"), false);
	runner.Update(16);
	EXPECT_EQ(runner.m_automatStack.Count(), 2);
	EXPECT_EQ(runner.GetCurrentAutomat()->m_data->m_fileID, id("Idle.graphml"));
	EXPECT_EQ(runner.m_newStartup, -1);
}
