// An area's static meshes loaded and unloaded by the kind of space the player stands in; the collectables hung
// from its attach points.
#include "LevelTestSupport.h"

#include "io/BufferStream.h"
#include "world/Collectable.h"
#include "world/SimpleAnimatedWorldObject.h"

#include "IBatchSceneNode.h"

using fixtures::level::Area;
using fixtures::level::Level;
using leveltest::quiet;

namespace
{
// Fixture for levels written to a temporary folder and loaded through the world manager. Each test
// describes its areas with typed(), writes and loads the level, changes the player's area by hand
// and checks the manager's per-area lists before unloading.
class AreaStaticMeshes : public testing::Test, public leveltest::LevelFolder
{
protected:
	// Builds an area with one opaque and one transparent piece, all named after it: "hall" gives
	// ./hall.array, ./hall.bdae with the node hallwall, and ./hall_glass.bdae with hallglass.
	// Names must differ between areas, or their files would collide.
	static Area typed(const std::string& name, const std::string& type, bool alwaysLoaded)
	{
		Area area;
		area.descriptorFile = "./" + name + ".array";
		area.descriptor.areaName = name;
		area.descriptor.areaType = type;
		area.descriptor.alwaysLoaded = alwaysLoaded ? 1 : 0;
		area.descriptor.foregroundMap = "./" + name + ".bdae";
		area.descriptor.transparentMap = "./" + name + "_glass.bdae";
		// Scenes are keyed by the path the descriptor holds, so the file written is the one the
		// area asks for.
		area.scenes[area.descriptor.foregroundMap] = {{name + "wall", "", {{0, 0, 0}, {10, 10, 10}}, {}, {}}};
		area.scenes[area.descriptor.transparentMap] = {{name + "glass", "", {{0, 0, 0}, {10, 10, 10}}, {}, {}}};
		return area;
	}
};

TEST_F(AreaStaticMeshes, TheSpaceThePlayerIsInDecidesWhichAreasAreLoaded)
{
	Level level;
	// The order matters, as the cases below use these positions as area ids. The tower has an open
	// type but is always loaded; the last area's type is neither open nor confined.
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
	// With no current area the same areas load as from the open one, but no transition is
	// reported. The area with an empty type loads in the first three rows. From the area of
	// unknown type nothing loads, not even the always-loaded tower or that area itself.
	const Case cases[] = {
		{-1, {false, true, true, true, false}, false},
		{0, {true, false, true, true, false}, false}, // confined: confined, empty and always-loaded areas
		{1, {false, true, true, true, false}, true},  // open: open and always-loaded areas
		{4, {false, false, false, false, false}, false},
	};
	// The rows run in turn on one world, so each starts from what the row before left loaded.
	// Going from row 0 to row 1 has to unload the hall and load the yard.
	for (const Case& c : cases)
	{
		world->m_currentAreaStatusId = c.current;
		bool transition = false;
		for (int area = 0; area < 5; ++area)
		{
			quiet([&] { world->RefreshAreaStaticMeshes(area, world->m_areaFilenames[area]); });
			// Gathered over the five refreshes, since the flag may be raised by one area and be
			// down again after the next.
			transition = transition || world->m_bOpenSpaceTransition;
			EXPECT_EQ(world->m_areaStatus[area].m_bIsLoaded, c.loaded[area]) << "area " << area << " from " << c.current;
			ASSERT_NE(world->m_batchSceneNode[area], nullptr) << "every area keeps a batch node";
			EXPECT_EQ(world->m_batchSceneNode[area]->getParent(), world->GetLevelSceneManager()->getRootSceneNode());
			// The rendering pass never keeps a transparent scene the area no longer has.
			EXPECT_EQ(world->m_lodRenderingPass[0].m_sharedSceneNodeList[area], world->m_areaTransparent[area]);
			// An unloaded area may have no transparent scene or an empty one; both count as not
			// loaded.
			EXPECT_EQ(world->m_areaTransparent[area] && !world->m_areaTransparent[area]->getChildren().empty(),
				c.loaded[area]);
		}
		EXPECT_EQ(transition, c.openTransition) << "from " << c.current;
	}
	// Refreshing an area already in the wanted state keeps what it has.
	world->m_currentAreaStatusId = 1;
	// The last row left this area unloaded, so this first call loads it. Only the second call
	// finds the wanted state, and the batch node taken between the two must survive it.
	quiet([&] { world->RefreshAreaStaticMeshes(1, world->m_areaFilenames[1]); });
	zaz::scene::IBatchSceneNode* batch = world->m_batchSceneNode[1];
	quiet([&] { world->RefreshAreaStaticMeshes(1, world->m_areaFilenames[1]); });
	EXPECT_EQ(world->m_batchSceneNode[1], batch);
	quiet([&] { world->Unload(); });
}
} // namespace

namespace
{
TEST_F(AreaStaticMeshes, AttachNodesShareCollectablesAcrossAreasAndCarryTheirEffects)
{
	Area first = typed("first", "", false);
	first.descriptor.collectableMap = "./first_coins.bdae";
	// Two nodes of one area ask for the same model, so two objects are needed at the same time.
	first.scenes[first.descriptor.collectableMap] = {{"coinA", "attach=./coin.bdae\nanim=spin", {{0, 0, 0}, {1, 1, 1}}, {}, {}},
		{"coinB", "attach=./coin.bdae", {{5, 0, 0}, {6, 1, 1}}, {}, {}}};
	first.descriptor.fxMap = "./first_fx.bdae";
	first.scenes[first.descriptor.fxMap] = {{"pole", "attach=./flag.bdae", {{0, 0, 0}, {1, 1, 9}}, {}, {}}};
	// The attached models are scene files of their own and have to be written with the level too.
	first.scenes["./coin.bdae"] = {{"coin", "", {{0, 0, 0}, {1, 1, 1}}, {255, 255, 0, 255}, {}}};
	first.scenes["./flag.bdae"] = {{"flag", "", {{0, 0, 0}, {2, 1, 1}}, {255, 0, 0, 255}, {}}};
	Area second = typed("second", "", false);
	second.descriptor.collectableMap = "./second_coins.bdae";
	second.scenes[second.descriptor.collectableMap] = {{"coinC", "attach=./coin.bdae", {{0, 0, 0}, {1, 1, 1}}, {}, {}}};
	Level level;
	level.areas = {first, second};
	write(level);
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });

	// One object serves one node in each area, so coinC takes over an object already made for the
	// first area: two objects for three coins.
	ASSERT_EQ(world->m_attachableObjectList.size(), 2u) << "two in the first area, the second area reuses one";
	for (Collectable* coin : world->m_attachableObjectList)
	{
		EXPECT_STREQ(coin->getBDAE(), "./coin.bdae");
		EXPECT_EQ(coin->GetAttachNode(), nullptr) << "hung again by the collectables logic";
		EXPECT_EQ(coin->GetSceneNode()->getParent(), world->GetLevelSceneManager()->getRootSceneNode());
		EXPECT_FALSE(coin->GetSceneNode()->isVisible());
		// Attach records are indexed by area. Object 0 has one for both areas, object 1 only for
		// the first, which has the second coin.
		EXPECT_NE(coin->m_attachInfo[0].sceneNodeInfo, nullptr);
		EXPECT_FALSE(coin->m_attachInfo[0].collected);
	}
	EXPECT_NE(world->m_attachableObjectList[0]->m_attachInfo[1].sceneNodeInfo, nullptr);
	EXPECT_EQ(world->m_attachableObjectList[1]->m_attachInfo[1].sceneNodeInfo, nullptr);
	// Matches the first area's three attach nodes: coinA, coinB and the pole from the effects map.
	// Only the pole's flag is in the static list.
	EXPECT_EQ(world->m_attachableSceneNodeList[0].size(), 3u);
	ASSERT_EQ(world->m_staticAttachableSceneNodeList[0].size(), 1u);
	zaz::scene::ISceneNode* flag = world->m_staticAttachableSceneNodeList[0][0]->GetSceneNode();
	ASSERT_NE(flag, nullptr);
	ASSERT_NE(flag->getParent(), nullptr);
	// Unlike the coins, which wait hidden under the root, the flag hangs from its own node
	// straight after loading.
	EXPECT_STREQ(flag->getParent()->getName(), "pole");
	quiet([&] { world->Unload(); });
	EXPECT_TRUE(world->m_attachableObjectList.empty());
}
} // namespace

namespace
{
// Off every area (a skater falling off the park) the collectables hang nowhere: the updates that run every
// frame leave them alone, instead of logging a line a frame for each; back in an area, they work again.
TEST_F(AreaStaticMeshes, WithNoLiveAreaTheCollectablesAreLeftAloneWithoutALogLine)
{
	Area area = typed("first", "", false);
	area.descriptor.collectableMap = "./first_coins.bdae";
	area.scenes[area.descriptor.collectableMap] = {{"coin", "attach=./coin.bdae", {{0, 0, 0}, {1, 1, 1}}, {}, {}}};
	area.scenes["./coin.bdae"] = {{"coin", "", {{0, 0, 0}, {1, 1, 1}}, {255, 255, 0, 255}, {}}};
	Level level;
	level.areas = {area};
	write(level);
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	ASSERT_EQ(world->m_attachableObjectList.size(), 1u);
	Collectable& coin = *world->m_attachableObjectList[0];
	// The first bit marks the only coin as collected.
	unsigned char collected[8] = {1};
	auto playBack = [&] {
		// A new stream for each call, so every playback reads from the first byte.
		BufferStream frame(Stream::MODE_READ, sizeof(collected), collected);
		world->UpdatePlaybackReplay(frame);
	};

	// Set after loading, so the coin exists and only the live area is gone.
	world->m_currentAreaId = -1;
	const std::string log = quiet([&] {
		for (int frame = 0; frame < 30; ++frame)
		{
			playBack();
			world->ResetCollectables(true);
			world->InitCollectables(8);
		}
	});
	EXPECT_EQ(log, "");
	// The replayed bit was set in all 30 rounds and still must not reach the coin.
	EXPECT_FALSE(coin.m_attachInfo[0].collected);

	world->m_currentAreaId = 0;
	// The same bytes now take effect, which shows that the missing area, not the data, held them
	// back before.
	quiet(playBack);
	EXPECT_TRUE(coin.IsCollected(0)) << "the replay's bit";
	quiet([&] { world->Unload(); });
}
} // namespace
