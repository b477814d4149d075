// The game records read from level nodes' user text (level-of-detail keys, billboards, zones, characters,
// glow and grind counters), and zones, sound zones and spawn zones found in a loaded level.
#include "LevelTestSupport.h"

#include "world/SceneNodeInformation.h"
#include "world/ZoneInformation.h"

#include <functional>

using fixtures::level::Area;
using fixtures::level::Level;
using fixtures::level::Piece;
using leveltest::FakeSkater;
using leveltest::quiet;
using zaz::core::vector3df;

namespace
{
//! A node carrying a user text, as level scene nodes do.
class TextNode : public zaz::scene::CEmptySceneNode
{
public:
	// The text is moved into the node, so the pointer handed out by getUserPropertyStr stays valid
	// for as long as the node lives, whatever happened to the caller's string.
	explicit TextNode(std::string text) : CEmptySceneNode(-1), m_text(std::move(text)) {}
	const zaz::c8* getUserPropertyStr() const override { return m_text.c_str(); }

private:
	std::string m_text;
};

// Runs the information pass on single nodes, without loading a level. The world, the skater and
// its counters last for one test, so what one read adds to a counter is still there for the next
// read of that test.
class NodeText : public testing::Test, public leveltest::LevelFolder
{
protected:
	NodeText()
	{
		// Creation goes through quiet, which captures what is printed, so it does not mix with the
		// test's own output.
		quiet([this] { world = WorldManager::CreateInstance(smgr); });
		// The skater has to be in place before the first read, because glow and grind texts count
		// their objects in its tables.
		skater = new FakeSkater(vector3df(0, 0, 0));
		world->m_skater = skater;
	}
	~NodeText() override
	{
		// The world's pointer is cleared before the skater is deleted, so the world holds no
		// dangling pointer while the base classes are torn down after this body.
		world->m_skater = nullptr;
		delete skater;
		for (TextNode* node : nodes)
		{
			// The record was allocated by read and is deleted here by hand. It has to be looked up
			// through the node, so this comes before the drop that gives up the creator's
			// reference.
			delete WorldManager::GetInformation(node);
			node->drop();
		}
	}

	//! The record of a node with this text, read as the information pass reads it.
	SceneNodeInformation& read(const std::string& text, std::string* log = nullptr)
	{
		// Each call makes a new node, so flags of one text cannot leak into the next. The node is
		// kept in the list until the fixture ends, which keeps the returned reference usable after
		// later reads.
		TextNode* node = new TextNode(text);
		nodes.push_back(node);
		// An empty record is attached before the pass runs on the node, and the record is then
		// read back through GetInformation.
		node->setGameData(new SceneNodeInformation());
		const std::string said = quiet([&] { world->ProcessSceneNodeInformation(node); });
		// The log is replaced, not appended to, so a search in it sees the messages of the latest
		// read alone.
		if (log)
			*log = said;
		return *WorldManager::GetInformation(node);
	}

	WorldManager* world = nullptr;
	FakeSkater* skater = nullptr;
	std::vector<TextNode*> nodes;
};

TEST_F(NodeText, KeysAreMatchedAtLineStartsInTheirOrder)
{
	struct Case
	{
		const char* text;
		// Both records are passed because the keys are split between them: level of detail,
		// billboards and zones are checked in the parse record, while characters, materials,
		// attachments and numbers are checked in the node's own.
		std::function<bool(const SceneNodeInformation&, const ParseInformation&)> holds;
		const char* what;
	};
	// Among the character cases, NPC=2 is stored as 1, one less than written, while NPC=7 gives 0
	// and so does the different key NPC2=7.
	const Case cases[] = {
		{"lod=5\r\nmaxlod=40", [](const SceneNodeInformation&, const ParseInformation& p) {
			 // The numbers are scaled by 100: lod=5 becomes 500 and maxlod=40 becomes 4000. The
			 // lines are parted by a carriage return and a line feed here, and the second key must
			 // still be found.
			 return p.m_isLod && !p.m_isParentLod && p.m_lodMin == 500.0f && p.m_lodMax == 4000.0f;
		 }, "lod and maxlod in hundreds"},
		{"parentlod", [](const SceneNodeInformation&, const ParseInformation& p) {
			 // The word ends in "lod", so a search anywhere in the line would take it for the
			 // other key. Without numbers the range runs from 0 to 2000000.
			 return p.m_isParentLod && !p.m_isLod && p.m_lodMin == 0.0f && p.m_lodMax == 2000000.0f;
		 }, "parentlod is not lod="},
		{"billboard360", [](const SceneNodeInformation&, const ParseInformation& p) {
			 // The longer key begins with the shorter one, so a plain prefix test for billboard
			 // would set both flags. The next case checks the opposite direction.
			 return p.m_isBillboard360 && !p.m_isBillboard;
		 }, "billboard360 is not billboard"},
		{"billboard", [](const SceneNodeInformation&, const ParseInformation& p) {
			 return p.m_isBillboard && !p.m_isBillboard360;
		 }, "billboard"},
		{"zone=plaza\nambientsound=wind", [](const SceneNodeInformation&, const ParseInformation& p) {
			 // One text can make a node both a zone and a sound zone. They share the name field,
			 // which ends up holding the sound's name, wind, and not plaza.
			 return p.m_isZone && p.m_isSoundZone && std::string(p.m_zoneName) == "wind";
		 }, "zone and sound zone"},
		{"NPC=7", [](const SceneNodeInformation& i, const ParseInformation&) { return i.m_npcId == 0; }, "NPC 7"},
		{"NPC=2", [](const SceneNodeInformation& i, const ParseInformation&) { return i.m_npcId == 1; }, "NPC 2"},
		{"NPC2=7", [](const SceneNodeInformation& i, const ParseInformation&) { return i.m_npcId == 0; }, "NPC2"},
		{" GRIND\nxWOOD\nMETAL", [](const SceneNodeInformation& i, const ParseInformation&) {
			 // A leading space hides GRIND and a leading x hides WOOD, while METAL opens its line
			 // and counts.
			 return !i.m_isGrind && !i.m_isWood && i.m_isMetal;
		 }, "keys at line starts only"},
		{"attach=coin.bdae\nanim=spin\nattach=star.bdae", [](const SceneNodeInformation& i, const ParseInformation&) {
			 // The anim line stands between two attach lines, and its clip name survives when the
			 // second attach replaces coin.bdae.
			 return std::string(i.m_attachName) == "star.bdae" && std::string(i.m_attachAnimName) == "spin";
		 }, "the last attach name wins"},
		{"invisible\ntimelap=3\ntransfer=2\nhelicopter=1", [](const SceneNodeInformation& i, const ParseInformation&) {
			 // A bare "invisible" is stored as the number 2, and the three numbers after it are
			 // kept as written, without the shift seen for NPC=2.
			 return i.m_visibility == 2 && i.m_timelapId == 3 && i.m_transferId == 2 && i.m_helicopterId == 1;
		 }, "numbers"},
	};
	for (const Case& c : cases)
	{
		SceneNodeInformation& info = read(c.text);
		// Stops the test before the next line would dereference a missing parse record. The case's
		// description is printed because the loop alone would not tell which text failed.
		ASSERT_NE(info.m_parseInformation, nullptr) << c.what;
		EXPECT_TRUE(c.holds(info, *info.m_parseInformation)) << c.what;
	}
	// An empty text leaves the node without a parse record, so readers of that pointer have to
	// allow for null.
	EXPECT_EQ(read("").m_parseInformation, nullptr);
}

TEST_F(NodeText, GlowAndGrindCountersStayInsideTheSkatersTables)
{
	// The two keys may come in either order: both texts count one object for challenge 7, which
	// makes 2. Challenge 0 is not counted, even with a glow number.
	read("glow=3\nchallengeid=7");
	read("challengeid=7\nglow=3");
	read("challengeid=0\nglow=3");
	EXPECT_EQ(skater->m_numChallengeVisibleObjects[7], 2);
	EXPECT_EQ(skater->m_numChallengeVisibleObjects[0], 0);
	// Twenty objects are offered to one challenge, more than its row can number. The counter has
	// to stop at GLOW_SLOTS - 1, since it also gives the highest glow number in use.
	for (int i = 0; i < 20; ++i)
		read("challengeid=9\nglow=1");
	EXPECT_EQ(skater->m_numChallengeVisibleObjects[9], IWorldSkater::GLOW_SLOTS - 1) << "glow numbers 1 to 15";

	std::string log;
	read("challengeid=41\nglow=1", &log); // the tutorial's challenges have glowing objects too
	EXPECT_EQ(skater->m_numChallengeVisibleObjects[41], 1);
	// Challenge 41 was still accepted above; 46 is refused, and the message names the number so
	// that the faulty node text can be found.
	read("challengeid=46\nglow=1", &log);
	EXPECT_NE(log.find("challenge 46"), std::string::npos) << log;
	// A part line with no grind line before it belongs to grind -1, which is reported. Grind 9
	// below is reported in the same way.
	read("part=2", &log);
	EXPECT_NE(log.find("grind -1"), std::string::npos) << log;
	read("grind=9\npart=1", &log);
	EXPECT_NE(log.find("grind 9"), std::string::npos) << log;
	// Parts 0 and 1 of grind 1 give a size of 2. The zero sum over the other three grinds also
	// shows that the two refused texts above left no trace in the table.
	read("grind=1\npart=0\npart=1");
	EXPECT_EQ(skater->m_grindPartSizes[1], 2);
	EXPECT_EQ(skater->m_grindPartSizes[0] + skater->m_grindPartSizes[2] + skater->m_grindPartSizes[3], 0);

	// The name of 80 letters is cut to its first 63 and the cut is logged; the zone itself is
	// still read.
	const ParseInformation* parse = read("zone=" + std::string(80, 'z'), &log).m_parseInformation;
	EXPECT_EQ(std::string(parse->m_zoneName), std::string(63, 'z'));
	EXPECT_NE(log.find("longer than 63"), std::string::npos) << log;
}

class Zones : public testing::Test, public leveltest::LevelFolder
{
protected:
	//! One area whose information scene holds the pieces, its positions stored packed when asked.
	WorldManager& loaded(const std::vector<Piece>& information, bool packed = false)
	{
		Level level;
		Area area;
		area.descriptorFile = "./zones.array";
		area.descriptor.physicalMap = "./zones_phys.bdae";
		area.descriptor.informationMap = "./zones_info.bdae";
		area.scenes[area.descriptor.physicalMap] = {{"ground", "P=17", {{-5000, -5000, -10}, {5000, 5000, 0}}, {}, {}}};
		area.scenes[area.descriptor.informationMap] = information;
		level.areas = {area};
		write(level);
		// The packed scene has the same file name as the information scene of the level, so it
		// must be written after the level to take its place, and before the load that reads it.
		if (packed)
			write("zones_info.bdae", leveltest::packedScene(information));
		WorldManager* world = WorldManager::CreateInstance(smgr);
		quiet([&] { load(*world); });
		// Zone lookups search the current area, and no skater movement sets it here. With -1 in
		// its place they find nothing, as the tests below check.
		world->m_currentAreaId = 0;
		return *world;
	}
};

TEST_F(Zones, ZoneMarkersAndBoxFacesComeFromTheMeshAndItsParentText)
{
	WorldManager& world = loaded({
		{"plaza", "zone=plaza\nchallengeid=4\ntimelapend\nwarpgmap=./x.gmap\n_NPC here\nflyingbulletmiddle=1",
			{{0, 0, 0}, {100, 200, 50}}, {}, {}},
		{"far", "challenge=far\ntimelap=2", {{1000, 0, 0}, {1100, 100, 50}}, {}, {}},
	});
	// The second piece has no zone= line, yet it is listed too: its challenge and lap lines are
	// enough to make it a zone.
	ASSERT_EQ(world.m_zoneMeshSceneNodeList[0].size(), 2u);
	const ZoneInformation* plaza = world.GetZoneInformation(vector3df(50, 100, 25));
	ASSERT_NE(plaza, nullptr);
	EXPECT_STREQ(plaza->m_zoneName, "plaza");
	EXPECT_EQ(plaza->m_challengeId, 4);
	EXPECT_TRUE(plaza->m_timelapEnd);
	EXPECT_EQ(plaza->m_timelapId, -1) << "timelapend is not timelap=";
	EXPECT_STREQ(plaza->m_warpGmap, "./x.gmap");
	EXPECT_TRUE(plaza->m_isNPC);
	EXPECT_EQ(plaza->m_isFlyingBulletMiddle, 1);
	EXPECT_FALSE(plaza->m_isFlyingBullet) << "a middle waypoint is not the target";
	// This is a count of waypoints, not the highest number: the single waypoint is numbered 1 and
	// the count is 1.
	EXPECT_EQ(world.m_flyingMiddleCount[0], 1);
	// Faces: a point on a face is inside, just beyond it is not (each face of the asymmetric box).
	struct Probe
	{
		vector3df point;
		bool inside;
	};
	// The box measures 100 by 200 by 50, so mixed-up axes would show: with X and Y exchanged, the
	// point at Y 200 would fall outside. Points beyond a face miss it by only half a unit.
	const Probe probes[] = {{{100, 100, 25}, true}, {{100.5f, 100, 25}, false}, {{50, 200, 25}, true},
		{{50, 200.5f, 25}, false}, {{50, 100, -0.5f}, false}, {{50, 100, 50.5f}, false}, {{-0.5f, 100, 25}, false}};
	for (const Probe& p : probes)
		EXPECT_EQ(plaza->m_zonePlanes.Holds(p.point), p.inside) << p.point.X << ", " << p.point.Y << ", " << p.point.Z;
	const ZoneInformation* far = world.GetZoneInformation(vector3df(1050, 50, 25));
	ASSERT_NE(far, nullptr);
	EXPECT_EQ(far->m_timelapId, 2);
	EXPECT_EQ(world.GetZoneInformation(vector3df(500, 50, 25)), nullptr);
	// The point was inside plaza a moment ago; without a current area the same lookup answers
	// null.
	world.m_currentAreaId = -1;
	EXPECT_EQ(world.GetZoneInformation(vector3df(50, 100, 25)), nullptr);
	quiet([&] { world.Unload(); });
}

TEST_F(Zones, AZoneOfPackedPositionsHoldsTheBoxItsPositionsDecodeTo)
{
	// The box lies away from the origin and has unequal sides, so a lost offset or a wrong scale
	// would move or stretch the zone. The second inside point, (310, 90, 5), sits close to a
	// corner to catch small errors.
	WorldManager& world = loaded({{"dock", "zone=dock", {{300, -200, 0}, {500, 100, 60}}, {}, {}}}, true);
	ASSERT_EQ(world.m_zoneMeshSceneNodeList[0].size(), 1u);
	for (const vector3df& inside : {vector3df(400, -50, 30), vector3df(310, 90, 5)})
	{
		const ZoneInformation* dock = world.GetZoneInformation(inside);
		ASSERT_NE(dock, nullptr) << inside.X << ", " << inside.Y;
		EXPECT_STREQ(dock->m_zoneName, "dock");
	}
	// The last two points miss the box by 10 units, past Y 100 and before X 300.
	for (const vector3df& outside : {vector3df(0, 0, 30), vector3df(400, 110, 30), vector3df(290, -50, 30)})
		EXPECT_EQ(world.GetZoneInformation(outside), nullptr) << outside.X << ", " << outside.Y;
	quiet([&] { world.Unload(); });
}

TEST_F(Zones, TheSoundZoneOfHighestPriorityWinsWhateverTheOrder)
{
	for (bool highFirst : {false, true})
	{
		// The boxes overlap from X 50 to 100. The probe at X 75 is in both and must give priority
		// 5, while X 25 is in the low one alone and gives 2.
		Piece low{"low", "ambientsound=rain\nsoundpriority=2", {{0, 0, 0}, {100, 100, 100}}, {}, {}};
		Piece high{"high", "zone=square\nambientsound=wind\nsoundpriority=5", {{50, 0, 0}, {150, 100, 100}}, {}, {}};
		WorldManager& world = loaded(highFirst ? std::vector<Piece>{high, low} : std::vector<Piece>{low, high});
		const ZoneInformation* both = world.GetSoundZoneInformation(vector3df(75, 50, 50));
		ASSERT_NE(both, nullptr);
		EXPECT_EQ(both->m_ambientSoundPriority, 5);
		EXPECT_EQ(world.GetSoundZoneInformation(vector3df(25, 50, 50))->m_ambientSoundPriority, 2);
		EXPECT_EQ(world.m_zoneMeshSceneNodeList[0].size(), 1u) << "the zone is also a sound zone";
		// This list is not split by area, unlike the zone list, where the piece with both keys
		// also appears.
		EXPECT_EQ(world.m_soundZoneMeshSceneNodeList.size(), 2u);
		quiet([&] { world.Unload(); });
		// The next round creates a world again, so this one is unloaded and then destroyed first.
		WorldManager::DestroyInstance();
	}
}

TEST_F(Zones, OfTwoSoundZonesOfEqualPriorityTheFirstListedWins)
{
	for (bool rainFirst : {true, false})
	{
		Piece rain{"rain", "ambientsound=rain\nsoundpriority=3", {{0, 0, 0}, {100, 100, 100}}, {}, {}};
		Piece wind{"wind", "ambientsound=wind\nsoundpriority=3", {{50, 0, 0}, {150, 100, 100}}, {}, {}};
		WorldManager& world = loaded(rainFirst ? std::vector<Piece>{rain, wind} : std::vector<Piece>{wind, rain});
		ASSERT_EQ(world.m_soundZoneMeshSceneNodeList.size(), 2u);
		// The expected record is taken from the head of the loaded list and compared by address,
		// so the test ties the winner to list order and not to a name.
		const ZoneInformation* first = WorldManager::GetInformation(world.m_soundZoneMeshSceneNodeList.front())->m_zoneInformation;
		EXPECT_EQ(world.GetSoundZoneInformation(vector3df(75, 50, 50)), first) << (rainFirst ? "rain" : "wind") << " first";
		quiet([&] { world.Unload(); });
		WorldManager::DestroyInstance();
	}
}

TEST_F(Zones, TheNearestRespawnPointSkipsValveZonesUntilTheValveIsDone)
{
	WorldManager& world = loaded({
		{"west", "spawnzone=west", {{0, 0, 0}, {1000, 1000, 100}}, {}, {{100, 100, 10}, {900, 100, 10}}},
		{"valve", "spawnzone=valve\nPIPE_SWITCH", {{2000, 0, 0}, {3000, 1000, 100}}, {}, {{2100, 100, 10}}},
	});
	// A missing node becomes (-1, -1, -1), a place no respawn point has, so a failed lookup shows
	// up as a mismatch and not as a crash.
	auto positionOf = [](zaz::scene::ISceneNode* node) { return node ? node->getAbsolutePosition() : vector3df(-1, -1, -1); };
	EXPECT_EQ(positionOf(world.GetNearestRespawnPoint(vector3df(800, 100, 10))), vector3df(900, 100, 10));
	// Inside the valve zone in career before the valve challenge: the zone does not count.
	EXPECT_EQ(world.GetSpawnZoneInformation(vector3df(2500, 100, 10)), nullptr);
	// The valve's own point is 400 away and the western one 1600, yet the western one is chosen
	// while the valve zone does not count.
	EXPECT_EQ(positionOf(world.GetNearestRespawnPoint(vector3df(2500, 100, 10))), vector3df(900, 100, 10));
	// Outside career the valve condition no longer applies, so the nearer point at X 2100 wins
	// from the same position.
	World::GetInstance().m_gameType = World::GAME_TYPE_FREE_RIDE;
	EXPECT_EQ(positionOf(world.GetNearestRespawnPoint(vector3df(2500, 100, 10))), vector3df(2100, 100, 10));
	world.m_currentAreaId = -1;
	EXPECT_EQ(world.GetNearestRespawnPoint(vector3df(800, 100, 10)), nullptr);
	quiet([&] { world.Unload(); });
}
} // namespace

namespace
{
TEST_F(Zones, TheFlyingTargetFallsBackOnTheLastMiddleWaypointAndHidesWhenFar)
{
	WorldManager& world = loaded({
		{"middle0", "zone=m0\nflyingbulletmiddle=0", {{0, 0, 0}, {100, 100, 100}}, {}, {}},
		{"middle1", "zone=m1\nflyingbulletmiddle=1", {{200, 0, 0}, {300, 100, 100}}, {}, {}},
		{"stray", "zone=m7\nflyingbulletmiddle=7", {{400, 0, 0}, {500, 100, 100}}, {}, {}},
	});
	EXPECT_EQ(world.m_flyingMiddleCount[0], 2) << "a waypoint number past the table is refused";
	// No target zone: the last middle waypoint, at the zone node's position (the box centre).
	EXPECT_EQ(world.getFlyingPositions(0), vector3df(250, 50, 50));
	// A position set for the area takes precedence over the waypoint. This one is about 2828 from
	// the origin, within the limit of 3000.
	world.m_flyingPositions[0] = vector3df(2000, 2000, 0);
	EXPECT_EQ(world.getFlyingPositions(0), vector3df(2000, 2000, 0));
	// About 3002 from the origin, just past the limit, so the answer falls back to the zero
	// vector. An area number past the last one gets the same answer.
	world.m_flyingPositions[0] = vector3df(3000, 100, 0);
	EXPECT_EQ(world.getFlyingPositions(0), vector3df(0, 0, 0)) << "more than 3000 from the skater";
	EXPECT_EQ(world.getFlyingPositions(12), vector3df(0, 0, 0));
	quiet([&] { world.Unload(); });
}
} // namespace

namespace
{
TEST_F(Zones, EveryOneOfTwelveAreasHasItsFlyingTarget)
{
	Level level;
	for (int i = 0; i < WorldManager::MAX_AREAS; ++i)
	{
		Area area;
		area.descriptorFile = "./area" + std::to_string(i) + ".array";
		area.descriptor.informationMap = "./area" + std::to_string(i) + "_info.bdae";
		// Each area's target stands 100 further along X, so a mix-up between areas shows in the
		// result. The box is 10 wide and its centre is returned: area 11 gives (1105, 5, 5).
		const float x = 100.0f * static_cast<float>(i);
		area.scenes[area.descriptor.informationMap] = {
			{"target" + std::to_string(i), "zone=t\nflyingbullet", {{x, 0, 0}, {x + 10, 10, 10}}, {}, {}}};
		level.areas.push_back(area);
	}
	write(level);
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	// No current area is set, because this lookup takes the area as its argument.
	for (int i = 0; i < WorldManager::MAX_AREAS; ++i)
		EXPECT_EQ(world->getFlyingPositions(i), vector3df(100.0f * static_cast<float>(i) + 5, 5, 5)) << "area " << i;
	quiet([&] { world->Unload(); });
}
} // namespace

TEST_F(Zones, TheDemoParkMarksItsChallengeGiverLapAndRoofZones)
{
	write(fixtures::level::skatePark(leveltest::PRS));
	WorldManager* world = WorldManager::CreateInstance(smgr);
	quiet([&] { load(*world); });
	world->m_currentAreaId = 0;
	const ZoneInformation* giver = world->GetZoneInformation(vector3df(-600, -1500, 20));
	ASSERT_NE(giver, nullptr);
	EXPECT_TRUE(giver->m_isNPC);
	EXPECT_EQ(giver->m_challengeId, 1);
	const ZoneInformation* first = world->GetZoneInformation(vector3df(0, -700, 60));
	const ZoneInformation* end = world->GetZoneInformation(vector3df(500, -400, 70));
	ASSERT_NE(first, nullptr);
	ASSERT_NE(end, nullptr);
	EXPECT_EQ(first->m_timelapId, 1);
	EXPECT_FALSE(first->m_timelapEnd);
	// A lap number and the end mark can stand together: the last zone keeps its number 2. In the
	// plaza test the end mark alone left the number at -1.
	EXPECT_EQ(end->m_timelapId, 2);
	EXPECT_TRUE(end->m_timelapEnd);
	const ZoneInformation* roof = world->GetZoneInformation(vector3df(-500, 400, 100));
	ASSERT_NE(roof, nullptr);
	EXPECT_TRUE(roof->m_isRoofChallenge);
	const ZoneInformation* street = world->GetZoneInformation(vector3df(1500, 1500, 20));
	ASSERT_NE(street, nullptr);
	// An ordinary zone must carry none of the special marks; -1 is the lap number of a zone
	// without one.
	EXPECT_FALSE(street->m_isNPC || street->m_isRoofChallenge || street->m_timelapId != -1);
	EXPECT_EQ(1u, world->m_npcSceneNodeList[0].size()) << "the giver's stand";
	quiet([&] { world->Unload(); });
}
