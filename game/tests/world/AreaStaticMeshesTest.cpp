// An area's static meshes loaded and unloaded by the kind of space the player stands in.
#include "LevelTestSupport.h"

#include "IBatchSceneNode.h"

using fixtures::level::Area;
using fixtures::level::Level;
using leveltest::quiet;

namespace
{
class AreaStaticMeshes : public testing::Test, public leveltest::LevelFolder
{
protected:
	static Area typed(const std::string& name, const std::string& type, bool alwaysLoaded)
	{
		Area area;
		area.descriptorFile = "./" + name + ".array";
		area.descriptor.areaName = name;
		area.descriptor.areaType = type;
		area.descriptor.alwaysLoaded = alwaysLoaded ? 1 : 0;
		area.descriptor.foregroundMap = "./" + name + ".bdae";
		area.descriptor.transparentMap = "./" + name + "_glass.bdae";
		area.scenes[area.descriptor.foregroundMap] = {{name + "wall", "", {{0, 0, 0}, {10, 10, 10}}, {}, {}}};
		area.scenes[area.descriptor.transparentMap] = {{name + "glass", "", {{0, 0, 0}, {10, 10, 10}}, {}, {}}};
		return area;
	}
};

TEST_F(AreaStaticMeshes, TheSpaceThePlayerIsInDecidesWhichAreasAreLoaded)
{
	Level level;
	level.areas = {typed("hall", "CONFINED_SPACE", false), typed("yard", "OPEN_SPACE", false), typed("road", "", false),
		typed("tower", "open_space", true), typed("odd", "SKY", false)};
	write(level);
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	struct Case
	{
		int current;
		bool loaded[5];
		bool openTransition;
	};
	const Case cases[] = {
		{-1, {false, true, true, true, false}, false},
		{0, {true, false, true, true, false}, false}, // confined: confined, empty and always-loaded areas
		{1, {false, true, true, true, false}, true},  // open: open and always-loaded areas
		{4, {false, false, false, false, false}, false},
	};
	for (const Case& c : cases)
	{
		world->m_currentAreaStatusId = c.current;
		bool transition = false;
		for (int area = 0; area < 5; ++area)
		{
			quiet([&] { world->RefreshAreaStaticMeshes(area, world->m_areaFilenames[area]); });
			transition = transition || world->m_bOpenSpaceTransition;
			EXPECT_EQ(world->m_areaStatus[area].m_bIsLoaded, c.loaded[area]) << "area " << area << " from " << c.current;
			ASSERT_NE(world->m_batchSceneNode[area], nullptr) << "every area keeps a batch node";
			EXPECT_EQ(world->m_batchSceneNode[area]->getParent(), world->GetLevelSceneManager()->getRootSceneNode());
			// The rendering pass never keeps a transparent scene the area no longer has.
			EXPECT_EQ(world->m_lodRenderingPass[0].m_sharedSceneNodeList[area], world->m_areaTransparent[area]);
			EXPECT_EQ(world->m_areaTransparent[area] && !world->m_areaTransparent[area]->getChildren().empty(),
				c.loaded[area]);
		}
		EXPECT_EQ(transition, c.openTransition) << "from " << c.current;
	}
	// Refreshing an area already in the wanted state keeps what it has.
	world->m_currentAreaStatusId = 1;
	quiet([&] { world->RefreshAreaStaticMeshes(1, world->m_areaFilenames[1]); });
	zaz::scene::IBatchSceneNode* batch = world->m_batchSceneNode[1];
	quiet([&] { world->RefreshAreaStaticMeshes(1, world->m_areaFilenames[1]); });
	EXPECT_EQ(world->m_batchSceneNode[1], batch);
	quiet([&] { world->Unload(); });
}
} // namespace
