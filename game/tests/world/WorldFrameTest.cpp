// The world frame: the area status box the skater stands in decides which static meshes are loaded, the
// live area follows the skater or, during a cut-scene, the ground under the camera, and a frame with no
// live area goes on safely.
#include "LevelTestSupport.h"

#include "camera/ChaseCamera.h"

#include "ICameraSceneNode.h"

using fixtures::level::Area;
using fixtures::level::Level;
using leveltest::FakeSkater;
using leveltest::quiet;
using zaz::core::vector3df;

namespace
{
class WorldFrame : public testing::Test, public leveltest::LevelFolder
{
protected:
	void TearDown() override
	{
		if (world)
			quiet([this] { world->Unload(); });
	}
	//! Loads the level with a skater standing at `at`.
	void loadWithSkaterAt(const Level& level, const vector3df& at)
	{
		write(level);
		WorldManager::SetSkaterFactory([at](const SkaterSpawn&) -> IWorldSkater* { return new FakeSkater(at); });
		world = WorldManager::CreateInstance(smgr);
		quiet([this] { load(*world); });
		ASSERT_NE(world->GetSkater(), nullptr);
	}
	void moveSkater(const vector3df& to)
	{
		zaz::scene::ISceneNode* root = world->GetSkater()->GetRootSceneNode();
		root->setPosition(to);
		root->updateAbsolutePosition(false);
	}
	void frame()
	{
		quiet([this] { world->Update(); });
	}
	static Area spaced(const std::string& name, const std::string& type, float x)
	{
		Area area;
		area.descriptorFile = "./" + name + ".array";
		area.descriptor.areaName = name;
		area.descriptor.areaType = type;
		area.descriptor.physicalMap = "./" + name + "_phys.bdae";
		area.descriptor.foregroundMap = "./" + name + ".bdae";
		area.scenes[area.descriptor.physicalMap] = {{name + "floor", "P=17", {{x, -500, -10}, {x + 1000, 500, 0}}, {}, {}}};
		area.scenes[area.descriptor.foregroundMap] = {{name + "wall", "", {{x, 0, 0}, {x + 10, 10, 10}}, {}, {}}};
		return area;
	}

	WorldManager* world = nullptr;
};

TEST_F(WorldFrame, CrossingIntoAnotherAreaStatusBoxRefreshesTheStaticMeshes)
{
	Level level;
	level.areas = {spaced("hall", "CONFINED_SPACE", 0), spaced("yard", "OPEN_SPACE", 2000)};
	loadWithSkaterAt(level, vector3df(500, 0, 0));
	frame();
	EXPECT_EQ(world->m_currentAreaStatusId, 0);
	EXPECT_TRUE(world->m_areaStatus[0].m_bIsLoaded);
	EXPECT_FALSE(world->m_areaStatus[1].m_bIsLoaded);
	moveSkater(vector3df(2500, 0, 0));
	frame();
	EXPECT_EQ(world->m_currentAreaStatusId, 1);
	EXPECT_EQ(world->m_previousAreaStatusId, 1);
	EXPECT_FALSE(world->m_areaStatus[0].m_bIsLoaded) << "confined space left";
	EXPECT_TRUE(world->m_areaStatus[1].m_bIsLoaded) << "open space entered";
	// Between the boxes the skater is in no box: the buildings area, none in this level.
	moveSkater(vector3df(1500, 0, 0));
	frame();
	EXPECT_EQ(world->m_currentAreaStatusId, -1);
}

TEST_F(WorldFrame, DuringACutSceneTheLiveAreaIsTheGroundUnderTheCamera)
{
	// The skater stands on the street, in no area of its own (no area meshes, nothing under it reported).
	loadWithSkaterAt(fixtures::level::skatePark(leveltest::PRS), vector3df(0, 0, 10));
	zaz::scene::ICameraSceneNode* camera = world->m_chaseCamera->GetCameraNode();
	ASSERT_NE(camera, nullptr);
	struct Case
	{
		const char* what;
		bool cutScene;
		vector3df camera;
		int live;
	};
	const Case cases[] = {
		{"camera over the pipe's floor", true, {3000, 0, 500}, 1},
		{"camera over the bowl", true, {0, 3000, 500}, 2},
		{"camera over nothing", true, {9000, 9000, 500}, -1},
		{"no cut-scene: the skater's area", false, {3000, 0, 500}, -1},
		{"camera over the pipe again", true, {3000, 0, 500}, 1},
	};
	for (const Case& c : cases)
	{
		world->m_isCutScenePlaying = c.cutScene;
		camera->setPosition(c.camera);
		camera->updateAbsolutePosition(false);
		frame();
		EXPECT_EQ(world->m_currentAreaId, c.live) << c.what;
		EXPECT_EQ(world->m_currentPlayerAreaId, -1) << c.what;
		if (c.live < 0)
		{
			EXPECT_EQ(world->m_currentNumNPC, 0) << "no challenge giver placed without a live area";
		}
	}
}
} // namespace
