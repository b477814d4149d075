// Which parts of the level are drawn: whole areas at full or lower resolution by the viewer's distance,
// interiors that hide the city and the sky, level-of-detail pieces and the helicopter ride's pieces on an
// injected clock, challenge markers, and the plane-set tests.
#include "GLESDriverTestSupport.h"
#include "LevelTestSupport.h"

#include "world/IsInFrustum.h"
#include "world/MyBatchNode.h"

#include "osTimer.h"

#include <memory>

using fixtures::level::Area;
using fixtures::level::Level;
using zaz::core::aabbox3df;
using zaz::core::vector3df;

namespace
{
zaz::u32 s_now = 0;
zaz::u32 fakeClock()
{
	return s_now;
}

//! Three areas with empty batch nodes, a low-resolution piece each, and a skater; no level is loaded.
class AreaVisibility : public testing::Test, public leveltest::LevelFolder
{
protected:
	void SetUp() override
	{
		leveltest::quiet([this] { world = WorldManager::CreateInstance(smgr); });
		world->m_skater = &skater;
		world->m_numArea = 3;
		for (int area = 0; area < 3; ++area)
		{
			batches[area].reset(new MyBatchNode());
			world->m_batchSceneNode[area] = batches[area].get();
			world->m_batchResInformationList[area][0] = &lowRes[area];
			world->m_areaTransparent[area] = transparent[area].get();
			// Area i's low-resolution box: 100 units wide around x = 10000 i.
			world->m_areaLowResAABB[area] = aabbox3df(10000.0f * area - 50, -50, -50, 10000.0f * area + 50, 50, 50);
		}
		world->m_skyBox = &sky;
		world->m_sunGlow = &glow;
	}
	void TearDown() override
	{
		world->m_skater = nullptr;
		world->m_skyBox = world->m_sunGlow = nullptr;
		for (int area = 0; area < 3; ++area)
		{
			world->m_batchSceneNode[area] = nullptr;
			world->m_batchResInformationList[area][0] = nullptr;
			world->m_areaTransparent[area] = nullptr;
		}
		world->m_numArea = 0;
	}
	void standAt(const vector3df& p)
	{
		skater.m_root->setPosition(p);
		skater.m_root->updateAbsolutePosition(false);
	}
	bool fullResolution(int area) const { return batches[area]->isVisible(); }

	WorldManager* world = nullptr;
	leveltest::FakeSkater skater{vector3df()};
	struct Dropper
	{
		void operator()(zaz::scene::ISceneNode* node) const { node->drop(); }
	};
	std::unique_ptr<MyBatchNode, Dropper> batches[3];
	std::unique_ptr<zaz::scene::ISceneNode, Dropper> transparent[3] = {
		std::unique_ptr<zaz::scene::ISceneNode, Dropper>(new zaz::scene::CEmptySceneNode(-1)),
		std::unique_ptr<zaz::scene::ISceneNode, Dropper>(new zaz::scene::CEmptySceneNode(-1)),
		std::unique_ptr<zaz::scene::ISceneNode, Dropper>(new zaz::scene::CEmptySceneNode(-1))};
	BatchLodInformation lowRes[3];
	zaz::scene::CEmptySceneNode sky{-1}, glow{-1};
};

TEST_F(AreaVisibility, AnAreaIsDrawnInFullWithin2000UnitsOfItsLowResolutionBox)
{
	world->m_currentAreaId = 0;
	struct Case
	{
		float x; // the viewer; area 1's box ends at x = 10050
		bool full;
	};
	for (const Case c : {Case{10050 + 1999, true}, Case{10050 + 2001, false}, Case{10000 - 50 - 1999, true}})
	{
		standAt(vector3df(c.x, 0, 0));
		world->UpdateVisibility();
		EXPECT_EQ(fullResolution(1), c.full) << "viewer at x " << c.x;
		EXPECT_EQ(lowRes[1].m_visible, !c.full);
		EXPECT_EQ(transparent[1]->isVisible(), c.full);
		EXPECT_TRUE(fullResolution(0)) << "the live area is always in full";
		EXPECT_FALSE(lowRes[0].m_visible);
	}
}

TEST_F(AreaVisibility, InsideAnInteriorOnlyItIsDrawnAndTheSkyIsHidden)
{
	world->m_factoryInsideId = 2;
	world->m_roadId = 0;
	standAt(vector3df(20000, 0, 0));
	world->m_currentAreaId = 2;
	world->UpdateVisibility();
	EXPECT_FALSE(sky.isVisible());
	EXPECT_FALSE(glow.isVisible());
	EXPECT_TRUE(fullResolution(2));
	EXPECT_FALSE(fullResolution(1));
	EXPECT_FALSE(transparent[1]->isVisible());
	EXPECT_FALSE(lowRes[1].m_visible) << "not even far away";
	// Stepping into the road area shows the sky again and hides the interior.
	world->m_currentAreaId = 0;
	world->UpdateVisibility();
	EXPECT_TRUE(sky.isVisible());
	EXPECT_TRUE(glow.isVisible());
	EXPECT_FALSE(fullResolution(2));
	EXPECT_TRUE(fullResolution(0));
}

// The area status box of a point: the first area in order whose box holds it, the road and the buildings
// areas aside; the buildings area when none does.
TEST_F(AreaVisibility, ThePointsStatusAreaIsTheFirstBoxHoldingItBesideRoadAndBuildings)
{
	const aabbox3df wide(-100, -100, -100, 100, 100, 100);
	for (int area = 0; area < 3; ++area)
		world->m_areaStatus[area].m_aabb = wide;
	world->m_areaStatus[2].m_aabb = aabbox3df(0, 0, 0, 300, 300, 300);
	const struct
	{
		int road, buildings;
		vector3df point;
		int status;
	} cases[] = {
		{-1, -1, {50, 50, 50}, 0},    // all three hold it: the first
		{0, -1, {50, 50, 50}, 1},     // the road is passed over
		{0, 1, {50, 50, 50}, 2},      // so are the buildings
		{-1, -1, {200, 200, 200}, 2}, // only the last holds it
		{-1, -1, {100, 100, 100}, 0}, // bounds included
		{-1, 1, {900, 0, 0}, 1},      // none: the buildings area
		{-1, -1, {900, 0, 0}, -1},
	};
	for (const auto& c : cases)
	{
		world->m_roadId = c.road;
		world->m_buildingsId = c.buildings;
		EXPECT_EQ(world->GetAreaStatusId(c.point), c.status) << c.road << " " << c.buildings << " " << c.point.X;
	}
	world->m_roadId = world->m_buildingsId = -1;
}

TEST_F(AreaVisibility, OffEveryAreaOfAWorldWithoutInteriorsTheCityStaysDrawn)
{
	ASSERT_EQ(world->m_factoryInsideId, -1);
	ASSERT_EQ(world->m_nuclearInsideId, -1);
	world->m_currentAreaId = -1;
	standAt(vector3df(0, 0, 0));
	world->UpdateVisibility();
	EXPECT_TRUE(sky.isVisible());
	EXPECT_TRUE(fullResolution(0)) << "the viewer stands in area 0's box";
	EXPECT_TRUE(transparent[0]->isVisible());
	EXPECT_TRUE(lowRes[1].m_visible) << "a far area keeps its low-resolution piece";
}

TEST_F(AreaVisibility, PerNodeLevelOfDetailFollowsItsBandAndCutScenesDoNotChangeIt)
{
	// Pieces of half-diagonal sqrt(3) x 100 = 173.2 at distance 500 from the eye: 326.8 away.
	auto piece = [](float lodMin, float lodMax) {
		auto* node = new zaz::scene::CEmptySceneNode(-1);
		auto* info = new SceneNodeInformation();
		info->m_lodInformation = new LodInformation();
		info->m_lodInformation->m_aabb = aabbox3df(400, -100, -100, 600, 100, 100);
		info->m_lodInformation->m_position = vector3df(500, 0, 0);
		info->m_lodInformation->m_lodMin = lodMin;
		info->m_lodInformation->m_lodMax = lodMax;
		node->setGameData(info);
		return node;
	};
	zaz::scene::CEmptySceneNode* near = piece(0, 326);
	zaz::scene::CEmptySceneNode* far = piece(326, 1000);
	zaz::scene::CEmptySceneNode* bare = new zaz::scene::CEmptySceneNode(-1);
	world->m_defaultStaticLodSceneNodeList[0] = {near, far, bare};
	standAt(vector3df(0, 0, 0));
	world->UpdateLOD(nullptr);
	EXPECT_FALSE(near->isVisible());
	EXPECT_TRUE(far->isVisible());
	EXPECT_FALSE(bare->isVisible()) << "no level-of-detail record: hidden";
	world->m_defaultStaticLodSceneNodeList[0].clear();
	for (zaz::scene::ISceneNode* node : {near, far, bare})
	{
		delete WorldManager::GetInformation(node); // with its level-of-detail record
		node->drop();
	}
}

TEST_F(AreaVisibility, DuringACutSceneBatchPiecesCountAsAtTheEyeWhilePerNodePiecesKeepTheirDistance)
{
	// Pieces 100 units wide centred 1500 units from the eye: 1500 - 86.6 = 1413.4 away.
	const aabbox3df box(1450, -50, -50, 1550, 50, 50);
	auto batchPiece = [&box](float lodMin, float lodMax) {
		BatchLodInformation piece;
		piece.m_aabb = box;
		piece.m_position = box.getCenter();
		piece.m_lodMin = lodMin;
		piece.m_lodMax = lodMax;
		return piece;
	};
	BatchLodInformation nearPiece = batchPiece(0, 500), farPiece = batchPiece(1000, 2000);
	world->m_batchLodInformationList[0] = {&nearPiece, nullptr, &farPiece}; // empty entries are skipped
	zaz::scene::CEmptySceneNode farNode(-1);
	SceneNodeInformation info;
	LodInformation lod;
	lod.m_aabb = box;
	lod.m_position = box.getCenter();
	lod.m_lodMin = 1000;
	lod.m_lodMax = 2000;
	info.m_lodInformation = &lod;
	farNode.setGameData(&info);
	world->m_defaultStaticLodSceneNodeList[0] = {&farNode};
	standAt(vector3df(0, 0, 0));
	for (bool cutScene : {false, true})
	{
		world->m_isCutScenePlaying = cutScene;
		world->UpdateLOD(nullptr);
		EXPECT_EQ(nearPiece.m_visible, cutScene) << (cutScene ? "cut-scene" : "play");
		EXPECT_EQ(farPiece.m_visible, !cutScene) << (cutScene ? "cut-scene" : "play");
		EXPECT_TRUE(farNode.isVisible()) << (cutScene ? "cut-scene" : "play");
	}
	world->m_isCutScenePlaying = false;
	world->m_batchLodInformationList[0].clear();
	world->m_defaultStaticLodSceneNodeList[0].clear();
	info.m_lodInformation = nullptr;
	farNode.setGameData(nullptr);
}

TEST_F(AreaVisibility, ChallengeGlowMarkersFollowTheSkatersFlagsAndRefuseUnknownGlowIds)
{
	struct Case
	{
		int glowId;
		bool flag;
		bool shown;
	};
	const Case cases[] = {{5, true, true}, {5, false, false}, {IWorldSkater::GLOW_SLOTS, true, false}};
	skater.m_challengeId = 3;
	for (const Case& c : cases)
	{
		zaz::scene::CEmptySceneNode marker(-1);
		SceneNodeInformation info;
		info.m_glowId = c.glowId;
		info.m_challengeId = 3;
		info.m_visibility = 2;
		marker.setGameData(&info);
		marker.setVisible(false);
		skater.m_ChallengeVisibility[5] = c.flag;
		world->UpdateVisibilityChallengeNode(&marker);
		EXPECT_EQ(marker.isVisible(), c.shown) << "glow id " << c.glowId;
		marker.setGameData(nullptr);
	}
}

TEST_F(AreaVisibility, GlowObjectsAreCountedForEveryChallengeIdUpToTheGlowTable)
{
	struct Case
	{
		int challengeId;
		int objects;  // glowing objects the level tags with that id
		int counted;  // what the skater's table holds for it afterwards
		bool warned;
	};
	const Case cases[] = {{3, 2, 2, false},
	                      {45, 1, 1, false}, // a tutorial challenge's objects count too
	                      {7, 40, IWorldSkater::GLOW_SLOTS - 1, false},
	                      {46, 1, 0, true},
	                      {0, 1, 0, true}};
	for (const Case& c : cases)
	{
		const std::string log = leveltest::quiet([&] {
			for (int i = 0; i < c.objects; ++i)
				world->CountGlowObject(c.challengeId);
		});
		if (c.challengeId > 0 && c.challengeId < IWorldSkater::CHALLENGE_RECORDS)
		{
			EXPECT_EQ(skater.m_numChallengeVisibleObjects[c.challengeId], c.counted) << "challenge " << c.challengeId;
		}
		EXPECT_EQ(log.find("out of range") != std::string::npos, c.warned) << "challenge " << c.challengeId;
	}
	// Showing the most a challenge can have lights every glow number of the table and no other.
	skater.SetChallengeObjectsVisible(7, true);
	EXPECT_FALSE(skater.m_ChallengeVisibility[0]);
	for (int glow = 1; glow < IWorldSkater::GLOW_SLOTS; ++glow)
		EXPECT_TRUE(skater.m_ChallengeVisibility[glow]) << glow;
}

TEST(PlaneSets, PointsAndBoxesAreOutsideOnlyWhenWhollyInFrontOfOnePlane)
{
	// The unit cube [0, 1]^3 as six planes facing outwards.
	const zaz::core::plane3df cube[6] = {{{1, 0, 0}, -1}, {{-1, 0, 0}, 0}, {{0, 1, 0}, -1}, {{0, -1, 0}, 0},
		{{0, 0, 1}, -1}, {{0, 0, -1}, 0}};
	struct Case
	{
		const char* what;
		aabbox3df box;
		bool inside;
	};
	const Case cases[] = {
		{"within", {0.2f, 0.2f, 0.2f, 0.8f, 0.8f, 0.8f}, true},
		{"straddling the +X face", {0.5f, 0.2f, 0.2f, 1.5f, 0.8f, 0.8f}, true},
		{"beyond +X", {1.5f, 0.2f, 0.2f, 2.5f, 0.8f, 0.8f}, false},
		{"below", {0.2f, 0.2f, -3, 0.8f, 0.8f, -2}, false},
	};
	for (const Case& c : cases)
		EXPECT_EQ(IsInFrustum(c.box, cube, 6), c.inside) << c.what;
	const vector3df none[1];
	EXPECT_TRUE(IsInFrustum(none, 0, cube, 0)) << "no planes: inside, even with no points";
	EXPECT_FALSE(IsInFrustum(none, 0, cube, 6)) << "no points: outside";
}

//! A level, batched by the real driver, whose area holds a piece for the ride only and one hidden during it.
class HelicopterPieces : public zaz::test::GLESDriverTest
{
protected:
	void SetUp() override
	{
		GLESDriverTest::SetUp();
		ASSERT_NE(Driver, nullptr);
		folder.reset(new leveltest::LevelFolder(Driver));
	}
	void TearDown() override
	{
		zaz::os::Timer::setRealTimeSource(nullptr);
		folder.reset();
		GLESDriverTest::TearDown();
	}
	std::unique_ptr<leveltest::LevelFolder> folder;
};

TEST_F(HelicopterPieces, RidePiecesShowOnlyDuringTheRideAndTheOthersComeBack5000msAfter)
{
	Level level;
	Area area;
	area.descriptorFile = "./heli.array";
	area.descriptor.foregroundMap = "./heli.bdae";
	area.scenes[area.descriptor.foregroundMap] = {
		{"ride", "lod=0\nhelicopter=1", {{-150, -50, 0}, {-50, 50, 100}}, {255, 0, 0, 255}, {}},
		{"ground", "lod=0\nhelicopter=0", {{50, -50, 0}, {150, 50, 100}}, {0, 255, 0, 255}, {}},
	};
	level.areas = {area};
	folder->write(level);
	WorldManager* world = WorldManager::CreateInstance(folder->smgr);
	leveltest::quiet([&] { folder->load(*world); });
	leveltest::FakeSkater skater{vector3df()};
	world->m_skater = &skater;
	auto* batch = dynamic_cast<MyBatchNode*>(world->m_batchSceneNode[0]);
	ASSERT_NE(batch, nullptr);
	batch->setVisible(true);
	auto shown = [batch](int helicopterId) {
		int count = 0, visible = 0;
		batch->VisitSegments([&](MySegment& segment) {
			if (segment.m_batchNodeInformation && segment.m_batchNodeInformation->m_helicopterId == helicopterId)
			{
				++count;
				visible += segment.isVisible();
			}
		});
		return count > 0 && visible == count;
	};
	zaz::os::Timer::setRealTimeSource(&fakeClock);
	struct Step
	{
		zaz::u32 now;
		bool onHelicopter;
		bool ride, ground;
	};
	const Step steps[] = {
		{100000, true, true, false},  // riding
		{100016, false, false, false}, // just off: the ride's pieces go at once, the others wait
		{104999, false, false, false},
		{105001, false, false, true}, // more than 5000 ms after the ride
	};
	for (const Step& s : steps)
	{
		s_now = s.now;
		skater.m_isOnHelicopter = s.onHelicopter;
		world->UpdateLOD(nullptr);
		EXPECT_EQ(shown(1), s.ride) << "at " << s.now;
		EXPECT_EQ(shown(0), s.ground) << "at " << s.now;
	}
	world->m_skater = nullptr;
	leveltest::quiet([&] { world->Unload(); });
}
} // namespace
