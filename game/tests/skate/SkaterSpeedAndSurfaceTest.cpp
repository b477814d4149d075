// The skater's speed classes and their script functions, the power slide, the tilt rates by class, wall
// clearances of the side rays, and the orientations laid on surfaces and toward a landing.
#include "skate/SkaterTestLevel.h"

#include "core/Application.h"
#include "data/DataReloaderManager.h"
#include "data/PyDataConstants.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "fixtures/ConstantTableWriter.h"
#include "hud/HudMenu.h"
#include "io/FileSystemSDL.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace skater_test;

class SkaterSpeed : public ::testing::Test
{
protected:
	SkaterSpeed()
	{
		services.constants = {{"Gravity", 1000}, {"footAcceleration", 300}, {"MaxPowerSlideSlope", 20},
			{"PowerSlideMinSpeed", 100}, {"smoothVertMaxSpeed1", 2}, {"smoothVertMaxSpeed2", 4},
			{"smoothVertMaxSpeed3", 6}, {"smoothVertMaxSpeed4", 8}, {"smoothHoriMaxSpeed1", 10},
			{"smoothHoriMaxSpeed2", 20}, {"smoothHoriMaxSpeed3", 30}, {"smoothHoriMaxSpeed4", 40}};
		services.install();
		level.AddFloor({colObjectProperty::FLOOR});
		skater = level.Spawn(btVector3(0, 0, 0));
		GiveTestSpeedCaps(*skater);
		controls.Steer(*skater);
	}

	//! What a script function pushed: one number, NaN for anything else.
	float pushed(void (Skater::*function)(const CallFunc&), const CallFunc& call = CallFunc())
	{
		const int depth = skater->m_paramStack.Count();
		(skater.get()->*function)(call);
		const int count = skater->m_paramStack.Count() - depth;
		const float value = count == 1 ? skater->m_paramStack.elems[depth].number : NAN;
		skater->m_paramStack.elemCount = depth;
		return value;
	}

	TestServices services;
	TestLevel level;
	TestControls controls;
	std::unique_ptr<Skater> skater;
};

TEST_F(SkaterSpeed, TheClassIsTheCapInForce)
{
	const struct
	{
		float maxSpeed;
		int speedClass;
	} cases[] = {{0.0f, 0}, {300.0f, 1}, {500.0f, 3}, {700.9f, 5}, {450.0f, 0}, {-300.0f, 0}};
	for (const auto& c : cases)
	{
		skater->m_maxSpeed = c.maxSpeed;
		EXPECT_EQ(skater->GetMaxSpeedIndice(), c.speedClass) << c.maxSpeed;
	}
}

TEST_F(SkaterSpeed, SelectingAClassSetsTheCapAndTheVertTakeOffIndex)
{
	// From class 2 (0-based 1) with the take-off index at the old class: it follows as n - 1.
	skater->SetMaxSpeedIndice(2);
	skater->m_vertAirSpeedId = 1;
	skater->SetMaxSpeedIndice(4);
	EXPECT_EQ(skater->m_maxSpeed, 600.0f);
	EXPECT_EQ(skater->m_vertAirSpeedId, 3);
	// Otherwise it becomes n.
	skater->m_vertAirSpeedId = 0;
	skater->SetMaxSpeedIndice(1);
	EXPECT_EQ(skater->m_vertAirSpeedId, 1);
	// A class above 5 has no cap: refused, nothing changes (a script could ask for it).
	skater->SetMaxSpeedIndice(6);
	skater->SetMaxSpeedIndice(1000);
	EXPECT_EQ(skater->m_maxSpeed, 300.0f);
	EXPECT_EQ(skater->m_vertAirSpeedId, 1);
	// A lower cap takes the speed down with it; a higher one leaves it.
	skater->m_currentSpeed = 280.0f;
	skater->SetMaxSpeed(200.0f);
	EXPECT_EQ(skater->m_currentSpeed, 200.0f);
	skater->SetMaxSpeed(500.0f);
	EXPECT_EQ(skater->m_currentSpeed, 200.0f);
}

TEST_F(SkaterSpeed, ScriptsSetTheClassUnlessAPowerSlideIsForced)
{
	CallFunc three;
	three.AddArg(Token::Number(3.0f));
	skater->script_SetMaxSpeed(three);
	EXPECT_EQ(skater->GetMaxSpeedIndice(), 3);
	skater->script_SetMaxSpeed(CallFunc()); // default class 1
	EXPECT_EQ(skater->GetMaxSpeedIndice(), 1);
	skater->m_forcePowerSlide = true;
	skater->script_SetMaxSpeed(three);
	EXPECT_EQ(skater->GetMaxSpeedIndice(), 1);
	// Class 0 is always allowed and ends the slow-down after a collision.
	skater->m_isSlowingAfterWallCollision = true;
	CallFunc zero;
	zero.AddArg(Token::Number(0.0f));
	skater->script_SetMaxSpeed(zero);
	EXPECT_EQ(skater->m_maxSpeed, 0.0f);
	EXPECT_FALSE(skater->m_isSlowingAfterWallCollision);

	skater->m_canStop = false;
	skater->m_currentSpeed = 10.0f;
	EXPECT_EQ(pushed(&Skater::script_CanStop), 1.0f);
	skater->m_currentSpeed = 10.5f;
	EXPECT_EQ(pushed(&Skater::script_CanStop), 0.0f);
}

TEST_F(SkaterSpeed, AtTheCapWithoutMovementTheSpeedStaysAsItIs)
{
	// The slope of the last movement sets the change; a skater that has not moved has none to divide by.
	skater->SetMaxSpeedIndice(2);
	skater->m_currentSpeed = 400.0f;
	skater->m_previousMovement.setZero();
	skater->UpdateGroundSpeed(DT, colObjectProperty::FLOOR);
	EXPECT_EQ(skater->m_currentSpeed, 400.0f);
	skater->m_currentSpeed = 450.0f;
	skater->UpdateGroundSpeed(DT, colObjectProperty::FLOOR);
	EXPECT_EQ(skater->m_currentSpeed, 450.0f);
}

TEST_F(SkaterSpeed, DownhillPromotionStopsAtClassThreeOrOnMegaRampsAndDropInsAtFour)
{
	services.constants.insert({{"RampAccelerationMinAngle", 5}, {"RampAccelerationMaxAngle", 45},
		{"RampAccelerationAtMinSlope", 3000}, {"RampAccelerationAtMaxSlope", 3000}});
	const struct
	{
		int floor;
		bool dropIn;
		int topClass, vertId;
		float heldSpeed;
	} cases[] = {{colObjectProperty::RAMP_3M, false, 3, 2, 599.0f}, {colObjectProperty::MEGA_RAMP, false, 4, 3, 699.0f},
		{colObjectProperty::RAMP_3M, true, 4, 3, 699.0f}};
	for (const auto& c : cases)
	{
		skater->SetMaxSpeedIndice(1);
		skater->m_currentSpeed = 300.0f;
		skater->m_isDropIn = c.dropIn;
		for (int step = 0; step < 200; ++step)
		{
			// A movement pitched 30 degrees down at this speed.
			const float length = 2.0f * DT * skater->m_currentSpeed;
			skater->m_previousMovement = btVector3(0, length * std::cos(30 * DEG), -length * std::sin(30 * DEG));
			skater->UpdateGroundSpeed(DT, c.floor);
		}
		EXPECT_EQ(skater->GetMaxSpeedIndice(), c.topClass) << c.floor << " " << c.dropIn;
		EXPECT_EQ(skater->m_vertAirSpeedId, c.vertId) << c.floor << " " << c.dropIn;
		EXPECT_EQ(skater->m_currentSpeed, c.heldSpeed) << c.floor << " " << c.dropIn;
	}
}

TEST_F(SkaterSpeed, ADownhillSpeedUpWithoutAnAngleRangeTakesTheSteepEnd)
{
	services.constants.insert({{"RampAccelerationMinAngle", 10}, {"RampAccelerationMaxAngle", 10},
		{"RampAccelerationAtMinSlope", 1000}, {"RampAccelerationAtMaxSlope", 3000}});
	skater->SetMaxSpeedIndice(1);
	skater->m_currentSpeed = 300.0f;
	skater->m_previousMovement = btVector3(0, 20 * std::cos(30 * DEG), -20 * std::sin(30 * DEG));
	skater->UpdateGroundSpeed(DT, colObjectProperty::RAMP_3M);
	EXPECT_NEAR(skater->m_currentSpeed, 300.0f * (20.0f + DT * DT * 3000.0f) / 20.0f, 1e-3f);
}

TEST_F(SkaterSpeed, AtOrAboveTheCapTheSpeedDecaysFasterInFastClassesAndClimbingDropsToClassThree)
{
	// With 180 units and 30 steps a second the basic decay is 0.2 of a 20-unit movement: 1 %.
	services.constants.insert({{"RampDeceleration", 180}});
	const btVector3 flat(0, 20, 0), climbing(0, 16, 12), gentleClimb(0, 19.999f, 0.1f);
	const struct
	{
		const char* what;
		float cap, speed;
		btVector3 movement;
		int floor;
		float speedAfter, capAfter;
	} cases[] = {
		{"up to the class 3 cap: 1 %", 400, 450, flat, colObjectProperty::FLOOR, 445.5f, 400},
		{"above the class 3 cap: three times", 500, 550, flat, colObjectProperty::FLOOR, 533.5f, 500},
		{"above the class 4 cap: ten times", 700, 800, flat, colObjectProperty::FLOOR, 720, 700},
		{"on a mega ramp: 1 %", 700, 800, flat, colObjectProperty::MEGA_RAMP, 792, 700},
		{"on a mega quarter pipe: 1 %", 700, 800, flat, colObjectProperty::QP_MEGA_RAMP, 792, 700},
		{"climbing fast: class 3 at once", 700, 800, climbing, colObjectProperty::FLOOR, 500, 500},
		{"climbing no more than 0.1: ten times", 700, 800, gentleClimb, colObjectProperty::FLOOR, 720, 700},
		{"climbing slowly: 1 %", 400, 450, climbing, colObjectProperty::FLOOR, 445.5f, 400},
		{"climbing fast on a mega ramp: 1 %", 700, 800, climbing, colObjectProperty::MEGA_RAMP, 792, 700},
		{"never below the cap", 400, 401, flat, colObjectProperty::FLOOR, 400, 400},
	};
	for (const auto& c : cases)
	{
		skater->m_maxSpeed = c.cap;
		skater->m_currentSpeed = c.speed;
		skater->m_previousMovement = c.movement;
		skater->UpdateGroundSpeed(DT, c.floor);
		EXPECT_NEAR(skater->m_currentSpeed, c.speedAfter, 0.02f) << c.what;
		EXPECT_EQ(skater->m_maxSpeed, c.capAfter) << c.what;
	}
}

TEST_F(SkaterSpeed, APowerSlideBrakesOnlyOnFloorsFlatEnoughOrOnBelts)
{
	colObjectProperty belt, plain;
	belt.m_properties = {colObjectProperty::FLOOR, colObjectProperty::METAL, colObjectProperty::CONVEYOR};
	plain.m_properties = {colObjectProperty::FLOOR};
	const struct
	{
		float downZ;
		const colObjectProperty* record;
		float speed;
	} cases[] = {{0.9f, &plain, 200.0f}, {0.4f, &plain, 300.0f}, {0.4f, &belt, 200.0f}};
	for (const auto& c : cases)
	{
		skater->SetMaxSpeedIndice(1);
		skater->m_currentSpeed = 300.0f;
		skater->m_forcePowerSlide = true;
		skater->m_PowerSlideDecay = 3000.0f;
		skater->m_rayNormal[RayInfo::Down] = btVector3(0, -std::sqrt(1 - c.downZ * c.downZ), c.downZ);
		Skater::GroundContact ground;
		ground.record = c.record;
		skater->UpdateSlideAndSpeed(DT, ground);
		EXPECT_NEAR(skater->m_currentSpeed, c.speed, 1e-3f) << c.downZ << " " << (c.record == &belt);
		EXPECT_FALSE(skater->m_isPowerSlide) << "a forced slide is the script's, not the skater's";
	}
}

// The skater may stop anywhere but on a quarter pipe or on ground without a record, where it may stop only
// below "MaxPowerSlideSlope" (20 degrees here) or on a belt.
TEST_F(SkaterSpeed, StoppingIsAllowedOffQuarterPipesOrOnGentleSlopesAndBelts)
{
	colObjectProperty quarterPipe, quarterPipeBelt, plain;
	quarterPipe.m_properties = {colObjectProperty::QP_RAMP_2M};
	quarterPipeBelt.m_properties = {colObjectProperty::QP_RAMP_2M, colObjectProperty::METAL, colObjectProperty::CONVEYOR};
	plain.m_properties = {colObjectProperty::FLOOR, colObjectProperty::METAL};
	const struct
	{
		const char* what;
		const colObjectProperty* record;
		float slopeDegrees;
		bool canStop;
	} cases[] = {
		{"no record, gentle", nullptr, 19.0f, true},
		{"no record, steep", nullptr, 21.0f, false},
		{"quarter pipe, gentle", &quarterPipe, 19.0f, true},
		{"quarter pipe, steep", &quarterPipe, 21.0f, false},
		{"quarter-pipe belt, steep", &quarterPipeBelt, 60.0f, true},
		{"plain, steep", &plain, 60.0f, true},
	};
	for (const auto& c : cases)
	{
		skater->m_canStop = !c.canStop;
		Skater::GroundContact ground;
		ground.record = c.record;
		ground.slope = c.slopeDegrees * DEG;
		skater->UpdateSlideAndSpeed(DT, ground);
		EXPECT_EQ(skater->m_canStop, c.canStop) << c.what;
	}
}

// Pushing back while climbing a 30-degree slope bends the movement down by the step's gravity and turns the
// heading by the bend; a table without "Gravity" gives no gravity, so nothing bends.
TEST(SkaterGravity, AMissingGravityBendsNothingOnASteepSlope)
{
	const float slope = 30.0f * DEG;
	for (const bool withGravity : {true, false})
	{
		TestServices services;
		services.constants = {{"MaxPowerSlideSlope", 20}};
		if (withGravity)
			services.constants["Gravity"] = 1000;
		services.install();
		TestLevel level;
		level.AddSlopeMesh(2000, slope, {colObjectProperty::FLOOR});
		TestControls controls;
		auto skater = level.Spawn(btVector3(0, 500 * std::cos(slope), 500 * std::sin(slope)));
		GiveTestSpeedCaps(*skater);
		controls.Steer(*skater);
		skater->SetMaxSpeedIndice(1);
		TestLevel::Ride(*skater, 300.0f);
		skater->m_backward = 1;
		skater->m_isCharging = false;
		const float heading = skater->GetTurnAngle();
		level.Step(*skater, DT);
		if (withGravity)
			EXPECT_GT(std::fabs(skater->GetTurnAngle() - heading), 1e-4f) << "the slide bends the heading";
		else
			EXPECT_EQ(skater->GetTurnAngle(), heading);
	}
}

TEST_F(SkaterSpeed, WithoutGravityRidingStaysFinite)
{
	services.constants["Gravity"] = 0;
	skater->SetMaxSpeedIndice(1);
	skater->m_backward = 1;
	skater->m_isCharging = false;
	for (int step = 0; step < 10; ++step)
		level.Step(*skater, DT);
	const btVector3 p = skater->GetWorldTransform().getOrigin();
	EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()));
	EXPECT_TRUE(std::isfinite(skater->GetTurnAngle()));
}

TEST_F(SkaterSpeed, PushingBackBrakesBySlideDecayAndStopsTheSkaterCompletely)
{
	skater->SetMaxSpeedIndice(1);
	skater->m_currentSpeed = 300.0f;
	skater->m_previousMovement = btVector3(0, 20, 0);
	skater->m_backward = 1;
	// Without a decay the push back neither brakes nor slides.
	level.Step(*skater, DT);
	EXPECT_EQ(skater->m_currentSpeed, 300.0f);
	EXPECT_FALSE(skater->m_isPowerSlide);

	CallFunc control;
	control.AddKwarg("angle", Token::Number(4.0f));
	control.AddKwarg("distance", Token::Number(3000.0f));
	skater->script_PowerSlideControl(control);
	EXPECT_EQ(skater->m_PowerSlideAngleSpeed, 4.0f);
	const float heading = skater->GetTurnAngle();
	skater->m_left = 1;
	skater->m_angle = -60.0f;
	level.Step(*skater, DT);
	EXPECT_NEAR(skater->m_currentSpeed, 300.0f - 100.0f, 1e-3f); // 3000 a second for 1/30 s
	EXPECT_TRUE(skater->m_isPowerSlide);
	EXPECT_EQ(skater->GetTurnAngle(), heading) << "no steering while sliding";
	EXPECT_EQ(pushed(&Skater::script_IsBreaking), 1.0f);
	level.Step(*skater, DT);
	level.Step(*skater, DT);
	level.Step(*skater, DT);
	// Below zero: stopped, every slide value cleared.
	EXPECT_EQ(skater->m_currentSpeed, 0.0f);
	EXPECT_EQ(skater->m_maxSpeed, 0.0f);
	EXPECT_EQ(skater->m_PowerSlideDecay, 0.0f);
	EXPECT_EQ(skater->m_PowerSlideAngleSpeed, 0.0f);
	level.Step(*skater, DT);
	EXPECT_TRUE(skater->IsStopped());
	EXPECT_EQ(pushed(&Skater::script_IsBreaking), 0.0f) << "not moving";
}

// Sliding back down: on vert once the movement leans more than 35 degrees from straight up, or pushing back
// on a slope steeper than "MaxPowerSlideSlope" (three times the gravity while climbing). The movement bends
// down by the gravity of one step and the heading turns by the bend, one way or the other by the side the
// bend's axis lies from the ground normal; a movement straight up whose bend reverses it turns the skater
// round.
TEST_F(SkaterSpeed, SlidingBackDownBendsTheMovementAndTurnsTheHeadingByTheBend)
{
	const float fall = -1000.0f * DT * DT;
	const struct
	{
		const char* what;
		bool onVert, backward, charging;
		float slopeDegrees;
		btVector3 normal, movement;
		float bentZ;  // z of the movement afterwards; NaN: left as it was
		float turnSign; // the heading turns by sign x the bend
	} cases[] = {
		{"vert, leaning", true, false, false, 80.0f, btVector3(0, -1, 0), btVector3(0, 10, 1), 1 + fall, -1},
		{"vert, axis far from the normal", true, false, false, 80.0f, btVector3(1, 0, 0), btVector3(0, 10, 1),
			1 + fall, 1},
		{"vert, nearly straight up", true, false, false, 80.0f, btVector3(0, -1, 0), btVector3(0, 1, 10), NAN, 0},
		{"pushing back, climbing", false, true, false, 30.0f, btVector3(0, -0.5f, 0.866f), btVector3(0, 10, 5),
			5 + 3 * fall, -1},
		{"pushing back, descending", false, true, false, 30.0f, btVector3(0.5f, 0, 0.866f), btVector3(0, 10, -5),
			-5 + fall, 1},
		{"pushing back, gentle slope", false, true, false, 10.0f, btVector3(0, -0.17f, 0.98f), btVector3(0, 10, 2),
			NAN, 0},
		{"charging", true, true, true, 80.0f, btVector3(0, -1, 0), btVector3(0, 10, 1), NAN, 0},
		{"straight up, reversed", false, true, false, 30.0f, btVector3(0, -0.5f, 0.866f), btVector3(0, 0, 2),
			2 + 3 * fall, -1},
	};
	for (const auto& c : cases)
	{
		skater->m_onVert = c.onVert;
		skater->m_backward = c.backward;
		skater->m_isCharging = c.charging;
		skater->m_previousMovement = c.movement;
		skater->SetTurnAngle(1.0f);
		Skater::GroundContact ground;
		ground.normal = c.normal.normalized();
		ground.slope = c.slopeDegrees * DEG;
		skater->SlideOnSlope(DT, -1000.0f, ground);
		if (std::isnan(c.bentZ))
		{
			EXPECT_EQ(skater->m_previousMovement, c.movement) << c.what;
			EXPECT_EQ(skater->GetTurnAngle(), 1.0f) << c.what;
			continue;
		}
		const btVector3 bent(c.movement.x(), c.movement.y(), c.bentZ);
		EXPECT_NEAR(skater->m_previousMovement.distance(bent), 0.0f, 1e-5f) << c.what;
		const float bend = std::acos(btClamped(c.movement.dot(bent) / (c.movement.length() * bent.length()), -1.0f, 1.0f));
		EXPECT_GT(bend, 0.0f) << c.what;
		EXPECT_NEAR(skater->GetTurnAngle(), 1.0f + c.turnSign * bend, 1e-4f) << c.what;
	}
}

TEST_F(SkaterSpeed, TiltRatesFollowTheClassAndTheSpeed)
{
	// Stopped: the class-1 keys.
	skater->m_maxSpeed = 0.0f;
	skater->UpdateSmoothingRates(DT);
	EXPECT_EQ(skater->m_angleTreshHold, 2.0f);
	EXPECT_EQ(skater->m_axisTreshHold, 10.0f);
	// Full speed of class 3 interpolates the keys 2 and 3, the step factor 16 dt placed differently:
	// angle = 4 + (16 dt x 6 - 4), axis = 20 + 16 dt x (30 - 20).
	skater->SetMaxSpeedIndice(3);
	skater->m_currentSpeed = 500.0f;
	skater->UpdateSmoothingRates(1.0f / 32.0f);
	EXPECT_FLOAT_EQ(skater->m_angleTreshHold, 3.0f);
	EXPECT_FLOAT_EQ(skater->m_axisTreshHold, 25.0f);
	// Half speed of class 4: keys 3 and 4 at r = 0.5, s = 1.
	skater->SetMaxSpeedIndice(4);
	skater->m_currentSpeed = 300.0f;
	skater->UpdateSmoothingRates(1.0f / 16.0f);
	EXPECT_FLOAT_EQ(skater->m_angleTreshHold, 6.0f + 0.5f * (8.0f - 6.0f));
	EXPECT_FLOAT_EQ(skater->m_axisTreshHold, 30.0f + 0.5f * (40.0f - 30.0f));
}

// On the mega ramps the tilt follows at 0.4 times the class's rates.
TEST_F(SkaterSpeed, OnMegaRampsTheTiltFollowsMoreSlowly)
{
	const struct
	{
		int kind;
		float factor;
	} cases[] = {{colObjectProperty::MEGA_RAMP, 0.4f}, {colObjectProperty::QP_MEGA_RAMP, 0.4f},
		{colObjectProperty::FLOOR, 1.0f}};
	for (const auto& c : cases)
	{
		TestLevel own;
		own.AddFloor({c.kind});
		auto rider = own.Spawn(btVector3(0, 0, 0));
		rider->CastAllRays(&own.World(), DT);
		ASSERT_TRUE(rider->OnGround()) << c.kind;
		rider->m_axisTreshHold = 10.0f;
		rider->m_angleTreshHold = 5.0f;
		EXPECT_EQ(rider->ReadGroundContact().kind, c.kind);
		EXPECT_NEAR(rider->m_axisTreshHold, 10.0f * c.factor, 1e-5f) << c.kind;
		EXPECT_NEAR(rider->m_angleTreshHold, 5.0f * c.factor, 1e-5f) << c.kind;
	}
}

// With no ray on the ground the skater stands on the vertical, except during a drop-in, which keeps the last
// ground normal it met.
TEST_F(SkaterSpeed, ADropInOffTheGroundKeepsTheLastNormalItMet)
{
	TestLevel empty;
	auto flying = empty.Spawn(btVector3(0, 0, 0));
	flying->CastAllRays(&empty.World(), DT);
	const btVector3 met = btVector3(0, -0.6f, 0.8f);
	const struct
	{
		bool dropIn;
		btVector3 stored, normal;
	} cases[] = {{true, met, met}, {true, btVector3(0, 0, 0), btVector3(0, 0, 1)}, {false, met, btVector3(0, 0, 1)}};
	for (const auto& c : cases)
	{
		flying->m_isDropIn = c.dropIn;
		flying->m_dropInAverageNormal = c.stored;
		EXPECT_NEAR(flying->ReadGroundContact().normal.distance(c.normal), 0.0f, 1e-6f) << c.dropIn;
	}
	// On the ground during a drop-in the normal met is kept (the rays' sum, before it is normalised).
	skater->m_isDropIn = true;
	skater->CastAllRays(&level.World(), DT);
	skater->m_dropInAverageNormal = met;
	skater->ReadGroundContact();
	EXPECT_NEAR(skater->m_dropInAverageNormal.normalized().distance(btVector3(0, 0, 1)), 0.0f, 1e-5f);
}

TEST_F(SkaterSpeed, JumpsAreRefusedFromPoolsAndFromSteepRollIns)
{
	const struct
	{
		int floor;
		bool boost;
		float canJump;
	} cases[] = {{colObjectProperty::QP_RAMP_POOL, false, 0.0f}, {colObjectProperty::ROLLIN_2M, true, 0.0f},
		{colObjectProperty::ROLLIN_2M, false, 1.0f}, {colObjectProperty::FLOOR, true, 1.0f}};
	for (const auto& c : cases)
	{
		skater->m_previousFloorType = c.floor;
		skater->m_boostVertJump = c.boost;
		EXPECT_EQ(pushed(&Skater::script_CanJump), c.canJump) << c.floor;
	}
}

TEST_F(SkaterSpeed, GoingVerticalMeansClimbingSteeplyWithAWheelDown)
{
	const struct
	{
		btVector3 movement;
		bool airFromVert, onGround, vertical;
	} cases[] = {
		{btVector3(0, 1, 5.67f), false, true, true},  // 80 degrees up: z 0.985
		{btVector3(0, 1, 1.6f), false, true, false},  // z 0.848: below 0.85
		{btVector3(0, 1, 5.67f), true, true, false},  // an air out of a vert
		{btVector3(0, 1, 5.67f), false, false, false}, // no wheel down
		{btVector3(0, 0, 0), false, true, false},
	};
	for (const auto& c : cases)
	{
		skater->m_previousMovement = c.movement;
		skater->m_isDoingAir = skater->m_inAirFromVert = c.airFromVert;
		skater->m_jumpTime = c.onGround ? -1.0f : 0.5f;
		skater->UpdateRampCollision(&level.World());
		EXPECT_EQ(skater->m_isGoingVertical, c.vertical) << c.movement.z();
		EXPECT_EQ(skater->GetChaseState().m_isGoingVertical, c.vertical) << "the camera's view, " << c.movement.z();
	}
}

//! The trophy pop-up events raised, as "show <trophy>" and "hide".
class PopupEvents : public IEventReceiver
{
public:
	bool onEvent(const IEvent* event, const EventManager*) override
	{
		if (event->getEventID() == EventId::EvShowUnlockedTrophy)
			seen.push_back("show " + std::to_string(static_cast<const EvShowUnlockedTrophy*>(event)->m_trophyId));
		else
			seen.push_back("hide");
		return true;
	}
	//! Hears the pop-up's events on bus, which becomes the skater's.
	void listenThrough(EventManager& bus, TestServices& services)
	{
		bus.attach(EventId::EvShowUnlockedTrophy, this);
		bus.attach(EventId::EvHideUnlockedTrophy, this);
		services.bus = &bus;
		services.install();
	}
	std::vector<std::string> seen;
};

TEST_F(SkaterSpeed, AWaitingTrophyIsOfferedEveryHundredMillisecondsWhileNothingHoldsTheScreen)
{
	EventManager bus;
	PopupEvents events;
	events.listenThrough(bus, services);
	HudMenu hud(nullptr);
	Application& app = Application::GetInstance();
	app.m_unlockedTrophiesQueue.assign({7});
	const struct
	{
		zaz::u32 now;
		bool dialog;
		int timer;
		std::vector<std::string> seen;
	} steps[] = {
		{1000, false, 1000, {}},          // the timer starts
		{1100, false, 1000, {}},          // 100 ms: not more than 100
		{1101, false, 1101, {"show 7"}},  // offered, the timer restarts
		{1150, true, 0, {"show 7"}},      // a dialog holds the screen: the timer is reset
		{1300, false, 1300, {"show 7"}},
		{1401, false, 1401, {"show 7", "show 7"}},
	};
	for (const auto& s : steps)
	{
		services.now = s.now;
		skater->m_isInDialog = s.dialog;
		skater->UpdateTrophyPopup();
		EXPECT_EQ(hud.m_trophyShowStartTime, s.timer) << s.now;
		EXPECT_EQ(events.seen, s.seen) << s.now;
	}
	// Shown for its whole display time (no tuning: 0 ms): removed and hidden.
	hud.m_isTrophyShown = true;
	skater->UpdateTrophyPopup();
	EXPECT_FALSE(app.HasUnlockedTrophy());
	EXPECT_EQ(events.seen.back(), "hide");
	app.m_unlockedTrophiesQueue.clear();
	services.bus = nullptr; // the bus goes before the skater
	services.install();
}

TEST_F(SkaterSpeed, APopupMakingRoomGoesOnlyAfterItsMinimumTimeButIsHiddenAtOnce)
{
	TempAppFolder folder;
	folder.write("system_pycst.bin", fixtures::ConstantTableWriter()
		.group("Trophy", {{"PopupMessageDisplayDuration", 3000}, {"PopupMessageMinimumDisplayDuration", 1000}})
		.bytes());
	FileSystemSDL fs;
	DataReloaderManager reloader{fs};
	testing::internal::CaptureStderr(); // the other constant tables are missing
	PyDataConstants constants(fs, reloader);
	testing::internal::GetCapturedStderr();
	Application& app = Application::GetInstance();
	PyDataConstants* const savedConstants = app.m_pydataConstants;
	app.m_pydataConstants = &constants;
	EventManager bus;
	PopupEvents events;
	events.listenThrough(bus, services);
	HudMenu hud(nullptr);
	hud.m_isTrophyShown = true;
	hud.m_trophyShowStartTime = 1000;
	app.m_unlockedTrophiesQueue.assign({7, 9});
	const struct
	{
		zaz::u32 now;
		bool dialog;
		size_t queued, hides;
	} steps[] = {
		{1500, false, 2, 0}, // shown, nothing in the way
		{1999, true, 2, 1},  // a dialog: hidden at once, but kept queued before its minimum time
		{2000, true, 1, 2},  // after it: removed
		{4000, false, 0, 3}, // the next one's whole display time: removed
	};
	for (const auto& s : steps)
	{
		services.now = s.now;
		skater->m_isInDialog = s.dialog;
		skater->UpdateTrophyPopup();
		EXPECT_EQ(app.m_unlockedTrophiesQueue.size(), s.queued) << s.now;
		EXPECT_EQ(events.seen, std::vector<std::string>(s.hides, "hide")) << s.now;
	}
	app.m_unlockedTrophiesQueue.clear();
	app.m_pydataConstants = savedConstants;
	services.bus = nullptr;
	services.install();
}

TEST(SkaterWallClearance, SideWallsPushTheSkaterToItsClearanceAndTooCloseOnesAreIgnored)
{
	const struct
	{
		bool left;
		float distance; // from the ray's start to the wall
		float shift;    // of the origin along x (the side row of a skater facing +y)
	} cases[] = {{true, 8.0f, 0.0f}, {true, 40.0f, 20.0f}, {false, 45.0f, -5.0f}, {false, 55.0f, 0.0f}};
	for (const auto& c : cases)
	{
		TestServices services;
		TestLevel level;
		level.AddFloor();
		// The Left ray starts 10 to the right of the origin and looks left (-x); the Right ray the other way.
		const float face = c.left ? 10.0f - c.distance : -10.0f + c.distance;
		const float center = c.left ? face - 100.0f : face + 100.0f;
		level.AddBox(btVector3(center, 0, 300), btVector3(100, 1000, 300), {colObjectProperty::WALL});
		auto skater = level.Spawn(btVector3(0, 0, 0));
		ASSERT_NEAR(skater->m_rayLambda[c.left ? RayInfo::Left : RayInfo::Right], c.distance / 500.0f, 1e-4f);
		// Moving a little away from the wall: pushed clear, then no further reaction.
		skater->m_previousMovement = btVector3(c.left ? 2.0f : -2.0f, 20.0f, 0.0f);
		skater->ReactToCollision(&level.World());
		EXPECT_NEAR(skater->GetWorldTransform().getOrigin().x(), c.shift, 1e-2f) << c.left << " " << c.distance;
		EXPECT_FALSE(skater->m_isWallCollision);
		EXPECT_EQ(skater->GetTurnAngle(), 0.0f);
		// The camera's side distances: an upright wall within 0.22 of the ray, the other side clear.
		skater->UpdateWallCollision(&level.World());
		const int wallSide = c.left ? 1 : 0;
		EXPECT_NEAR(skater->m_collisionStatus[wallSide].distance, c.distance, 1e-2f);
		EXPECT_EQ(skater->m_collisionStatus[1 - wallSide].distance, 100000.0f);
		EXPECT_NEAR(skater->m_collisionStatus[1 - wallSide].distance2, 500.0f, 1e-3f);
		EXPECT_NEAR(skater->GetChaseState().m_collisionStatus[wallSide].distance, c.distance, 1e-2f) << "the camera's view";
		EXPECT_NEAR(skater->GetChaseState().m_collisionStatus[1 - wallSide].distance2, 500.0f, 1e-3f);
	}
}

TEST(SkaterCheckRay, ATiltThatWouldLayTheSkaterOntoAnotherSurfaceKeepsTheLastAcceptedOne)
{
	// The Down ray says 30 degrees rising toward +y, or 50 degrees falling toward it; straight below along the
	// tilted up axis lies either nothing or a level floor: a neighbouring surface the skater must not be laid
	// onto, unless it rides steeply down (its nose more than 0.7 below the level).
	const btVector3 rising(0, -0.5f, 0.8660254f);
	const btVector3 falling(0, 0.76604444f, 0.64278761f);
	const struct
	{
		const char* what;
		btVector3 slope;
		bool floorBelow, accepted;
	} cases[] = {
		{"nothing below", rising, false, true},
		{"a floor below", rising, true, false},
		{"a floor below, riding steeply down", falling, true, true},
	};
	for (const auto& c : cases)
	{
		TestServices services;
		TestLevel level;
		auto skater = level.Spawn(btVector3(0, 0, 0));
		if (c.floorBelow)
			level.AddBox(btVector3(0, 0, -550), btVector3(2000, 2000, 50));
		level.World().updateAabbs();
		skater->m_rayNormal[RayInfo::Down] = c.slope;
		skater->m_previousFloorType = colObjectProperty::QP_RAMP_POOL; // the tilt follows at once
		Skater::GroundContact ground;
		ground.normal = c.slope;
		ground.kind = colObjectProperty::RAMP_2M;
		btTransform xform = skater->GetWorldTransform();
		xform.setBasis(btMatrix3x3::getIdentity());
		skater->TiltOntoGround(&level.World(), xform, ground);
		const btVector3 up = xform.getBasis()[2];
		if (c.accepted)
			EXPECT_NEAR(up.dot(c.slope), 1.0f, 1e-5f) << c.what;
		else
			EXPECT_NEAR(up.z(), 1.0f, 1e-5f) << c.what << ": the stored, upright tilt";
	}
}

TEST(SkaterWallAhead, TheCameraKnowsHowFarTheWallAheadIs)
{
	const struct
	{
		float wallAt; // y of the face ahead of a skater at the origin facing +y; 0: no wall
		bool tilted;  // the skater's up axis leans more than 0.95 allows
		float distance;
	} cases[] = {{300.0f, false, 300.0f}, {0.0f, false, 100000.0f}, {6000.0f, false, 100000.0f}, {300.0f, true, 100.0f}};
	for (const auto& c : cases)
	{
		TestServices services;
		TestLevel level;
		level.AddFloor();
		if (c.wallAt > 0.0f)
			level.AddBox(btVector3(0, c.wallAt + 100, 300), btVector3(1000, 100, 300), {colObjectProperty::WALL});
		auto skater = level.Spawn(btVector3(0, 0, 0));
		if (c.tilted)
		{
			btTransform pose = skater->GetWorldTransform();
			pose.setRotation(btQuaternion(btVector3(1, 0, 0), 20.0f * DEG));
			skater->GetGhost()->setWorldTransform(pose);
		}
		skater->UpdateWallCollision(&level.World());
		EXPECT_NEAR(skater->m_wallCollisionDistanceFromLastGroundPosition, c.distance, 0.05f) << c.wallAt;
		EXPECT_NEAR(skater->GetChaseState().m_wallCollisionDistanceFromLastGroundPosition, c.distance, 0.05f) << c.wallAt;
	}
}

class SkaterOrientation : public SkaterSpeed
{
};

TEST_F(SkaterOrientation, ASurfaceNormalTiltsTheShadowUnderTheHeading)
{
	// Facing +x (turn angle pi/2): the heading term is zero, the third angle turned by 180.
	skater->SetTurnAngle(PI / 2);
	const zaz::core::vector3df up = skater->GetPlayerToSurfaceOrientation(0, 0, 1);
	EXPECT_NEAR(up.X, 0.0f, 1e-3f);
	EXPECT_NEAR(up.Y, 0.0f, 1e-3f);
	EXPECT_NEAR(up.Z, 180.0f, 1e-3f);
	const zaz::core::vector3df down = skater->GetPlayerToSurfaceOrientation(0, 0, -1);
	EXPECT_NEAR(down.X, up.X, 1e-3f);
	EXPECT_NEAR(down.Z, up.Z, 1e-3f);
	// Within 0.01 of vertical: no tilt at all.
	const zaz::core::vector3df nearly = skater->GetPlayerToSurfaceOrientation(0.005f, 0, 1);
	EXPECT_NEAR(nearly.X, 0.0f, 1e-3f);
	EXPECT_NEAR(nearly.Y, 0.0f, 1e-3f);
	// A ramp rising toward +y by 30 degrees: the undone tilt is -30 about x, that is 330.
	const zaz::core::vector3df ramp = skater->GetPlayerToSurfaceOrientation(0, -0.5f, 0.8660254f);
	EXPECT_NEAR(ramp.X, 330.0f, 1e-2f);
	EXPECT_NEAR(ramp.Y, 0.0f, 1e-2f);
	EXPECT_NEAR(ramp.Z, 180.0f, 1e-2f);
	// Facing -x (turn angle 3 pi / 2): the heading of pi gives 180, turned to 0 (or 360).
	skater->SetTurnAngle(3 * PI / 2);
	const zaz::core::vector3df back = skater->GetPlayerToSurfaceOrientation(0, 0, 1);
	EXPECT_NEAR(std::fmod(back.Z, 360.0f), 0.0f, 1e-2f);
	// For a heading vector: +x is no turn, +y a quarter turn the negative way (-90, 270, turned to 90).
	EXPECT_NEAR(skater->GetCameraToSurfaceOrientation(0, 0, 1, 1, 0, 0).Z, 180.0f, 1e-2f);
	EXPECT_NEAR(skater->GetCameraToSurfaceOrientation(0, 0, 1, 0, 1, 0).Z, 90.0f, 1e-2f);
	// -y: a quarter turn the positive way (90, turned to 270); -x has no axis: no turn at all.
	EXPECT_NEAR(skater->GetCameraToSurfaceOrientation(0, 0, 1, 0, -1, 0).Z, 270.0f, 1e-2f);
	EXPECT_NEAR(skater->GetCameraToSurfaceOrientation(0, 0, 1, -1, 0, 0).Z, 180.0f, 1e-2f);
}

TEST_F(SkaterOrientation, AFlyingSkaterTurnsTowardItsLandingAsTheFlightPasses)
{
	skater->m_isJumping = false;
	skater->m_jumpTime = -1.0f;
	skater->m_landingNormal = btVector3(0, -0.5f, 0.8660254f); // a 30 degree ramp rising toward +y
	skater->m_landingDeltaTimeTotal = 1.0f;
	skater->m_landingDeltaTime = 0.6f;
	skater->m_previousMovement = btVector3(0, 20, -5);
	btTransform upright;
	upright.setIdentity();
	// Half the flight flown after this step of 0.1 s: half of the -30 degrees about x.
	btQuaternion q = skater->getCollidedOrientation(0.1f, false, upright, true);
	EXPECT_NEAR(skater->m_landingDeltaTime, 0.5f, 1e-6f);
	EXPECT_NEAR(q.getAngle(), 15.0f * DEG, 1e-4f);
	EXPECT_NEAR(std::fabs(q.getAxis().x()), 1.0f, 1e-4f);
	EXPECT_NEAR(skater->m_previousAngleChange, -15.0f * DEG, 1e-5f);
	// The up axis leans toward the landing normal: it gains a -y component.
	btMatrix3x3 m(q);
	EXPECT_LT(m[2].y(), 0.0f);
	// Nothing left of the flight: the full angle.
	skater->m_landingDeltaTime = 0.05f;
	q = skater->getCollidedOrientation(0.1f, false, upright, true);
	EXPECT_EQ(skater->m_landingDeltaTime, 0.0f);
	EXPECT_NEAR(q.getAngle(), 30.0f * DEG, 1e-4f);
	// A flight without a known length counts as flown: the full angle, never a division by zero.
	skater->m_landingDeltaTimeTotal = 0.0f;
	skater->m_landingDeltaTime = 0.6f;
	q = skater->getCollidedOrientation(0.1f, false, upright, true);
	EXPECT_NEAR(q.getAngle(), 30.0f * DEG, 1e-4f);
	skater->m_landingDeltaTime = 0.0f;
	// No landing pending: the rotation is kept.
	q = skater->getCollidedOrientation(0.1f, false, upright, true);
	EXPECT_NEAR(q.getAngle(), 0.0f, 1e-5f);
	// A vert flight toward a ramp that still rises keeps its rotation and the time left.
	skater->m_inAirFromVert = skater->m_landingTargetIsRamp = true;
	skater->m_landingDeltaTime = 0.6f;
	skater->m_previousMovement = btVector3(0, 20, 5);
	q = skater->getCollidedOrientation(0.1f, true, upright, true);
	EXPECT_NEAR(q.getAngle(), 0.0f, 1e-5f);
	EXPECT_EQ(skater->m_landingDeltaTime, 0.6f);
}
TEST_F(SkaterOrientation, UnturnedTheHeadingIsReadFromTheNoseAndAVertFlightRestartsUpright)
{
	skater->m_isJumping = true; // no recovery clip
	const struct
	{
		float yawDegrees; // the nose at (sin a, cos a)
	} headings[] = {{30.0f}, {330.0f}, {120.0f}, {200.0f}};
	for (const auto& h : headings)
	{
		btTransform pose;
		pose.setIdentity();
		pose.setRotation(btQuaternion(btVector3(0, 0, 1), h.yawDegrees * DEG));
		ASSERT_NEAR(pose.getBasis()[1].x(), std::sin(h.yawDegrees * DEG), 1e-5f);
		skater->getCollidedOrientation(0.1f, false, pose, false);
		EXPECT_NEAR(skater->GetTurnAngle(), h.yawDegrees * DEG, 1e-4f) << h.yawDegrees;
	}

	// Out of a vert flight toward a ramp, descending: the pose restarts upright and leans toward the ramp
	// by the share of the flight flown (a 30 degree ramp rising toward +y, half flown after the step).
	skater->m_inAirFromVert = skater->m_landingTargetIsRamp = true;
	skater->m_landingNormal = btVector3(0, -0.5f, 0.8660254f);
	skater->m_landingDeltaTimeTotal = 1.0f;
	skater->m_landingDeltaTime = 0.6f;
	skater->m_previousMovement = btVector3(0, 20, -5);
	btTransform tilted;
	tilted.setIdentity();
	tilted.setRotation(btQuaternion(btVector3(0, 1, 0), 40.0f * DEG));
	btQuaternion q = skater->getCollidedOrientation(0.1f, true, tilted, false);
	EXPECT_NEAR(skater->m_landingDeltaTime, 0.5f, 1e-6f);
	EXPECT_NEAR(q.getAngle(), 15.0f * DEG, 1e-4f);
	EXPECT_NEAR(std::fabs(q.getAxis().x()), 1.0f, 1e-4f);
	EXPECT_NEAR(skater->m_previousAngleChange, -15.0f * DEG, 1e-5f);
	// Turned already: the lean goes on from the pose as it is.
	skater->m_landingDeltaTime = 0.6f;
	q = skater->getCollidedOrientation(0.1f, true, tilted, true);
	EXPECT_GT(std::fabs(q.getAxis().y()), 0.5f) << "the 40 degrees about y are kept";
}
} // namespace
