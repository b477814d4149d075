// The cheat input on the real touch tracker and control manager: the gate of four taps, the key sequences,
// the activation alert and its timer, stray touches and wrong keys.
#include "cheats/Cheat.h"
#include "cheats/CheatManager.h"
#include "controls/CControlManager.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "input/TouchTrackerFixture.h"
#include "skate/SkaterTestLevel.h"

#include "Keycodes.h"

#include <gtest/gtest.h>

namespace
{
int g_actions[5];
void action0() { ++g_actions[0]; }
void action1() { ++g_actions[1]; }

class EventLog : public IEventReceiver
{
public:
	bool onEvent(const IEvent* event, const EventManager*) override
	{
		ids.push_back(event->getEventID());
		return true;
	}
	std::vector<int> ids;
};

class CheatInput : public TouchTracker
{
protected:
	void SetUp() override
	{
		TouchTracker::SetUp();
		services.bus = &bus;
		services.install();
		level.AddFloor();
		skater = level.Spawn(btVector3(0, 0, 0));
		controls.setTarget(skater.get());
		for (int id : {EventId::EvUpdateAlert, EventId::EvShowAlert, EventId::EvHideAlert})
			bus.attach(id, &log);
		CheatManager::Services s;
		s.controls = [this]() -> const CControlManager* { return &controls; };
		s.touches = [this]() -> const TouchScreenBase* { return tracker.get(); };
		s.bus = &bus;
		s.setAlertText = [this](const char* text) { alert = text; };
		s.playSound = [this](const char* name) { sounds.push_back(name); };
		s.frameTime = [] { return 0.5f; };
		manager = std::make_unique<CheatManager>(s);
		manager->AddCheat(new Cheat(Cheat::UP, Cheat::UP, Cheat::DOWN, Cheat::A, &action0, "Win challenge"));
		manager->AddCheat(new Cheat(Cheat::UP, Cheat::LEFT, Cheat::B, Cheat::A, &action1, "Other"));
		manager->Enable(true);
		g_actions[0] = g_actions[1] = 0;
		services.cheat = false;
	}

	//! One logic pass: the cheat manager, then the control manager, as the application orders them; the
	//! clock moves on by one frame of the game, within the 100 ms a direction answers "just released".
	void pass()
	{
		services.cheat = manager->IsCheatOn();
		manager->update(0.033);
		services.cheat = manager->IsCheatOn();
		services.now += 33;
		controls.Update(0);
		tracker->update(16);
	}
	void tap(short x, short y)
	{
		tracker->touchBegan(TouchScreenBase::Point(x, y), 0);
		tracker->update(16);
		pass();
		tracker->touchEnded(TouchScreenBase::Point(x, y), 0);
		pass();
	}
	//! The middle of gate rectangle `n`.
	static TouchScreenBase::Point gateCentre(int n)
	{
		const CheatManager::Rect& r = CheatManager::GATE[n];
		return TouchScreenBase::Point(short((r.x0 + r.x1) / 2), short((r.y0 + r.y1) / 2));
	}
	void tapGate(int n)
	{
		const TouchScreenBase::Point p = gateCentre(n);
		tap(p.x, p.y);
	}
	void openGate()
	{
		tapGate(0);
		tapGate(1);
		tapGate(2);
		tapGate(3);
	}
	void key(int code)
	{
		bus.raise(EvKeyboard(0, code, true, false, false, false, false));
		bus.raise(EvKeyboard(0, code, false, false, false, false, false));
		pass();
	}

	skater_test::TestServices services;
	EventManager bus;
	skater_test::TestLevel level;
	std::unique_ptr<Skater> skater;
	CControlManager controls{&bus};
	EventLog log;
	std::string alert;
	std::vector<std::string> sounds;
	std::unique_ptr<CheatManager> manager;
};

const int UP = zaz::KEY_KEY_W, DOWN = zaz::KEY_KEY_S, LEFT = zaz::KEY_KEY_A, A = zaz::KEY_KEY_L;

TEST_F(CheatInput, TheGateOpensOnTheReleaseOfTheFourthTapInOrder)
{
	tapGate(0);
	tapGate(1);
	tapGate(2);
	tracker->touchBegan(gateCentre(3), 0);
	tracker->update(16);
	pass();
	EXPECT_FALSE(manager->IsCheatOn()); // still down
	tracker->touchEnded(gateCentre(3), 0);
	pass();
	EXPECT_TRUE(manager->IsCheatOn());
	for (int frame = 0; frame < 20; ++frame)
		pass();
	EXPECT_TRUE(manager->IsCheatOn()); // no input: it stays open
}

TEST_F(CheatInput, ATapOutOfOrderOrDraggedOutRestartsTheGate)
{
	tapGate(0);
	tapGate(2); // the third rectangle before the second
	tapGate(1);
	tapGate(2);
	tapGate(3);
	EXPECT_FALSE(manager->IsCheatOn());
	tapGate(0);
	tracker->touchBegan(gateCentre(1), 0);
	tracker->update(16);
	pass();
	tracker->touchMoved(TouchScreenBase::Point(240, 160), 0); // dragged out before lifting
	pass();
	tracker->touchEnded(TouchScreenBase::Point(240, 160), 0);
	pass();
	tapGate(2);
	tapGate(3);
	EXPECT_FALSE(manager->IsCheatOn());
	openGate();
	EXPECT_TRUE(manager->IsCheatOn());
}

// A tap on a rectangle's edge is inside it; one a pixel beyond restarts the gate.
TEST_F(CheatInput, TheGateRectanglesTakeTapsOnTheirEdges)
{
	const auto& g = CheatManager::GATE;
	const struct
	{
		const char* name;
		TouchScreenBase::Point taps[4];
		bool opens;
	} cases[] = {
		{"upper left corners",
		 {{short(g[0].x0), short(g[0].y0)}, {short(g[1].x0), short(g[1].y0)}, {short(g[2].x0), short(g[2].y0)},
		  {short(g[3].x0), short(g[3].y0)}},
		 true},
		{"lower right corners",
		 {{short(g[0].x1), short(g[0].y1)}, {short(g[1].x1), short(g[1].y1)}, {short(g[2].x1), short(g[2].y1)},
		  {short(g[3].x1), short(g[3].y1)}},
		 true},
		{"right of the first", {{short(g[0].x1 + 1), short(g[0].y1)}, gateCentre(1), gateCentre(2), gateCentre(3)},
		 false},
		{"left of the last", {gateCentre(0), gateCentre(1), gateCentre(2), {short(g[3].x0 - 1), short(g[3].y0)}},
		 false},
	};
	for (const auto& c : cases)
	{
		for (const TouchScreenBase::Point& p : c.taps)
			tap(p.x, p.y);
		EXPECT_EQ(manager->IsCheatOn(), c.opens) << c.name;
		manager->m_bCheatOn = false;
		manager->m_iRectIdx = 0;
	}
}

TEST_F(CheatInput, ACompletedSequenceActivatesOnceWithItsAlertAndShutsTheGate)
{
	key(UP); // gate shut: keys do nothing
	key(UP);
	key(DOWN);
	key(A);
	EXPECT_EQ(0, g_actions[0]);
	openGate();
	key(UP);
	key(UP);
	key(DOWN);
	EXPECT_TRUE(manager->IsCheatOn());
	key(A);
	EXPECT_EQ(1, g_actions[0]);
	EXPECT_EQ(0, g_actions[1]);
	EXPECT_FALSE(manager->IsCheatOn());
	EXPECT_EQ("Cheat activated: Win challenge\n", alert);
	EXPECT_EQ(std::vector<std::string>{"sfx_teleport.wav"}, sounds);
	EXPECT_EQ((std::vector<int>{EventId::EvUpdateAlert, EventId::EvShowAlert}), log.ids);
	// 3 s of nominal frame time (0.5 s a pass here): hidden on the sixth pass.
	for (int frame = 0; frame < 5; ++frame)
		pass();
	EXPECT_EQ(2u, log.ids.size());
	pass();
	EXPECT_EQ(EventId::EvHideAlert, log.ids.back());
	key(UP);
	key(UP);
	key(DOWN);
	key(A);
	EXPECT_EQ(1, g_actions[0]); // the next cheat needs the gate again
}

TEST_F(CheatInput, AWrongKeyResetsOnlyTheCheatsItWasWrongFor)
{
	openGate();
	key(UP);
	key(LEFT); // wrong for the first cheat, right for the second
	EXPECT_TRUE(manager->IsCheatOn());
	key(zaz::KEY_KEY_K);
	key(A);
	EXPECT_EQ(1, g_actions[1]);
	EXPECT_EQ(0, g_actions[0]);
	openGate();
	key(DOWN); // wrong for both
	EXPECT_FALSE(manager->IsCheatOn());
}

// A wrong key sends a cheat back to its first key, while another cheat keeps the gate open: what was typed
// before the wrong key no longer counts, and the whole sequence typed after it does.
TEST_F(CheatInput, AWrongKeyStartsTheSequenceOver)
{
	const struct
	{
		const char* name;
		std::vector<int> keys;
		int activations;
	} cases[] = {
		{"the rest after a wrong key", {UP, LEFT, UP, DOWN, A}, 0},
		{"the whole sequence after a wrong key", {UP, LEFT, UP, UP, DOWN, A}, 1},
	};
	for (const auto& c : cases)
	{
		g_actions[0] = 0;
		openGate();
		for (int code : c.keys)
			key(code);
		EXPECT_EQ(g_actions[0], c.activations) << c.name;
		EXPECT_FALSE(manager->IsCheatOn()) << c.name;
	}
}

// A touch on the screen away from the buttons, as the HUD reports it, with nothing pressed: every cheat
// forgets its progress, so the gate shuts, and the keys typed before it no longer count once it is open again.
TEST_F(CheatInput, AStrayTouchResetsEveryCheatAndShutsTheGate)
{
	const auto strayTouch = [this] {
		bus.raise(EvVirtualButton(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::ANYWHERE));
		pass();
		bus.raise(EvVirtualButton(EvVButton::ButtonState::RELEASED, EvVButton::ButtonType::ANYWHERE));
		pass();
	};
	openGate();
	strayTouch();
	EXPECT_FALSE(manager->IsCheatOn());
	openGate();
	key(UP);
	key(UP);
	strayTouch();
	EXPECT_FALSE(manager->IsCheatOn());
	openGate();
	key(DOWN); // what would have completed the first cheat after UP, UP
	key(A);
	EXPECT_EQ(0, g_actions[0]);
	EXPECT_FALSE(manager->IsCheatOn());

	openGate();
	key(UP);
	key(UP);
	bus.raise(EvKeyboard(0, UP, true, false, false, false, false)); // a direction held
	bus.raise(EvVirtualButton(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::ANYWHERE));
	pass();
	EXPECT_TRUE(manager->IsCheatOn()) << "a touch while a direction is held is no stray touch";
}

TEST_F(CheatInput, KeysReleasedInOneStepCountOnlyTheFirstInOrder)
{
	openGate();
	bus.raise(EvKeyboard(0, A, true, false, false, false, false));
	bus.raise(EvKeyboard(0, UP, true, false, false, false, false));
	bus.raise(EvKeyboard(0, A, false, false, false, false, false));
	bus.raise(EvKeyboard(0, UP, false, false, false, false, false));
	pass(); // UP counts, A is ignored
	key(UP);
	key(DOWN);
	key(A);
	EXPECT_EQ(1, g_actions[0]);
}

TEST_F(CheatInput, ADisabledManagerDoesNothing)
{
	manager->Enable(false);
	openGate();
	EXPECT_FALSE(manager->IsCheatOn());
}
} // namespace
