// The skater's ground shadow: three rays straight down, ahead of, behind and under the board, give its height
// above the floor and the slope it lies on; each distinct slope counts once and flat floor not at all.
#include "skate/SkaterTestLevel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using skater_test::TestLevel;
using skater_test::TestServices;

class SkaterGroundShadow : public ::testing::Test
{
protected:
	//! A thin plate whose top is tilted by `degrees` about X (its up normal becomes (0, -sin, cos)).
	void addPlate(float y, float halfLength, float degrees)
	{
		const float a = degrees * SIMD_PI / 180.0f;
		level.AddBox(btVector3(0, y, 10), btVector3(50, halfLength, 1), {}, btQuaternion(btVector3(1, 0, 0), a));
	}
	//! Puts the ghost upright, unturned (its nose along +y), with the feet at `feet`, and places the shadow.
	void hoverAt(const btVector3& feet)
	{
		level.Ghost().setWorldTransform(btTransform(btQuaternion::getIdentity(), feet + btVector3(0, 0, 80)));
		level.World().updateAabbs();
		skater->CalcGroundDistAndRot(&level.World());
	}
	static btVector3 tilted(float degrees)
	{
		const float a = degrees * SIMD_PI / 180.0f;
		return btVector3(0, -std::sin(a), std::cos(a));
	}
	void expectShadowAt(const btVector3& expected)
	{
		const zaz::core::vector3df at = skater->getShadowPosition();
		EXPECT_NEAR(at.X, expected.x(), 1e-3f);
		EXPECT_NEAR(at.Y, expected.y(), 1e-3f);
		EXPECT_NEAR(at.Z, expected.z(), 1e-3f);
	}

	TestServices services;
	TestLevel level;
	std::unique_ptr<Skater> skater;
};

TEST_F(SkaterGroundShadow, OverFlatFloorItLiesFlatAtTheFeet)
{
	level.AddFloor({}, 500);
	skater = level.Spawn(btVector3(0, 0, 0));
	// The rays start 35 units above the feet (5 for the sole, 30 above it); the height drops the 30.
	hoverAt(btVector3(100, 0, 200));
	EXPECT_NEAR(skater->m_currentHeight, 205.0f, 0.01f);
	expectShadowAt(btVector3(0, 0, 5 - 75)); // 5 along the floor's normal from the feet (75 below the ghost)
	hoverAt(btVector3(100, 0, 0));
	EXPECT_FLOAT_EQ(skater->m_currentHeight, 5.0f); // never below 5
}

TEST_F(SkaterGroundShadow, EachDistinctSlopeTiltsItOnce)
{
	level.AddFloor({}, 500);
	// A plate under the ray ahead only (y 20); the back (y -20) and middle rays see the floor.
	addPlate(20, 4, 30);
	skater = level.Spawn(btVector3(0, 0, 0));
	hoverAt(btVector3(0, 0, 300));
	expectShadowAt(tilted(30) * 5 + btVector3(0, 0, -75));
	EXPECT_NEAR(skater->m_currentHeight, 305.0f, 0.01f); // the middle ray's floor sets the height
}

TEST_F(SkaterGroundShadow, ASlopeSeenTwiceCountsOnce)
{
	level.AddFloor({}, 500);
	addPlate(12, 14, 30);  // under the ray ahead (y 20) and the middle one (y 0)
	addPlate(-20, 4, -20); // under the back ray
	skater = level.Spawn(btVector3(0, 0, 0));
	hoverAt(btVector3(0, 0, 300));
	const btVector3 once = (tilted(30) + tilted(-20)).normalized();
	expectShadowAt(once * 5 + btVector3(0, 0, -75));
}

TEST_F(SkaterGroundShadow, WithoutFloorUnderTheBoardItHidesAtTheFeet)
{
	level.AddFloor({}, 500);
	skater = level.Spawn(btVector3(0, 0, 0));
	// Only the ray ahead still finds the floor's edge.
	hoverAt(btVector3(0, -515, 100));
	EXPECT_EQ(skater->m_currentHeight, 0.0f);
	EXPECT_EQ(skater->getShadowOrientation(), zaz::core::vector3df(0, 0, 90));
	expectShadowAt(btVector3(0, 0, 5 - 80));
}

TEST_F(SkaterGroundShadow, EveryStepPlacesItAfterTheMove)
{
	level.AddFloor({}, 500);
	skater = level.Spawn(btVector3(0, 0, 0));
	// Flying (no snap to the floor) 150 units up.
	level.Ghost().setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 230)));
	skater->m_jumpTime = 0.5f;
	level.Step(*skater, 1.0f / 30.0f);
	// The step moved it (a flight falls); the shadow height is measured from the new pose: 5 above the sole.
	const float sole = skater->GetWorldTransform().getOrigin().z() - Skater::HALF_HEIGHT;
	EXPECT_NEAR(skater->m_currentHeight, sole + 5.0f, 0.01f);
	level.Ghost().setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 900, 230)));
	level.Step(*skater, 1.0f / 30.0f);
	EXPECT_EQ(skater->m_currentHeight, 0.0f);
}
} // namespace
