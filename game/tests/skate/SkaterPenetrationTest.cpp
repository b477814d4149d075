// Recovering from penetration: the skater's ghost is pushed part of the way out of what it overlaps, keeps its
// rotation, and records what it touched with a level contact normal.
#include "skate/SkaterTestLevel.h"

#include <gtest/gtest.h>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;

class SkaterPenetration : public ::testing::Test
{
protected:
	void SetUp() override
	{
		level.AddFloor({}, 2000);
		skater = level.Spawn(btVector3(0, 0, 0), 30.0f);
	}
	//! Puts the ghost's origin at `origin` (rotation kept) and finds its overlapping pairs.
	void placeGhost(const btVector3& origin)
	{
		btTransform pose = skater->GetWorldTransform();
		pose.setOrigin(origin);
		level.Ghost().setWorldTransform(pose);
		level.World().updateAabbs();
		level.World().performDiscreteCollisionDetection();
	}

	TestServices services;
	TestLevel level;
	std::unique_ptr<Skater> skater;
};

TEST_F(SkaterPenetration, AGhostInAWallIsPushedBackOutOfIt)
{
	// A wall whose face, at x = 40, reaches a few units into the ghost's box (which the turn of 30 degrees
	// widens to about 33 along x), lifted off the floor so that only the wall touches.
	const btCollisionObject* wall = level.AddBox(btVector3(90, 0, 300), btVector3(50, 200, 100));
	const btMatrix3x3 rotation = skater->GetWorldTransform().getBasis();
	placeGhost(btVector3(10, 0, 300));
	ASSERT_TRUE(skater->SRecoverFromPenetration(&level.World()));
	const btTransform after = skater->GetWorldTransform();
	EXPECT_LT(after.getOrigin().x(), 10.0f); // away from the wall
	EXPECT_GT(after.getOrigin().x(), 0.0f);  // a part of the way only
	EXPECT_NEAR(after.getOrigin().z(), 300.0f, 1e-3f);
	EXPECT_EQ(skater->m_collidedObject, wall);
	EXPECT_EQ(skater->GetTouchingNormal().z(), 0.0f);
	EXPECT_GT(skater->GetTouchingNormal().x(), 0.0f); // towards the wall, as the sweep keeps it
	EXPECT_TRUE(after.getBasis() == rotation);

	// Far from everything there is nothing to recover from.
	placeGhost(btVector3(-600, 0, 600));
	skater->m_collidedObject = nullptr;
	EXPECT_FALSE(skater->SRecoverFromPenetration(&level.World()));
	EXPECT_EQ(skater->GetWorldTransform().getOrigin(), btVector3(-600, 0, 600));
	EXPECT_EQ(skater->m_collidedObject, nullptr);
}

TEST_F(SkaterPenetration, TheTouchedObjectIsTheOtherBodyWhateverItsPlaceInThePair)
{
	const btCollisionObject* wall = level.AddBox(btVector3(90, 0, 300), btVector3(50, 200, 100));
	// Made again after the wall, the ghost comes second in its pair with it.
	btCollisionWorld& world = level.World();
	world.removeCollisionObject(&level.Ghost());
	world.addCollisionObject(&level.Ghost(), btBroadphaseProxy::CharacterFilter,
		btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
	placeGhost(btVector3(10, 0, 300));
	ASSERT_TRUE(skater->SRecoverFromPenetration(&world));
	EXPECT_EQ(skater->m_collidedObject, wall);
	EXPECT_LT(skater->GetWorldTransform().getOrigin().x(), 10.0f);
}

TEST_F(SkaterPenetration, ThePreStepClearsTheContactAndStartsAtTheGhost)
{
	skater->m_collidedObject = &level.Ghost();
	skater->SetWalkDirection(btVector3(0, 0, 0));
	placeGhost(btVector3(5, 6, 80));
	skater->SkaterPreStep(&level.World());
	EXPECT_EQ(skater->m_collidedObject, nullptr);
	EXPECT_TRUE(skater->GetTouchingNormal().isZero());
	// A step without a walk direction leaves the skater where the pre-step found it.
	level.Step(*skater, 1.0f / 30.0f);
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().x(), 5.0f, 1e-3f);
	EXPECT_NEAR(skater->GetWorldTransform().getOrigin().y(), 6.0f, 1e-3f);
}
} // namespace
