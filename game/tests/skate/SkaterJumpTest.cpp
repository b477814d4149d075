// The skater's jump and its landing prediction in a collision world built in code: the take-off from the
// tuning constants, the arc flown, the predicted landing time, place and peak, surfaces met from below,
// the clips chosen for each take-off, and constants or flights that give no flight to simulate.
#include "script/CallFunc.h"
#include "skate/SkaterTestLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;

const float STEP = 1.0f / 60.0f;

//! The flight the prediction simulates over a floor at z 0, worked out from its stepping rules for a path on
//! which no segment is cut by its angle (the start far from the world's origin, or straight above it).
//! Segments of `stepsPerSegment` steps: while the jump's time lasts, a segment's first step rises by the jump
//! speed and the others fall; the step that ends a segment is taken back, yet moves the jump's clock on.
struct PredictedFlight
{
	float time = 0.0f;       // at the end of the segment that reaches the floor
	float peak = 0.0f;       // the highest segment end
	float landingY = 0.0f;   // where that segment crosses the floor
	int segments = 0;
};

PredictedFlight predictedFlight(float startZ, float jumpTime, float stepY = 0.0f, int stepsPerSegment = 1)
{
	const float g = 1000.0f;
	PredictedFlight flight;
	float z = startZ, y = 0.0f, climb = 0.0f, jumpLeft = jumpTime, jumpSpeed = g * jumpTime;
	float segmentZ = z, segmentY = y;
	while (z > 0.0f)
	{
		segmentZ = z, segmentY = y;
		for (int step = 0; step < stepsPerSegment; ++step)
		{
			if (step == 0 && jumpLeft > 0.0f)
			{
				climb = jumpSpeed * STEP;
				jumpSpeed -= g * STEP;
				jumpLeft -= STEP;
			}
			else
				climb -= g * STEP * STEP;
			z += climb;
			y += stepY;
			flight.time += STEP;
		}
		jumpLeft -= STEP;
		jumpSpeed -= g * STEP;
		flight.peak = std::max(flight.peak, z);
		++flight.segments;
	}
	flight.landingY = segmentY + (y - segmentY) * segmentZ / (segmentZ - z);
	return flight;
}

class SkaterJump : public ::testing::Test
{
protected:
	void SetUp() override
	{
		services.step = STEP;
		services.constants = {{"Gravity", 1000}, {"JumpSpeedLow", 100}, {"landingPredictAngle", 5},
		                      {"landingMaxStepsSkipped", 0}};
		services.install();
	}
	std::unique_ptr<Skater> spawn(const btVector3& feet)
	{
		auto skater = level.Spawn(feet);
		skater->m_skaterAggregatedStats.m_charJumpHeight = 100;
		return skater;
	}
	static void jump(Skater& skater, const std::vector<Token>& args = {},
		std::vector<std::pair<const char*, Token>> kwargs = {})
	{
		CallFunc call;
		for (const Token& arg : args)
			call.AddArg(arg);
		for (const auto& kw : kwargs)
			call.AddKwarg(kw.first, kw.second);
		skater.script_Jump(call);
	}
	//! The flight through the skater's own steps (the arc while rising, then the airborne branch).
	//! Returns the highest feet z reached.
	float fly(Skater& skater, int steps)
	{
		float peak = -1e9f;
		for (int i = 0; i < steps && (i == 0 || !skater.OnGround()); ++i)
		{
			level.Step(skater, STEP);
			peak = std::max(peak, skater.GetWorldTransform().getOrigin().z() - Skater::HALF_HEIGHT);
		}
		return peak;
	}

	TestServices services;
	TestLevel level;
};

TEST_F(SkaterJump, AJumpOfHeight100RisesForItsTimeAndIsPredictedToLandAfterTheFall)
{
	level.AddFloor({colObjectProperty::FLOOR}, 4000);
	auto skater = spawn(btVector3(0, 0, 0));
	jump(*skater);
	// Rising 100 under 1000: t = sqrt(2 h / g), launched at g t.
	const float rise = std::sqrt(0.2f);
	EXPECT_NEAR(skater->m_jumpTime, rise, 1e-5f);
	EXPECT_NEAR(skater->m_currentJumpTime, rise, 1e-5f);
	EXPECT_NEAR(skater->m_jumpDirection.z(), 1000.0f * rise, 1e-2f);
	EXPECT_TRUE(skater->m_isDoingAir);
	// The prediction starts 0.9 half heights under the ghost origin (8 above the floor), in segments of one
	// step: the rise is counted in every other step, 14 segments up to 61.8, then 22 down to the floor.
	const PredictedFlight predicted = predictedFlight(8.0f, rise);
	ASSERT_EQ(predicted.segments, 36);
	ASSERT_NEAR(predicted.peak, 61.79f, 0.01f);
	EXPECT_NEAR(skater->m_landingTime, predicted.time, 1e-4f);
	EXPECT_NEAR(skater->landingVec.z(), 0.0f, 1e-3f);
	EXPECT_NEAR(skater->m_landingZPosition, 0.0f, 1e-3f);
	EXPECT_NEAR(skater->m_jumpPeakHeight, predicted.peak, 0.01f);
	EXPECT_EQ(skater->m_landingNormal, btVector3(0, 0, 1));

	// Flown: the feet peak about 100 above the floor and come back onto it.
	const float peak = fly(*skater, 200);
	EXPECT_NEAR(peak, 100.0f, 100.0f * STEP * std::sqrt(0.2f) * 10.0f);
	EXPECT_GT(peak, 95.0f);
	EXPECT_TRUE(skater->OnGround());
	// The landing step may end a fraction inside the floor; the next ground step stands it on the floor.
	level.Step(*skater, STEP);
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().z(), Skater::HALF_HEIGHT, 0.5f);
}

TEST_F(SkaterJump, APredictionInSegmentsOfSeveralStepsRisesInEachSegmentsFirstStep)
{
	// Segments of up to four steps (no angle cut this far from the world's origin): each segment's first
	// step rises by the jump speed and the jump's clock moves two steps a segment, so the predicted flight
	// goes higher and longer than the arc flown; the landing is found in the segment that reaches the floor.
	services.constants["landingMaxStepsSkipped"] = 3;
	services.constants["landingPredictAngle"] = 45;
	services.install();
	level.AddFloor({colObjectProperty::FLOOR}, 4000);
	auto skater = spawn(btVector3(0, 1000, 0));
	jump(*skater);
	const PredictedFlight predicted = predictedFlight(8.0f, std::sqrt(0.2f), 0.0f, 4);
	ASSERT_GT(predicted.peak, 190.0f);
	EXPECT_NEAR(skater->m_landingTime, predicted.time, 1e-4f);
	EXPECT_NEAR(skater->m_jumpPeakHeight, predicted.peak, 0.05f);
}

TEST_F(SkaterJump, ThePredictedRiseLeavesOutTheClimbCarriedIntoTheArc)
{
	// Taking off while climbing 3 a step, all of it kept through the arc: the arc flown rises higher, the
	// prediction counts the jump speed alone.
	services.constants["JumpBaseSpeed"] = 100;
	services.install();
	level.AddFloor({colObjectProperty::FLOOR}, 4000);
	auto skater = spawn(btVector3(0, 0, 0));
	skater->m_previousMovement = btVector3(0, 0, 3);
	jump(*skater);
	ASSERT_FLOAT_EQ(skater->m_jumpBaseZ, 3.0f);
	const PredictedFlight predicted = predictedFlight(8.0f, std::sqrt(0.2f));
	EXPECT_NEAR(skater->m_jumpPeakHeight, predicted.peak, 0.01f);
	EXPECT_NEAR(skater->m_landingTime, predicted.time, 1e-4f);
}

TEST_F(SkaterJump, ASurfaceMetFromBelowDoesNotEndThePredictedFlight)
{
	level.AddFloor({colObjectProperty::FLOOR}, 4000);
	// A slab ahead of the start, its underside 60 above the floor: the rising path passes under it. The start
	// is far from the world's origin, so the segments are cut by their count alone.
	level.AddBox(btVector3(0, 1070, 65), btVector3(300, 30, 5), {colObjectProperty::FLOOR});
	auto skater = spawn(btVector3(0, 1000, 0));
	skater->m_previousMovement = btVector3(0, 300.0f * STEP, 0); // 300 units a second along +y
	jump(*skater);
	const PredictedFlight predicted = predictedFlight(8.0f, std::sqrt(0.2f), 5.0f);
	// A slanting ray meets the box within about half a unit.
	EXPECT_NEAR(skater->landingVec.z(), 0.0f, 1.0f);
	EXPECT_NEAR(skater->landingVec.y(), 1000.0f + predicted.landingY, 1.0f);
	EXPECT_NEAR(skater->m_landingTime, predicted.time, 1e-4f);
}

TEST_F(SkaterJump, HeightFollowsTheCharacterTheScriptAndTheSlope)
{
	level.AddFloor({colObjectProperty::FLOOR});
	services.constants["DownhillJumpHeightLoss"] = 20;
	services.install();
	const struct
	{
		int character;
		float height; // script argument, < 0: none
		float noseZ;  // the forward axis z the hints record
		float expected;
	} cases[] = {
		{100, -1.0f, 0.0f, 100.0f},
		{150, -1.0f, 0.0f, 150.0f},
		{100, 40.0f, 0.0f, 40.0f},
		{100, -1.0f, -0.02f, 100.0f}, // exactly the limit: not downhill
		{100, -1.0f, -0.3f, 80.0f},
	};
	for (const auto& c : cases)
	{
		auto skater = spawn(btVector3(0, 0, 0));
		skater->m_skaterAggregatedStats.m_charJumpHeight = c.character;
		skater->m_downHillJumpHLoss = c.noseZ;
		std::vector<Token> args = {Token::String("ollie")};
		if (c.height >= 0.0f)
			args.push_back(Token::Number(c.height));
		jump(*skater, args);
		EXPECT_NEAR(skater->m_jumpTime, std::sqrt(2.0f * c.expected / 1000.0f), 1e-5f) << c.character << " " << c.noseZ;
	}
}

TEST_F(SkaterJump, NoSecondTakeOffWhileRisingAndNoneUpAVert)
{
	level.AddFloor({colObjectProperty::FLOOR});
	auto skater = spawn(btVector3(0, 0, 0));
	jump(*skater);
	const float first = skater->m_jumpTime;
	skater->m_jumpTime = first * 0.5f;
	const btVector3 speed = skater->m_jumpDirection;
	jump(*skater);
	EXPECT_EQ(skater->m_jumpTime, first * 0.5f);
	EXPECT_EQ(skater->m_jumpDirection, speed);

	// Climbing a vert the take-off belongs to the movement step: the jump only clears the vert flag.
	auto climbing = spawn(btVector3(0, 0, 0));
	climbing->m_onVert = true;
	climbing->m_previousMovement = btVector3(0, 0, 5);
	jump(*climbing);
	EXPECT_EQ(climbing->m_jumpTime, -1.0f);
	EXPECT_FALSE(climbing->m_onVert);
	// Level or descending on a vert: a normal jump.
	climbing->m_onVert = true;
	climbing->m_previousMovement = btVector3(0, 0, 0);
	jump(*climbing);
	EXPECT_GT(climbing->m_jumpTime, 0.0f);
}

TEST_F(SkaterJump, WithoutGravityNothingTakesOffAndThePredictionEnds)
{
	level.AddFloor({colObjectProperty::FLOOR});
	for (int gravity : {0, -1000})
	{
		services.constants["Gravity"] = gravity;
		services.install();
		auto skater = spawn(btVector3(0, 0, 0));
		jump(*skater);
		EXPECT_EQ(skater->m_jumpTime, -1.0f) << gravity;
		EXPECT_FALSE(std::isnan(skater->m_jumpDirection.z())) << gravity;
		// A flight asked for anyway is not simulated: no landing, and the call returns.
		btTransform pose = skater->GetWorldTransform();
		skater->m_previousMovement.setZero();
		skater->predictLanding(&level.World(), pose);
		EXPECT_EQ(skater->m_landingTime, -1.0f) << gravity;
		EXPECT_EQ(skater->m_landingNormal, btVector3(0, 0, 1)) << gravity;
	}
}

TEST_F(SkaterJump, OverAVoidNoLandingIsPredicted)
{
	level.AddBox(btVector3(0, 0, -50), btVector3(100, 100, 50), {colObjectProperty::FLOOR});
	auto skater = spawn(btVector3(0, 0, 0));
	skater->m_previousMovement = btVector3(0, 600.0f * STEP, 0);
	jump(*skater);
	EXPECT_EQ(skater->m_landingTime, -1.0f);
	EXPECT_EQ(skater->m_landingNormal, btVector3(0, 0, 1));
	EXPECT_GT(skater->m_jumpPeakHeight, 0.0f); // absolute without a landing
}

TEST_F(SkaterJump, TheLandingSurfaceTellsWaterAHugeRampAndARoofOnlyTheFirstTime)
{
	const int unset = -1;
	struct Case
	{
		std::vector<int> kinds;
		int roof;
		bool alreadyHuge;
		int alreadyRoof;
		bool water, huge;
		int landedRoof;
	} cases[] = {
		{{colObjectProperty::WATER}, -1, false, unset, true, false, -1},
		{{colObjectProperty::FLOOR, colObjectProperty::WATER}, -1, false, unset, false, false, -1},
		{{colObjectProperty::QP_MEGA_RAMP}, 3, false, unset, false, true, 3},
		{{colObjectProperty::MEGA_RAMP}, -1, false, unset, false, true, -1},
		{{colObjectProperty::FLOOR, colObjectProperty::MEGA_RAMP}, 4, false, unset, false, false, 4},
		{{colObjectProperty::FLOOR}, 4, true, 2, false, true, 2}, // an earlier surface of the flight decided
	};
	for (const Case& c : cases)
	{
		TestLevel surface;
		btCollisionObject* floor = surface.AddFloor(c.kinds, 4000);
		static_cast<colObjectProperty*>(floor->getUserPointer())->m_roofTopId = c.roof;
		auto skater = surface.Spawn(btVector3(0, 0, 0));
		skater->m_skaterAggregatedStats.m_charJumpHeight = 100;
		skater->m_isLandsOnHugeRamp = c.alreadyHuge;
		skater->m_landedRoofTopId = c.alreadyRoof;
		jump(*skater);
		ASSERT_GT(skater->m_landingTime, 0.0f);
		EXPECT_EQ(skater->m_landingTargetIsWater, c.water) << c.kinds.front() << " " << c.roof;
		EXPECT_EQ(skater->m_isLandsOnHugeRamp, c.huge) << c.kinds.front() << " " << c.roof;
		EXPECT_EQ(skater->m_landedRoofTopId, c.landedRoof) << c.kinds.front() << " " << c.roof;
	}
}

TEST_F(SkaterJump, ALongFlightKeepsWithinTheLandingTable)
{
	// An 8000 high jump, each step its own segment: more segments than the table holds.
	level.AddFloor({colObjectProperty::FLOOR}, 20000);
	services.constants["JumpSpeedLow"] = 8000;
	services.install();
	auto skater = spawn(btVector3(0, 0, 0));
	jump(*skater);
	const PredictedFlight predicted = predictedFlight(8.0f, 4.0f);
	ASSERT_GT(predicted.segments, Skater::LANDING_POINTS);
	EXPECT_LE(skater->m_pointsCount, Skater::LANDING_POINTS - 1);
	// The flight is still followed to its end.
	EXPECT_NEAR(skater->m_landingTime, predicted.time, 1e-3f);
}

TEST_F(SkaterJump, AStartAtTheWorldOriginIsPredictedLikeAnyOther)
{
	// The floor 8 under the origin: the prediction starts exactly at the origin.
	level.AddBox(btVector3(0, 0, -58), btVector3(2000, 2000, 50), {colObjectProperty::FLOOR});
	auto skater = spawn(btVector3(0, 0, -8));
	ASSERT_EQ(skater->GetWorldTransform().getOrigin() - btVector3(0, 0, 0.9f * Skater::HALF_HEIGHT), btVector3(0, 0, 0));
	jump(*skater);
	EXPECT_NEAR(skater->m_landingTime, predictedFlight(8.0f, std::sqrt(0.2f)).time, 1e-4f);
	EXPECT_FALSE(std::isnan(skater->landingVec.z()));
}

TEST(SkaterJumpClips, TakeOffAndFollowingClipsByGrindAndName)
{
	const struct
	{
		int grind;
		bool frontside;
		const char* name;
		bool mini;
		const char* takeOff;
		const char* base;
	} cases[] = {
		{-1, false, "ollie", false, "ollie_jump_up", "ollie"},
		{-1, false, "kickflip", false, "kickflip_jump_up", "kickflip"},
		{-1, false, "kickflip", true, "ollie_soft_jump_up", "ollie_soft"},
		{5, false, "kickflip", true, "bs_noseslide_idle_jump_up_to_nollie", "nollie"},
		{5, true, "kickflip", false, "fs_noseslide_idle_jump_up_to_ollie", "ollie"},
		{2, false, nullptr, false, "fs_nose_grind_idle_jump_up_to_nollie", "nollie"},
		{10, false, nullptr, false, "bs_smith_grind_idle_jump_up_to_ollie", "ollie"},
		{11, false, "kickflip", false, "ollie_jump_up", "ollie"}, // an unknown grind type
		// A name too long for its suffixes cannot name a clip.
		{-1, false, "a_take_off_name_far_too_long_for_any_clip_name_of_the_sk", false, "ollie_jump_up", "ollie"},
		{-1, false, "a_take_off_name_just_short_enough_for_its_clips_x", false,
			"a_take_off_name_just_short_enough_for_its_clips_x_jump_up",
			"a_take_off_name_just_short_enough_for_its_clips_x"},
	};
	for (const auto& c : cases)
	{
		const Skater::JumpClips clips = Skater::ChooseJumpClips(c.grind, c.frontside, c.name, c.mini);
		EXPECT_STREQ(clips.takeOff, c.takeOff) << c.grind << " " << (c.name ? c.name : "");
		EXPECT_STREQ(clips.base, c.base) << c.grind;
	}
}

TEST_F(SkaterJump, TheJumpQueuesItsRisingIdleAndDescentClips)
{
	level.AddFloor({colObjectProperty::FLOOR});
	auto skater = spawn(btVector3(0, 0, 0));
	skater->m_grindType = 5;
	jump(*skater, {Token::String("kickflip")});
	ASSERT_EQ(skater->m_trickSequence.size(), 2u);
	EXPECT_EQ(skater->m_trickSequence[0].name, "nollie_jump_up_idle");
	EXPECT_EQ(skater->m_trickSequence[1].name, "nollie_jump_down");
	// A skater without clips plays each at speed 1.
	EXPECT_EQ(skater->m_trickSequence[0].scale, 1.0f);
	EXPECT_EQ(skater->m_trickSequence[1].blend, 200.0f);
}

TEST_F(SkaterJump, JumpingOutOfAGrindChoosesTheExitSideAndGrantsImmunity)
{
	level.AddFloor({colObjectProperty::FLOOR});
	auto skater = spawn(btVector3(0, 0, 0));
	services.constants["GrindExitAngle"] = 30;
	const float exitTurn = 30.0f * SIMD_RADS_PER_DEG;
	skater->m_isOnSpline = true;
	skater->m_splineImmunityTimer = 0.4f;
	skater->m_right = skater->m_left = 1;
	float heading = skater->GetTurnAngle();
	jump(*skater);
	// The side exit turns the take-off towards the pressed side (right wins), then is used up.
	EXPECT_NEAR(skater->GetTurnAngle() - heading, exitTurn, 1e-5f);
	EXPECT_EQ(skater->m_grindExitDirection, 0);
	EXPECT_FLOAT_EQ(skater->m_splineImmunity, 0.4f);
	EXPECT_TRUE(skater->m_resetSmoothing);
	skater = spawn(btVector3(0, 0, 0));
	skater->m_isOnSpline = true;
	skater->m_left = 1;
	heading = skater->GetTurnAngle();
	jump(*skater);
	EXPECT_NEAR(skater->GetTurnAngle() - heading, -exitTurn, 1e-5f);
}

TEST_F(SkaterJump, ScriptQueriesOfTheFlight)
{
	level.AddFloor({colObjectProperty::FLOOR});
	auto skater = spawn(btVector3(0, 0, 0));
	auto pushed = [&](void (Skater::*function)(const CallFunc&)) {
		const int depth = skater->m_paramStack.Count();
		(skater.get()->*function)(CallFunc());
		EXPECT_EQ(skater->m_paramStack.Count(), depth + 1);
		const float value = skater->m_paramStack.elems[depth].number;
		skater->m_paramStack.elemCount = depth;
		return value;
	};
	skater->m_jumpPeakHeight = 42.0f;
	EXPECT_EQ(pushed(&Skater::script_getJumpPeakHeight), 42.0f);
	skater->m_manualAutomatTurnAngle = -static_cast<float>(M_PI);
	EXPECT_NEAR(pushed(&Skater::script_GetInAirTurnAngle), 180.0f, 1e-3f);

	// A boosted vert climb takes the speed class as its take-off speed; otherwise it is kept.
	skater->m_skaterAggregatedStats.m_speedadj[2] = 500;
	skater->m_maxSpeed = 500.0f;
	skater->m_vertAirSpeedId = -1;
	skater->m_boostVertJump = true;
	skater->m_previousMovement = btVector3(0, 0, 0);
	skater->script_setJumpMaxHeight(CallFunc());
	EXPECT_EQ(skater->m_vertAirSpeedId, -1);
	skater->m_previousMovement = btVector3(0, 0, 3);
	skater->script_setJumpMaxHeight(CallFunc());
	EXPECT_EQ(skater->m_vertAirSpeedId, 3);
}
} // namespace
