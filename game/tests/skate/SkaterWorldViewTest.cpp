// The skater as the level's world frame sees it through IWorldSkater: the state the skater writes is the state
// the world reads, the world's calls run the skater's own step, playback follow-up and respawn.
#include "skate/SkaterTestLevel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;

class SkaterWorldView : public ::testing::Test
{
protected:
	void SetUp() override
	{
		grass = level.AddBox(btVector3(0, 0, -50), btVector3(500, 500, 50), {colObjectProperty::GRASS});
		skater = level.Spawn(btVector3(0, 0, 0));
	}

	TestServices services;
	TestLevel level;
	btCollisionObject* grass = nullptr;
	std::unique_ptr<Skater> skater;
};

TEST_F(SkaterWorldView, TheWorldReadsWhatTheSkaterMeasured)
{
	IWorldSkater& world = *skater;
	EXPECT_TRUE(world.IsOnGround());
	EXPECT_LT(world.m_rayLambda[IWorldSkater::DOWN_RAY], world.m_groundCollisionLimit);
	EXPECT_FLOAT_EQ(world.m_groundCollisionLimit, Skater::GROUND_LIMIT);
	EXPECT_EQ(world.m_jumpTime, -1.0f);
	ASSERT_NE(world.GetGroundProperty(), nullptr);
	EXPECT_EQ(world.GetGroundProperty()->First(), colObjectProperty::GRASS);
	EXPECT_EQ(world.GetGravityProperty(), world.GetGroundProperty());
	EXPECT_EQ(world.m_controllerHalfHeight, Skater::HALF_HEIGHT);

	// The world's own call runs the skater's step, and the world sees the new state.
	const int casts = skater->m_nbCastAllRays;
	world.UpdateAction(&level.World(), 1.0f / 30.0f);
	EXPECT_EQ(skater->m_nbCastAllRays, casts + 1);
	skater->m_previousMovement = btVector3(1, 2, 3);
	EXPECT_EQ(world.m_previousMovement, btVector3(1, 2, 3));
	world.m_jumpTime = 0.5f; // the world's view is the skater's own field
	EXPECT_FALSE(skater->OnGround());

	// The held B button comes from the player's controls.
	EXPECT_FALSE(world.IsHoldingB());
	bool holding = true;
	SkaterServices hooks = SkaterServices::Get();
	hooks.holdingB = [&holding] { return holding; };
	SkaterServices::Set(hooks);
	EXPECT_TRUE(world.IsHoldingB());
	holding = false;
	EXPECT_FALSE(world.IsHoldingB());
}

TEST_F(SkaterWorldView, TheWorldTurnsRotationsIntoAnglesAsTheSkaterDoes)
{
	const IWorldSkater& world = *skater;
	const btQuaternion rotations[] = {btQuaternion::getIdentity(), btQuaternion(btVector3(0, 0, 1), SIMD_HALF_PI),
	                                  btQuaternion(btVector3(0, 0, 1), 0.3f) * btQuaternion(btVector3(1, 0, 0), 0.5f)};
	for (const btQuaternion& q : rotations)
	{
		// The world hands over the rotation of a transform as an engine quaternion of the same components.
		const zaz::core::vector3df angles = world.GetTargetOrientation(zaz::core::quaternion(q.x(), q.y(), q.z(), q.w()));
		const zaz::core::vector3df expected = Skater::GetTargetOrientation(q);
		EXPECT_NEAR(angles.X, expected.X, 1e-3f);
		EXPECT_NEAR(angles.Y, expected.Y, 1e-3f);
		EXPECT_NEAR(angles.Z, expected.Z, 1e-3f);
	}
	// A quarter turn to the left: the yaw turned by half a turn, as the skater's node shows it.
	const btQuaternion left(btVector3(0, 0, 1), SIMD_HALF_PI);
	EXPECT_NEAR(world.GetTargetOrientation(zaz::core::quaternion(left.x(), left.y(), left.z(), left.w())).Z, 270.0f, 1e-3f);
}

TEST_F(SkaterWorldView, PlaybackFollowsTheRecordedPose)
{
	IWorldSkater& world = *skater;
	const int casts = skater->m_nbCastAllRays;
	// The replay has put the skater 300 units beyond the floor's edge.
	level.Ghost().setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 800, 80)));
	level.World().updateAabbs();
	world.UpdateForPlayback(&level.World(), 1.0f / 30.0f);
	EXPECT_EQ(skater->m_nbCastAllRays, casts + 1);
	EXPECT_FALSE(world.IsOnGround());
	EXPECT_EQ(world.m_currentHeight, 0.0f);
	EXPECT_EQ(world.GetGroundProperty(), nullptr);
	EXPECT_EQ(skater->m_position, zaz::core::vector3df(0, 0, 0)); // the pose is the replay's, not stepped
}

TEST_F(SkaterWorldView, AfterTheFadeARespawnGoesToTheOldestFloorPosition)
{
	IWorldSkater& world = *skater;
	skater->m_previousFloorType = colObjectProperty::FLOOR;
	const struct
	{
		float x, yawDegrees;
		zaz::u32 time;
	} poses[] = {{150, 90, 1000}, {250, 0, 1600}, {350, 0, 2200}};
	for (const auto& p : poses)
	{
		skater->setMeshCoordinates(p.x, -40, 0);
		skater->m_yaw = p.yawDegrees;
		skater->InitPhysic();
		skater->setMeshCoordinates(p.x, -40, 0);
		skater->UpdateFloorHistory(p.time);
	}
	skater->setMeshCoordinates(0, 0, -2000);
	skater->InitPhysic();
	world.RespawnAfterFade(false);
	const btVector3 origin = skater->GetWorldTransform().getOrigin();
	EXPECT_NEAR(origin.x(), 150.0f, 1e-3f);
	EXPECT_NEAR(origin.y(), -40.0f, 1e-3f);
	EXPECT_NEAR(origin.z(), 80.0f, 0.05f);
	EXPECT_NEAR(skater->GetFront().X, 1.0f, 1e-5f); // turned by 90 degrees: faces +x

	// The tutorial's respawn ignores the history and goes to the level's start; this level has none, so
	// the skater is dropped where it stands.
	skater->setMeshCoordinates(0, 300, 200);
	skater->InitPhysic();
	world.RespawnAfterFade(true);
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().y(), 300.0f, 1e-3f);
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().z(), 80.0f, 0.05f);
}
} // namespace
