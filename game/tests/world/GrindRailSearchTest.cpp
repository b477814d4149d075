// The grind rail search: which rail segment is offered to the skater, what the skater is told about it, and
// whether it meets the rail front side.
#include "LevelTestSupport.h"

#include "world/SceneNodeInformation.h"
#include "world/colObjectProperty.h"

#include "CEmptySceneNode.h"
#include "CMeshBuffer.h"
#include "CMeshSceneNode.h"
#include "SMesh.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <cmath>
#include <functional>
#include <memory>

using zaz::core::vector3df;

namespace
{
class GrindRailSearch : public testing::Test, public leveltest::LevelFolder
{
protected:
	void SetUp() override
	{
		leveltest::quiet([this] { world = WorldManager::CreateInstance(smgr); });
		// The ghost stands at (10, 0, 60); with a half height of 50 the feet are at (10, 0, 10).
		ghost.getWorldTransform().setOrigin(btVector3(10, 0, 60));
		skater.m_controllerHalfHeight = 50;
		skater.m_skateboardAABB = zaz::core::aabbox3df(-20, -20, -20, 40, 20, 40);
		skater.m_previousMovement = btVector3(1, 0, 0);
		world->m_skater = &skater;
		world->m_ghostObject = &ghost;
		world->m_currentAreaId = 0;
		world->m_buildingsId = 1;
	}
	void TearDown() override
	{
		world->m_skater = nullptr;
		world->m_ghostObject = nullptr;
		for (auto& list : world->m_splineSceneNodeList)
			list.clear();
		for (zaz::scene::ISceneNode* parent : parents)
		{
			delete WorldManager::GetInformation(parent);
			parent->setGameData(nullptr);
			parent->drop();
		}
	}

	//! A rail polyline under a parent at `at` (vertices relative to it) in `area`'s list; answers its buffer.
	const zaz::scene::IMeshBuffer* addRail(int area, const vector3df& at, const std::vector<vector3df>& points,
		const std::function<void(SceneNodeInformation&)>& describe = nullptr)
	{
		auto* buffer = new zaz::scene::CMeshBuffer<zaz::video::S3DVertex>();
		for (const vector3df& p : points)
		{
			zaz::video::S3DVertex v;
			v.Pos = p;
			buffer->Vertices.push_back(v);
		}
		buffer->recalculateBoundingBox();
		auto* mesh = new zaz::scene::SMesh();
		mesh->addMeshBuffer(buffer);
		buffer->drop();
		mesh->recalculateBoundingBox();
		auto* parent = new zaz::scene::CEmptySceneNode(-1);
		parent->setPosition(at);
		auto* info = new SceneNodeInformation();
		if (describe)
			describe(*info);
		parent->setGameData(info);
		auto* node = new zaz::scene::CMeshSceneNode(mesh, -1);
		mesh->drop();
		parent->addChild(node);
		node->drop();
		parents.push_back(parent);
		world->m_splineSceneNodeList[area].push_back(node);
		return buffer;
	}

	WorldManager* world = nullptr;
	leveltest::FakeSkater skater{vector3df()};
	btPairCachingGhostObject ghost;
	std::vector<zaz::scene::ISceneNode*> parents;
};

TEST_F(GrindRailSearch, ShortTwoPointRailsAreNeverOffered)
{
	struct Case
	{
		std::vector<vector3df> points;
		bool offered;
	};
	const Case cases[] = {
		{{{-45, 0, 0}, {45, 0, 0}}, false},          // 90 units
		{{{-45, 0, 0}, {0, 0, 0}, {45, 0, 0}}, true}, // three points, each piece short
		{{{-60, 0, 0}, {60, 0, 0}}, true},           // 120 units
	};
	for (const Case& c : cases)
	{
		world->m_splineSceneNodeList[0].clear();
		addRail(0, vector3df(0, 0, 10), c.points);
		world->UpdateSpline();
		EXPECT_EQ(skater.m_currentSpline != nullptr, c.offered) << c.points.size() << " points";
		EXPECT_EQ(skater.m_currentSplineSegment >= 0, c.offered);
	}
}

TEST_F(GrindRailSearch, TheNearestSegmentWinsAndTiesGoToTheRailMetFirst)
{
	// Two rails 5 units beside the feet (one on each side), a third in the buildings area as near, and a
	// farther one: the live area's first rail wins; its nearest point is right beside the feet.
	const zaz::scene::IMeshBuffer* first = addRail(0, vector3df(0, 5, 10), {{-100, 0, 0}, {100, 0, 0}});
	addRail(0, vector3df(0, -5, 10), {{-100, 0, 0}, {100, 0, 0}});
	addRail(1, vector3df(0, 5, 10), {{-100, 0, 0}, {100, 0, 0}});
	addRail(0, vector3df(0, 15, 10), {{-100, 0, 0}, {100, 0, 0}});
	world->UpdateSpline();
	EXPECT_EQ(skater.m_currentSpline, first);
	EXPECT_EQ(skater.m_currentSplineSegment, 0);
	EXPECT_EQ(skater.m_currentSplinePoint, vector3df(10, 5, 10));
	EXPECT_EQ(skater.m_currentSplineAbsolutePos, vector3df(0, 5, 10));

	// Within one rail the lower segment of two at equal distance wins: the feet sit on the shared vertex.
	world->m_splineSceneNodeList[0].clear();
	world->m_splineSceneNodeList[1].clear();
	const zaz::scene::IMeshBuffer* bent = addRail(0, vector3df(0, 0, 10), {{-100, 0, 0}, {10, 0, 0}, {100, 5, 0}});
	world->UpdateSpline();
	EXPECT_EQ(skater.m_currentSpline, bent);
	EXPECT_EQ(skater.m_currentSplineSegment, 0);
}

TEST_F(GrindRailSearch, TheBuildingsRailWinsOnlyWhenNearer)
{
	addRail(0, vector3df(0, 8, 10), {{-100, 0, 0}, {100, 0, 0}});
	const zaz::scene::IMeshBuffer* buildings = addRail(1, vector3df(0, 3, 10), {{-100, 0, 0}, {100, 0, 0}});
	world->UpdateSpline();
	EXPECT_EQ(skater.m_currentSpline, buildings);
	// Without a live area only the buildings are searched.
	world->m_currentAreaId = -1;
	world->UpdateSpline();
	EXPECT_EQ(skater.m_currentSpline, buildings);
}

TEST_F(GrindRailSearch, NodesWhoseBoxIsFarFromTheFeetAreNotTested)
{
	// The board's box reaches 30 units past the feet; rails 60 units away in X lie outside the coarse
	// 50-unit slack even though the board touches them, at 40 units inside it.
	skater.m_skateboardAABB = zaz::core::aabbox3df(-100, -100, -100, 100, 100, 100);
	struct Case
	{
		float x;
		bool offered;
	};
	for (const Case c : {Case{70, false}, Case{50, true}})
	{
		world->m_splineSceneNodeList[0].clear();
		addRail(0, vector3df(c.x, 0, 10), {{0, -100, 0}, {0, 100, 0}});
		world->UpdateSpline();
		EXPECT_EQ(skater.m_currentSpline != nullptr, c.offered) << "rail at x " << c.x;
	}
}

TEST_F(GrindRailSearch, TheRailsPropertiesReachTheSkater)
{
	addRail(0, vector3df(0, 0, 10), {{-100, 0, 0}, {100, 0, 0}}, [](SceneNodeInformation& info) {
		info.m_isLip = true;
		info.m_challengeId = 10;
		info.m_isMetal = true;
		info.m_isAsphalt = true; // metal is told first
		info.m_grindid = 2;
		info.m_SetGlowId = 7;
		info.m_grindPart = 1;
	});
	world->UpdateSpline();
	EXPECT_TRUE(skater.m_currentSplineIsLip);
	EXPECT_FALSE(skater.m_currentSplineIsOnlyLip);
	EXPECT_EQ(skater.m_currentSplineChallengeId, 10);
	EXPECT_EQ(skater.m_currentSplineMaterial, colObjectProperty::METAL);
	EXPECT_EQ(skater.m_splineGrindId, 2);
	EXPECT_EQ(skater.m_splineGlowId, 7);
	EXPECT_EQ(skater.m_currentGrindPart, 1);
	EXPECT_TRUE(skater.m_grindedCaravan) << "the caravan's challenge rail";
}

TEST_F(GrindRailSearch, TheSideFollowsTheApproachWhicheverWayTheSkaterHeads)
{
	// A skater heading at angle a rides along its forward axis (sin a, cos a), the second row of its basis,
	// and meets a rail that runs 20 degrees off that heading. The side is judged against the skater's side
	// axis, so it depends only on which way the rail turns off the heading, never on the heading itself:
	// a rail turning off to the right is met front side by a regular skater, and the goofy stance flips it.
	for (float heading : {0.0f, 30.0f, 90.0f, 200.0f, 270.0f})
		for (float turn : {20.0f, -20.0f})
			for (bool goofy : {false, true})
			{
				const float a = heading * zaz::core::DEGTORAD, t = turn * zaz::core::DEGTORAD;
				const vector3df forward(std::sin(a), std::cos(a), 0);
				const vector3df rail(forward.X * std::cos(t) - forward.Y * std::sin(t),
					forward.X * std::sin(t) + forward.Y * std::cos(t), 0);
				world->m_splineSceneNodeList[0].clear();
				addRail(0, vector3df(10, 0, 10), {rail * -100, rail * 100});
				skater.m_previousMovement = btVector3(forward.X, forward.Y, 0);
				skater.m_manualOrientation.setRotation(btQuaternion(btVector3(0, 0, 1), a));
				skater.m_isGoofy = goofy;
				world->UpdateSpline();
				ASSERT_NE(skater.m_currentSpline, nullptr) << heading;
				const bool offToTheRight = turn < 0;
				EXPECT_EQ(skater.m_isFS, offToTheRight != goofy)
				    << "heading " << heading << ", rail turning " << turn << ", goofy " << goofy;
			}
}

TEST_F(GrindRailSearch, NoRailInReachClearsTheOfferAndGrindingKeepsIt)
{
	const zaz::scene::IMeshBuffer* rail = addRail(0, vector3df(0, 0, 10), {{-100, 0, 0}, {100, 0, 0}});
	world->UpdateSpline();
	ASSERT_EQ(skater.m_currentSpline, rail);
	skater.m_isOnSpline = true;
	ghost.getWorldTransform().setOrigin(btVector3(10, 500, 60));
	world->UpdateSpline();
	EXPECT_EQ(skater.m_currentSpline, rail) << "kept while on the rail";
	skater.m_isOnSpline = false;
	world->UpdateSpline();
	EXPECT_EQ(skater.m_currentSpline, nullptr);
	EXPECT_EQ(skater.m_currentSplineSegment, -1);
}
} // namespace
