// Balance of grinds, lips and manuals: the drift that makes a balance left alone fall after a fixed number
// of steps, bails and safe falls off grinds (a coping over a quarter pipe drops the skater in), lips and
// manuals, the tilt that holds the balance, and the side exit of a jump out of a grind.
#include "SkaterRideSupport.h"

#include "challenge/KingChallenge.h"
#include "challenge/ManualChallenge.h"
#include "world/colObjectProperty.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace ride_test;

class Balance : public RideTest
{
protected:
	//! A drift of exactly 0.1 per step without input: stability 100 x 1e-8 x self 100000.
	void steadyDrift()
	{
		services.constants["balanceSelfAccel"] = 100000;
		services.constants["balanceTimeAccelInterval"] = 1000000;
		services.install();
		skater->m_skaterAggregatedStats.m_charRailStability = 100;
		skater->m_skaterAggregatedStats.m_charLipStability = 100;
		skater->m_skaterAggregatedStats.m_charManualStability = 100;
	}
	//! On a straight rail along x with a grind of `type` running, moving along +x.
	void grinding(int type)
	{
		rail = spline({{-400, 0, 0}, {400, 0, 0}});
		skater->m_currentSpline = rail.get();
		skater->m_currentSplineSegment = 0;
		skater->m_isOnSpline = skater->m_isOnGrind = true;
		skater->m_grindType = type;
		skater->m_previousMovement = btVector3(10, 0, 0);
	}
	//! Balance steps until the grind, lip or manual ends; how many were run.
	int stepsUntilFall(int limit = 100)
	{
		for (int steps = 1; steps <= limit; ++steps)
		{
			skater->updateBalance(&level.World());
			if (!skater->m_isOnGrind && !skater->m_isOnLip && !skater->m_isInManual)
				return steps;
		}
		return -1;
	}

	std::unique_ptr<zaz::scene::CMeshBuffer<zaz::video::S3DVertex>> rail;
};

TEST_F(Balance, AGrindLeftAloneFallsAfterAFixedNumberOfStepsAndBails)
{
	level.AddFloor();
	spawn(btVector3(0, 0, 40));
	steadyDrift();
	grinding(0);
	// 0.1 a step: 0.9 after nine steps passes the 0.855 limit, checked at the start of the tenth.
	EXPECT_EQ(stepsUntilFall(), 10);
	EXPECT_EQ(clip().rfind("fall_grind_sidewalk_front_0", 0), 0u) << clip();
	EXPECT_TRUE(skater->m_isBailing);
	EXPECT_EQ(respawns, 1);
	EXPECT_GE(log.count(EventId::EvTrickBail), 1);
	EXPECT_FALSE(skater->m_isOnSpline);
}

TEST_F(Balance, AGrindSwaysItsUnbalancedClipOnlyWhenThatClipIsNamedAGrind)
{
	const struct
	{
		int type;
		const char* swayed;
	} cases[] = {
		{8, "fs_crooked_grind_unbalanced"},
		// "fs_boardslide_unbalanced" is refused while grinding: the entry clip stays and sways.
		{3, "fs_jump_landing_to_boardslide"},
	};
	const std::vector<std::string> names = clipNames();
	for (const auto& c : cases)
	{
		spawn();
		steadyDrift();
		skater->m_isFS = true;
		skater->SetAnim(Skater::GrindEntryClip(c.type, true), false, 200.0f, 1.0f, 1.0f);
		grinding(c.type);
		skater->updateBalance(&level.World());
		EXPECT_EQ(clip(), c.swayed) << c.type;
		EXPECT_EQ(skater->m_balanceDirection, 2);
		const int start = static_cast<int>(std::find(names.begin(), names.end(), c.swayed) - names.begin()) * CLIP_LENGTH;
		// Angle 0.1 after the first step: the frame is start + 0.1 x 1.1693 x 0.5 x 100 + 50.
		EXPECT_EQ(AnimatedWorldObject::GetTimeline(skater->m_pAnimatorSet[0])->m_CtrlTime,
			start + static_cast<int>(0.1f * 1.1693016f * 50.0f + 50.0f))
			<< c.type;
	}
}

TEST_F(Balance, ACopingOverAQuarterPipeGivesTheSafeFallWithAForcedDropIn)
{
	// The quarter pipe lies 80 below the ghost on its right (y < 0 when riding along +x); a plain floor
	// on its left.
	level.AddBox(btVector3(0, -505, -50), btVector3(500, 500, 50), {colObjectProperty::QP_RAMP_2M});
	level.AddBox(btVector3(0, 505, -50), btVector3(500, 500, 50), {colObjectProperty::ROAD});
	spawn(btVector3(0, 0, 0));
	steadyDrift();
	skater->SetAnim("bs_jump_landing_to_50-50_idle", false, 200.0f, 1.0f, 1.0f);
	grinding(0);
	skater->m_currentSplineIsLip = true;
	skater->m_splineImmunityTimer = 0.5f;
	const float turn = skater->GetTurnAngle();
	EXPECT_EQ(stepsUntilFall(), 10);
	EXPECT_FALSE(skater->m_isRightCritical);
	EXPECT_TRUE(skater->m_isLeftCritical);
	EXPECT_TRUE(skater->GetChaseState().m_isLeftCritical) << "the camera's view";
	EXPECT_FALSE(skater->m_isBailing);
	EXPECT_EQ(respawns, 0);
	EXPECT_TRUE(skater->m_forceDropIn);
	EXPECT_EQ(skater->m_vertAirSpeedId, 2);
	EXPECT_FLOAT_EQ(skater->m_maxSpeed, 500.0f) << "the third speed class";
	EXPECT_NEAR(skater->GetTurnAngle() - turn, 1.0471976f, 1e-5f) << "turned 60 degrees towards the ramp";
	EXPECT_FLOAT_EQ(skater->m_splineImmunity, 1.0f);
	EXPECT_EQ(clip(), "bs_jump_landing_to_50-50_idle") << "the idle clip asked for while the grind runs is refused";
}

TEST_F(Balance, TheTiltSetsTheDriftsSideAndAddsItsInput)
{
	spawn();
	steadyDrift();
	services.constants["balanceAccelerometerAccel"] = 3000;
	services.install();
	grinding(0);
	skater->m_accelerometerAngleY = -0.5f;
	skater->updateBalance(&level.World());
	// The drift (0.1) takes the tilt's side; the input adds 3000 x 100 x 1e-5 x (-0.02 - 0.5 x 0.06366198).
	const float input = -0.02f - 0.5f * 0.06366198f;
	EXPECT_NEAR(skater->m_currentBalanceAngle, -0.1f + 3.0f * input, 1e-5f);
	EXPECT_FLOAT_EQ(skater->m_balanceStrength, input);
	// No tilt at all: no input, and the drift keeps the sign of the last input.
	skater->m_accelerometerAngleY = 0.0f;
	float before = skater->m_currentBalanceAngle;
	skater->updateBalance(&level.World());
	EXPECT_NEAR(skater->m_currentBalanceAngle, before - 0.1f, 1e-5f);
	// A tilt within the dead zone is no input either: the last input and its reference stay.
	skater->m_accelerometerAngleY = 0.05f;
	skater->updateBalance(&level.World());
	EXPECT_FLOAT_EQ(skater->m_balanceStrength, input);
	EXPECT_FLOAT_EQ(skater->m_balanceInitialPos, 0.0f);
}

TEST_F(Balance, WithTheBalanceDeactivatedNothingFalls)
{
	spawn();
	steadyDrift();
	services.constants["DeactivateBalance"] = 1;
	services.install();
	grinding(0);
	EXPECT_EQ(stepsUntilFall(50), -1);
	EXPECT_FLOAT_EQ(skater->m_currentBalanceAngle, 0.0f);
}

TEST_F(Balance, ManualsBailOnlyTowardsTheirCriticalSide)
{
	struct Case
	{
		const char* side;
		float tilt; // a tilt that drives the angle towards one side
		bool bail;
		const char* clip;
	} cases[] = {{"tail", 1.0f, true, "tail_manual_fall"}, {"tail", -1.0f, false, "idle_ground__loop"},
		{"nose", -1.0f, true, "nose_manual_fall"}, {"nose", 1.0f, false, "idle_ground__loop"}};
	for (const Case& c : cases)
	{
		spawn();
		steadyDrift();
		services.constants["balanceAccelerometerAccel"] = 10000;
		services.constants["balanceSelfAccel"] = 0;
		services.install();
		CallFunc call;
		call.AddArg(Token::String(c.side));
		skater->script_SetManual(call);
		ASSERT_TRUE(skater->m_isInManual) << c.side;
		skater->updateBalance(&level.World()); // the start sets its own tilts
		skater->m_accelerometerAngleZ = c.tilt;
		respawns = 0;
		ASSERT_GT(stepsUntilFall(), 0) << c.side << " " << c.tilt;
		EXPECT_EQ(skater->m_isManualBail, c.bail) << c.side << " " << c.tilt;
		EXPECT_EQ(clip(), c.clip);
		EXPECT_EQ(respawns, c.bail ? 1 : 0);
	}
}

TEST_F(Balance, AFallOffAGrindEndsTheKingsGrindOnlyOnTheGround)
{
	for (const bool onGround : {true, false})
	{
		spawn();
		steadyDrift();
		grinding(0);
		skater->m_currentChallenge = std::make_unique<KingChallenge>(1000, false);
		auto& king = static_cast<KingChallenge&>(*skater->m_currentChallenge);
		king.setIsGrinding(true);
		skater->m_rayLambda[RayInfo::Down] = onGround ? 0.0f : 1.0f;
		ASSERT_EQ(skater->OnGround(), onGround);
		ASSERT_GT(stepsUntilFall(), 0);
		EXPECT_EQ(king.isGrinding(), !onGround) << "on the ground: " << onGround;
	}
}

TEST_F(Balance, AManualEndedByATrickNoLongerCountsForTheManualChallenge)
{
	spawn();
	skater->m_currentChallenge = std::make_unique<ManualChallenge>(1);
	auto& challenge = static_cast<ManualChallenge&>(*skater->m_currentChallenge);
	CallFunc call;
	call.AddArg(Token::String("tail"));
	skater->script_SetManual(call);
	ASSERT_TRUE(skater->m_isInManual);
	challenge.setManual(1); // the challenge's own manual
	skater->AddCompletedTrick(0x50001, 100.0f, false); // a trick that is not a manual ends it
	ASSERT_FALSE(skater->m_isInManual);
	ASSERT_TRUE(challenge.m_isInManual);
	skater->stopBalance(true);
	EXPECT_FALSE(challenge.m_isInManual);
}

TEST_F(Balance, ALipFallsWithANegativeAngleAndExitsWithAPositiveOne)
{
	for (float tilt : {-1.0f, 1.0f})
	{
		spawn();
		steadyDrift();
		services.constants["balanceAccelerometerAccel"] = 10000;
		services.constants["balanceSelfAccel"] = 0;
		services.install();
		skater->m_isOnLip = skater->m_isOnSpline = true;
		skater->m_lipType = 3;
		skater->updateBalance(&level.World());
		EXPECT_EQ(clip(), "lips_noseblunt_unbalanced");
		skater->m_accelerometerAngleZ = tilt;
		ASSERT_GT(stepsUntilFall(), 0);
		EXPECT_EQ(skater->m_isBailing, tilt < 0);
		EXPECT_EQ(skater->m_isLeavingLip, tilt > 0);
		EXPECT_EQ(clip(), tilt < 0 ? "lips_noseblunt_fall" : "lips_noseblunt_to_idle_ground_skate_speed_02");
		EXPECT_TRUE(skater->m_isOnSpline) << "the bail snap or the exit still runs on the spline";
	}
}

TEST_F(Balance, AJumpOutOfAGrindTurnsTowardsThePressedSide)
{
	spawn();
	grinding(0);
	const float turn = skater->GetTurnAngle();
	skater->m_grindExitDirection = 1;
	skater->m_jumpTime = 0.1f;
	skater->stopBalance(false);
	EXPECT_NEAR(skater->GetTurnAngle() - turn, 30.0f * 0.017453292f, 1e-5f);
	EXPECT_NEAR(skater->m_previousMovement.y(), -10.0f * std::sin(30.0f * 0.017453292f), 1e-3f);
	EXPECT_EQ(skater->m_grindExitDirection, 0);
	EXPECT_EQ(skater->m_grindType, -1);
	EXPECT_EQ(log.count(EventId::EvBalanceDeinit), 1);
}

TEST_F(Balance, ALipBailSnapsOffTheSplineInTheNextStep)
{
	spawn();
	steadyDrift();
	services.constants["balanceAccelerometerAccel"] = 10000;
	services.constants["balanceSelfAccel"] = 0;
	services.install();
	rail = spline({{-400, 0, 0}, {400, 0, 0}});
	skater->m_currentSpline = rail.get();
	skater->m_currentSplineSegment = 0;
	skater->m_isOnLip = skater->m_isOnSpline = true;
	skater->m_lipType = 0;
	skater->updateBalance(&level.World());
	skater->m_accelerometerAngleZ = -1.0f;
	ASSERT_GT(stepsUntilFall(), 0);
	ASSERT_TRUE(skater->m_isBailing && skater->m_isOnSpline);
	btTransform xform = level.Ghost().getWorldTransform();
	EXPECT_FALSE(skater->updateGrindAndLips(&level.World(), xform, 0.1f)) << "the step ends at once";
	EXPECT_FALSE(skater->m_isOnSpline);
	EXPECT_NEAR(skater->m_previousMovement.z(), -40.0f, 1e-3f) << "falling at 400 a second";
	EXPECT_TRUE(level.Ghost().getWorldTransform().getOrigin() == xform.getOrigin());
}
} // namespace
