// The incremental level load: its step count, the special areas found by name, the skater's creation, and a
// level loaded, released and loaded again.
#include "LevelTestSupport.h"

#include "effects/Arrow.h"
#include "effects/ComplexSkyBoxSceneNode.h"
#include "effects/SceneNodeTraverseTools.h"
#include "effects/Shadow.h"
#include "npc/NPC.h"
#include "npc/NPCFX.h"

#include "world/SimpleAnimatedWorldObject.h"
#include "world/SpawnPoints.h"
#include "world/WorldSceneTools.h"

#include "IBatchSceneNode.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

using fixtures::level::Area;
using fixtures::level::Level;
using leveltest::FakeSkater;
using leveltest::quiet;
using zaz::core::vector3df;

namespace
{
// The level files, the load and the scene manager used below (write, load, folder, smgr) come from
// LevelFolder, so a test here only describes its level, writes it, and then compares the
// WorldManager's fields with what it wrote.
class LevelLoad : public testing::Test, public leveltest::LevelFolder
{
protected:
	// The physical map's path is built from the descriptor's path, and the same string is the key
	// of the scene, so areas with different files do not share a map. For example "./a.array" and
	// "PARK" give "./a.array_phys.bdae" holding one piece, "PARKfloor". That single piece is what
	// the tests counting static objects rely on.
	static Area namedArea(const std::string& file, const std::string& name)
	{
		Area area;
		area.descriptorFile = file;
		area.descriptor.areaName = name;
		area.descriptor.physicalMap = file + "_phys.bdae";
		area.scenes[area.descriptor.physicalMap] = {{name + "floor", "P=17", {{-100, -100, -10}, {100, 100, 0}}, {}, {}}};
		return area;
	}
};

TEST_F(LevelLoad, StepCountIsTwicePerAreaPlusThirteen)
{
	struct Case
	{
		std::vector<std::string> names;
		int calls;
	};
	// The row without areas fixes the constant part, 13, and the others fix the two steps per
	// area: 2 * 2 + 13 = 17 and 2 * 3 + 13 = 19. A step added to the load for each area or once
	// per level changes these numbers differently.
	const Case cases[] = {{{}, 13}, {{"NORTHROADS", "XBGNDX"}, 17}, {{"A", "B", "C"}, 19}};
	for (const Case& c : cases)
	{
		Level level;
		// The index in the file name gives each area its own descriptor file, whatever the area is
		// called.
		for (size_t i = 0; i < c.names.size(); ++i)
			level.areas.push_back(namedArea("./area" + std::to_string(i) + ".array", c.names[i]));
		write(level);
		WorldManager* world = WorldManager::CreateInstance(smgr);
		int calls = 0;
		quiet([&] { calls = load(*world); });
		EXPECT_EQ(calls, c.calls) << c.names.size() << " areas";
		EXPECT_EQ(world->m_numArea, static_cast<int>(c.names.size()));
		// Unload has to come before DestroyInstance, which leaves a level scene still in place to
		// its caller. Each row then starts with a new manager, so no count carries over from the
		// row before.
		quiet([&] { world->Unload(); });
		WorldManager::DestroyInstance();
	}
}

TEST_F(LevelLoad, SpecialAreasAreFoundByTheirNames)
{
	Level level;
	// An area's place in this list is its id, which is what the expectations below compare with:
	// "PPLTINS2" is 0 and "BGND" is 4. Reordering the list changes every expected number.
	level.areas = {namedArea("./a.array", "PPLTINS2"), namedArea("./b.array", "MAINROADS"),
		namedArea("./c.array", "ROADSBGND"), namedArea("./d.array", "FCTYINS"), namedArea("./e.array", "BGND")};
	// It still takes slot 5, so the status array has an entry for it, and that entry must read
	// "Unknown" instead of keeping old text.
	level.areas.push_back(Area()); // an area without a descriptor
	write(level);
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	// "ROADSBGND" is a road area: the road test comes first. The last road and building areas win.
	EXPECT_EQ(world->m_nuclearInsideId, 0);
	EXPECT_EQ(world->m_roadId, 2);
	EXPECT_EQ(world->m_factoryInsideId, 3);
	EXPECT_EQ(world->m_buildingsId, 4);
	EXPECT_STREQ(world->m_areaStatus[5].m_areaName, "Unknown");
	EXPECT_STREQ(world->m_areaStatus[1].m_areaName, "MAINROADS");
	quiet([&] { world->Unload(); });

	// The next level, of two plain areas, has none of them.
	level.areas = {namedArea("./a.array", "PARK"), namedArea("./b.array", "STREET")};
	// The same manager loads the second level, so the ids 0, 2, 3 and 4 found before are still its
	// own history. The checks for -1 fail if a load sets the ids on a match without first clearing
	// them.
	write(level);
	quiet([&] { load(*world); });
	EXPECT_EQ(world->m_nuclearInsideId, -1);
	EXPECT_EQ(world->m_roadId, -1);
	EXPECT_EQ(world->m_factoryInsideId, -1);
	EXPECT_EQ(world->m_buildingsId, -1);
	quiet([&] { world->Unload(); });
}

TEST_F(LevelLoad, MissingFixedObjectMapsAreLoggedAndTheSpawnTablesStayReset)
{
	// The spawn table is static and outlives any manager. Filling slot 3 first means the -1 below
	// can come only from the reset made while the manager is created, and not from a slot that was
	// untouched all along.
	ChallengeSpawnPoint::points[3].SetValues(3, zaz::core::vector3df(1, 2, 3), 0, 0, 0);
	std::string log;
	WorldManager* world = nullptr;
	log = quiet([&] { world = WorldManager::CreateInstance(smgr); });
	ASSERT_NE(world, nullptr);
	EXPECT_NE(log.find("wonderland.gmap"), std::string::npos) << log;
	EXPECT_EQ(ChallengeSpawnPoint::GetChallengeSpawn(3).m_challengeId, -1);
}

TEST_F(LevelLoad, TheSkaterIsMadeFromTheStartPointAndPlacedInItsArea)
{
	Level level = fixtures::level::skatePark(leveltest::PRS);
	write(level);
	// The shadow's model has to be in the folder before the load, because the load makes the
	// shadow and the end of this test reads its scene node and position.
	zaz::test::saveBytes(folder / "PlayerShadow.bdae", fixtures::bdae::writeBdae(fixtures::level::piecesScene(
		{{"Player_Shadow", "", {{0, 0, 0}, {1, 1, 1}}, {}, {}}})));
	SkaterSpawn seen;
	zaz::scene::ISceneNode* keptPivot = nullptr;
	zaz::scene::ISceneNode* deck = nullptr;
	// The factory runs during the load and writes to this test's locals by reference, so they are
	// declared before it. The spawn is copied into seen, which lets the checks read it after the
	// load has ended.
	WorldManager::SetSkaterFactory([&](const SkaterSpawn& spawn) -> IWorldSkater* {
		seen = spawn;
		// The position lies in the second area of the skate park, which is why the current area is
		// expected to be 1 after the load and not the first area's 0.
		FakeSkater* skater = new FakeSkater(zaz::core::vector3df(3000, 0, 10));
		skater->m_currentHeight = 7; // the shadow lies this far under the ghost
		// The exporter's leftovers: an empty pivot and a light go, a pivot holding the deck stays.
		smgr->addEmptySceneNode(skater->m_root)->setName("hand_PIVOT");
		smgr->addLightSceneNode(skater->m_root);
		keptPivot = smgr->addEmptySceneNode(skater->m_root);
		keptPivot->setName("board_PIVOT");
		deck = smgr->addEmptySceneNode(keptPivot);
		deck->setName("deck");
		return skater;
	});
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	EXPECT_EQ(seen.spawnWorld, "./park.gmap");
	EXPECT_EQ(seen.spawnPoint, "START");
	// The factory is handed the manager's own ghost, so the ghost must be created before the
	// skater is.
	EXPECT_EQ(seen.ghost, world->m_ghostObject);
	ASSERT_NE(world->GetSkater(), nullptr);
	EXPECT_EQ(static_cast<FakeSkater*>(world->GetSkater())->m_placements, 1);
	EXPECT_EQ(world->m_currentAreaStatusId, 1) << "the skater stands in the pipe area";
	EXPECT_EQ(world->GetSkater()->GetRootSceneNode()->getParent(), world->GetLevelSceneManager()->getRootSceneNode());
	// The factory hung three children under the skater's root. The empty pivot and the light are
	// removed, which leaves one, and comparing pointers proves that it is the original pivot and
	// not a rebuilt one.
	const auto& children = world->GetSkater()->GetRootSceneNode()->getChildren();
	ASSERT_EQ(children.getSize(), 1u) << "only the pivot that holds the deck is left";
	EXPECT_EQ(*children.begin(), keptPivot);
	EXPECT_EQ(deck->getParent(), keptPivot);
	ASSERT_NE(world->m_shadow, nullptr);
	ASSERT_NE(world->m_shadow->GetSceneNode(), nullptr);
	// The ghost's origin is read after the load instead of being written here as numbers, so the
	// check holds wherever the start point puts it: same x and y, and z lowered by the current
	// height of 7.
	const btVector3 ghost = world->m_ghostObject->getWorldTransform().getOrigin();
	EXPECT_EQ(world->m_shadow->GetSceneNode()->getPosition(), vector3df(ghost.x(), ghost.y(), ghost.z() - 7))
		<< "the load places the shadow under the skater";
	quiet([&] { world->Unload(); });
}

TEST_F(LevelLoad, ALevelLoadsAgainAfterItWasReleased)
{
	write(fixtures::level::skatePark(leveltest::PRS));
	WorldManager* world = WorldManager::CreateInstance(smgr);
	// The second round uses the same manager, so it fails if Unload leaves anything behind that
	// changes the step count or the number of collision objects.
	for (int round = 0; round < 2; ++round)
	{
		int calls = 0;
		quiet([&] { calls = load(*world); });
		// The skate park has three areas, which makes 19 steps by the same rule as in the step
		// count test.
		EXPECT_EQ(calls, 2 * 3 + 13);
		ASSERT_NE(world->GetDynamicsWorld(), nullptr);
		// Fourteen pieces of collision geometry and the skater's ghost.
		EXPECT_EQ(world->GetDynamicsWorld()->getNumCollisionObjects(), 6 + 3 + 5 + 1);
		// The step counter is the witness here: a load that began again would move it away from
		// the 19 it stopped at.
		world->Load("./skateworld.array");
		EXPECT_EQ(world->m_currentLoadingStep, calls) << "loading a loaded level does nothing";
		quiet([&] { world->Unload(); });
		EXPECT_EQ(world->GetDynamicsWorld(), nullptr);
		EXPECT_EQ(world->GetLevelSceneManager(), nullptr);
		// The flag has to fall with the level. If it stayed set, the next round's load would meet
		// a level that still counts as loaded.
		EXPECT_FALSE(world->m_isDoneLoading);
	}
}
} // namespace

namespace
{
TEST_F(LevelLoad, TheTutorialExitIsFoundOnlyInTheSecondAreaOnceItIsLoaded)
{
	struct Case
	{
		std::vector<std::string> files;
		bool found;
	};
	// The last two rows hold the same two files in a different order, so nothing but the place of
	// "./wonderland.array" decides whether the box is made.
	const Case cases[] = {
		{{"./wonderland.array"}, false},                    // one area: no second area to search
		{{"./wonderland.array", "./town.array"}, false},    // the second area is not yet loaded
		{{"./town.array", "./wonderland.array"}, true},
	};
	for (const Case& c : cases)
	{
		Level level;
		for (const std::string& file : c.files)
		{
			Area area;
			area.descriptorFile = file;
			area.descriptor.informationMap = file + "_info.bdae";
			// Every area gets a "tutoriel" piece, so a box that is not found comes from the rule
			// about the second area and not from a missing piece.
			area.scenes[area.descriptor.informationMap] = {{"tutoriel", "", {{100, 200, 0}, {110, 210, 10}}, {}, {}}};
			level.areas.push_back(area);
		}
		write(level);
		WorldManager* world = WorldManager::CreateInstance(smgr);
		quiet([&] { load(*world); });
		// This stops the test on a mismatch, because the checks below read through the pointer.
		ASSERT_EQ(world->m_leaveTutorialBox != nullptr, c.found) << c.files.size() << " areas";
		if (c.found)
		{
			// The piece spans 100 to 110, 200 to 210 and 0 to 10, so its centre is (105, 205, 5).
			// The box reaches 700 from that centre on each axis, whatever the piece's own size: x
			// runs from -595 to 805.
			EXPECT_EQ(world->m_leaveTutorialBox->MinEdge, vector3df(105 - 700, 205 - 700, 5 - 700));
			EXPECT_EQ(world->m_leaveTutorialBox->MaxEdge, vector3df(105 + 700, 205 + 700, 5 + 700));
		}
		quiet([&] { world->Unload(); });
		WorldManager::DestroyInstance();
	}
}

TEST_F(LevelLoad, TheAreasSceneBoxesHoldTheirContents)
{
	Level level;
	Area area = namedArea("./boxes.array", "BOXES");
	area.descriptor.informationMap = "./boxes_info.bdae";
	area.descriptor.challengeMap = "./boxes_challenges.bdae";
	// The two pieces lie apart so that each gives some of the edges. The zone has the greatest x
	// and y and the least z, the marker the least x and y and the greatest z, and the union is
	// (-300, 50, 0) to (110, 210, 40).
	area.scenes[area.descriptor.informationMap] = {{"zone", "", {{100, 200, 0}, {110, 210, 10}}, {}, {}},
		{"marker", "", {{-300, 50, 20}, {-290, 60, 40}}, {}, {}}};
	// The giver is in a scene of its own and far from the other pieces, so a box that mixed the
	// two scenes would show up in either check.
	area.scenes[area.descriptor.challengeMap] = {{"giver", "", {{400, -500, 5}, {420, -480, 65}}, {}, {}}};
	level.areas = {area};
	write(level);
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	EXPECT_EQ(world->m_areaInformation[0]->getBoundingBox(), zaz::core::aabbox3df(-300, 50, 0, 110, 210, 40));
	EXPECT_EQ(world->m_areaChallenges[0]->getBoundingBox(), zaz::core::aabbox3df(400, -500, 5, 420, -480, 65));
	quiet([&] { world->Unload(); });
}

TEST_F(LevelLoad, AnAreaWhoseNameDoesNotFitItsStatusIsLoadedEmpty)
{
	Level level;
	// The names lie on both sides of the limit: 20 characters are refused and 15 are kept whole.
	// The refused area comes first, which shows that the load goes on and that the next area keeps
	// its id, 1.
	level.areas = {namedArea("./long.array", std::string(20, 'N')), namedArea("./fits.array", std::string(15, 'F'))};
	write(level);
	WorldManager* world = WorldManager::CreateInstance(smgr);
	const std::string log = quiet([&] { load(*world); });
	EXPECT_STREQ(world->m_areaStatus[0].m_areaName, "Unknown");
	// The descriptor does name a map with one floor piece, so an empty list means that the area's
	// contents were skipped along with its name.
	EXPECT_EQ(world->m_staticObjectsNodeList[0].size(), 0);
	EXPECT_STREQ(world->m_areaStatus[1].m_areaName, std::string(15, 'F').c_str());
	EXPECT_EQ(world->m_staticObjectsNodeList[1].size(), 1);
	// The log names the descriptor file, since the area's own name is the part that could not be
	// stored.
	EXPECT_NE(log.find("long.array"), std::string::npos) << log;
	quiet([&] { world->Unload(); });
}

TEST_F(LevelLoad, TheDistantBatchTakesEachAreasLowResolutionBox)
{
	Level level;
	Area marked = namedArea("./marked.array", "MARKED");
	marked.descriptor.ultralowresMap = "./marked_low.bdae";
	// The hill is much smaller than the box piece beside it, so the expected bounds of -1000 to
	// 1000 show that the piece named BOUNDING_BOX_LOWREZ decides and not the visible contents.
	marked.scenes[marked.descriptor.ultralowresMap] = {{"hill", "", {{0, 0, 0}, {400, 200, 100}}, {}, {}},
		{"BOUNDING_BOX_LOWREZ", "", {{-1000, -1000, 0}, {1000, 1000, 500}}, {}, {}}};
	Area plain = namedArea("./plain.array", "PLAIN");
	plain.descriptor.ultralowresMap = "./plain_low.bdae";
	plain.scenes[plain.descriptor.ultralowresMap] = {{"tower", "", {{500, 500, 0}, {600, 700, 300}}, {}, {}}};
	Area background = namedArea("./bgnd.array", "CITYBGND"); // a background area has no low-resolution scene
	// This scene exists, because the plain area writes it. The empty result for area 2 therefore
	// comes from the area's kind and not from a file that could not be opened.
	background.descriptor.ultralowresMap = "./plain_low.bdae";
	level.areas = {marked, plain, background};
	write(level);
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	EXPECT_EQ(world->m_areaLowResAABB[0], zaz::core::aabbox3df(-1000, -1000, 0, 1000, 1000, 500));
	EXPECT_EQ(world->m_areaLowResAABB[1], zaz::core::aabbox3df(500, 500, 0, 600, 700, 300));
	// The position is the middle of the box: (500 + 600) / 2, (500 + 700) / 2 and (0 + 300) / 2.
	EXPECT_EQ(world->m_areaLowResPosition[1], vector3df(550, 600, 150));
	// An area without a low-resolution scene gets this small box around the origin, so the field
	// holds a valid box even then.
	EXPECT_EQ(world->m_areaLowResAABB[2], zaz::core::aabbox3df(-1, -1, -1, 1, 1, 1));
	// The first index is the area and the second the piece within it. The plain area has one
	// tower, so slot 0 is filled and slot 1 stays null.
	ASSERT_NE(world->m_batchResInformationList[1][0], nullptr);
	EXPECT_EQ(world->m_batchResInformationList[2][0], nullptr);
	EXPECT_EQ(world->m_batchResInformationList[1][1], nullptr);
	ASSERT_NE(world->m_lodBatchSceneNode, nullptr);
	EXPECT_TRUE(world->m_lodBatchSceneNode->isVisible());
	EXPECT_EQ(world->m_areaLowRes[0], nullptr) << "only the batch remains";
	quiet([&] { world->Unload(); });
}
} // namespace

namespace
{
// Releasing a level is its caller's part (Unload): neither the manager's end nor a new load's first step
// releases the level scene still in place.
TEST_F(LevelLoad, ALevelStillInPlaceIsLeftToItsCaller)
{
	for (const bool destroyed : {true, false})
	{
		zaz::scene::ISceneManager* earlier = smgr->createNewSceneManager(false);
		earlier->addEmptySceneNode();
		// A new scene manager starts with one reference, and this adds a second. One stands for
		// the level's, handed over through the rendering pass below, and the other keeps the
		// object alive for the checks at the end.
		earlier->grab();
		WorldManager* world = WorldManager::CreateInstance(smgr);
		world->m_lodRenderingPass[0].m_sceneManager = earlier;
		std::string log;
		if (destroyed)
			log = quiet([] { WorldManager::DestroyInstance(); });
		else
		{
			write(fixtures::level::skatePark(leveltest::PRS));
			// Step 0 alone is run, since that is the step which puts the new level's scene in
			// place of the earlier one.
			log = quiet([&] { world->LoadIncremental("./skateworld.array", 0); });
			EXPECT_NE(world->m_lodRenderingPass[0].m_sceneManager, earlier) << "the new level's own scene";
			quiet([&] { world->Unload(); });
			WorldManager::DestroyInstance();
		}
		// The one child is the empty node added above. It shows that the earlier scene was neither
		// cleared nor used for the new level.
		EXPECT_EQ(earlier->getRootSceneNode()->getChildren().getSize(), 1u) << destroyed;
		EXPECT_EQ(log, "") << destroyed;
		// The level's own reference, when it was left to the caller, and the test's.
		const bool leftToCaller = earlier->getReferenceCount() == 2;
		EXPECT_TRUE(leftToCaller) << destroyed;
		// The level's reference is dropped here only if it is still there. With another count,
		// dropping twice could release the scene once too often and crash instead of reporting the
		// failure.
		if (leftToCaller)
			earlier->drop();
		earlier->drop();
	}
}

TEST_F(LevelLoad, WithoutASceneManagerTheLoadStopsAtOnce)
{
	write(fixtures::level::skatePark(leveltest::PRS));
	WorldManager* world = nullptr;
	quiet([&] { world = WorldManager::CreateInstance(nullptr); });
	// Load runs the steps by itself, so it has to notice the failed first step and stop. The
	// counter at 1 shows that no later step was tried.
	std::string log = quiet([&] { world->Load("./skateworld.array"); });
	EXPECT_FALSE(world->m_isDoneLoading);
	EXPECT_EQ(world->m_currentLoadingStep, 1);
	EXPECT_NE(log.find("no scene manager"), std::string::npos) << log;
	WorldManager::DestroyInstance();
	world = WorldManager::CreateInstance(smgr);
	// A load cannot be entered halfway: this new manager has not run step 0, so step 4 is refused
	// with -1 and a log line instead of working on a scene that does not exist.
	log = quiet([&] { EXPECT_EQ(world->LoadIncremental("./skateworld.array", 4), -1); });
	EXPECT_NE(log.find("first step"), std::string::npos) << log;
}
} // namespace

namespace
{
TEST_F(LevelLoad, SpeedEffectsWaitHiddenOverTheSceneWithoutDepth)
{
	Level level = fixtures::level::skatePark(leveltest::PRS);
	write(level);
	zaz::test::saveBytes(folder / "SFX_speedEffect2.bdae",
		fixtures::bdae::writeBdae(fixtures::level::piecesScene({{"streak", "", {{0, 0, 0}, {1, 1, 1}}, {}, {}}})));
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	zaz::scene::ISceneNode* root = world->GetLevelSceneManager()->getRootSceneNode();
	ASSERT_NE(world->m_sfxSpeedEffect2, nullptr);
	zaz::scene::ISceneNode* streak = world->m_sfxSpeedEffect2->GetSceneNode();
	ASSERT_NE(streak, nullptr);
	EXPECT_EQ(streak->getParent(), root);
	EXPECT_FALSE(streak->isVisible());
	std::vector<zaz::scene::ISceneNode*> nodes;
	// The layer and the depth flags are set on each node and material, so the whole tree under the
	// effect is walked, not just its root.
	WorldSceneTools::CollectTree(streak, nodes);
	int materials = 0;
	for (zaz::scene::ISceneNode* node : nodes)
	{
		EXPECT_EQ(node->getRenderingLayer(), -900);
		for (zaz::u32 m = 0; m < node->getMaterialCount(); ++m, ++materials)
		{
			EXPECT_FALSE(node->getMaterial(m)->getFlag(zaz::video::EMF_ZBUFFER));
			EXPECT_FALSE(node->getMaterial(m)->getFlag(zaz::video::EMF_ZWRITE_ENABLE));
		}
	}
	// Without this count the loops above would pass on a tree that has no materials at all.
	EXPECT_GT(materials, 0);
	ASSERT_NE(world->m_grindEffect, nullptr);
	// The timer rests at -1 while no timed effect runs, the same value that a stopped effect
	// leaves.
	EXPECT_EQ(world->m_sfxSpeedEffectTimer, -1.0f);
	quiet([&] { world->Unload(); });
	EXPECT_EQ(world->m_sfxSpeedEffect2, nullptr);
}
} // namespace

namespace
{
class LevelEffects : public testing::Test, public leveltest::LevelFolder
{
protected:
	//! The skate park with a sky of a box and a sun marker at (300, -200, 4000).
	void writeParkWithSun()
	{
		// The park is written first because it brings a sky scene of its own, an empty one. The
		// sky saved next takes its place, and the other order would lose the sun.
		write(fixtures::level::skatePark(leveltest::PRS));
		zaz::test::saveBytes(folder / "park_sky.bdae",
			fixtures::bdae::writeBdae(fixtures::level::piecesScene({
				{"SKY_skybox", "", {{-10, -10, -10}, {10, 10, 10}}, {}, {}},
				{"sun", "", {{299, -201, 3999}, {301, -199, 4001}}, {}, {}}})));
		// The four models share one small scene whose piece is named "Player_Shadow". The tests
		// need the files to load and give a node, not to look like anything.
		for (const char* model : {"PlayerShadow.bdae", "playerArrow.bdae", "CHAR_TATOOGUY.bdae", "CHAR_GENGIRL.bdae"})
			zaz::test::saveBytes(folder / model, fixtures::bdae::writeBdae(fixtures::level::piecesScene(
				{{"Player_Shadow", "", {{0, 0, 0}, {1, 1, 1}}, {}, {}}})));
	}
	// A null node gives false, so a missing object fails the expectation instead of crashing the
	// test.
	static bool isChildOf(zaz::scene::ISceneNode* node, zaz::scene::ISceneNode* parent)
	{
		return node && node->getParent() == parent;
	}
};

TEST_F(LevelEffects, TheSkyIsBuiltAsASkyAndItsSunBecomesAGlow)
{
	writeParkWithSun();
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	zaz::scene::ISceneNode* root = world->GetLevelSceneManager()->getRootSceneNode();
	ASSERT_NE(world->m_skyBoxNode, nullptr);
	std::vector<zaz::scene::ISceneNode*> nodes;
	WorldSceneTools::CollectTree(world->m_skyBox, nodes);
	int skyMeshes = 0;
	// The comparison adds 1 for each node that is a sky mesh and 0 for the rest.
	for (zaz::scene::ISceneNode* node : nodes)
		skyMeshes += dynamic_cast<ComplexSkyBoxSceneNode*>(node) != nullptr;
	EXPECT_EQ(skyMeshes, 2); // the box and the sun marker, both drawn as sky
	ASSERT_NE(world->m_sunGlow, nullptr);
	EXPECT_TRUE(isChildOf(world->m_sunGlow, root));
	EXPECT_NE(world->m_textureSunGlow, nullptr);
	zaz::scene::ISceneNode* sun = SceneNodeTraverseTools::FindSceneNode(world->m_skyBox, "sun");
	ASSERT_NE(sun, nullptr);
	// The marker stays in the sky's tree but is hidden, since the glow under the level's root is
	// shown in its place.
	EXPECT_FALSE(sun->isVisible());
	quiet([&] { world->Unload(); });
	EXPECT_EQ(world->m_sunGlow, nullptr);
	EXPECT_EQ(world->m_textureSunGlow, nullptr);
}

TEST_F(LevelEffects, ASkyWithoutSunHasNoGlow)
{
	write(fixtures::level::skatePark(leveltest::PRS)); // its sky scene is empty
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	EXPECT_EQ(world->m_sunGlow, nullptr);
	EXPECT_NE(world->m_skyBox, nullptr);
	quiet([&] { world->Unload(); });
}

TEST_F(LevelEffects, ShadowArrowAndChallengeGiversHangUnderTheLevelByGameType)
{
	struct Case
	{
		int gameType;
		bool givers;
	};
	// The player is the first generic character: the first giver's character is the first skater instead.
	World::GetInstance().m_character = 6;
	// Both game types are tried because the givers' effects depend on them, while the shadow, the
	// arrow and the characters do not.
	for (const Case c : {Case{World::GAME_TYPE_CAREER, true}, Case{World::GAME_TYPE_FREE_RIDE, false}})
	{
		// The game type is set before the load, because the load is what decides whether the
		// effects are made.
		World::GetInstance().m_gameType = c.gameType;
		writeParkWithSun();
		WorldManager* world = WorldManager::CreateInstance(smgr);
		quiet([&] { load(*world); });
		zaz::scene::ISceneNode* root = world->GetLevelSceneManager()->getRootSceneNode();
		ASSERT_NE(world->m_shadow, nullptr);
		ASSERT_NE(world->m_arrow, nullptr);
		EXPECT_TRUE(isChildOf(world->m_shadow->GetSceneNode(), root));
		EXPECT_TRUE(isChildOf(world->m_arrow->GetSceneNode(), root));
		EXPECT_FALSE(world->m_arrow->GetSceneNode()->isVisible()) << "no challenge runs at load";
		for (NPCFX* effect : world->m_NPCFX)
		{
			EXPECT_EQ(effect != nullptr, c.givers);
			if (effect)
			{
				EXPECT_TRUE(isChildOf(effect->GetSceneNode(), root));
			}
		}
		for (NPC* character : world->m_NPC)
		{
			ASSERT_NE(character, nullptr) << "the characters exist in every game type";
			ASSERT_NE(character->GetSceneNode(), nullptr) << "built from the substituted models";
			EXPECT_EQ(character->GetSceneNode()->getParent(), nullptr) << "shown only by a giver";
		}
		quiet([&] { world->Unload(); });
		EXPECT_EQ(world->m_shadow, nullptr);
		EXPECT_EQ(world->m_NPCFX[0], nullptr);
		EXPECT_EQ(world->m_NPC[0], nullptr);
		WorldManager::DestroyInstance();
	}
	// World is shared by the whole test program, so the character is put back for the tests that
	// follow.
	World::GetInstance().m_character = 0;
}
} // namespace
