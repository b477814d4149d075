// The skater riding through whole physics steps in levels built in code: acceleration to the class cap,
// distance per step, steering and its wrap, slopes (tilt rate, downhill promotion, climbing demotion),
// walls, belts and long random runs.
#include "challenge/ManualChallenge.h"
#include "skate/SkaterTestLevel.h"


#include <gtest/gtest.h>

#include "osTimer.h"

#include <cmath>
#include <random>

namespace
{
using namespace skater_test;

class SkaterRiding : public ::testing::Test
{
protected:
	SkaterRiding()
	{
		services.constants = {{"Gravity", 1000}, {"footAcceleration", 300}, {"turnSpeed", 100},
			{"turnSpeedCharging", 50}, {"minTurnSpeedOnGround", 60}, {"maxTurnSpeedOnGround", 100},
			{"VertTreshold", 90}, {"VertJumpTreshold", 80}, {"smoothVertMaxSpeed1", 2}, {"smoothVertMaxSpeed2", 4},
			{"smoothVertMaxSpeed3", 6}, {"smoothVertMaxSpeed4", 8}, {"smoothHoriMaxSpeed1", 10},
			{"smoothHoriMaxSpeed2", 10}, {"smoothHoriMaxSpeed3", 10}, {"smoothHoriMaxSpeed4", 10},
			{"RampAccelerationMinAngle", 5}, {"RampAccelerationMaxAngle", 45}, {"RampAccelerationAtMinSlope", 1000},
			{"RampAccelerationAtMaxSlope", 5000}, {"MaxPowerSlideSlope", 20}, {"PowerSlideMinSpeed", 100},
			{"ConveyorBeltSpeed", 125}, {"timeSlowerAfterCollision", 1000}, {"maxFrontColAngleReduceSpeed", 30}};
		services.install();
	}

	//! A skater with the test's speed caps and half-way turning, steered by the control manager.
	std::unique_ptr<Skater> spawn(const btVector3& feet, float yawDegrees = 0.0f)
	{
		auto skater = level.Spawn(feet, yawDegrees);
		GiveTestSpeedCaps(*skater);
		skater->m_skaterAggregatedStats.m_turnStars = 0.5f;
		controls.Steer(*skater);
		return skater;
	}
	const btVector3& origin(const Skater& skater) const { return skater.GetWorldTransform().getOrigin(); }

	TestServices services;
	TestLevel level;
	TestControls controls;
};

// While turning, the skater's turn clip weighs 1 - |angle| / 45 against its primary clip, and the board's
// blends by the same weight, so that the board leans with the skater.
TEST_F(SkaterRiding, TheBoardTakesTheSkatersTurnWeight)
{
	auto skater = spawn(btVector3(0, 0, 0));
	skater->LoadSkateboard();
	ASSERT_NE(skater->m_skateboard, nullptr);
	skater->m_isAnimAngleWeight = true;
	skater->m_left = 1;
	skater->m_angle = -9.0f;
	skater->UpdatePostPhysic(16);
	// The static weight is 1 - 9 / 45 = 0.8; the primary clip keeps what it leaves.
	EXPECT_NEAR(skater->m_primaryAnimWeight, 0.2f, 1e-5f);
	EXPECT_NEAR(skater->m_skateboard->m_primaryAnimWeight, 0.2f, 1e-5f);
}

TEST_F(SkaterRiding, OnAFlatFloorTheSpeedRisesToTheCapAndEachStepMovesTwiceDtTimesTheSpeed)
{
	level.AddFloor({colObjectProperty::FLOOR});
	auto skater = spawn(btVector3(0, -1500, 0));
	skater->SetMaxSpeedIndice(1);
	ASSERT_EQ(skater->m_maxSpeed, 300.0f);
	float expectedY = -1500.0f, expectedSpeed = 0.0f;
	for (int step = 1; step <= 45; ++step)
	{
		const float before = origin(*skater).y();
		level.Step(*skater, DT);
		// footAcceleration x dt = 10 per step, up to the class-1 cap of 300 (reached at step 30).
		expectedSpeed = std::min(300.0f, 10.0f * static_cast<float>(step));
		ASSERT_NEAR(skater->m_currentSpeed, expectedSpeed, 1e-3f) << step;
		ASSERT_NEAR(origin(*skater).y() - before, 2.0f * DT * expectedSpeed, 1e-3f) << step;
		expectedY += 2.0f * DT * expectedSpeed;
		ASSERT_TRUE(skater->OnGround()) << step;
	}
	// 0.6667 x (1 + ... + 30) + 15 steps of 20 units.
	EXPECT_NEAR(origin(*skater).y(), -1500.0f + 310.0f + 300.0f, 0.05f);
	EXPECT_NEAR(origin(*skater).x(), 0.0f, 1e-3f);
	EXPECT_NEAR(origin(*skater).z(), 80.0f, 0.05f);
	EXPECT_EQ(skater->GetMaxSpeedIndice(), 1);

	// Class 0 stops the skater at once.
	skater->SetMaxSpeedIndice(0);
	level.Step(*skater, DT);
	EXPECT_EQ(skater->m_currentSpeed, 0.0f);
	EXPECT_TRUE(skater->m_previousMovement.isZero());
	EXPECT_EQ(skater->m_vertAirSpeedId, -1);
}

TEST_F(SkaterRiding, TheFloorHistoryTakesAPlainFloorPoseEveryHalfSecondOfGameTime)
{
	const struct
	{
		int kind;
		int samples;
	} cases[] = {{colObjectProperty::FLOOR, 2}, {colObjectProperty::ROAD, 0}};
	const zaz::u32 savedTime = zaz::os::Timer::getTime();
	for (const auto& c : cases)
	{
		TestLevel own;
		own.AddFloor({c.kind});
		auto skater = own.Spawn(btVector3(0, 0, 0));
		GiveTestSpeedCaps(*skater);
		skater->SetMaxSpeedIndice(1);
		skater->m_currentSpeed = 300.0f; // 20 units a step
		std::vector<float> sampledAt;
		// Game time (ms) of each step: the first finds the floor, then 100, 400 and 101 ms pass.
		for (zaz::u32 now : {100000u, 100100u, 100500u, 100601u})
		{
			zaz::os::Timer::setTime(now);
			const float y = skater->m_position.Y;
			const zaz::u32 before = skater->m_timerPreviousFloor;
			own.Step(*skater, DT);
			if (skater->m_timerPreviousFloor != before)
			{
				EXPECT_EQ(skater->m_timerPreviousFloor, now);
				EXPECT_NEAR(skater->m_previousFloorPositions[0].y(), y, 1e-3f) << "where the step began";
				sampledAt.push_back(y);
			}
		}
		ASSERT_EQ(static_cast<int>(sampledAt.size()), c.samples) << c.kind;
		if (c.samples == 2)
		{
			EXPECT_NEAR(skater->m_previousFloorPositions[1].y(), sampledAt[0], 1e-3f);
			EXPECT_NEAR(sampledAt[1] - sampledAt[0], 40.0f, 1e-2f);
		}
	}
	zaz::os::Timer::setTime(savedTime);
}

TEST_F(SkaterRiding, SteeringTurnsByTheStatedRateAndTheHeadingWrapsIntoOnePeriod)
{
	level.AddFloor({colObjectProperty::FLOOR});
	auto skater = spawn(btVector3(0, 0, 0));
	skater->SetMaxSpeedIndice(1);
	// Rate 100 % x (60 + (100 - 60) x 0.5) = 80; a steering angle of -30 degrees (left) at full intensity
	// turns by -30 x pi/180/100 x dt x 80 per step.
	const float perStep = -30.0f * DEG / 100.0f * DT * 80.0f;
	skater->m_angle = -30.0f;
	skater->m_left = 1;
	level.Step(*skater, DT);
	EXPECT_NEAR(skater->GetTurnAngle(), 2.0f * PI + perStep, 1e-4f) << "wrapped below zero by one period";
	for (int step = 1; step < 10; ++step)
		level.Step(*skater, DT);
	const float heading = 2.0f * PI + 10.0f * perStep;
	EXPECT_NEAR(skater->GetTurnAngle(), heading, 1e-4f);
	// The skater faces (sin a, cos a, 0) and moves that way.
	EXPECT_NEAR(skater->GetFront().X, std::sin(heading), 1e-4f);
	EXPECT_NEAR(skater->GetFront().Y, std::cos(heading), 1e-4f);
	const btVector3 move = skater->m_previousMovement.normalized();
	EXPECT_NEAR(move.x(), std::sin(heading), 1e-4f);

	// Both latches: the right-hand evaluation (the same formula) is used; neither: no turn.
	skater->m_right = 1;
	skater->m_angle = 45.0f;
	const float before = skater->GetTurnAngle();
	level.Step(*skater, DT);
	EXPECT_NEAR(skater->GetTurnAngle(), before + 45.0f * DEG / 100.0f * DT * 80.0f, 1e-4f);
	skater->m_left = skater->m_right = 0;
	const float still = skater->GetTurnAngle();
	level.Step(*skater, DT);
	EXPECT_EQ(skater->GetTurnAngle(), still);

	// Holding A turns at the charging rate (50 %).
	controls.Handler().m_buttonHold = COnFootControlHandler::BUTTON_A;
	skater->m_right = 1;
	level.Step(*skater, DT);
	EXPECT_NEAR(skater->GetTurnAngle(), still + 45.0f * DEG / 100.0f * DT * 40.0f, 1e-4f);

	// Past a whole turn the heading comes back by one period.
	controls.Handler().m_buttonHold = 0;
	skater->SetTurnAngle(2.0f * PI - 0.001f);
	level.Step(*skater, DT);
	EXPECT_NEAR(skater->GetTurnAngle(), -0.001f + 45.0f * DEG / 100.0f * DT * 80.0f, 1e-4f) << "wrapped above 2 pi";
}

TEST_F(SkaterRiding, OnAThirtyDegreeRampTheTiltFollowsAtTheAngleRate)
{
	level.AddSlopeMesh(3000, 30.0f * DEG, {colObjectProperty::RAMP_2M});
	auto skater = spawn(btVector3(0, 0, 0));
	// Standing (cap 0): 2 degrees a step ("smoothVertMaxSpeed1"), about the ramp's level axis x.
	for (int step = 1; step <= 20; ++step)
	{
		level.Step(*skater, DT);
		const float tilt = std::min(30.0f, 2.0f * static_cast<float>(step)) * DEG;
		const btVector3 up = skater->GetWorldTransform().getBasis()[2];
		ASSERT_NEAR(up.z(), std::cos(tilt), 1e-4f) << step;
		ASSERT_NEAR(up.y(), -std::sin(tilt), 1e-4f) << step;
		ASSERT_NEAR(up.x(), 0.0f, 1e-4f) << step;
	}
	// Fully tilted the feet stand on the ramp: the Down ray along the tilted up axis meets it 80 below.
	EXPECT_TRUE(skater->OnGround());
	EXPECT_NEAR(skater->m_rayLambda[RayInfo::Down], 0.08f, 1e-3f);
}

TEST_F(SkaterRiding, BackOnLevelGroundTheSkaterStandsUprightOnItsHeading)
{
	level.AddFloor({colObjectProperty::FLOOR});
	auto skater = spawn(btVector3(0, 0, 0));
	// Still tilted 20 degrees about x from a ramp, heading 0.3 rad. (The wheel rays see the box's top a
	// few millionths off vertical.)
	skater->m_previousAxisChange = btVector3(1, 0, 0);
	skater->m_previousAngleChange = -20.0f * DEG;
	skater->SetTurnAngle(0.3f);
	level.Step(*skater, DT);
	EXPECT_NEAR(skater->GetWorldTransform().getBasis()[2].z(), 1.0f, 1e-5f);
	EXPECT_NEAR(skater->GetFront().X, std::sin(0.3f), 1e-5f);
	EXPECT_NEAR(skater->GetFront().Y, std::cos(0.3f), 1e-5f);
	EXPECT_EQ(skater->m_previousAxisChange, btVector3(0, 0, 1));
	EXPECT_EQ(skater->m_previousAngleChange, 0.0f);
}

TEST_F(SkaterRiding, RidingDownARampPromotesUpToClassThreeAndHoldsBelowTheNextCap)
{
	level.AddSlopeMesh(4000, 30.0f * DEG, {colObjectProperty::RAMP_2M});
	// Near the top, facing down the ramp (-y).
	auto skater = spawn(btVector3(0, 3000, 3000 * std::tan(30.0f * DEG)), 180.0f);
	skater->SetMaxSpeedIndice(1);
	skater->m_currentSpeed = 300.0f;
	int highest = 1, speedUps = 0;
	for (int step = 0; step < 150 && origin(*skater).y() > -3000.0f; ++step)
	{
		const btVector3 v = skater->m_previousMovement;
		const float speed = skater->m_currentSpeed, cap = skater->m_maxSpeed;
		const int speedClass = skater->GetMaxSpeedIndice();
		level.Step(*skater, DT);
		ASSERT_TRUE(skater->OnGround()) << step;
		highest = std::max(highest, skater->GetMaxSpeedIndice());
		ASSERT_LE(skater->m_currentSpeed, 599.0f + 1e-3f) << step;
		// At the cap, the last step's movement pitched down by p degrees speeds the skater up by
		// a = 1000 + (p - 5) / (45 - 5) x (5000 - 1000) over a movement of length |v|.
		const float pitch = std::asin(-v.z() / std::max(v.length(), 1e-6f)) / DEG;
		if (speed < cap || pitch <= 5.0f)
			continue;
		const float a = 1000.0f + (std::min(pitch, 45.0f) - 5.0f) / 40.0f * 4000.0f;
		const float expected = speed * (v.length() + DT * DT * a) / v.length();
		if (speedClass == 3 && expected >= 599.0f)
			EXPECT_EQ(skater->m_currentSpeed, 599.0f) << step; // held one below the class-4 cap
		else
			EXPECT_NEAR(skater->m_currentSpeed, expected, 1e-2f) << step;
		++speedUps;
	}
	EXPECT_GT(speedUps, 10);
	EXPECT_EQ(highest, 3);
	EXPECT_EQ(skater->GetMaxSpeedIndice(), 3);
	EXPECT_NEAR(skater->m_currentSpeed, 599.0f, 1e-3f);
	EXPECT_EQ(skater->m_vertAirSpeedId, 2);
}

TEST_F(SkaterRiding, ClimbingAboveClassThreeDropsCapAndSpeedToClassThree)
{
	level.AddSlopeMesh(3000, 30.0f * DEG, {colObjectProperty::RAMP_2M});
	auto skater = spawn(btVector3(0, -2000, -2000 * std::tan(30.0f * DEG)));
	skater->SetMaxSpeedIndice(4);
	skater->m_currentSpeed = 600.0f;
	int steps = 0;
	while (skater->m_maxSpeed == 600.0f && steps < 10)
	{
		level.Step(*skater, DT);
		++steps;
	}
	EXPECT_LT(steps, 4);
	EXPECT_EQ(skater->m_maxSpeed, 500.0f);
	EXPECT_EQ(skater->m_currentSpeed, 500.0f);
	EXPECT_EQ(skater->GetMaxSpeedIndice(), 3);
}

TEST_F(SkaterRiding, OnFlatGroundTheFastClassesKeepTheirSpeed)
{
	level.AddFloor({colObjectProperty::FLOOR});
	auto skater = spawn(btVector3(0, -1500, 0));
	skater->SetMaxSpeedIndice(4);
	skater->m_currentSpeed = 600.0f;
	for (int step = 0; step < 10; ++step)
		level.Step(*skater, DT);
	EXPECT_EQ(skater->m_maxSpeed, 600.0f);
	EXPECT_NEAR(skater->m_currentSpeed, 600.0f, 1e-3f);
}

TEST_F(SkaterRiding, ABeltMovesTheSkaterOneStepLate)
{
	// A belt inclined by 10 degrees about x (rising toward +y): it carries up the incline, 12 units a step
	// ("ConveyorBeltSpeed" / 10 in integers), whatever the step time.
	level.AddSlopeMesh(
		400, 10.0f * DEG, {colObjectProperty::FLOOR, colObjectProperty::METAL, colObjectProperty::CONVEYOR});
	level.AddBox(btVector3(0, 0, -1050), btVector3(3000, 3000, 1000), {colObjectProperty::FLOOR});
	auto skater = spawn(btVector3(0, 0, 0));
	ASSERT_TRUE(skater->OnGround());
	const btVector3 start = origin(*skater);
	level.Step(*skater, DT);
	// The first step on the belt only finds the belt; the skater stands still.
	EXPECT_NEAR(origin(*skater).distance(start), 0.0f, 0.5f);
	EXPECT_TRUE(skater->IsOnBelt()) << "found, not yet carried";
	const btVector3 afterFirst = origin(*skater);
	level.Step(*skater, DT);
	EXPECT_TRUE(skater->IsOnBelt());
	const btVector3 carried = origin(*skater) - afterFirst;
	EXPECT_NEAR(carried.y(), 12.0f * std::cos(10.0f * DEG), 0.5f);
	EXPECT_NEAR(carried.x(), 0.0f, 1e-3f);
}

// The manual challenge hears whether the skater rides a directed belt (its third kind), not whether some
// belt carries it: an inclined plain belt carries but is not one, a directed belt is one even where the
// level gives it no direction, and a record of two kinds is never one.
TEST_F(SkaterRiding, TheManualChallengeHearsOnlyOfDirectedBelts)
{
	const struct
	{
		const char* name;
		float slopeDegrees;
		std::vector<int> kinds;
		bool onConveyor;
	} cases[] = {
		{"plain belt", 10.0f, {colObjectProperty::FLOOR, colObjectProperty::METAL, colObjectProperty::CONVEYOR}, false},
		{"directed belt", 0.0f, {colObjectProperty::FLOOR, colObjectProperty::METAL, colObjectProperty::CONV_DIR}, true},
		{"two kinds", 0.0f, {colObjectProperty::FLOOR, colObjectProperty::CONV_DIR}, false},
	};
	for (const auto& c : cases)
	{
		TestLevel own;
		own.AddSlopeMesh(400, c.slopeDegrees * DEG, c.kinds);
		own.AddBox(btVector3(0, 0, -1050), btVector3(3000, 3000, 1000), {colObjectProperty::FLOOR});
		auto skater = own.Spawn(btVector3(0, 0, 0));
		ASSERT_TRUE(skater->OnGround()) << c.name;
		auto* manual = new ManualChallenge(1);
		manual->m_isInManual = true;
		skater->m_currentChallenge.reset(manual);
		for (int step = 0; step < 3; ++step)
			own.Step(*skater, DT);
		ASSERT_EQ(skater->GetCurrentChallenge(), manual) << c.name;
		EXPECT_EQ(manual->m_isOnConveyor, c.onConveyor) << c.name;
	}
}

// The skater turns about only when the drift points back, more than a right angle from its nose.
TEST_F(SkaterRiding, StandingStillOffABeltTheSkaterDriftsOnceMoreAndTurnsToFaceTheDrift)
{
	level.AddFloor({colObjectProperty::FLOOR});
	const float sin60 = 0.8660254f;
	const struct
	{
		const char* name;
		btVector3 drift; // the skater faces +y
		float turnAngle;
		bool turned;
	} cases[] = {
		{"ahead", btVector3(0, 12, 0), 0.0f, false},
		{"60 degrees off the nose", btVector3(12 * sin60, 6, 0), 0.0f, false},
		{"120 degrees off the nose", btVector3(12 * sin60, -6, 0), PI, true},
		{"straight back", btVector3(0, -12, 0), PI, true},
	};
	for (const auto& c : cases)
	{
		auto skater = spawn(btVector3(0, 0, 0));
		skater->m_previousConveyor = c.drift;
		const btVector3 start = origin(*skater);
		level.Step(*skater, DT);
		// Carried by the last belt step, and walking that same displacement.
		const btVector3 moved = origin(*skater) - start;
		EXPECT_NEAR(moved.x(), 2.0f * c.drift.x(), 1e-3f) << c.name;
		EXPECT_NEAR(moved.y(), 2.0f * c.drift.y(), 1e-3f) << c.name;
		EXPECT_NEAR(skater->GetTurnAngle(), c.turnAngle, 1e-5f) << c.name;
		EXPECT_EQ(skater->m_isPrepareGoofy, c.turned) << c.name;
		EXPECT_FALSE(skater->IsOnBelt());
		const btVector3 after = origin(*skater);
		level.Step(*skater, DT);
		EXPECT_NEAR(origin(*skater).distance(after), 0.0f, 1e-3f) << c.name << ": the drift is over";
	}
}

TEST_F(SkaterRiding, LongRandomRunsStayInsideTheWallsOnTheFloorAtBoundedSpeed)
{
	level.AddFloor({colObjectProperty::FLOOR});
	const float inner = 1500.0f;
	level.AddBox(btVector3(0, inner + 100, 300), btVector3(inner + 200, 100, 300), {colObjectProperty::WALL});
	level.AddBox(btVector3(0, -inner - 100, 300), btVector3(inner + 200, 100, 300), {colObjectProperty::WALL});
	level.AddBox(btVector3(inner + 100, 0, 300), btVector3(100, inner + 200, 300), {colObjectProperty::WALL});
	level.AddBox(btVector3(-inner - 100, 0, 300), btVector3(100, inner + 200, 300), {colObjectProperty::WALL});
	std::mt19937 random(35);
	for (int run = 0; run < 3; ++run)
	{
		auto skater = spawn(btVector3(0, 0, 0), static_cast<float>(run * 120));
		skater->SetMaxSpeedIndice(1);
		for (int step = 0; step < 1500; ++step)
		{
			if (step % 40 == 0)
			{
				skater->SetMaxSpeedIndice(1 + static_cast<int>(random() % 5));
				skater->m_angle = static_cast<float>(static_cast<int>(random() % 181) - 90);
				skater->m_left = skater->m_angle < 0.0f;
				skater->m_right = skater->m_angle > 0.0f;
			}
			level.Step(*skater, DT);
			const btVector3& p = origin(*skater);
			ASSERT_LT(std::fabs(p.x()), inner) << run << " " << step;
			ASSERT_LT(std::fabs(p.y()), inner) << run << " " << step;
			ASSERT_NEAR(p.z(), 80.0f, 0.5f) << run << " " << step;
			ASSERT_TRUE(skater->OnGround()) << run << " " << step;
			// A lowered cap lets the speed run down to it, never beyond the highest cap.
			ASSERT_LE(skater->m_currentSpeed, 700.0f) << run << " " << step;
			ASSERT_GE(skater->m_currentSpeed, 0.0f) << run << " " << step;
			ASSERT_GE(skater->GetTurnAngle(), -2.0f * PI);
			ASSERT_LE(skater->GetTurnAngle(), 2.0f * PI);
		}
	}
}
} // namespace
