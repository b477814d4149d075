// The skater on a quarter pipe built in code: the take-off from its vertical part (speed class, upright
// pose, flight back onto the ramp), the exit over the lip with up pressed, the drop-in over the lip of a
// deck, the hang time at the top of a vert flight and the flight-path test that puts the skater down.
#include "controls/CControlManager.h"
#include "core/Application.h"
#include "events/EventManager.h"
#include "skate/SkaterTestLevel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;

const float STEP = 1.0f / 60.0f;
const float RADIUS = 400.0f;
const float RAMP_START = 1000.0f; // y where the quarter pipe leaves the floor; it rises towards +y
const float DEG = static_cast<float>(M_PI / 180.0);

//! A point of the quarter pipe's surface at angle phi (0 flat, 90 degrees vertical), in (y, z).
btVector3 surface(float phi)
{
	return btVector3(0, RAMP_START + RADIUS * std::sin(phi), RADIUS - RADIUS * std::cos(phi));
}

//! Its normal there, pointing into the open side (-y, up).
btVector3 normalAt(float phi)
{
	return btVector3(0, -std::sin(phi), std::cos(phi));
}

class SkaterVert : public ::testing::Test
{
protected:
	void SetUp() override
	{
		services.step = STEP;
		services.constants = {{"Gravity", 1000}, {"landingPredictAngle", 5}, {"landingMaxStepsSkipped", 0},
		                      {"vertExitMaxAngle", 30}, {"HangTimeAccel", 50}};
		services.install();
		level.AddFloor({colObjectProperty::FLOOR}, 4000);
		// The quarter pipe: 18 boxes of 5 degrees, 10 thick behind their face.
		const int segments = 18;
		for (int i = 0; i < segments; ++i)
		{
			const float a = (90.0f / segments) * DEG * i, b = (90.0f / segments) * DEG * (i + 1);
			const float mid = 0.5f * (a + b);
			const btVector3 face = (surface(a) + surface(b)) * 0.5f;
			const float half = 0.5f * (surface(b) - surface(a)).length() + 1.0f;
			level.AddBox(face - normalAt(mid) * 5.0f, btVector3(500, half, 5), {colObjectProperty::QP_RAMP_2M},
				btQuaternion(btVector3(1, 0, 0), mid));
		}
		// The deck behind its lip, level with it.
		level.AddBox(btVector3(0, RAMP_START + RADIUS + 300, RADIUS - 50), btVector3(500, 300, 50),
			{colObjectProperty::FLOOR});
	}

	//! A skater standing on the quarter pipe at angle phi, nose up the ramp, climbing at `speed`.
	std::unique_ptr<Skater> onRamp(float phi, float speed)
	{
		auto skater = level.Spawn(btVector3(0, 0, 0));
		const btVector3 forward(0, std::cos(phi), std::sin(phi)), up = normalAt(phi), side = forward.cross(up);
		btTransform pose;
		pose.setBasis(btMatrix3x3(side.x(), side.y(), side.z(), forward.x(), forward.y(), forward.z(), up.x(), up.y(),
			up.z()));
		pose.setOrigin(surface(phi) + up * Skater::HALF_HEIGHT);
		level.Ghost().setWorldTransform(pose);
		skater->CastAllRays(&level.World(), STEP);
		skater->m_onVert = true;
		skater->m_vertThreshold = 0.9f;
		skater->m_previousMovement = forward * (speed * STEP);
		skater->m_vertAirSpeedId = 1;
		skater->m_skaterAggregatedStats.m_vertSpeed[1] = 600.0f;
		skater->m_skaterAggregatedStats.m_vertSpeed[3] = 900.0f;
		skater->m_skaterAggregatedStats.m_vertSpeed[5] = 1200.0f;
		return skater;
	}

	//! The airborne steps as the movement step runs them, until the skater is put down.
	int flyUntilDown(Skater& skater, int steps)
	{
		int i = 0;
		for (; i < steps; ++i)
		{
			level.Step(skater, STEP);
			if (skater.OnGround())
				break;
		}
		return i;
	}

	//! A skater in the air just past the lip of the quarter pipe, facing down it (-y).
	std::unique_ptr<Skater> pastTheLip()
	{
		auto skater = level.Spawn(btVector3(0, 0, 0), 180.0f);
		btTransform pose = skater->GetWorldTransform();
		pose.setOrigin(btVector3(0, RAMP_START + RADIUS - 3.0f, RADIUS + 2.0f + Skater::HALF_HEIGHT));
		level.Ghost().setWorldTransform(pose);
		skater->CastAllRays(&level.World(), STEP);
		skater->m_rayLambda[RayInfo::Down] = skater->m_rayLambda[RayInfo::DownFrontWheel] =
			skater->m_rayLambda[RayInfo::DownBackWheel] = 1.0f; // the wheels left the deck
		skater->m_splineImmunity = 0.0f;
		return skater;
	}

	TestServices services;
	TestLevel level;
};

TEST_F(SkaterVert, TakingOffTheVertFliesUprightAndLandsBackOnTheRamp)
{
	const float phi = 85.0f * DEG;
	auto skater = onRamp(phi, 300.0f);
	const btVector3 before = skater->GetWorldTransform().getOrigin();
	btTransform xform = skater->GetWorldTransform();
	skater->updateAirborne(&level.World(), xform, STEP);

	EXPECT_TRUE(skater->m_inAirFromVert);
	EXPECT_FALSE(skater->m_HangTimeDone);
	// Straight up the face: the camera's swing over the ramp is clockwise, not a transfer's.
	EXPECT_TRUE(skater->GetChaseState().m_cameraCW);
	EXPECT_FALSE(skater->GetChaseState().m_cameraTransfer);
	// Standing on the vertical of the face: the up axis level, out of the ramp (-y), the nose straight up.
	const btMatrix3x3& basis = skater->m_airFromVertXForm.getBasis();
	EXPECT_NEAR(basis[2].y(), -1.0f, 1e-4f);
	EXPECT_NEAR(basis[1].z(), 1.0f, 1e-4f);
	EXPECT_NEAR(basis[0].x(), 1.0f, 1e-4f);
	// Class 2's take-off speed along the nose plus the constant share of gravity, over 3/4 of a step;
	// nothing of the climb is left level.
	const float rise = STEP * 4.0f / 3.0f * (600.0f + 0.28125f * 1000.0f);
	EXPECT_NEAR(skater->m_previousMovement.y(), 0.0f, 1e-4f);
	EXPECT_NEAR(skater->m_previousMovement.x(), 0.0f, 1e-4f);
	// The first airborne step already adds gravity (nothing is under the flight path yet).
	EXPECT_NEAR(skater->m_previousMovement.z(), rise - STEP * STEP * 1000.0f, 1e-3f);
	EXPECT_GT(xform.getOrigin().z(), before.z() + Skater::HALF_HEIGHT - 1.0f);
	EXPECT_TRUE(skater->m_fromVertBigAngle);

	// Predicted onto the ramp; the ramp search aims at the steep part of the face.
	EXPECT_TRUE(skater->m_landingTargetIsRamp);
	EXPECT_GT(skater->m_landingTime, 0.0f);
	EXPECT_GT(skater->landingVec.y(), RAMP_START);
	EXPECT_LT(skater->landingVec.y(), RAMP_START + RADIUS);

	level.Ghost().setWorldTransform(xform);
	skater->SetWalkDirection(skater->m_previousMovement);
	level.Step(*skater, STEP);
	const int steps = flyUntilDown(*skater, 300);
	EXPECT_LT(steps, 300);
	EXPECT_GT(steps, 30); // a flight of about half a second up and down
	// Down on the quarter pipe, not on the deck behind it nor on the floor before it.
	const colObjectProperty* below = skater->RayRecord(RayInfo::Gravity);
	ASSERT_NE(below, nullptr);
	EXPECT_EQ(below->First(), colObjectProperty::QP_RAMP_2M);
	EXPECT_FALSE(skater->m_inAirFromVert);
	// The first ground step closes the flight: no landing ahead any more.
	level.Step(*skater, STEP);
	EXPECT_LT(skater->m_landingTime, 0.0f);
}

TEST_F(SkaterVert, TakeOffSpeedByClassAndPool)
{
	const struct
	{
		int speedId;
		float poolTimer;
		int kind;
		float expectedSpeed; // < 0: the movement is kept
	} cases[] = {
		{1, 0.0f, colObjectProperty::QP_RAMP_2M, 600.0f},
		{-1, 0.0f, colObjectProperty::QP_RAMP_2M, -1.0f},
		{1, 2.0f, colObjectProperty::QP_RAMP_POOL, 1200.0f}, // a pool soon after a high drop-in: entry 3
		{3, 2.0f, colObjectProperty::QP_RAMP_POOL, 1800.0f},   // and entry 5 from entry 3
		{1, 0.0f, colObjectProperty::QP_RAMP_POOL, 600.0f},
	};
	const float phi = 85.0f * DEG;
	for (const auto& c : cases)
	{
		TestLevel own;
		own.AddBox(btVector3(0, 0, -50), btVector3(2000, 2000, 50), {c.kind});
		auto skater = own.Spawn(btVector3(0, 0, 0));
		// Tilted as on the face of a vert, over the (flat) ramp object.
		const btVector3 forward(0, std::cos(phi), std::sin(phi)), up = normalAt(phi), side = forward.cross(up);
		btTransform xform(btMatrix3x3(side.x(), side.y(), side.z(), forward.x(), forward.y(), forward.z(), up.x(),
			up.y(), up.z()), btVector3(0, 0, 500));
		own.Ghost().setWorldTransform(xform);
		skater->CastAllRays(&own.World(), STEP);
		skater->m_onVert = true;
		skater->m_previousMovement = forward * 5.0f;
		skater->m_vertAirSpeedId = c.speedId;
		skater->m_poolDropInTimer = c.poolTimer;
		for (int i = 0; i < 6; ++i)
			skater->m_skaterAggregatedStats.m_vertSpeed[i] = 600.0f + 300.0f * (i - 1);
		skater->updateAirborne(&own.World(), xform, STEP);
		const float z = skater->m_previousMovement.z() + STEP * STEP * 1000.0f;
		if (c.expectedSpeed < 0.0f)
			EXPECT_NEAR(z, 5.0f * std::sin(phi), 1e-3f) << c.speedId;
		else
			EXPECT_NEAR(z, STEP * 4.0f / 3.0f * (c.expectedSpeed + 281.25f), 1e-3f)
				<< c.speedId << " " << c.kind;
	}
}

TEST_F(SkaterVert, UpPressedLeavesOverTheLipWithoutHangTime)
{
	EventManager bus;
	services.bus = &bus;
	services.install();
	CControlManager controls(&bus);
	const float phi = 85.0f * DEG;
	auto skater = onRamp(phi, 300.0f);
	controls.setTarget(skater.get());
	Application::GetInstance().m_controlMan = &controls;
	controls.PressUp();
	btTransform xform = skater->GetWorldTransform();
	const btVector3 climb = skater->m_previousMovement;
	skater->updateAirborne(&level.World(), xform, STEP);
	Application::GetInstance().m_controlMan = nullptr;

	EXPECT_TRUE(skater->m_jumpingOnRamp);
	EXPECT_TRUE(skater->m_HangTimeDone);
	EXPECT_FALSE(skater->m_inAirFromVert);
	// The climb turned 30 degrees about the side axis, towards the deck (+y), length kept.
	const btVector3 turned = skater->m_previousMovement + btVector3(0, 0, STEP * STEP * 1000.0f);
	EXPECT_NEAR(turned.length(), climb.length(), 1e-3f);
	EXPECT_GT(turned.y(), climb.y());
	const float expectedAngle = 30.0f * DEG;
	EXPECT_NEAR(std::acos(turned.normalized().dot(climb.normalized())), expectedAngle, 1e-3f);
}

TEST_F(SkaterVert, DroppingInOverTheLipPointsTheSkaterDownTheFace)
{
	auto skater = pastTheLip();
	skater->m_skaterAggregatedStats.m_speedadj[1] = 400;
	skater->m_skaterAggregatedStats.m_speedadj[2] = 500;
	skater->m_previousMovement = btVector3(0, -5, 0);
	skater->CalculateHeightFromFloor();
	btTransform xform = skater->GetWorldTransform();
	const btVector3 before = xform.getOrigin();
	skater->updateAirborne(&level.World(), xform, STEP);

	EXPECT_TRUE(skater->m_isDropIn);
	EXPECT_TRUE(skater->m_isDropInAccel);
	EXPECT_EQ(skater->m_maxSpeed, 500.0f);
	EXPECT_EQ(skater->m_currentSpeed, 400.0f);
	// Straight down, two steps of the new speed long.
	const btVector3 move = skater->m_previousMovement;
	EXPECT_NEAR(move.x(), 0.0f, 1e-3f);
	EXPECT_NEAR(move.y(), 0.0f, 1e-3f);
	EXPECT_NEAR(move.z(), -2.0f * STEP * 400.0f, 1e-3f);
	// Moved 25 off the face (along its normal made level: -y).
	EXPECT_NEAR(xform.getOrigin().y(), before.y() - 25.0f, 1.0f);
	EXPECT_EQ(skater->m_poolDropInTimer, 0.0f); // not from high enough for the pool boost

	// On the ground the drop-in lasts while the nose keeps pitching down and the skater descends.
	btTransform steeper = xform;
	steeper.setRotation(btQuaternion(btVector3(1, 0, 0), 0.8f));
	skater->m_previousDropInAngle = 0.0f;
	skater->updateDropInEnd(steeper);
	EXPECT_TRUE(skater->m_isDropIn);
	EXPECT_NEAR(skater->m_previousDropInAngle, 0.8f, 1e-4f);
	skater->m_previousMovement = btVector3(0, -3, -0.05f); // no longer descending fast
	skater->updateDropInEnd(steeper);
	EXPECT_FALSE(skater->m_isDropIn);
}

TEST_F(SkaterVert, NoDropInUnderImmunityAPredictedLandingOrAHeadFirstFall)
{
	const struct
	{
		float immunity, landingTime;
		btVector3 movement;
	} cases[] = {
		{0.5f, -1.0f, btVector3(0, -5, 0)},
		{0.0f, 0.7f, btVector3(0, -5, 0)},
		{0.0f, -1.0f, btVector3(0, -1, -9)}, // already falling steeper than the test allows
	};
	for (const auto& c : cases)
	{
		auto skater = pastTheLip();
		skater->m_previousMovement = c.movement;
		skater->m_splineImmunity = c.immunity;
		skater->m_landingTime = c.landingTime;
		btTransform xform = skater->GetWorldTransform();
		skater->updateAirborne(&level.World(), xform, STEP);
		EXPECT_FALSE(skater->m_isDropIn) << c.immunity << " " << c.landingTime;
		EXPECT_NEAR(skater->m_previousMovement.z(), c.movement.z() - STEP * STEP * 1000.0f, 1e-4f);
	}
}

TEST_F(SkaterVert, HangTimeStartsAtTheApexAndSpreadsItsLastPartialStep)
{
	auto skater = onRamp(85.0f * DEG, 300.0f);
	skater->m_inAirFromVert = true;
	skater->m_onVert = false;
	skater->m_hangTimeDuration = 0.025f; // a step and a half
	skater->m_previousMovement = btVector3(0, 0, 0.1f); // about to pass the apex, far from anything
	btTransform xform(btQuaternion::getIdentity(), btVector3(0, 0, 3000));
	level.Ghost().setWorldTransform(xform);
	const float g = STEP * STEP * 1000.0f, lift = STEP * STEP * 0.01f * 1000.0f * 50.0f;
	skater->updateAirborne(&level.World(), xform, STEP);
	EXPECT_TRUE(skater->m_HangTimeDone);
	EXPECT_FLOAT_EQ(skater->m_HangTimeTimer, 0.025f);
	EXPECT_NEAR(skater->m_previousMovement.z(), 0.1f - g, 1e-5f);
	skater->updateAirborne(&level.World(), xform, STEP);
	EXPECT_NEAR(skater->m_previousMovement.z(), 0.1f - 2.0f * g + lift, 1e-5f);
	skater->updateAirborne(&level.World(), xform, STEP);
	// The last half step lifts by half.
	EXPECT_NEAR(skater->m_previousMovement.z(), 0.1f - 3.0f * g + 1.5f * lift, 1e-5f);
	EXPECT_EQ(skater->m_HangTimeTimer, 0.0f);
}

TEST_F(SkaterVert, TheVertFlightKeepsItsTakeOffUpAndPointsTheNoseAlongTheFlight)
{
	auto skater = onRamp(85.0f * DEG, 300.0f);
	// Standing on the vertical: up out of the ramp (-y), nose straight up.
	skater->m_airFromVertXForm.setBasis(btMatrix3x3(1, 0, 0, 0, 0, 1, 0, -1, 0));
	const struct
	{
		btVector3 movement, nose; // the nose expected: the flight seen in the plane across the up axis
		float turn;
	} cases[] = {
		{btVector3(0, -2, 5), btVector3(0, 0, 1), 0.0f},
		{btVector3(3, 0, 3), btVector3(1, 0, 1).normalized(), 0.0f},
		{btVector3(3, -7, -3), btVector3(1, 0, -1).normalized(), 0.0f},
		{btVector3(3, 0, 3), -btVector3(1, 0, 1).normalized(), static_cast<float>(M_PI)}, // a half air turn
		{btVector3(0, 0, -5), btVector3(0, 0, -1), 0.0f}, // back down from straight up: nose first
	};
	for (const auto& c : cases)
	{
		skater->m_previousMovement = c.movement;
		skater->m_manualTurningAngle = c.turn;
		btTransform xform = skater->GetWorldTransform();
		skater->flightOrientation(xform);
		const btMatrix3x3& basis = xform.getBasis();
		EXPECT_NEAR(basis[1].dot(c.nose), 1.0f, 1e-4f) << c.movement.x() << " " << c.turn;
		EXPECT_NEAR(basis[2].y(), -1.0f, 1e-4f);
		EXPECT_EQ(skater->m_airLastXForm.getBasis(), basis);
		// Still a rotation: the side axis is nose x up.
		EXPECT_NEAR(basis[0].dot(basis[1].cross(basis[2])), 1.0f, 1e-4f);
	}
}
TEST(SkaterRampSearch, ALongGentleRampIsClimbedToItsEndAndTheTableKept)
{
	TestServices services;
	services.step = STEP;
	services.constants = {{"Gravity", 1000}, {"landingPredictAngle", 5}, {"landingMaxStepsSkipped", 0}};
	services.install();
	TestLevel level;
	// A 20 degree slope 32000 long, climbing towards +y from the origin: never as steep as the vert
	// threshold. Made of boxes 2000 long, as one box that long is beyond the ray test's precision.
	const float slope = 20.0f * DEG;
	const btVector3 along(0, std::cos(slope), std::sin(slope)), normal(0, -std::sin(slope), std::cos(slope));
	for (int i = 0; i < 16; ++i)
		level.AddBox(along * (2000.0f * i) - normal * 50.0f, btVector3(2000, 1001, 50),
			{colObjectProperty::QP_RAMP_1M}, btQuaternion(btVector3(1, 0, 0), slope));
	auto skater = level.Spawn(btVector3(0, 0, 0));
	btTransform xform = skater->GetWorldTransform();
	xform.setOrigin(xform.getOrigin() + btVector3(0, 0, 300));
	level.Ghost().setWorldTransform(xform);
	skater->m_inAirFromVert = true;
	skater->m_vertThreshold = 0.9f;
	skater->m_previousMovement = btVector3(0, 0, 1);
	skater->predictLanding(&level.World(), xform);
	EXPECT_TRUE(skater->m_landingTargetIsRamp);
	EXPECT_LE(skater->m_pointsCount, Skater::LANDING_POINTS - 1);
	// The search climbs in probes of 300 up the whole ramp: over a hundred of them, more than the table holds.
	EXPECT_GT(skater->landingVec.y(), 2000.0f * 15.0f * std::cos(slope));
	// On the face, up to the rounding of the last probe at the ramp's end.
	EXPECT_NEAR(skater->landingVec.z(), skater->landingVec.y() * std::tan(slope) + 0.1f * Skater::HALF_HEIGHT * normal.z(),
		2.0f);
}
} // namespace
