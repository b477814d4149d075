// The skater in the demo park, made by tools/demodata: its automata, tuning, figures and park, driven through the
// control manager by input events on the game's fixed step, with no window. Each move is checked from where the
// skater goes, the states its automata enter and the events it raises.
#include "SkaterInDemoPark.h"

#include "world/colObjectProperty.h"

TEST_F(SkaterInDemoPark, StandsAtTheStartUntilTheStickPushesItOffToRidingSpeed)
{
	frames(10);
	EXPECT_EQ(currentState(), "Standing");
	EXPECT_EQ(skater->m_currentSpeed, 0.0f);
	startOnTheFlatLane();
	const btVector3 start = position();
	pushToRidingSpeed();
	for (const char* state : {"PushOff", "Roll", "Push"})
		EXPECT_TRUE(enteredState(state)) << state;
	// Rolling at the cap the figure rides crouched (8 cm below its standing height) on its riding clip.
	EXPECT_STREQ(skater->GetCurrentAnimName(), "idle_ground_skate_speed_01");
	EXPECT_NEAR(part("body").Z, 110.0f - 8.0f, 2.5f);
	EXPECT_EQ(skater->GetMaxSpeedIndice(), 2);
	EXPECT_NEAR(skater->m_currentSpeed, skater->SpeedCap(2), 1.0f);
	// It rolled straight ahead (+y at the start) and stayed on the floor.
	const btVector3 moved = position() - start;
	EXPECT_GT(moved.y(), 300.0f);
	EXPECT_NEAR(moved.x(), 0.0f, 5.0f);
	EXPECT_NEAR(moved.z(), 0.0f, 1.0f);
	EXPECT_TRUE(skater->IsLanded());
}

TEST_F(SkaterInDemoPark, TurnsWithTheStick)
{
	startOnTheFlatLane();
	pushToRidingSpeed();
	const float before = heading();
	const btVector3 start = position();
	stickFrames(20, STICK_LEFT);
	EXPECT_TRUE(enteredState("TurnLeft"));
	// Left is counter-clockwise seen from above: the heading grows and the skater drifts to -x.
	EXPECT_GT(heading() - before, 0.3f);
	EXPECT_LT(position().x(), start.x() - 20.0f);
	releaseStick();
	frame();
	EXPECT_EQ(currentState(), "Roll");
	const float left = heading();
	stickFrames(20, STICK_RIGHT);
	EXPECT_TRUE(enteredState("TurnRight"));
	EXPECT_LT(heading() - left, -0.3f);
}

TEST_F(SkaterInDemoPark, OlliesOnAAndLandsRolling)
{
	startOnTheFlatLane();
	pushToRidingSpeed();
	const float floorZ = position().z();
	press(ButtonType::A_BUTTON);
	release(ButtonType::A_BUTTON);
	EXPECT_TRUE(enteredState("Ollie"));
	float highest = floorZ;
	int flight = 0;
	for (; flight < 90 && (flight < 3 || !skater->IsLanded()); ++flight)
	{
		frame();
		highest = std::max(highest, static_cast<float>(position().z()));
	}
	// Up by about the ollie's height (90 cm by the demo tuning), and down again onto the floor, rolling on.
	EXPECT_GT(highest - floorZ, 50.0f);
	EXPECT_LT(flight, 90);
	frames(5);
	EXPECT_TRUE(enteredState("Air"));
	EXPECT_TRUE(skater->IsLanded());
	EXPECT_NEAR(position().z(), floorZ, 1.0f);
	EXPECT_TRUE(enteredState("Landed"));
	EXPECT_EQ(currentState(), "Roll");
	EXPECT_EQ(log.bails, 0);
	EXPECT_GT(skater->m_currentSpeed, 0.0f);
	// A flight with no other trick in it is an ollie, scored at the landing.
	ASSERT_EQ(log.tricks.size(), 1u);
	EXPECT_EQ(trickName(log.tricks[0].id), "Ollie");
}

TEST_F(SkaterInDemoPark, AKickflipOverTheKickerScores)
{
	startOnTheFlatLane();
	pushToRidingSpeed();
	// Ride up the kicker straight ahead and ollie at its top.
	for (int i = 0; i < 300 && position().y() < 1360.0f; ++i)
		frame();
	ASSERT_GE(position().y(), 1360.0f);
	EXPECT_GT(position().z() - 80.0f, 30.0f) << "on the ramp";
	press(ButtonType::A_BUTTON);
	release(ButtonType::A_BUTTON);
	frames(3);
	stickFrames(1, STICK_LEFT);
	press(ButtonType::B_BUTTON);
	release(ButtonType::B_BUTTON);
	releaseStick();
	EXPECT_TRUE(enteredState("Kickflip"));
	// The figure's clip shows the flip: the board flicks out to the side (it rests on the figure's centre line).
	frames(6);
	EXPECT_STREQ(skater->GetCurrentAnimName(), "kickflip");
	EXPECT_GT(std::fabs(part("board").X), 10.0f);
	for (int i = 0; i < 90 && !(skater->IsLanded() && enteredState("Landed")); ++i)
		frame();
	EXPECT_TRUE(enteredState("TrickDone"));
	ASSERT_EQ(log.tricks.size(), 1u);
	EXPECT_EQ(trickName(log.tricks[0].id), "Kickflip");
	EXPECT_EQ(log.tricks[0].score, 500);
	EXPECT_EQ(log.bails, 0);
	// Down on the plaza's floor, past the street's north edge, not falling off the park.
	EXPECT_TRUE(skater->IsLanded());
	ASSERT_NE(skater->RayRecord(RayInfo::Down), nullptr);
	EXPECT_EQ(skater->RayRecord(RayInfo::Down)->First(), colObjectProperty::FLOOR);
	EXPECT_GT(position().y(), 2000.0f);
	EXPECT_NEAR(skater->m_position.Z, 0.0f, 1.0f) << "the feet on the floor's top";
}

//! B in the air with the stick held one way: the state the air automaton enters and the trick it scores.
struct AirTrick
{
	float stick;
	const char* state;
	const char* trick;
};

class AirTrickInDemoPark : public SkaterInDemoPark, public testing::WithParamInterface<AirTrick>
{
};

TEST_P(AirTrickInDemoPark, OffTheKickerTheStickPicksTheTrickOfB)
{
	startOnTheFlatLane();
	pushToRidingSpeed();
	for (int i = 0; i < 300 && position().y() < 1360.0f; ++i)
		frame();
	press(ButtonType::A_BUTTON);
	release(ButtonType::A_BUTTON);
	frames(3);
	stickFrames(1, GetParam().stick);
	press(ButtonType::B_BUTTON);
	release(ButtonType::B_BUTTON);
	releaseStick();
	EXPECT_TRUE(enteredState(GetParam().state));
	for (int i = 0; i < 90 && !(skater->IsLanded() && enteredState("Landed")); ++i)
		frame();
	frames(5);
	ASSERT_EQ(log.tricks.size(), 1u);
	EXPECT_EQ(trickName(log.tricks[0].id), GetParam().trick);
	EXPECT_EQ(log.bails, 0);
	EXPECT_TRUE(skater->IsLanded()) << "rolling on the plaza";
}

// The tricks of the tutorial's air stage, as its hints show them, and a flip beside them.
INSTANTIATE_TEST_SUITE_P(Demo, AirTrickInDemoPark,
	testing::Values(AirTrick{STICK_DOWN, "PopShoveIt", "Shuv-it"}, AirTrick{STICK_UP, "NoseGrab", "Nose grab"},
		AirTrick{STICK_RIGHT, "Heelflip", "Heelflip"}));

TEST_F(SkaterInDemoPark, HoldsANoseManualOnBWithTheStickUp)
{
	startOnTheFlatLane();
	pushToRidingSpeed();
	bus.raise(EvStickMove(STICK_UP, 1.0f));
	press(ButtonType::B_BUTTON);
	hold(ButtonType::B_BUTTON);
	frames(1);
	releaseStick();
	frames(20);
	EXPECT_TRUE(enteredState("NoseManual"));
	EXPECT_FALSE(enteredState("Manual"));
	EXPECT_TRUE(skater->m_isInManual);
	release(ButtonType::B_BUTTON);
	frames(2);
	EXPECT_FALSE(skater->m_isInManual);
	ASSERT_EQ(log.tricks.size(), 1u);
	EXPECT_EQ(trickName(log.tricks[0].id), "Nose manual");
}

TEST_F(SkaterInDemoPark, HoldsAManualOnBAndScoresIt)
{
	startOnTheFlatLane();
	pushToRidingSpeed();
	press(ButtonType::B_BUTTON);
	hold(ButtonType::B_BUTTON);
	const btVector3 start = position();
	frames(20);
	EXPECT_TRUE(enteredState("Manual"));
	EXPECT_TRUE(skater->m_isInManual);
	// Still rolling on along the lane, on the floor.
	EXPECT_TRUE(skater->IsLanded());
	EXPECT_GT(position().y() - start.y(), 200.0f);
	EXPECT_NEAR(position().z(), start.z(), 1.0f);
	release(ButtonType::B_BUTTON);
	frames(2);
	EXPECT_TRUE(enteredState("ManualDone"));
	EXPECT_FALSE(skater->m_isInManual);
	ASSERT_EQ(log.tricks.size(), 1u);
	EXPECT_EQ(log.tricks[0].id, 0x5000d); // one of the two ids the skater knows as a manual's
	EXPECT_EQ(trickName(log.tricks[0].id), "Manual");
}

TEST_F(SkaterInDemoPark, GrindsTheRailAndScoresTheGrind)
{
	startAt(-1200.0f, -1900.0f);
	pushToRidingSpeed();
	ASSERT_LT(position().y(), 150.0f);
	for (int i = 0; i < 300 && position().y() < 150.0f; ++i)
		frame();
	ASSERT_NEAR(position().x(), -1200.0f, 10.0f);
	press(ButtonType::A_BUTTON);
	release(ButtonType::A_BUTTON);
	// B held brings the board down onto the rail.
	frame();
	press(ButtonType::B_BUTTON);
	hold(ButtonType::B_BUTTON);
	bool grinding = false;
	for (int i = 0; i < 60 && !grinding; ++i)
	{
		frame();
		grinding = skater->m_isOnSpline;
	}
	ASSERT_TRUE(grinding);
	EXPECT_TRUE(enteredState("Grinding"));
	const int grindType = skater->m_grindType;
	ASSERT_GE(grindType, 0);
	ASSERT_LT(grindType, 11);
	// On top of the rail (30 cm high), sliding along it.
	frames(5);
	EXPECT_NEAR(position().x(), -1200.0f, 15.0f);
	EXPECT_GT(position().z() - 80.0f, 20.0f);
	for (int i = 0; i < 300 && skater->m_isOnSpline; ++i)
		frame();
	release(ButtonType::B_BUTTON);
	frames(10);
	EXPECT_TRUE(enteredState("ScoreGrind"));
	ASSERT_FALSE(log.tricks.empty());
	// A grind of the type the board met the rail with (ids 0x50018 to 0x50022).
	EXPECT_EQ(log.tricks.back().id, 0x50018 + grindType);
	EXPECT_EQ(trickName(log.tricks.back().id), GRIND_NAMES[grindType]);
	EXPECT_EQ(log.tricks.back().score, 300);
}

// The tutorial is played in the level's second area: the street, with its exit where the street meets the
// bowl, its two points in "./wonderland.gmap" and a grind lane whose rail lies flush in the floor.
TEST_F(SkaterInDemoPark, TheStreetIsTheTutorialsAreaWithItsExitItsPointsAndItsGrindLane)
{
	frames(2);
	EXPECT_EQ(world->m_currentAreaId, 1) << "the skater starts in the street";
	EXPECT_EQ(world->GetAreaInformation({1900, -1900, 10}), 1) << "a corner of the street";
	EXPECT_NE(world->GetAreaInformation({0, 3000, -190}), 1) << "the bowl's floor";
	ASSERT_NE(world->m_leaveTutorialBox, nullptr);
	EXPECT_FALSE(world->m_leaveTutorialBox->isPointInside({0, 1800, 10})) << "the street before the bowl";
	EXPECT_TRUE(world->m_leaveTutorialBox->isPointInside({0, 2100, -190})) << "the bowl's near end";

	const struct
	{
		const char* point;
		float x, y;
	} points[] = {{"Skater_01_Position", 0, 0}, {"SpawnPoint_01_Position", -1600, -600}};
	for (const auto& p : points)
	{
		quiet([&] { skater->Respawn("./wonderland.gmap", p.point); });
		EXPECT_NEAR(position().x(), p.x, 1.0f) << p.point;
		EXPECT_NEAR(position().y(), p.y, 1.0f) << p.point;
	}

	// From the lane's head: pushed off, an ollie with B held from the air on; the board meets the rail.
	stickFrames(10, STICK_UP);
	releaseStick();
	frames(5);
	press(ButtonType::A_BUTTON);
	release(ButtonType::A_BUTTON);
	frames(3);
	press(ButtonType::B_BUTTON);
	bool grinding = false;
	for (int i = 0; i < 150 && !grinding; ++i)
	{
		hold(ButtonType::B_BUTTON);
		frame();
		grinding = skater->m_isOnSpline;
	}
	ASSERT_TRUE(grinding);
	EXPECT_NEAR(position().x(), -1600.0f, 15.0f);
	EXPECT_GT(position().y(), -10.0f) << "on the rail, which starts level with the start point";
	EXPECT_LT(position().y(), 1010.0f);
	for (int i = 0; i < 300 && skater->m_isOnSpline; ++i)
	{
		hold(ButtonType::B_BUTTON);
		frame();
	}
	release(ButtonType::B_BUTTON);
	frames(10);
	EXPECT_GT(position().y(), 1000.0f) << "off the rail's far end";
	ASSERT_FALSE(log.tricks.empty());
	EXPECT_GE(log.tricks.back().id, 0x50018) << "a grind";
	EXPECT_LE(log.tricks.back().id, 0x50022);
}

TEST_F(SkaterInDemoPark, LandingSidewaysBailsAndTheSkaterRespawnsStanding)
{
	startOnTheFlatLane();
	pushToRidingSpeed();
	press(ButtonType::A_BUTTON);
	release(ButtonType::A_BUTTON);
	// An air turn is a half turn; started late in the flight (which lasts 28 frames) it is a quarter turn
	// when the board comes down, square to the way of travel.
	frames(15);
	for (int i = 0; i < 60 && log.bails == 0 && !(i > 0 && skater->IsLanded()); ++i)
		stickFrames(1, STICK_LEFT);
	releaseStick();
	// The skater checks the pose at its first step on the ground.
	EXPECT_NEAR(std::fabs(skater->m_manualTurningAngle), PI / 2, PI / 6);
	frames(2);
	EXPECT_EQ(log.bails, 1);
	EXPECT_TRUE(skater->m_isBailing || world->m_isRespawnSkater);
	for (int i = 0; i < 300 && (skater->m_isBailing || world->m_isRespawnSkater); ++i)
		frame();
	frames(10);
	EXPECT_FALSE(skater->m_isBailing);
	EXPECT_EQ(skater->m_currentSpeed, 0.0f);
	EXPECT_TRUE(skater->IsLanded());
	EXPECT_EQ(currentState(), "Standing");
	EXPECT_TRUE(log.tricks.empty());
}

TEST_F(SkaterInDemoPark, EveryAutomatonTheGameStartsIsInTheFolderWithItsEntryState)
{
	// By the names the skater, the world and the menus use, file or constant name in any case.
	for (const char* name : {"player.graphml", "Player_graphml", "PlayerSpeed01.graphml", "PlayerSpeed02.graphml",
		     "InTheAir.graphml", "OnAGrind.graphml", "LipTricks.graphml", "Intro.graphml", "Outro.graphml",
		     "PlayerStartChallenge_graphml", "PlayerChallengeSlowDown.graphml", "PlayerChallengeResult.graphml",
		     "UnlockedItem.graphml"})
	{
		const int id = FileManager::GetId(name);
		ASSERT_GE(id, 0) << name;
		Automat slot;
		slot.Load(id);
		ASSERT_NE(slot.m_nextState, nullptr) << name;
		EXPECT_STREQ(slot.m_nextState->m_name.get(), "entry") << name;
	}
}

TEST_F(SkaterInDemoPark, TheIntroAndTheOutroHoldTheSkaterUntilATouch)
{
	for (const char* graph : {"Intro.graphml", "Outro.graphml"})
	{
		entered.clear();
		skater->LoadAutomat(FileManager::GetId(graph), true);
		frames(10);
		EXPECT_EQ(currentState(), "entry") << graph;
		EXPECT_EQ(skater->m_maxSpeed, 0.0f) << graph;
		press(ButtonType::ANYWHERE);
		frame();
		release(ButtonType::ANYWHERE);
		frames(2);
		// The intro's end closes its dialogue, which puts the base graph back in the same update: only the
		// outro's own end state is still on record.
		if (std::string(graph) == "Outro.graphml")
		{
			EXPECT_TRUE(enteredState("Done")) << graph;
		}
		EXPECT_EQ(currentState(), "Standing") << graph;
	}
}

namespace
{
//! The demo park with the game's replay manager in use from the level load on, as in a run: the camera, the
//! skater, its board and the world are recorded every frame.
class SkaterReplayInDemoPark : public SkaterInDemoPark
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(replay.Init(nullptr));
		Application::GetInstance().m_replayManager = &replay;
		savedFrameTime = Application::m_dt;
		Application::m_dt = STEP_MS / 1000.0f; // the frame's time, which the recording and the playback keep
		SkaterServices services = SkaterServices::Get();
		services.replay = &replay;
		SkaterServices::Set(services);
		SkaterInDemoPark::SetUp();
	}
	void TearDown() override
	{
		quiet([this] { replay.SwitchState(ReplayManager::IDLE); });
		SkaterInDemoPark::TearDown();
		Application::GetInstance().m_replayManager = nullptr;
		Application::m_dt = savedFrameTime;
		SkaterServices services = SkaterServices::Get();
		services.replay = nullptr;
		SkaterServices::Set(services);
	}

	ReplayManager replay;
	float savedFrameTime = 0.0f;
};
} // namespace

TEST_F(SkaterReplayInDemoPark, ARecordedRideIsPlayedBackThroughTheSamePositions)
{
	startOnTheFlatLane();
	// A fresh recording of one ride: push off, turn left, ollie, roll on.
	quiet([this] {
		replay.SwitchState(ReplayManager::IDLE);
		replay.SwitchState(ReplayManager::RECORD);
	});
	ASSERT_EQ(replay.m_state, ReplayManager::RECORD);
	std::vector<btVector3> path;
	auto recordedFrames = [&](int n, float angle, bool stick) {
		for (int i = 0; i < n; ++i)
		{
			if (stick)
				stickFrames(1, angle);
			else
				frame();
			path.push_back(position());
		}
	};
	recordedFrames(50, STICK_UP, true);
	recordedFrames(15, STICK_LEFT, true);
	releaseStick();
	press(ButtonType::A_BUTTON);
	release(ButtonType::A_BUTTON);
	recordedFrames(45, 0.0f, false);
	quiet([this] { replay.SwitchState(ReplayManager::IDLE); });
	const btVector3 start = path.front(), end = path.back();
	ASSERT_GT((end - start).length(), 300.0f) << "the skater rode";
	ASSERT_LT(end.x(), start.x() - 20.0f) << "and turned";
	float highest = -1e9f;
	for (const btVector3& p : path)
		highest = std::max(highest, static_cast<float>(p.z()));
	ASSERT_GT(highest - start.z(), 40.0f) << "and jumped";

	// Back at the start, the playback takes the skater along the recorded positions to the last one.
	startOnTheFlatLane();
	ASSERT_GT((position() - end).length(), 300.0f);
	quiet([this] { replay.SwitchState(ReplayManager::PLAYBACK); });
	ASSERT_EQ(replay.m_state, ReplayManager::PLAYBACK);
	// Each frame of the game shows the next recorded one, from the second on (the clock starts one frame in).
	std::vector<float> misses;
	for (size_t i = 1; i < path.size(); ++i)
	{
		frame();
		misses.push_back(static_cast<float>((position() - path[i]).length()));
	}
	EXPECT_LT(*std::max_element(misses.begin(), misses.end()), 0.01f);
	EXPECT_LT((position() - end).length(), 0.01f);
}

TEST_F(SkaterInDemoPark, TheWorldsChallengeResultHoldsTheSkaterThenHandsItBack)
{
	startOnTheFlatLane();
	pushToRidingSpeed();
	ASSERT_GT(skater->m_maxSpeed, 0.0f);
	// No challenge ran: the result is a loss, shown for four seconds, then the skater rides on its base graph.
	quiet([this] { world->RunWorldAutomat("PlayerChallengeResult.graphml", true); });
	frames(2);
	EXPECT_EQ(skater->m_maxSpeed, 0.0f) << "the world's sequence stops the skater";
	ASSERT_NE(world->GetCurrentAutomat(), nullptr);
	for (zaz::u32 i = 0; i < 4200 / STEP_MS + 2 && world->GetCurrentAutomat(); ++i)
		frame();
	EXPECT_EQ(world->GetCurrentAutomat(), nullptr) << "the sequence ran to its end";
	frames(2);
	EXPECT_EQ(currentState(), "Standing") << "the skater on its base graph";
}
