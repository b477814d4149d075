// The skater in a collision world built in code: placement on the floor, probe rays and their throttling,
// ground contact, the forward step against walls, the step cycle and the camera-target answers.
#include "challenge/MegaRampChallenge.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "events/IEventReceiver.h"
#include "skate/SkaterServices.h"
#include "skate/SkaterTestLevel.h"
#include "world/SpawnPoints.h"
#include "world/WorldManager.h"
#include "world/ZoneInformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;

class SkaterPhysics : public ::testing::Test
{
protected:
	TestServices services;
	TestLevel level;
};

TEST_F(SkaterPhysics, SpawnedAboveTheFloorSettlesOnIt)
{
	level.AddFloor({colObjectProperty::FLOOR});
	auto skater = level.Spawn(btVector3(120, -40, 300), 90.0f);
	const btTransform& pose = skater->GetWorldTransform();
	// The ghost origin half a height above the floor top (z = 0), the feet on it.
	EXPECT_NEAR(pose.getOrigin().z(), 80.0f, 1e-3f);
	EXPECT_NEAR(pose.getOrigin().x(), 120.0f, 1e-3f);
	EXPECT_NEAR(skater->m_position.Z, 0.0f, 1e-3f);
	// The Down ray is 1000 long: the floor 80 below is at 0.08, under the ground limit.
	EXPECT_NEAR(skater->m_rayLambda[RayInfo::Down], 0.08f, 1e-5f);
	EXPECT_TRUE(skater->OnGround());
	EXPECT_TRUE(skater->IsLanded());
	// An upright skater with the turn angle a faces (sin a, cos a, 0).
	EXPECT_NEAR(skater->GetFront().X, 1.0f, 1e-5f);
	EXPECT_NEAR(skater->GetFront().Y, 0.0f, 1e-5f);
	EXPECT_NEAR(skater->GetTurnAngle(), static_cast<float>(M_PI / 2), 1e-5f);
	skater->CalculateHeightFromFloor();
	EXPECT_NEAR(skater->m_heightFromFloor, 0.0f, 1e-3f);
	EXPECT_NEAR(skater->getHeightFromFloor(&level.World(), btVector3(0, 0, 300)), 220.0f, 1e-2f);
	EXPECT_EQ(skater->getHeightFromFloor(&level.World(), btVector3(5000, 0, 300)), -1.0f);
}

TEST_F(SkaterPhysics, WithoutAFloorTheSkaterStaysWhereItWas)
{
	auto skater = level.Spawn(btVector3(0, 0, 300));
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().z(), 380.0f, 1e-3f);
	EXPECT_EQ(skater->m_rayLambda[RayInfo::Gravity], 1.0f);
	EXPECT_FALSE(skater->OnGround());
	skater->CalculateHeightFromFloor();
	EXPECT_EQ(skater->m_heightFromFloor, -1.0f);
}

TEST_F(SkaterPhysics, GroundKindsDecideContactSurfaceAndSpeed)
{
	services.constants["grassSpeedFactor"] = 60;
	services.install();
	const struct
	{
		std::vector<int> kinds;
		bool onGround;
		float limit;
		int surface;
		float speed;
	} cases[] = {
		{{}, true, 0.095f, 0, 500.0f},
		{{colObjectProperty::GRASS}, true, 0.105f, 6, 300.0f},
		{{colObjectProperty::FLOOR, colObjectProperty::METAL}, true, 0.105f, 1, 500.0f},
		{{colObjectProperty::FLOOR}, true, 0.105f, -1, 500.0f},
		{{colObjectProperty::ROAD, colObjectProperty::FLOOR}, true, 0.105f, 3, 500.0f},
		{{colObjectProperty::QP_RAMP_2M}, true, 0.095f, -1, 500.0f},
		// A quarter-pipe kind anywhere in the record wins, the mega quarter pipe among them.
		{{colObjectProperty::FLOOR, colObjectProperty::QP_RAMP_2M}, true, 0.095f, 3, 500.0f},
		{{colObjectProperty::QP_MEGA_RAMP}, true, 0.095f, -1, 500.0f},
		{{colObjectProperty::MEGA_RAMP}, true, 0.145f, -1, 500.0f},
		// Walls and rails never count as ground, however short the Down ray.
		{{colObjectProperty::WALL}, false, 0.105f, -1, 500.0f},
		{{colObjectProperty::RAIL}, false, 0.105f, -1, 500.0f},
	};
	for (const auto& c : cases)
	{
		TestLevel own;
		own.AddFloor(c.kinds);
		auto skater = own.Spawn(btVector3(0, 0, 10));
		skater->UpdateGroundCollision(&own.World());
		const std::string what = c.kinds.empty() ? "none" : std::to_string(c.kinds[0]);
		EXPECT_EQ(skater->OnGround(), c.onGround) << what;
		EXPECT_FLOAT_EQ(skater->m_groundCollisionLimit, c.limit) << what;
		EXPECT_EQ(skater->GetSurface(), c.surface) << what;
		skater->m_currentSpeed = 500.0f;
		EXPECT_FLOAT_EQ(skater->GetSpeed(), c.speed) << what;
		// Grinding on grass keeps the full speed; jumping is never ground contact.
		skater->m_isOnGrind = true;
		EXPECT_FLOAT_EQ(skater->GetSpeed(), 500.0f) << what;
		skater->m_jumpTime = 0.1f;
		EXPECT_FALSE(skater->OnGround()) << what;
	}
}

TEST_F(SkaterPhysics, AMegaRampHoldsLessDuringAJumpAndAVertFlightHoldsAsBareGround)
{
	level.AddFloor({colObjectProperty::MEGA_RAMP});
	auto skater = level.Spawn(btVector3(0, 0, 10));
	const struct
	{
		float jumpTime;
		bool fromVert;
		float limit;
	} cases[] = {{0.1f, false, 0.105f}, {0.0f, true, 0.095f}, {-0.1f, false, 0.145f}};
	for (const auto& c : cases)
	{
		skater->m_jumpTime = c.jumpTime;
		skater->m_inAirFromVert = c.fromVert;
		skater->UpdateGroundCollision(&level.World());
		EXPECT_FLOAT_EQ(skater->m_groundCollisionLimit, c.limit) << c.jumpTime << " " << c.fromVert;
	}
}

TEST_F(SkaterPhysics, OnASplineTheSurfaceIsTheRailsMaterialWhateverLiesBelow)
{
	level.AddFloor({colObjectProperty::GRASS});
	auto skater = level.Spawn(btVector3(0, 0, 0));
	ASSERT_EQ(skater->GetSurface(), 6);
	skater->m_isOnSpline = true;
	const struct
	{
		int material, surface;
	} cases[] = {{colObjectProperty::WOOD, 0}, {colObjectProperty::METAL, 1}, {colObjectProperty::ASPHALT, 3},
		{-1, 3}}; // a rail of no known material sounds like plain ground
	for (const auto& c : cases)
	{
		skater->m_currentSplineMaterial = c.material;
		EXPECT_EQ(skater->GetSurface(), c.surface) << c.material;
	}
}

TEST_F(SkaterPhysics, SlowChangingRaysAreThrottledOverOneSecond)
{
	// A small floor of triangles, as levels are made: the Slope ray, 500 ahead, misses; the Ahead ray,
	// 180 ahead, hits it.
	level.AddFlatMesh(300);
	auto skater = level.Spawn(btVector3(0, 0, 0));
	int before[RayInfo::nbRays];
	std::copy(std::begin(skater->m_nbCastRayCount), std::end(skater->m_nbCastRayCount), before);
	// Four steps a frame at 32 frames a second: 128 steps of exactly 1/128 s.
	const float dt = 1.0f / 128.0f;
	for (int step = 0; step < 128; ++step)
		level.Step(*skater, dt);
	auto casts = [&](int ray) { return skater->m_nbCastRayCount[ray] - before[ray]; };
	for (int ray : {RayInfo::Down, RayInfo::Front, RayInfo::Left, RayInfo::Right, RayInfo::Gravity})
		EXPECT_EQ(casts(ray), 128) << ray;
	// Flat ground: cast, then skipped while the skipped time is below 0.1 s (13 steps of 1/128): every 14th.
	for (int ray : {RayInfo::DownFrontWheel, RayInfo::DownBackWheel, RayInfo::Ahead})
		EXPECT_EQ(casts(ray), 10) << ray;
	// A missing Slope ray: skipped while below 0.25 s (32 steps): every 33rd.
	EXPECT_EQ(casts(RayInfo::Slope), 4);
	EXPECT_EQ(skater->m_rayLambda[RayInfo::Slope], 1.0f);
}

TEST_F(SkaterPhysics, SlopesAndTakeOffsKeepEveryRayCast)
{
	const btQuaternion tilt(btVector3(1, 0, 0), 0.2f);
	level.AddBox(btVector3(0, 0, -50), btVector3(2000, 2000, 50), {}, tilt);
	auto skater = level.Spawn(btVector3(0, 0, 300));
	const int before = skater->m_nbCastRayCount[RayInfo::DownFrontWheel];
	for (int step = 0; step < 20; ++step)
		level.Step(*skater, 1.0f / 128.0f);
	EXPECT_EQ(skater->m_nbCastRayCount[RayInfo::DownFrontWheel] - before, 20);
}

TEST_F(SkaterPhysics, AStepLongerThanOneSecondChangesNothing)
{
	level.AddFloor();
	auto skater = level.Spawn(btVector3(0, 0, 0));
	level.Ride(*skater, 25.0f); // 50 units in a step of one second
	const btVector3 origin = skater->GetWorldTransform().getOrigin();
	const int casts = skater->m_nbCastAllRays;
	skater->updateAction(&level.World(), 1.5f);
	EXPECT_EQ(skater->GetWorldTransform().getOrigin(), origin);
	EXPECT_EQ(skater->m_nbCastAllRays, casts);
	// One second is still a step.
	skater->updateAction(&level.World(), 1.0f);
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().y(), origin.y() + 50.0f, 1e-3f);
	EXPECT_EQ(skater->m_nbCastAllRays, casts + 1);
}

TEST_F(SkaterPhysics, WalkingIntoAWallStopsBeforeItAndRecordsIt)
{
	level.AddFloor();
	// A wall across the way ahead (+y), its near face at y = 200; without a surface record, so the skater
	// does not turn away from it.
	btCollisionObject* wall = level.AddBox(btVector3(0, 300, 200), btVector3(500, 100, 200));
	auto skater = level.Spawn(btVector3(0, 0, 0));
	const btMatrix3x3 basis = skater->GetWorldTransform().getBasis();
	level.Ride(*skater, 600.0f); // 40 units a step
	for (int step = 0; step < 20; ++step)
		level.Step(*skater, 1.0f / 30.0f);
	const btVector3 origin = skater->GetWorldTransform().getOrigin();
	// The box reaches 35 (+ margin) ahead of the origin: it stops with its nose at the wall.
	EXPECT_LT(origin.y(), 200.0f - 35.0f + 0.5f);
	EXPECT_GT(origin.y(), 200.0f - 35.0f - 5.0f);
	EXPECT_EQ(skater->m_collidedObject, wall);
	EXPECT_TRUE(skater->GetWorldTransform().getBasis() == basis); // moved, never turned
	EXPECT_NEAR(origin.z(), 80.0f, 0.05f);
}

// Turned where it stands beside an upright face, the skater's box swings its tail into it: the box is moved out of it
// in the same step, whether the face is of a wooden screen or of a wall beside the skater (a wall ahead is the rays').
TEST_F(SkaterPhysics, TurnedBesideAFaceTheSkatersBoxSwingsOutOfIt)
{
	// How deep the ghost's box is in anything of the level: Bullet's own contact test, read independently of the step.
	struct Deepest : btCollisionWorld::ContactResultCallback
	{
		float depth = 0;
		btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
		                         const btCollisionObjectWrapper*, int, int) override
		{
			depth = std::max(depth, -static_cast<float>(point.getDistance()));
			return 0;
		}
	};
	const struct
	{
		const char* what;
		std::vector<int> kinds;
	} cases[] = {{"a wooden screen", {colObjectProperty::WOOD}}, {"a wall", {colObjectProperty::WALL}}};
	const float turn = 30.0f;
	for (const auto& c : cases)
	{
		TestServices ownServices;
		TestLevel own;
		own.AddFloor();
		// The face at x = -19, one clear of the box's side (18) as the skater heads north; it stands from 40 up, where
		// the box is, over a concrete foot the rays would meet.
		own.AddBox(btVector3(-119, 0, 140), btVector3(100, 400, 100), c.kinds);
		auto skater = own.Spawn(btVector3(0, 0, 0));
		skater->SetTurnAngle(turn * skater_test::DEG);
		own.Step(*skater, 1.0f / 30.0f);
		// Turned, its tail's corner reaches this far west of its middle: 15.6 + 17.5, 14 into the face where it stood.
		const float reach = 18.0f * std::cos(turn * skater_test::DEG) + 35.0f * std::sin(turn * skater_test::DEG);
		const btVector3 at = skater->GetWorldTransform().getOrigin();
		EXPECT_GT(at.x() - reach, -19.0f - 0.6f) << c.what;
		Deepest deepest;
		deepest.m_collisionFilterGroup = own.Ghost().getBroadphaseHandle()->m_collisionFilterGroup;
		deepest.m_collisionFilterMask = own.Ghost().getBroadphaseHandle()->m_collisionFilterMask;
		own.World().contactTest(&own.Ghost(), deepest);
		EXPECT_LT(deepest.depth, 0.6f) << c.what;
	}
}

// Riding into a wall at a slant, the skater slides along it, by the share of its way along the wall; turned away
// from it, it leaves it. Walls of any shape and of the kinds the skater does not turn away from (a bowl's side, a
// box), which leave the skater pressed against them.
TEST_F(SkaterPhysics, AgainstAWallTheSkaterSlidesAlongItAndLeavesItTurnedAway)
{
	struct Case
	{
		const char* what;
		bool mesh;
		std::vector<int> kinds;
	} cases[] = {
		{"a box without a record", false, {}},
		{"a bowl's side", true, {colObjectProperty::QP_RAMP_POOL}},
		{"a wooden box", true, {colObjectProperty::WOOD}},
		{"a mesh without a record", true, {}},
	};
	const float slant = 10.0f, perStep = 40.0f; // degrees off the wall's normal; 600 units/s
	// The box (18 across, 35 along) turned by the slant reaches this far ahead of its middle: its front corner.
	const float reach = 35.0f * std::cos(slant * skater_test::DEG) + 18.0f * std::sin(slant * skater_test::DEG);
	for (const Case& c : cases)
	{
		TestServices ownServices;
		TestLevel own;
		own.AddFloor();
		// The wall's near face at y = 200, across the way ahead (+y).
		const btVector3 centre(0, 300, 100), half(1000, 100, 100);
		if (c.mesh)
			own.AddMeshBox(centre, half, c.kinds);
		else
			own.AddBox(centre, half, c.kinds);
		auto skater = own.Spawn(btVector3(0, 0, 0), slant);
		own.Ride(*skater, 600.0f);
		for (int step = 0; step < 10; ++step)
			own.Step(*skater, 1.0f / 30.0f);
		const btVector3 met = skater->GetWorldTransform().getOrigin();
		ASSERT_GT(met.y(), 200.0f - reach - 1.0f) << c.what << ": at the wall";
		const int sliding = 30;
		for (int step = 0; step < sliding; ++step)
			own.Step(*skater, 1.0f / 30.0f);
		const btVector3 slid = skater->GetWorldTransform().getOrigin();
		EXPECT_GT(slid.x() - met.x(), 0.8f * sliding * perStep * std::sin(slant * skater_test::DEG)) << c.what;
		EXPECT_LT(slid.y(), 200.0f - reach + 0.5f) << c.what << ": never into it";

		skater->SetTurnAngle(170.0f * skater_test::DEG);
		for (int step = 0; step < 10; ++step)
			own.Step(*skater, 1.0f / 30.0f);
		EXPECT_LT(skater->GetWorldTransform().getOrigin().y(), slid.y() - 0.8f * 10 * perStep * std::cos(10.0f * skater_test::DEG))
			<< c.what << ": turned away";
	}
}

// Sliding along a wall up to its end, the skater rides on past the end, round its corner.
TEST_F(SkaterPhysics, SlidingAlongAWallTheSkaterRidesOnPastItsEnd)
{
	level.AddFloor();
	// The wall's near face at y = 200, its east end at x = 150.
	const float end = 150.0f;
	level.AddMeshBox(btVector3(end - 600.0f, 300, 100), btVector3(600, 100, 100), {colObjectProperty::WOOD});
	auto skater = level.Spawn(btVector3(0, 0, 0), 10.0f);
	level.Ride(*skater, 600.0f);
	float farthestAlong = 0.0f;
	for (int step = 0; step < 60; ++step)
	{
		level.Step(*skater, 1.0f / 30.0f);
		farthestAlong = std::max(farthestAlong, skater->GetWorldTransform().getOrigin().x());
	}
	const btVector3 at = skater->GetWorldTransform().getOrigin();
	EXPECT_GT(farthestAlong, end + 18.0f) << "past the wall's end";
	EXPECT_GT(at.y(), 300.0f) << "and on beyond the wall's face, at (" << at.x() << ", " << at.y() << ")";
}

TEST_F(SkaterPhysics, DroppingInPassesThroughWalls)
{
	level.AddBox(btVector3(0, 300, 200), btVector3(500, 100, 200));
	auto skater = level.Spawn(btVector3(0, 0, 0));
	// Dropping in through the air, still descending: 400 units a step toward and through the wall.
	skater->m_isDropIn = true;
	skater->m_previousMovement = btVector3(0, 400, -1);
	level.Ride(*skater, 6000.0f);
	level.Step(*skater, 1.0f / 30.0f);
	EXPECT_GT(skater->GetWorldTransform().getOrigin().y(), 399.0f);
	EXPECT_EQ(skater->m_collidedObject, nullptr) << "nothing is recorded";
}

TEST_F(SkaterPhysics, ALongMoveDoesNotJumpOverAThinWall)
{
	level.AddFloor();
	btCollisionObject* wall = level.AddBox(btVector3(0, 300, 100), btVector3(500, 2, 100));
	auto skater = level.Spawn(btVector3(0, 0, 0));
	level.Ride(*skater, 13500.0f); // 900 units a step
	level.Step(*skater, 1.0f / 30.0f);
	EXPECT_LT(skater->GetWorldTransform().getOrigin().y(), 300.0f);
	EXPECT_EQ(skater->m_collidedObject, wall);
}

TEST(SkaterTargetOrientation, ForTheCameraTheYawTurnsAndXMeasuresTheNoseOffLevel)
{
	// Level, facing along +y (identity): yaw 0 turned to 180, X 0.
	zaz::core::vector3df angles = Skater::GetTargetOrientationForCamera(btMatrix3x3::getIdentity());
	EXPECT_NEAR(angles.Z, 180.0f, 1e-4f);
	EXPECT_EQ(angles.X, 0.0f);
	// Nose raised by 30 degrees (a turn about the side axis x): X = 360 - 30, the level yaw kept.
	btMatrix3x3 raised;
	raised.setRotation(btQuaternion(btVector3(1, 0, 0), static_cast<float>(M_PI / 6)));
	angles = Skater::GetTargetOrientationForCamera(raised.transpose());
	EXPECT_NEAR(angles.X, 330.0f, 1e-3f);
	// Nose lowered: the same angle, negated.
	raised.setRotation(btQuaternion(btVector3(1, 0, 0), static_cast<float>(-M_PI / 6)));
	angles = Skater::GetTargetOrientationForCamera(raised.transpose());
	EXPECT_NEAR(angles.X, -330.0f, 1e-3f);
	// Nose straight up: no level part, X = 360 - 90.
	raised.setRotation(btQuaternion(btVector3(1, 0, 0), static_cast<float>(M_PI / 2)));
	angles = Skater::GetTargetOrientationForCamera(raised.transpose());
	EXPECT_NEAR(angles.X, 270.0f, 1e-3f);
}

TEST(SkaterTargetOrientation, EulerDegreesOfRotations)
{
	const struct
	{
		const char* what;
		btQuaternion q;
		float x, y, z;
	} cases[] = {
		// The yaw is turned by 180 degrees: identity gives 180, a half turn 0.
		{"identity", btQuaternion(0, 0, 0, 1), 0, 0, 180},
		{"half turn", btQuaternion(btVector3(0, 0, 1), static_cast<float>(M_PI)), 0, 0, 0},
		{"quarter turn left", btQuaternion(btVector3(0, 0, 1), static_cast<float>(M_PI / 2)), 0, 0, 270},
		{"roll", btQuaternion(btVector3(1, 0, 0), 0.5f), 0.5f * 57.295776f, 0, 180},
		// At the pole (pitch -90: s = 0.5) the yaw is twice atan2(x, w) and X is 0.
		{"pole", btQuaternion(btVector3(0, 1, 0), static_cast<float>(-M_PI / 2)), 0, -90, 180},
		// A pole with a yaw: (x, w) carry it, X stays 0.
		{"pole turned", btQuaternion(0.5f, -0.5f, 0.5f, 0.5f), 0, -90, 2 * 45.0f + 180},
		// s exactly 0.4999 (z 0, w 1: s = -y) is the pole already, and so is -0.4999: Z = (-)2 atan2(0.3, 1).
		{"s = 0.4999", btQuaternion(0.3f, -0.4999f, 0, 1), 0, -88.854065f, 213.398488f},
		{"s = -0.4999", btQuaternion(0.3f, 0.4999f, 0, 1), 0, 88.854065f, 146.601512f},
	};
	for (const auto& c : cases)
	{
		const zaz::core::vector3df angles = Skater::GetTargetOrientation(c.q);
		EXPECT_NEAR(angles.X, c.x, 1e-3f) << c.what;
		EXPECT_NEAR(angles.Y, c.y, 0.05f) << c.what; // asin is steep at the pole
		EXPECT_NEAR(angles.Z, c.z, 1e-3f) << c.what;
	}
}
} // namespace

namespace
{
//! Keeps the ids of the score's show and hide events the skater raises.
class ScoreEvents : public IEventReceiver
{
public:
	explicit ScoreEvents(EventManager& bus)
	{
		bus.attach(EventId::EvShowScore, this);
		bus.attach(EventId::EvHideScore, this);
	}
	bool onEvent(const IEvent* event, const EventManager*) override
	{
		ids.push_back(event->getEventID());
		return false;
	}
	std::vector<int> ids;
};

class SkaterRespawn : public ::testing::Test
{
protected:
	SkaterRespawn()
	{
		services.bus = &bus;
		services.install();
	}

	//! A pose the skater rode on plain floor at a time (ms of virtual time).
	struct FloorPose
	{
		float x, y, yawDegrees;
		zaz::u32 time;
	};
	//! The skater put at each pose in turn, offered to its floor history at the pose's time; `after` runs after each.
	template <typename After>
	static void rideThrough(Skater& skater, std::initializer_list<FloorPose> poses, After after)
	{
		for (const FloorPose& p : poses)
		{
			skater.setMeshCoordinates(p.x, p.y, 0);
			skater.m_yaw = p.yawDegrees;
			skater.InitPhysic();
			skater.setMeshCoordinates(p.x, p.y, 0);
			skater.UpdateFloorHistory(p.time);
			after(p);
		}
	}

	TestServices services;
	EventManager bus;
	ScoreEvents score{bus};
	TestLevel level;
};

TEST_F(SkaterRespawn, FromTheOldestOfThreeFloorPositions)
{
	level.AddFloor({colObjectProperty::FLOOR});
	auto skater = level.Spawn(btVector3(0, 0, 0));
	skater->m_previousFloorType = colObjectProperty::FLOOR;
	// 1400 is only 400 ms after 1000: not recorded; so the history is 2200, 1600, 1000.
	rideThrough(*skater, {{100, 0, 30, 1000}, {200, 50, 60, 1400}, {300, 80, 90, 1600}, {400, 90, 120, 2200}},
	            [](const FloorPose&) {});
	EXPECT_EQ(skater->getRespawnPosition().X, 100.0f);
	EXPECT_NEAR(skater->getRespawnTurnAngle(), 30.0f * static_cast<float>(M_PI) / 180.0f, 1e-5f);
	// Only plain floor is remembered.
	skater->m_previousFloorType = colObjectProperty::GRASS;
	skater->UpdateFloorHistory(5000);
	EXPECT_EQ(skater->getRespawnPosition().X, 100.0f);

	// Fallen off somewhere: back to the oldest floor position, turned as it was, standing on the floor.
	skater->setMeshCoordinates(1500, 1500, -900);
	skater->InitPhysic();
	const zaz::core::vector3df at = skater->getRespawnPosition();
	skater->Respawn(&at, nullptr, skater->getRespawnTurnAngle());
	const btVector3 origin = skater->GetWorldTransform().getOrigin();
	EXPECT_NEAR(origin.x(), 100.0f, 1e-3f);
	EXPECT_NEAR(origin.y(), 0.0f, 1e-3f);
	EXPECT_NEAR(origin.z(), 80.0f, 0.05f);
	EXPECT_NEAR(skater->GetTurnAngle(), 30.0f * static_cast<float>(M_PI) / 180.0f, 1e-5f);
	EXPECT_NEAR(skater->GetFront().X, 0.5f, 1e-5f); // faces (sin a, cos a)
	EXPECT_EQ(skater->m_currentSpeed, 0.0f);
	EXPECT_EQ(skater->m_vertAirSpeedId, -1); // stood still
}

// The respawn pose is always the history's third entry: before three poses are remembered it is not the oldest
// one recorded but the entry as the skater was made with it.
TEST_F(SkaterRespawn, BeforeThreeFloorPositionsFromTheThirdEntryNotTheOldestRecorded)
{
	level.AddFloor({colObjectProperty::FLOOR});
	auto skater = level.Spawn(btVector3(600, -400, 0));
	skater->m_previousFloorType = colObjectProperty::FLOOR;
	rideThrough(*skater, {{100, 200, 30, 1000}, {300, 250, 60, 1600}}, [&](const FloorPose& p) {
		EXPECT_EQ(skater->getRespawnPosition().X, 0.0f) << "after the pose at " << p.time;
		EXPECT_EQ(skater->getRespawnPosition().Y, 0.0f) << "after the pose at " << p.time;
		EXPECT_EQ(skater->getRespawnTurnAngle(), 0.0f);
	});
	skater->setMeshCoordinates(1500, 1500, -900);
	skater->InitPhysic();
	skater->RespawnAfterFade(false);
	const btVector3 origin = skater->GetWorldTransform().getOrigin();
	EXPECT_NEAR(origin.x(), 0.0f, 1e-3f);
	EXPECT_NEAR(origin.y(), 0.0f, 1e-3f);
	EXPECT_NEAR(origin.z(), 80.0f, 0.05f);
}

TEST_F(SkaterRespawn, ANamedRespawnDuringAManualRespawnOnlyDropsTheHelicopter)
{
	level.AddFloor();
	auto skater = level.Spawn(btVector3(10, 20, 0));
	skater->m_isManualRespawn = true;
	skater->m_HelicopterRespawn = true;
	skater->Respawn("./missing.gmap", "nowhere");
	EXPECT_FALSE(skater->m_HelicopterRespawn);
	EXPECT_STREQ(skater->m_respawnName, Skater::DEFAULT_START_POINT);
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().x(), 10.0f, 1e-3f);
}

// A warp is a respawn at a named point: through a zone that does not stop the skater it rides on at its speed,
// from anywhere else it stands still. The game's own answer to "in such a zone" is asked.
TEST_F(SkaterRespawn, AWarpThroughAZoneThatDoesNotStopKeepsTheSpeed)
{
	SkaterServices game = SkaterServices::Get();
	game.inWarpDontStopZone = SkaterServices::FromApplication().inWarpDontStopZone;
	SkaterServices::Set(game);
	WorldManager* world = WorldManager::CreateInstance(nullptr);
	level.AddFloor();
	auto skater = level.Spawn(btVector3(0, 0, 0));
	ZoneInformation keeps, stops;
	keeps.m_warpDontStop = true;
	const struct
	{
		const char* zone;
		ZoneInformation* info;
		bool kept;
	} cases[] = {{"no stop", &keeps, true}, {"plain", &stops, false}, {"none", nullptr, false}};
	for (const auto& c : cases)
	{
		world->m_currentPlayerZoneInformation = c.info;
		TestLevel::Ride(*skater, 500.0f);
		skater->Respawn("./missing.gmap", "nowhere");
		EXPECT_EQ(skater->m_maxSpeed, c.kept ? 500.0f : 0.0f) << c.zone;
		if (c.kept)
			EXPECT_GT(skater->m_currentSpeed, 400.0f) << c.zone;
		else
			EXPECT_EQ(skater->m_currentSpeed, 0.0f) << c.zone;
	}
	world->m_currentPlayerZoneInformation = nullptr;
	WorldManager::DestroyInstance();
}

TEST_F(SkaterRespawn, AChallengeWithoutAStartPointIsNotRespawned)
{
	level.AddFloor();
	auto skater = level.Spawn(btVector3(10, 20, 0));
	ChallengeSpawnPoint::ResetSpawnPoints();
	skater->m_challengeId = 7;
	skater->ChallengeRespawn(false);
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().x(), 10.0f, 1e-3f);
	// With one, the skater faces the point's yaw (degrees) and its turn angle agrees.
	ChallengeSpawnPoint::points[7].SetValues(7, zaz::core::vector3df(300, 0, 0), 90, 0, 0);
	skater->ChallengeRespawn(false);
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().x(), 300.0f, 1e-3f);
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().z(), 80.0f, 1e-3f);
	EXPECT_NEAR(skater->GetTurnAngle(), static_cast<float>(M_PI / 2), 1e-5f);
	EXPECT_NEAR(skater->GetFront().X, 1.0f, 1e-5f);
	ChallengeSpawnPoint::ResetSpawnPoints();
}
} // namespace

namespace
{
class SkaterHints : public ::testing::Test
{
protected:
	TestServices services;
	TestLevel level;
};

TEST_F(SkaterHints, RollingOffAnEdgeTakesOffForExactlyOneStep)
{
	// A platform ending at y = 100, nothing beyond.
	level.AddBox(btVector3(0, -400, -50), btVector3(300, 500, 50), {colObjectProperty::FLOOR});
	auto skater = level.Spawn(btVector3(0, 0, 0));
	std::vector<int> takeOffSteps;
	level.Ride(*skater, 450.0f); // 30 units a step
	for (int step = 0; step < 12; ++step)
	{
		level.Step(*skater, 1.0f / 30.0f);
		if (skater->m_justTakeOff)
			takeOffSteps.push_back(step);
	}
	ASSERT_EQ(takeOffSteps.size(), 1u);
	// The last ground position is where the back wheel ray still found the platform, before the edge.
	EXPECT_LT(skater->m_lastOnGroundPosition.Y, 100.0f);
	EXPECT_GT(skater->m_lastOnGroundPosition.Y, 0.0f);
	EXPECT_FALSE(skater->OnGround());
}

// The flags of one step from set ray results, the skater standing level on a record-less floor.
class SkaterHintSteps : public SkaterHints
{
protected:
	void SetUp() override
	{
		level.AddFloor();
		skater = level.Spawn(btVector3(0, 0, 0));
	}
	//! Sets the step's inputs and condenses them.
	void step(float jumpTime, float down, float backWheel, float movementZ)
	{
		skater->m_jumpTime = jumpTime;
		skater->m_groundCollisionLimit = 0.5f; // a ray touches below half its length
		skater->m_rayLambda[RayInfo::Down] = down;
		skater->m_rayLambda[RayInfo::DownFrontWheel] = 1.0f;
		skater->m_rayLambda[RayInfo::DownBackWheel] = backWheel;
		skater->m_previousMovement.setValue(0, 0, movementZ);
		skater->UpdateHints();
	}
	btCollisionObject* body(std::vector<int> kinds)
	{
		return level.AddBox(btVector3(0, 0, -5000), btVector3(1, 1, 1), std::move(kinds));
	}
	std::unique_ptr<Skater> skater;
};

TEST_F(SkaterHintSteps, AJumpTakesOffOnceAndReachesItsTopOnce)
{
	skater->m_objectColliding[RayInfo::Front] = body({colObjectProperty::ROLLIN_4M});
	const struct
	{
		float jumpTime, down, movementZ;
		bool takeOff, jumping, ontoRamp, top;
	} steps[] = {
		{0.0f, 0.1f, 0.0f, false, false, false, false}, // rolling
		{0.4f, 0.1f, 6.0f, true, true, true, false},    // rising: off the ground though the ray still touches
		{0.2f, 1.0f, 3.0f, false, true, true, false},
		{0.0f, 1.0f, -1.0f, false, true, true, true}, // first step down
		{0.0f, 1.0f, -4.0f, false, true, true, false},
		{0.0f, 0.1f, -4.0f, false, false, false, false}, // landed
	};
	for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i)
	{
		const auto& s = steps[i];
		step(s.jumpTime, s.down, 1.0f, s.movementZ);
		EXPECT_EQ(skater->m_justTakeOff, s.takeOff) << i;
		EXPECT_EQ(skater->m_isJumping, s.jumping) << i;
		EXPECT_EQ(skater->m_isJumpingOntoRamp, s.ontoRamp) << i;
		EXPECT_EQ(skater->m_hasReachedTop, s.top) << i;
	}
	// Stairs ahead (the kind after the last roll-in) are no ramp.
	skater->m_objectColliding[RayInfo::Front] = body({colObjectProperty::STAIRS});
	step(0.4f, 1.0f, 1.0f, 6.0f);
	EXPECT_TRUE(skater->m_isJumping);
	EXPECT_FALSE(skater->m_isJumpingOntoRamp);
}

TEST_F(SkaterHintSteps, OnlyTheDownRayOnWalkableGroundIsStanding)
{
	const zaz::core::vector3df before = skater->m_position;
	skater->m_objectColliding[RayInfo::Down] = body({colObjectProperty::RAIL});
	skater->m_position.set(before.X, before.Y + 300, before.Z);
	step(0.0f, 0.1f, 1.0f, 0.0f); // on a rail's top, not on a grind
	EXPECT_EQ(skater->m_lastOnGroundPosition.Y, before.Y);
	EXPECT_FALSE(skater->m_justTakeOff);

	skater->m_objectColliding[RayInfo::Down] = body({colObjectProperty::FLOOR});
	step(0.0f, 1.0f, 0.2f, 0.0f); // only the back wheel touches: not taking off, not standing
	EXPECT_FALSE(skater->m_justTakeOff);
	EXPECT_EQ(skater->m_lastOnGroundPosition.Y, before.Y);
	step(0.0f, 0.1f, 1.0f, 0.0f);
	EXPECT_EQ(skater->m_lastOnGroundPosition.Y, before.Y + 300);
}

TEST_F(SkaterHintSteps, OnASlopeTheViewTiltsOnlyForASlopeUnderfootBelowTheFloorAhead)
{
	// Tilted forward by 20 degrees: on a slope.
	btTransform pose = level.Ghost().getWorldTransform();
	pose.setRotation(btQuaternion(btVector3(1, 0, 0), 20.0f * SIMD_PI / 180.0f));
	level.Ghost().setWorldTransform(pose);
	const float feet = skater->m_position.Z;
	skater->m_raySource[RayInfo::Slope] = btVector3(0, 100, feet + 100);
	const struct
	{
		int ahead, under;
		float hitAboveFeet, tilt;
	} cases[] = {
		{colObjectProperty::FLOOR, colObjectProperty::SLOPE, -5, 30},
		{colObjectProperty::FLOOR, colObjectProperty::STAIRS, -5, 30},
		{colObjectProperty::FLOOR, colObjectProperty::SLOPE, -15, 0}, // too far below
		{colObjectProperty::FLOOR, colObjectProperty::FLOOR, -5, 0},
		{colObjectProperty::STAIRS, colObjectProperty::SLOPE, -5, 0},
		{colObjectProperty::SLOPE, colObjectProperty::SLOPE, 50, 0},
	};
	for (const auto& c : cases)
	{
		skater->m_objectColliding[RayInfo::Slope] = body({c.ahead});
		skater->m_objectColliding[RayInfo::Gravity] = body({c.under});
		skater->m_rayTarget[RayInfo::Slope] = btVector3(0, 100, feet + 2 * c.hitAboveFeet - 100);
		skater->m_rayLambda[RayInfo::Slope] = 0.5f;
		step(0.0f, 0.1f, 1.0f, 0.0f);
		ASSERT_TRUE(skater->m_isOnSlope);
		EXPECT_NEAR(skater->m_slopeIntersectionPos.Z, feet + c.hitAboveFeet, 1e-3f) << c.ahead << " " << c.under;
		EXPECT_EQ(skater->m_headLookPitchAngle, c.tilt) << c.ahead << " " << c.under << " " << c.hitAboveFeet;
	}
	// No record ahead: no tilt, the last hit point kept.
	skater->m_objectColliding[RayInfo::Slope] = body({});
	skater->m_rayLambda[RayInfo::Slope] = 0.0f;
	step(0.0f, 0.1f, 1.0f, 0.0f);
	EXPECT_EQ(skater->m_headLookPitchAngle, 0.0f);
	EXPECT_NEAR(skater->m_slopeIntersectionPos.Z, feet + 50, 1e-3f);
}

TEST_F(SkaterHints, TheViewTiltsForStairsAhead)
{
	const struct
	{
		float stairsTop; // z of the stairs' top 500 ahead, the skater's feet at 0
		float tilt;
	} cases[] = {{-30, 30}, {30, -15}, {20, 0}, {-20, 0}};
	for (const auto& c : cases)
	{
		TestLevel own;
		own.AddBox(btVector3(0, 0, -50), btVector3(200, 200, 50), {colObjectProperty::FLOOR});
		own.AddBox(btVector3(0, 500, c.stairsTop - 50), btVector3(200, 100, 50), {colObjectProperty::STAIRS});
		auto skater = own.Spawn(btVector3(0, 0, 0));
		own.Step(*skater, 1.0f / 30.0f);
		EXPECT_NEAR(skater->m_slopeIntersectionPos.Z, c.stairsTop, 0.05f) << c.stairsTop;
		EXPECT_EQ(skater->m_headLookPitchAngle, c.tilt) << c.stairsTop;
		EXPECT_EQ(skater->GetChaseState().m_headLookPitchAngle, c.tilt) << c.stairsTop;
	}
}
// Whatever the fall left under way is cleared by every respawn, the score shows again and the challenge
// menu closes; a respawn at a pose also ends a grind's exit and a wall ride with its slow-down.
TEST_F(SkaterRespawn, EveryRespawnClearsWhatTheFallLeftAndShowsTheScore)
{
	level.AddFloor({colObjectProperty::FLOOR});
	const struct
	{
		const char* what;
		bool atPose;
		std::function<void(Skater&)> respawn;
	} cases[] = {
		{"named point", false, [](Skater& s) { s.Respawn("./missing.gmap", "nowhere"); }},
		{"pose", true, [](Skater& s) {
			 const zaz::core::vector3df at(100, 0, 0);
			 s.Respawn(&at, nullptr, 0.0f);
		 }},
	};
	for (const auto& c : cases)
	{
		auto skater = level.Spawn(btVector3(100, 0, 0));
		score.ids.clear();
		skater->m_turnedInAir = skater->m_jumpingOnRamp = skater->m_landingTargetIsWater = true;
		skater->m_isBailing = skater->m_isFallLand = skater->m_isInChallengeMenu = true;
		skater->m_manualTurningAngle = 1.0f;
		std::snprintf(skater->m_animNameBeforeJump, sizeof(skater->m_animNameBeforeJump), "ollie_jump_up_idle");
		skater->m_preObj = 3;
		skater->m_GoTOSidewalkAnimStep = 2;
		skater->m_landingDeltaTime = 0.4f;
		skater->m_grindExitAutomat = 2;
		skater->m_isWallRiding = skater->m_isWallCollision = true;
		skater->m_isSlowingAfterWallCollision = skater->m_isNeedSlowingAfterWallCollision = true;
		skater->m_timeSlowAfterCollision = 0.5f;
		skater->m_PowerSlideAngleSpeed = 2.0f;

		c.respawn(*skater);
		EXPECT_FALSE(skater->m_turnedInAir) << c.what;
		EXPECT_EQ(skater->m_manualTurningAngle, 0.0f) << c.what;
		EXPECT_FALSE(skater->m_jumpingOnRamp) << c.what;
		EXPECT_FALSE(skater->m_landingTargetIsWater) << c.what;
		EXPECT_FALSE(skater->m_isBailing) << c.what;
		EXPECT_FALSE(skater->m_isFallLand) << c.what;
		EXPECT_FALSE(skater->m_isInChallengeMenu) << c.what;
		EXPECT_STREQ(skater->m_animNameBeforeJump, "") << c.what;
		EXPECT_EQ(skater->m_preObj, -1) << c.what;
		EXPECT_EQ(skater->m_GoTOSidewalkAnimStep, -1) << c.what;
		EXPECT_EQ(skater->m_landingDeltaTime, 0.0f) << c.what;
		EXPECT_EQ(skater->m_grindExitAutomat, -1) << c.what;
		EXPECT_EQ(score.ids, std::vector<int>{EventId::EvShowScore}) << c.what;
		if (!c.atPose)
			continue;
		EXPECT_FALSE(skater->m_isWallRiding);
		EXPECT_FALSE(skater->m_isWallCollision);
		EXPECT_FALSE(skater->m_isSlowingAfterWallCollision);
		EXPECT_FALSE(skater->m_isNeedSlowingAfterWallCollision);
		EXPECT_EQ(skater->m_timeSlowAfterCollision, 0.0f);
		EXPECT_EQ(skater->m_PowerSlideAngleSpeed, 0.0f);
	}
}

// Fallen off the mega ramp during its challenge, the skater goes back up to the helicopter and the attempt
// starts over; off the ramp outside that challenge, the fall's own pose is used.
TEST_F(SkaterRespawn, OffTheMegaRampInItsChallengeBackToTheHelicopter)
{
	level.AddFloor({colObjectProperty::FLOOR});
	HelicopterSpawnPoint::helicopterUp.SetValues(zaz::core::vector3df(-600, 300, 0), 90, 0, 0);
	for (bool inChallenge : {true, false})
	{
		auto skater = level.Spawn(btVector3(0, 0, 0));
		auto* ramp = new MegaRampChallenge(1000, 60000);
		ramp->m_grinded = ramp->m_inAirFromRamp = true;
		ramp->m_nbScore = 500;
		if (inChallenge)
			skater->m_currentChallenge.reset(ramp);
		else
			delete ramp;
		skater->m_isOnHugeRamp = true;
		const zaz::core::vector3df fall(200, 100, 0);
		skater->Respawn(&fall, nullptr, 0.0f);
		const btVector3 origin = skater->GetWorldTransform().getOrigin();
		EXPECT_NEAR(origin.x(), inChallenge ? -600.0f : 200.0f, 1e-3f) << inChallenge;
		EXPECT_NEAR(origin.y(), inChallenge ? 300.0f : 100.0f, 1e-3f) << inChallenge;
		EXPECT_NEAR(origin.z(), 80.0f, 0.05f) << inChallenge;
		if (!inChallenge)
			continue;
		EXPECT_NEAR(skater->GetFront().X, 1.0f, 1e-5f); // the pose's yaw of 90 degrees
		EXPECT_FALSE(ramp->m_grinded);
		EXPECT_FALSE(ramp->m_inAirFromRamp);
		EXPECT_EQ(ramp->m_nbScore, 0);
	}
	HelicopterSpawnPoint::helicopterUp = HelicopterSpawnPoint();
}

// Sent to a challenge giver's finish point, the skater hides the score and no challenge stays selected.
TEST_F(SkaterRespawn, AtTheChallengeFinishTheScoreHidesAndTheSelectionClears)
{
	level.AddFloor();
	auto skater = level.Spawn(btVector3(10, 20, 0));
	skater->m_npcChallengeId = 3;
	skater->m_selectedCallengeId = 3;
	ChallengeSpawnPoint::SetChallengeFinishSpawn(zaz::core::vector3df(300, 0, 0), 0, 0, 0);
	skater->ChallengeRespawn(true);
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().x(), 300.0f, 1e-3f);
	EXPECT_TRUE(skater->m_respawnChallenge);
	EXPECT_EQ(skater->m_selectedCallengeId, -1);
	EXPECT_EQ(score.ids, std::vector<int>{EventId::EvHideScore});
	ChallengeSpawnPoint::SetChallengeFinishSpawn(zaz::core::vector3df(0, 0, 0), 0, 0, 0);
}
} // namespace

// A long move is swept in growing sub-steps from its start, each reflected off the last surface the one before it
// touched when that surface leans the way the move goes. Riding straight ahead (+y) 400 units in one step: the
// shorter sub-steps run into a deflector, slide off it to the right into a wall that leans forward at 20 degrees, and
// leave its face as the one touched; the longer ones, the full move among them, then set out along that wall from the
// start, clear of the deflector, until a wall across the way stops the full move. One sweep of the full move alone
// would slide along both and stop far short, against the leaning wall.
TEST_F(SkaterPhysics, ALongMoveSetsOutAlongTheLeaningWallItsShorterSubStepsTouched)
{
	const float pi = static_cast<float>(M_PI);
	const btQuaternion turned45(btVector3(0, 0, 1), pi / 4), turned70(btVector3(0, 0, 1), 70 * pi / 180);
	level.AddFloor();
	// The deflector: its face toward the skater (normal (0.71, -0.71)) ends at (-10, 70), within the skater's
	// width (36) straight ahead, but left of it on the line 20 degrees to the right.
	level.AddBox(btVector3(-27.7f, 59.4f, 80), btVector3(20, 5, 100), {}, turned45);
	// The leaning wall: its face (normal (-0.94, 0.34)) 45 from the start's centre, along the line from it at
	// 20 degrees to the right of straight ahead.
	level.AddBox(btVector3(51.7f, -18.8f, 80), btVector3(600, 10, 100), {}, turned70);
	// The wall across the way, its face at y = 380: beyond the sub-steps, within the full move along the wall.
	btCollisionObject* across = level.AddBox(btVector3(0, 390, 80), btVector3(1000, 10, 100));
	auto skater = level.Spawn(btVector3(0, 0, 0));
	level.Ride(*skater, 6000.0f); // 400 units a step
	level.Step(*skater, 1.0f / 30.0f);
	const btVector3 origin = skater->GetWorldTransform().getOrigin();
	// Stopped by the wall across with its nose (35 ahead of its centre) on it, on the line from the start at 20
	// degrees to the right, and perhaps a little along the wall.
	EXPECT_NEAR(origin.y(), 380.0f - 35.0f, 1.0f);
	EXPECT_GT(origin.x(), origin.y() * std::tan(20 * pi / 180) - 1.0f);
	EXPECT_LT(origin.x(), origin.y() * std::tan(20 * pi / 180) + 5.0f);
	EXPECT_EQ(skater->m_collidedObject, across);
}
