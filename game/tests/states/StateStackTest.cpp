// The state stack: which state is entered, left, paused, resumed, updated and drawn, and when it is deleted.
#include "states/StateMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Pins down the order of the state machine's callbacks by letting fake states append "name event"
// lines to one shared log. Tests push or switch to states made with new, which the machine then
// owns and deletes, as the "deleted" lines show. They call takeLog to drop the set-up entries,
// act, and compare the whole log, so an extra, missing or misplaced call fails. The onUpdate and
// drawBelow hooks make a state act on the machine from inside its own callback.
std::vector<std::string> g_log;

class LoggingState : public StateBase
{
public:
	explicit LoggingState(std::string name) : m_name(std::move(name)) {}
	~LoggingState() override { g_log.push_back(m_name + " deleted"); }

	void ctor(const StateMachine*) override { g_log.push_back(m_name + " ctor"); }
	void dtor(const StateMachine*) override { g_log.push_back(m_name + " dtor"); }
	void pause(const StateMachine*) override { g_log.push_back(m_name + " pause"); }
	void resume(const StateMachine*) override { g_log.push_back(m_name + " resume"); }
	void update(StateMachine* sm) override
	{
		// Logged before the hook runs, so whatever the hook causes appears after this entry.
		g_log.push_back(m_name + " update");
		if (onUpdate)
			onUpdate(sm);
	}
	void draw(const StateMachine* sm) override
	{
		g_log.push_back(m_name + " draw");
		// Passes the draw on to the state below, which is how a state shows what it covers.
		if (drawBelow)
			sm->recurseDraw();
	}
	void Draw2D(const StateMachine*) override { g_log.push_back(m_name + " Draw2D"); }
	void sleep(const StateMachine*) override { g_log.push_back(m_name + " sleep"); }
	void wakeup(const StateMachine*) override { g_log.push_back(m_name + " wakeup"); }

	std::function<void(StateMachine*)> onUpdate;
	bool drawBelow = false;

private:
	std::string m_name;
};

class StateStackTest : public ::testing::Test
{
protected:
	// The log outlives a test: a machine local to a test logs its states' dtor and deletion after
	// that test's last takeLog, and those entries must not reach the next one.
	void SetUp() override { g_log.clear(); }
	std::vector<std::string> takeLog()
	{
		std::vector<std::string> log;
		// The swap hands over the entries and leaves the log empty, so the next expectation sees
		// only later calls.
		log.swap(g_log);
		return log;
	}
	typedef std::vector<std::string> Log;
};

TEST_F(StateStackTest, EmptyMachineUpdatesAndDrawsNothing)
{
	StateMachine sm;
	sm.update(33);
	sm.draw();
	sm.Draw2D();
	sm.popState();
	sm.recurseDraw();
	EXPECT_TRUE(g_log.empty());
	// -1 is the layer while no draw is running.
	EXPECT_EQ(-1, sm.getDrawingLayer());
}

TEST_F(StateStackTest, PushPausesTheOldTopAndPopResumesIt)
{
	StateMachine sm;
	sm._pushState(new LoggingState("A"));
	sm._pushState(new LoggingState("B"));
	// A is paused before B is entered, so the two are not active together.
	EXPECT_EQ((Log{"A ctor", "A pause", "B ctor"}), takeLog());
	sm.popState();
	EXPECT_EQ((Log{"B dtor", "B deleted", "A resume"}), takeLog());
	EXPECT_EQ(1u, sm.getStateCount());
}

TEST_F(StateStackTest, SwitchEmptiesTheStackTopFirstBeforeEnteringTheNewState)
{
	StateMachine sm;
	sm._pushState(new LoggingState("A"));
	sm._pushState(new LoggingState("B"));
	takeLog();
	sm._switchState(new LoggingState("C"));
	// A is not resumed when B goes: a switch leaves each state directly, without waking the one
	// below.
	EXPECT_EQ((Log{"B dtor", "B deleted", "A dtor", "A deleted", "C ctor"}), takeLog());
	EXPECT_EQ(1u, sm.getStateCount());
}

TEST_F(StateStackTest, OnlyTheTopIsUpdatedAndDrawn)
{
	StateMachine sm;
	sm._pushState(new LoggingState("A"));
	sm._pushState(new LoggingState("B"));
	takeLog();
	sm.update(33);
	sm.draw();
	sm.Draw2D();
	EXPECT_EQ((Log{"B update", "B draw", "B Draw2D"}), takeLog());
}

TEST_F(StateStackTest, SleepGoesTopDownAndWakeupBottomUp)
{
	StateMachine sm;
	sm._pushState(new LoggingState("A"));
	sm._pushState(new LoggingState("B"));
	takeLog();
	sm.sleep();
	sm.wakeup();
	EXPECT_EQ((Log{"B sleep", "A sleep", "A wakeup", "B wakeup"}), takeLog());
}

TEST_F(StateStackTest, StateSwitchingInItsOwnUpdateIsDeletedOnlyAfterTheUpdateReturns)
{
	StateMachine sm;
	LoggingState* a = new LoggingState("A");
	// The running lambda is stored in A itself, so deleting A inside the switch would destroy the
	// function being executed. dtor therefore comes at once and the deletion waits until the
	// update has returned.
	a->onUpdate = [](StateMachine* machine) {
		machine->_switchState(new LoggingState("B"));
		g_log.push_back("A still alive after the switch");
	};
	sm._pushState(a);
	takeLog();
	sm.update(33);
	EXPECT_EQ((Log{"A update", "A dtor", "B ctor", "A still alive after the switch", "A deleted"}), takeLog());
	// B was entered during the previous update but gets its first update only here.
	sm.update(33);
	EXPECT_EQ((Log{"B update"}), takeLog());
}

TEST_F(StateStackTest, StatePoppingItselfInItsUpdateResumesTheStateBelow)
{
	StateMachine sm;
	sm._pushState(new LoggingState("A"));
	LoggingState* b = new LoggingState("B");
	b->onUpdate = [](StateMachine* machine) { machine->popState(); };
	sm._pushState(b);
	takeLog();
	sm.update(33);
	// A resumes before B is deleted, the reverse of a pop made outside an update, because B's own
	// update is still running. A gets no update in this round.
	EXPECT_EQ((Log{"B update", "B dtor", "A resume", "B deleted"}), takeLog());
}

TEST_F(StateStackTest, RecurseDrawReachesDownOneLevelPerCall)
{
	StateMachine sm;
	sm._pushState(new LoggingState("A"));
	LoggingState* b = new LoggingState("B");
	b->drawBelow = true;
	sm._pushState(b);
	LoggingState* c = new LoggingState("C");
	c->drawBelow = true;
	sm._pushState(c);
	takeLog();
	sm.draw();
	// C's draw calls recurseDraw and reaches B, B's reaches A, and A, with drawBelow off, ends the
	// chain.
	EXPECT_EQ((Log{"C draw", "B draw", "A draw"}), takeLog());
	sm.draw();
	EXPECT_EQ((Log{"C draw", "B draw", "A draw"}), takeLog()) << "each call left the index as it found it";
	sm.recurseDraw();
	EXPECT_TRUE(g_log.empty()) << "outside a draw callback nothing is drawn";
}

TEST_F(StateStackTest, RecurseDrawFromTheBottomStateDrawsNothing)
{
	StateMachine sm;
	LoggingState* a = new LoggingState("A");
	a->drawBelow = true;
	sm._pushState(a);
	takeLog();
	// A asks for a state below itself where there is none; the single entry shows that it is not
	// drawn again.
	sm.draw();
	EXPECT_EQ((Log{"A draw"}), takeLog());
}

TEST_F(StateStackTest, DestroyingTheMachineLeavesEveryStateTopFirst)
{
	{
		// The inner scope ends the machine's life before the log is compared.
		StateMachine sm;
		sm._pushState(new LoggingState("A"));
		sm._pushState(new LoggingState("B"));
		takeLog();
	}
	EXPECT_EQ((Log{"B dtor", "B deleted", "A dtor", "A deleted"}), takeLog());
}
} // namespace
