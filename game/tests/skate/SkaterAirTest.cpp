// The skater's air regimes on an injected clock: the air-turn request and advance, the landing check that
// lands forward, backward or crashes, the bails until the respawn, the wall ride's end, the rail landing's
// side step, the next-step ground probe and the prediction's timing and wall-ride height rules.
#include "challenge/MegaRampChallenge.h"
#include "controls/CControlManager.h"
#include "core/Application.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "script/CallFunc.h"
#include "skate/SkaterTestLevel.h"
#include "world/WorldManager.h"
#include "world/ZoneInformation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;

const float STEP = 1.0f / 60.0f;
const float PI = static_cast<float>(M_PI);

class SkaterAir : public ::testing::Test
{
protected:
	void SetUp() override
	{
		services.step = STEP;
		services.constants = {{"Gravity", 1000}, {"JumpSpeedLow", 100}, {"landingPredictAngle", 5},
		                      {"landingMaxStepsSkipped", 0}, {"turnInAirStartDelay", 150},
		                      {"turnInAirAngleCrash", 30}, {"bailSpeedFactor", 40}, {"WallRideExitHeight", 50},
		                      {"MinWallRideStartHeight", 100}};
		services.install();
		level.AddFloor({colObjectProperty::FLOOR});
	}
	void TearDown() override
	{
		WorldManager::DestroyInstance();
		Application::GetInstance().m_updateSpeedFactor = 1.0f;
	}
	//! A skater 400 above the floor, heading `yawDegrees`.
	std::unique_ptr<Skater> inTheAir(float yawDegrees = 0.0f)
	{
		auto skater = level.Spawn(btVector3(0, 0, 0), yawDegrees);
		btTransform pose = skater->GetWorldTransform();
		pose.setOrigin(pose.getOrigin() + btVector3(0, 0, 400));
		level.Ghost().setWorldTransform(pose);
		skater->CastAllRays(&level.World(), STEP);
		return skater;
	}

	TestServices services;
	TestLevel level;
};

TEST_F(SkaterAir, AnAirTurnStartsAfterTheDelayOncePerRotation)
{
	auto skater = inTheAir();
	skater->m_right = 1;
	skater->requestAirTurn(); // the input starts
	EXPECT_EQ(skater->m_manualTurningStartTime, 1000);
	services.now = 1149;
	skater->requestAirTurn();
	EXPECT_FALSE(skater->m_manualTurningOverwrite);
	services.now = 1150;
	skater->requestAirTurn();
	EXPECT_TRUE(skater->m_manualTurningOverwrite);
	EXPECT_EQ(skater->m_manualTurningDirection, 1);
	EXPECT_FLOAT_EQ(skater->m_manualRotationToDo, PI);
	EXPECT_EQ(skater->m_wallRideOrientation, -1);
	// While the half turn is still to do, nothing more is asked.
	skater->requestAirTurn();
	EXPECT_EQ(skater->m_wallRideOrientation, -1);
	// Once done, the other direction does not start a turn the first one set.
	skater->m_manualRotationToDo = 0.0f;
	skater->m_right = 0;
	skater->m_left = 1;
	skater->requestAirTurn();
	EXPECT_EQ(skater->m_manualRotationToDo, 0.0f);
	// Dropping in, no turn is asked.
	auto dropping = inTheAir();
	dropping->m_isDropIn = true;
	dropping->m_right = 1;
	dropping->requestAirTurn();
	EXPECT_EQ(dropping->m_manualTurningStartTime, 0);
	// On the ground the timing restarts.
	auto grounded = level.Spawn(btVector3(0, 0, 0));
	grounded->m_manualTurningStartTime = 5;
	grounded->requestAirTurn();
	EXPECT_EQ(grounded->m_manualTurningStartTime, 0);
}

TEST_F(SkaterAir, TheAirTurnAdvancesOncePerStepAndBWithoutADirectionDropsIt)
{
	EventManager bus;
	services.bus = &bus;
	services.install();
	CControlManager controls(&bus);
	auto skater = inTheAir();
	controls.setTarget(skater.get());
	Application::GetInstance().m_controlMan = &controls;
	skater->m_airTurnSpeed = 100;
	skater->m_skaterAggregatedStats.m_charTurnSpeed = 100;
	skater->m_manualTurningDirection = 1;
	skater->m_manualRotationToDo = PI;
	skater->m_manualTurningStartTime = skater->m_manualTurningCurrentTime = 500;
	const btTransform pose = skater->GetWorldTransform();
	btTransform turned = skater->turnInAir(pose);
	// 100 % of 35 x 0.1 degrees a step, clockwise from above (a growing heading).
	const float step = 0.0017453292f * 100.0f * 35.0f * STEP;
	EXPECT_NEAR(skater->m_manualTurningAngle, step, 1e-6f);
	EXPECT_NEAR(skater->m_manualRotationToDo, PI - step, 1e-6f);
	EXPECT_NEAR(turned.getBasis()[1].x(), std::sin(step), 1e-5f);
	EXPECT_EQ(turned.getBasis(), skater->m_manualOrientation.getBasis());
	// A second call in the same step changes nothing.
	const btTransform again = skater->turnInAir(turned);
	EXPECT_NEAR(skater->m_manualTurningAngle, step, 1e-6f);
	EXPECT_EQ(again.getBasis(), turned.getBasis());

	skater->m_turnedInAir = false;
	bus.raise(EvVirtualButton(EvVButton::ButtonState::PRESSED, EvVButton::ButtonType::B_BUTTON));
	skater->turnInAir(pose);
	Application::GetInstance().m_controlMan = nullptr;
	EXPECT_EQ(skater->m_manualRotationToDo, 0.0f);
	EXPECT_NEAR(skater->m_manualTurningAngle, step, 1e-6f);
}

TEST_F(SkaterAir, TheLandingCheckLandsForwardBackwardOrCrashes)
{
	// The pose at the turn faced +y; the skater lands moving at `angle` degrees from it.
	const struct
	{
		float angle;
		bool crash, backward;
	} cases[] = {
		{0.0f, false, false}, {60.0f, false, false}, // exactly 90 - 30: no crash
		{61.0f, true, false}, {90.0f, true, false}, {119.0f, true, false},
		{120.0f, false, true}, {180.0f, false, true},
	};
	for (const auto& c : cases)
	{
		WorldManager::DestroyInstance();
		WorldManager* world = nullptr;
		world = WorldManager::CreateInstance(nullptr);
		auto skater = level.Spawn(btVector3(0, 0, 0));
		const float before = skater->GetTurnAngle();
		const float a = c.angle * PI / 180.0f;
		skater->m_previousMovement = btVector3(std::sin(a), std::cos(a), -0.3f) * 5.0f;
		skater->m_manualOrientation.setIdentity();
		skater->m_manualTurningOverwrite = true;
		skater->m_manualTurningAngle = 0.5f;
		skater->m_manualRotationToDo = 0.2f;
		Application::GetInstance().m_updateSpeedFactor = 1.0f;
		btTransform xform = skater->GetWorldTransform();
		EXPECT_TRUE(skater->checkLanding(xform, STEP)) << c.angle;
		EXPECT_FALSE(skater->m_manualTurningOverwrite);
		EXPECT_EQ(skater->m_manualRotationToDo, 0.0f);
		EXPECT_EQ(skater->m_isBailing, c.crash) << c.angle;
		EXPECT_EQ(skater->m_isGrindBail, c.crash) << c.angle;
		EXPECT_EQ(world->m_isRespawnSkater, c.crash) << c.angle;
		EXPECT_FLOAT_EQ(Application::GetInstance().m_updateSpeedFactor, c.crash ? 0.4f : 1.0f) << c.angle;
		EXPECT_EQ(skater->m_isGoofy, c.backward) << c.angle;
		if (!c.crash)
		{
			EXPECT_NEAR(skater->GetTurnAngle(), before + 0.5f + (c.backward ? PI : 0.0f), 1e-5f) << c.angle;
		}
	}
}

TEST_F(SkaterAir, ABailSlidesUntilTheRespawnThenStops)
{
	WorldManager* world = WorldManager::CreateInstance(nullptr);
	world->m_isRespawnSkater = true;
	auto skater = level.Spawn(btVector3(0, 0, 0));
	skater->m_isBailing = skater->m_isGrindBail = true;
	skater->m_grindDeceleration = 600.0f;
	skater->m_previousMovement = btVector3(3, 4, 0); // length 5
	btTransform xform = skater->GetWorldTransform();
	skater->updateBail(xform, STEP);
	EXPECT_NEAR(skater->m_previousMovement.length(), 5.0f - STEP * STEP * 600.0f, 1e-5f);
	EXPECT_NEAR(skater->m_previousMovement.x() / skater->m_previousMovement.y(), 0.75f, 1e-5f);
	// A deceleration that would reverse it leaves it as it is.
	skater->m_grindDeceleration = 1e6f;
	const btVector3 kept = skater->m_previousMovement;
	skater->updateBail(xform, STEP);
	EXPECT_EQ(skater->m_previousMovement, kept);
	// In the air it falls at one and a half times gravity.
	auto flying = inTheAir();
	flying->m_isBailing = flying->m_isGrindBail = true;
	flying->m_previousMovement = btVector3(0, 2, 0);
	xform = flying->GetWorldTransform();
	flying->updateBail(xform, STEP);
	EXPECT_NEAR(flying->m_previousMovement.z(), -1.5f * 1000.0f * STEP * STEP, 1e-5f);
	EXPECT_TRUE(flying->m_isBailing);

	// The respawn done: everything stops.
	world->m_isRespawnSkater = false;
	skater->m_currentSpeed = skater->m_maxSpeed = 400.0f;
	skater->updateBail(xform, STEP);
	EXPECT_FALSE(skater->m_isBailing);
	EXPECT_FALSE(skater->m_isGrindBail);
	EXPECT_EQ(skater->m_previousMovement, btVector3(0, 0, 0));
	EXPECT_EQ(skater->m_currentSpeed, 0.0f);
	EXPECT_EQ(skater->m_maxSpeed, 0.0f);
}

// A skater as built slows its grind and mega-ramp bails by its own decelerations, and a vert crash onto a
// ramp falls at its own speed.
TEST_F(SkaterAir, ABuiltSkaterBailsAtItsOwnDecelerationsAndFallSpeed)
{
	WorldManager* world = WorldManager::CreateInstance(nullptr);
	world->m_isRespawnSkater = true;
	const struct
	{
		bool grind;
		float deceleration;
	} cases[] = {{true, 500.0f}, {false, 1250.0f}};
	for (const auto& c : cases)
	{
		auto skater = level.Spawn(btVector3(0, 0, 0));
		skater->m_isBailing = true;
		(c.grind ? skater->m_isGrindBail : skater->m_isMegaRampBail) = true;
		skater->m_previousMovement = btVector3(0, 5, 0);
		btTransform xform = skater->GetWorldTransform();
		skater->updateBail(xform, STEP);
		EXPECT_NEAR(skater->m_previousMovement.length(), 5.0f - STEP * STEP * c.deceleration, 1e-5f) << c.grind;
	}
	auto skater = level.Spawn(btVector3(0, 0, 0));
	skater->m_inAirFromVert = skater->m_landingTargetIsRamp = true;
	skater->m_airLastXForm.setIdentity();
	skater->m_manualTurningOverwrite = true;
	skater->m_previousMovement = btVector3(4, 0, -3); // sideways to the flight's pose: a crash
	btTransform xform = skater->GetWorldTransform();
	xform.setOrigin(xform.getOrigin() + btVector3(0, 0, 1));
	EXPECT_FALSE(skater->checkLanding(xform, STEP));
	ASSERT_TRUE(skater->m_isVertBail);
	EXPECT_NEAR(skater->m_previousMovement.length(), 800.0f * STEP, 1e-3f);
}

TEST_F(SkaterAir, AWallRideEndsLowOrAwayFromTheWall)
{
	auto skater = inTheAir();
	level.AddBox(btVector3(60, 0, 300), btVector3(10, 500, 300), {colObjectProperty::WALL});
	skater->CastAllRays(&level.World(), STEP);
	skater->CalculateHeightFromFloor();
	skater->m_isWallRiding = true;
	skater->m_wallRideTurnAngle = skater->GetTurnAngle();
	skater->m_wallRideExitOffset = btVector3(-20, 0, 0);
	skater->m_previousMovement = btVector3(0, 5, 0);
	const btVector3 origin = skater->GetWorldTransform().getOrigin();
	// High and along the wall (the right ray hits it close): the ride goes on.
	ASSERT_LT(skater->m_rayLambda[RayInfo::Right], 0.15f);
	skater->m_landingTime = 1.0f;
	btTransform xform = skater->GetWorldTransform();
	skater->updateAirborne(&level.World(), xform, STEP);
	EXPECT_TRUE(skater->m_isWallRiding);
	// Low: it ends, stepping off the wall by the exit offset.
	skater->m_heightFromFloor = 40.0f;
	xform = skater->GetWorldTransform();
	skater->updateAirborne(&level.World(), xform, STEP);
	EXPECT_FALSE(skater->m_isWallRiding);
	EXPECT_NEAR(xform.getOrigin().x(), origin.x() - 20.0f, 1e-3f);
}

TEST_F(SkaterAir, AFlightMeetingAWallIsPutDownOnlyOntoAFloorWithinAFramesFall)
{
	// A flight heading +y meets a wall 20 before its box with the floor `height` below its feet, its step falling
	// `fall`. Put down, it stands on the floor after the step; otherwise it flies on against the wall and falls as
	// a flight does: never further in the frame than its own fall or its half height.
	level.AddBox(btVector3(0, 155, 1000), btVector3(1000, 100, 1000), {colObjectProperty::WALL});
	const struct
	{
		const char* what;
		float height, fall;
		bool putDown;
	} cases[] = {
	    {"just above the floor, still rising", 40, -5, true},
	    {"within its half height", 75, 10, true},
	    {"above its half height, falling slower (across the east pipe into the transfer's end)", 160, 20, false},
	    {"above its half height, under its half height and its fall together", 110, 30, false},
	    {"falling further than the floor lies in the step", 200, 210, true},
	    {"far up (a vert flight into the bowl's high side)", 787, 30, false},
	};
	for (const auto& c : cases)
	{
		auto skater = level.Spawn(btVector3(0, 0, 0));
		btTransform pose = skater->GetWorldTransform();
		pose.setOrigin(pose.getOrigin() + btVector3(0, 0, c.height));
		level.Ghost().setWorldTransform(pose);
		skater->CastAllRays(&level.World(), STEP);
		skater->m_previousMovement = btVector3(0, 60, -c.fall);
		level.Step(*skater, STEP);
		const float feet = skater->GetWorldTransform().getOrigin().z() - Skater::HALF_HEIGHT;
		if (c.putDown)
			EXPECT_NEAR(feet, 0.0f, 1.0f) << c.what;
		else
			EXPECT_NEAR(feet, c.height - c.fall, 2.0f) << c.what;
		EXPECT_LE(c.height - feet, std::max(c.fall, Skater::HALF_HEIGHT) + 2.0f) << c.what;
	}
}

// A flight against a wooden screen (what the wall ride and the crash leave alone) is stopped by it: nothing of its
// way across goes on into the face, so it falls before it instead of pitching along a way it does not go.
TEST_F(SkaterAir, AFlightAgainstAWoodenScreenIsStoppedByIt)
{
	// The screen's face at y = 80 across the way ahead (+y), high above the floor as the skater flies.
	level.AddBox(btVector3(0, 180, 400), btVector3(1000, 100, 400), {colObjectProperty::WOOD});
	auto skater = inTheAir();
	skater->m_landingNormal = btVector3(0, 0, 1);
	skater->m_previousMovement = btVector3(0, 60, -5);
	for (int step = 0; step < 3; ++step)
		level.Step(*skater, STEP);
	EXPECT_LE(skater->m_previousMovement.y(), 0.01f) << "flying on into the screen";
	// The box (35 along its heading) stops at the face, one margin clear at most.
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().y(), 80.0f - 35.0f, 2.0f);
}

// Over level ground a flight's nose follows its rise and fall only as far as it goes across: up to a walking pace (10
// a step) it nods as one at that pace would, so a slow fall (an ollie from a roll, a flight stopped by a wall) keeps
// the skater near level instead of pitching it nose down at once; from that pace on it points along the flight.
TEST_F(SkaterAir, TheNoseFollowsAFallOverLevelGroundOnlyAsFarAsTheFlightGoesAcross)
{
	const float WALKING_PACE = 10.0f;
	const struct
	{
		float across, fall;
	} cases[] = {{0.5f, 15.0f}, {1.0f, 10.0f}, {5.0f, 10.0f}, {10.0f, 10.0f}, {20.0f, 10.0f}, {20.0f, 15.0f}};
	for (const auto& c : cases)
	{
		auto skater = inTheAir();
		skater->m_landingNormal = btVector3(0, 0, 1);
		skater->m_previousMovement = btVector3(0, c.across, -c.fall);
		level.Step(*skater, STEP);
		// The fall the nose follows: all of it from the walking pace on, below it the share of the pace squared.
		const float share = std::min(1.0f, c.across / WALKING_PACE);
		const float expected = std::atan2(c.fall * share * share, c.across) * 180.0f / PI;
		const btVector3 nose = skater->GetWorldTransform().getBasis()[1];
		const float pitch = -std::asin(nose.z() / nose.length()) * 180.0f / PI;
		// The step's turn towards the level landing ahead takes up to two degrees off.
		EXPECT_NEAR(pitch, expected - 1.0f, 1.0f) << c.across << " across, " << c.fall << " down a step";
	}
}

TEST_F(SkaterAir, ARailLandingStepsToTheBetterSide)
{
	// Moving along +y: the right side is +x, the left -x; each side 100 away over its own ground.
	const struct
	{
		int right, left; // first kind of the ground each side, -1: nothing
		float expectedX;
	} cases[] = {
		{colObjectProperty::FLOOR, colObjectProperty::FLOOR, 100.0f},
		{colObjectProperty::GRASS, colObjectProperty::FLOOR, -100.0f},
		{colObjectProperty::DEATH, colObjectProperty::GRASS, -100.0f},
		{colObjectProperty::GRASS, colObjectProperty::GRASS, 100.0f},
		{-1, -1, 100.0f},
		{colObjectProperty::WATER, colObjectProperty::ROAD, 100.0f},
	};
	for (const auto& c : cases)
	{
		TestLevel own;
		if (c.right >= 0)
			own.AddBox(btVector3(100, 0, -50), btVector3(40, 500, 50), {c.right});
		if (c.left >= 0)
			own.AddBox(btVector3(-100, 0, -50), btVector3(40, 500, 50), {c.left});
		auto skater = own.Spawn(btVector3(0, 0, 50));
		skater->m_previousMovement = btVector3(0, 7, 0);
		const float z = skater->GetWorldTransform().getOrigin().z();
		skater->manageRailLanding(&own.World());
		EXPECT_NEAR(skater->GetWorldTransform().getOrigin().x(), c.expectedX, 1e-3f) << c.right << " " << c.left;
		EXPECT_EQ(skater->GetWorldTransform().getOrigin().z(), z);
	}
	// Standing still the nose gives the way.
	TestLevel own;
	own.AddBox(btVector3(-100, 0, -50), btVector3(40, 500, 50), {colObjectProperty::FLOOR});
	auto still = own.Spawn(btVector3(0, 0, 50));
	still->manageRailLanding(&own.World());
	EXPECT_NEAR(still->GetWorldTransform().getOrigin().x(), -100.0f, 1e-3f);
}

TEST_F(SkaterAir, TheNextStepProbeFindsTheEdge)
{
	auto skater = level.Spawn(btVector3(1900, 0, 0), 90.0f); // facing +x, 100 from the floor's edge
	skater->m_currentSpeed = 1200.0f;
	skater->m_previousMovement.setZero();
	EXPECT_FALSE(skater->predictNextFrameAir(&level.World())); // 2 x 1200 / 60 = 40 ahead: floor
	skater->m_currentSpeed = 3600.0f;
	EXPECT_TRUE(skater->predictNextFrameAir(&level.World())); // 120 ahead: past the edge
}

TEST_F(SkaterAir, LandingTimeFollowsTheRecoverTimeAndARampAddsASecond)
{
	auto jump = [](Skater& skater) { skater.script_Jump(CallFunc()); };
	services.constants["landingRecoverTime"] = 250;
	services.install();
	auto skater = level.Spawn(btVector3(0, 0, 0));
	skater->m_skaterAggregatedStats.m_charJumpHeight = 100;
	jump(*skater);
	EXPECT_FLOAT_EQ(skater->m_landingTime, 0.25f);
	EXPECT_FALSE(skater->m_landingTargetIsRamp);

	// Onto a gentle ramp from a plain jump: a second more, the start lifted off it along its normal.
	TestLevel own;
	const btQuaternion tilt(btVector3(1, 0, 0), 0.3f);
	own.AddBox(btVector3(0, 0, -50), btVector3(2000, 2000, 50), {colObjectProperty::ROLLIN_2M}, tilt);
	auto ramp = own.Spawn(btVector3(0, 0, 0));
	ramp->m_skaterAggregatedStats.m_charJumpHeight = 100;
	jump(*ramp);
	EXPECT_TRUE(ramp->m_landingTargetIsRamp);
	EXPECT_FLOAT_EQ(ramp->m_landingTime, 1.25f);
	EXPECT_NEAR(ramp->m_landingNormal.z(), std::cos(0.3f), 1e-4f);
	EXPECT_TRUE(ramp->m_resetSmoothing);
}

TEST_F(SkaterAir, APredictedWallJumpNeedsHeightAtTheLanding)
{
	// A platform ahead, far from the world's origin: a landing 150 up keeps the wall jump; the floor does not.
	level.AddBox(btVector3(0, 1410, 75), btVector3(500, 200, 75), {colObjectProperty::FLOOR});
	for (float speed : {0.0f, 500.0f})
	{
		auto skater = level.Spawn(btVector3(0, 1000, 0));
		skater->m_skaterAggregatedStats.m_charJumpHeight = 100;
		skater->m_predictedWallJump = true;
		skater->m_previousMovement = btVector3(0, speed * STEP, 0);
		services.constants["JumpSpeedLow"] = speed > 0.0f ? 400 : 100;
		services.install();
		skater->script_Jump(CallFunc());
		const bool high = skater->m_landingZPosition > 140.0f;
		EXPECT_EQ(high, speed > 0.0f);
		EXPECT_EQ(skater->m_predictedWallJump, high) << speed;
	}
}

TEST_F(SkaterAir, AFallFromAHugeRampOrARoofTooHighRespawns)
{
	services.constants["hugeRampMaxFreeFallHeight"] = 300;
	services.constants["freeFallSpeedFactor"] = 25;
	services.install();
	const struct
	{
		bool hugeRamp, roofTop;
		float landingZ;
		bool falls;
	} cases[] = {
		{true, false, 0.0f, true},    // 480 above the landing: more than 300
		{true, false, 300.0f, false}, // 180 above it
		{false, true, 0.0f, true},
		{false, false, 0.0f, false},
	};
	for (const auto& c : cases)
	{
		WorldManager::DestroyInstance();
		WorldManager* world = WorldManager::CreateInstance(nullptr);
		Application::GetInstance().m_updateSpeedFactor = 1.0f;
		auto skater = inTheAir();
		skater->m_isOnHugeRamp = c.hugeRamp;
		skater->m_roofTopId = c.roofTop ? 3 : -1;
		skater->m_landingTime = 0.5f;
		skater->m_landingZPosition = c.landingZ;
		skater->m_previousMovement = btVector3(0, 1, -2);
		btTransform xform = skater->GetWorldTransform();
		skater->updateAirborne(&level.World(), xform, STEP);
		EXPECT_EQ(world->m_isRespawnSkater, c.falls) << c.hugeRamp << c.roofTop << c.landingZ;
		EXPECT_EQ(skater->m_HugeRampRespawn, c.falls && c.hugeRamp);
		EXPECT_EQ(skater->m_RoofTopRespawn, c.falls && c.roofTop);
		EXPECT_FLOAT_EQ(Application::GetInstance().m_updateSpeedFactor, c.falls ? 0.25f : 1.0f);
	}
}
TEST_F(SkaterAir, ACrashOnAVertFlightOntoARampBailsSidewaysDownIt)
{
	services.constants["turnInAirAngleCrashVertSmallAngle"] = 30;
	services.install();
	WorldManager* world = WorldManager::CreateInstance(nullptr);
	auto skater = level.Spawn(btVector3(0, 0, 0));
	skater->m_inAirFromVert = skater->m_landingTargetIsRamp = true;
	skater->m_airLastXForm.setIdentity(); // the flight's last pose faced +y
	skater->m_manualTurningOverwrite = true;
	skater->m_vertFallSpeed = 600.0f;
	skater->m_vertBailDeceleration = 1200.0f;
	skater->m_previousMovement = btVector3(4, 0, -3); // sideways to that pose: a crash
	btTransform xform = skater->GetWorldTransform();
	xform.setOrigin(xform.getOrigin() + btVector3(0, 0, 1));
	EXPECT_FALSE(skater->checkLanding(xform, STEP)); // the step ends here
	EXPECT_TRUE(world->m_isRespawnSkater);
	EXPECT_TRUE(skater->m_isVertBail);
	EXPECT_TRUE(skater->m_isBailing);
	EXPECT_FALSE(skater->m_manualTurningOverwrite);
	EXPECT_NEAR(skater->m_previousMovement.length(), 600.0f * STEP, 1e-4f);
	EXPECT_NEAR(skater->m_previousMovement.x() / skater->m_previousMovement.z(), -4.0f / 3.0f, 1e-4f);
	EXPECT_EQ(skater->GetWorldTransform().getOrigin(), xform.getOrigin());

	// On the ground the bail slides along the side axis: against it in the regular stance.
	const float length = skater->m_previousMovement.length();
	xform = skater->GetWorldTransform();
	skater->updateBail(xform, STEP);
	const float expected = length - STEP * STEP * 1200.0f;
	const btVector3 side = xform.getBasis()[0];
	EXPECT_NEAR(skater->m_previousMovement.dot(side), -expected, 1e-4f);
	EXPECT_NEAR(skater->m_previousMovement.length(), expected, 1e-4f);
	skater->m_isGoofy = true;
	skater->updateBail(xform, STEP);
	EXPECT_GT(skater->m_previousMovement.dot(side), 0.0f);
}
} // namespace

// Every step, a challenge's zone switches off the glow number it names; a zone without a challenge, or a
// glow number 0, leaves the glows as they are.
TEST_F(SkaterAir, AChallengeZoneSwitchesOffItsGlowEachStep)
{
	WorldManager* world = WorldManager::CreateInstance(nullptr);
	ZoneInformation zone;
	world->m_currentPlayerZoneInformation = &zone;
	const struct
	{
		int challenge, glow;
		bool glowing; // glow 3 after the step
	} cases[] = {{4, 3, false}, {0, 3, true}, {4, 0, true}, {4, 5, true}};
	for (const auto& c : cases)
	{
		auto skater = inTheAir();
		zone.m_challengeId = c.challenge;
		zone.m_SetGlowId = c.glow;
		skater->SetGlowVisible(0, true);
		skater->SetGlowVisible(3, true);
		skater->UpdateMovement(&level.World(), STEP);
		EXPECT_EQ(skater->m_ChallengeVisibility[3], c.glowing) << c.challenge << " " << c.glow;
		EXPECT_TRUE(skater->m_ChallengeVisibility[0]) << c.challenge << " " << c.glow;
	}
}

// Flying out of the ramp after the mega-ramp challenge's grind reaches the scoring air, with or without a
// jump; before the grind it does not.
TEST_F(SkaterAir, FlyingFromVertAfterTheMegaRampGrindReachesItsAir)
{
	auto skater = inTheAir();
	auto* ramp = new MegaRampChallenge(1000, 60000);
	skater->m_currentChallenge.reset(ramp);
	skater->m_inAirFromVert = true;
	ASSERT_LE(skater->m_jumpTime, 0.0f);
	skater->UpdateMovement(&level.World(), STEP);
	EXPECT_FALSE(ramp->m_inAirFromRamp);
	ramp->m_grinded = true;
	skater->m_inAirFromVert = true;
	skater->UpdateMovement(&level.World(), STEP);
	ASSERT_EQ(skater->GetCurrentChallenge(), ramp);
	EXPECT_TRUE(ramp->m_inAirFromRamp);
}

// Riding a wall holds the heading it started with: a heading turned away is turned back, pose and all. A
// held heading outside one period is given up for the heading now, after the pose was turned back to it.
TEST_F(SkaterAir, AWallRideHoldsItsHeading)
{
	const struct
	{
		float heading, held;
		float poseHeading, headingAfter, heldAfter;
	} cases[] = {{0.5f, 1.0f, 1.0f, 1.0f, 1.0f}, {0.5f, 7.0f, 7.0f, 0.5f, 0.5f}};
	for (const auto& c : cases)
	{
		auto skater = inTheAir();
		skater->m_isWallRiding = true;
		skater->m_heightFromFloor = 400.0f;
		skater->m_rayLambda[RayInfo::Left] = 0.1f; // the wall is beside it
		skater->SetTurnAngle(c.heading);
		skater->m_wallRideTurnAngle = c.held;
		btTransform xform = skater->GetWorldTransform();
		const float a = c.heading;
		xform.setBasis(btMatrix3x3(std::cos(a), -std::sin(a), 0, std::sin(a), std::cos(a), 0, 0, 0, 1));
		skater->updateWallRide(xform);
		ASSERT_TRUE(skater->m_isWallRiding) << c.held;
		const btVector3 forward = xform.getBasis()[1];
		EXPECT_NEAR(forward.distance(btVector3(std::sin(c.poseHeading), std::cos(c.poseHeading), 0)), 0.0f, 1e-5f)
			<< c.held;
		EXPECT_NEAR(skater->GetTurnAngle(), c.headingAfter, 1e-6f) << c.held;
		EXPECT_NEAR(skater->m_wallRideTurnAngle, c.heldAfter, 1e-6f) << c.held;
	}
}
