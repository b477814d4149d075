// The level data files: world list, area descriptors, object-map framing and named poses, and damaged files.
#include "world/LevelObject.h"
#include "world/SpawnPoints.h"
#include "world/World.h"
#include "world/WorldDescriptor.h"
#include "world/WorldFileList.h"

#include "core/Application.h"
#include "data/PyDataConstants.h"
#include "fixtures/ConstantTableWriter.h"
#include "fixtures/LevelFileWriter.h"
#include "io/FileSystemSDL.h"
#include "support/TempAppFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fixtures::ObjectMapWriter;

namespace
{
// The numbers are this test's own choice: SetUp writes them into the constant table and the
// records use the same ones. LevelTestSupport.h gives the same names 12 and 11.
constexpr int PRS = 7;
constexpr int TRIGGER = 9;

class LevelDataFiles : public testing::Test
{
protected:
	void SetUp() override
	{
		// The table must be in the folder before PyDataConstants is built on the next lines.
		app.write("system_pycst.bin",
			fixtures::ConstantTableWriter().group("GameObjectType", {{"PRS", PRS}, {"AnimatedTriggerObject", TRIGGER}}).bytes());
		logOf([this] { constants.reset(new PyDataConstants(fs, reloader)); });
		Application::GetInstance().m_pydataConstants = constants.get();
	}
	// The application holds a plain pointer to the fixture's constants, so it is cleared before
	// they are destroyed.
	void TearDown() override { Application::GetInstance().m_pydataConstants = nullptr; }

	// Position and rotation are given in the order X, Y, Z; without a rotation the three angles
	// are 0.
	static ObjectMapWriter::Pose pose(const std::string& name, std::array<double, 3> position,
		std::array<double, 3> rotation = {})
	{
		ObjectMapWriter::Pose p;
		p.type = PRS;
		p.name = name;
		p.position = position;
		p.rotation = rotation;
		return p;
	}

	//! Runs `f` with the log captured and returns the log.
	template <class F>
	static std::string logOf(F f)
	{
		// Google Test allows one capture per stream at a time, so `f` must not call logOf itself.
		testing::internal::CaptureStderr();
		testing::internal::CaptureStdout();
		f();
		// Standard error comes first in the result, whatever order the two streams were written
		// in, so tests search the text and don't rely on its order.
		return testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
	}

	TempAppFolder app;
	// The reloader is initialised from fs and the constants from both, so they must stay declared
	// in this order; destruction then runs the other way round.
	FileSystemSDL fs;
	DataReloaderManager reloader{fs};
	std::unique_ptr<PyDataConstants> constants;
};

// Takes the bytes by value, so the caller's good file stays whole for the next case. A size above
// the current one would pad with zeros instead of cutting.
std::vector<uint8_t> cut(std::vector<uint8_t> bytes, size_t size)
{
	bytes.resize(size);
	return bytes;
}
} // namespace

TEST_F(LevelDataFiles, WorldContextStartsInCareerWithTheFirstCharacter)
{
	World& world = World::GetInstance();
	// The same address twice: the world is one shared object, so tests that change its fields have
	// to put them back.
	EXPECT_EQ(&world, &World::GetInstance());
	EXPECT_EQ(world.m_gameType, World::GAME_TYPE_CAREER);
	EXPECT_EQ(world.m_character, 0);
	EXPECT_FALSE(world.m_goofiness);
}

TEST_F(LevelDataFiles, WorldListGivesAreasSkyAndStart)
{
	// The fields are the areas, the sky box, the spawn point, the spawn world and the sun light.
	// All texts differ, so two swapped fields would show.
	fixtures::WorldList list{{"area0.array", "area1.array", "area2.array"}, "sky.bdae", "Start", "spawn.gmap", "sun"};
	app.write("skateworld.array", fixtures::worldListFile(list));
	const WorldFileList read("./skateworld.array");
	ASSERT_TRUE(read.IsValid());
	EXPECT_EQ(read.fileListSize, 3);
	EXPECT_EQ(read.fileList, list.areas);
	EXPECT_EQ(read.skyBox, "sky.bdae");
	EXPECT_EQ(read.spawnPoint, "Start");
	EXPECT_EQ(read.spawnWorld, "spawn.gmap");
	EXPECT_EQ(read.sunLight, "sun");

	app.write("empty.array", fixtures::worldListFile({{}, "sky.bdae", "Start", "spawn.gmap", ""}));
	const WorldFileList empty("empty.array");
	EXPECT_TRUE(empty.IsValid()) << "a world without areas is allowed";
	EXPECT_EQ(empty.fileListSize, 0);
	EXPECT_EQ(empty.skyBox, "sky.bdae");
}

TEST_F(LevelDataFiles, DamagedWorldListsLeaveAWorldWithoutAreas)
{
	// Twelve areas is the longest list accepted: this one is read whole at the end of the test,
	// while the first damaged case has 13 and is refused.
	const std::vector<std::string> twelve(12, "area.array");
	const std::vector<uint8_t> good = fixtures::worldListFile({twelve, "sky.bdae", "Start", "spawn.gmap", ""});
	const struct
	{
		const char* what;
		std::vector<uint8_t> bytes;
	} cases[] = {
		{"13 areas", fixtures::worldListFile({std::vector<std::string>(13, "a.array"), "sky", "Start", "s.gmap", ""})},
		{"a 300-byte name", fixtures::worldListFile({{std::string(300, 'n')}, "sky", "Start", "s.gmap", ""})},
		{"a negative count", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
		{"cut in the last name", cut(good, good.size() - 2)},
		{"cut in a length", cut(good, 6)},
	};
	for (const auto& c : cases)
	{
		app.write("bad.array", c.bytes);
		std::string log = logOf([&] {
			const WorldFileList read("bad.array");
			EXPECT_FALSE(read.IsValid()) << c.what;
			// Nothing read before the damage is kept. The list cut two bytes before its end still
			// holds its twelve area names, yet the count must be 0.
			EXPECT_EQ(read.fileListSize, 0) << c.what;
			EXPECT_TRUE(read.fileList.empty()) << c.what;
			EXPECT_EQ(read.skyBox, "") << c.what;
		});
		// The log has to name the damaged file, so that a bad level file can be found from it.
		EXPECT_NE(log.find("bad.array"), std::string::npos) << c.what << ": " << log;
	}
	app.write("twelve.array", good);
	EXPECT_EQ(WorldFileList("twelve.array").fileListSize, 12);
	logOf([] { EXPECT_FALSE(WorldFileList("missing.array").IsValid()); });
}

TEST_F(LevelDataFiles, AreaDescriptorFieldsStandInKeyOrder)
{
	fixtures::AreaDescriptor area;
	area.alwaysLoaded = 1;
	area.areaName = "ROADS_1";
	area.areaType = "OPEN_SPACE";
	area.challengeMap = "challenge.bdae";
	area.collectableMap = "collect.bdae";
	// The two bytes differ, so a wrong byte order would give 0x3412.
	area.flags = 0x1234;
	area.foregroundMap = "fore.bdae";
	area.freerideMap = "free.bdae";
	area.fxMap = "fx.bdae";
	area.gameplayMap = "gameplay.gmap";
	area.informationMap = "info.bdae";
	area.loadingGroup = "GROUP_A";
	area.lowresMap = "low.bdae";
	area.npcMap = "npc.bdae";
	// A negative size shows that the field is read as a signed number.
	area.pathFindingTileSize = -9;
	area.physicalMap = "phys.bdae";
	area.skyBox = "skyarea.bdae";
	area.splineMap = "spline.bdae";
	area.sunLight = "sunarea";
	area.transparentMap = "trans.bdae";
	area.ultralowresMap = "ultra.bdae";
	app.write("area.array", fixtures::areaDescriptorFile(area));

	const WorldDescriptor read("area.array");
	ASSERT_TRUE(read.IsValid());
	EXPECT_EQ(read.alwaysLoaded, 1);
	const std::pair<std::string, std::string> texts[] = {{read.areaName, "ROADS_1"}, {read.areaType, "OPEN_SPACE"},
		{read.challengeMap, "challenge.bdae"}, {read.collectableMap, "collect.bdae"}, {read.foregroundMap, "fore.bdae"},
		{read.freerideMap, "free.bdae"}, {read.fxMap, "fx.bdae"}, {read.gameplayMap, "gameplay.gmap"},
		{read.informationMap, "info.bdae"}, {read.loadingGroup, "GROUP_A"}, {read.lowresMap, "low.bdae"},
		{read.npcMap, "npc.bdae"}, {read.physicalMap, "phys.bdae"}, {read.skyBox, "skyarea.bdae"},
		{read.splineMap, "spline.bdae"}, {read.sunLight, "sunarea"}, {read.transparentMap, "trans.bdae"},
		{read.ultralowresMap, "ultra.bdae"}};
	for (const auto& t : texts)
		EXPECT_EQ(t.first, t.second);
	EXPECT_EQ(read.flags, 0x1234);
	EXPECT_EQ(read.pathFindingTileSize, -9);

	World& world = World::GetInstance();
	// Init writes into the shared world, so both fields are saved here and put back after the
	// checks.
	const int savedFlags = world.m_flags, savedMaps = world.m_numGraphicalMaps;
	world.Init(read);
	EXPECT_EQ(world.m_flags, 0x1234);
	EXPECT_EQ(world.m_numGraphicalMaps, 1);
	world.m_flags = savedFlags;
	world.m_numGraphicalMaps = savedMaps;

	area.areaName = std::string(16, 'A'); // the area status holds 15 characters
	app.write("long.array", fixtures::areaDescriptorFile(area));
	const std::vector<uint8_t> good = fixtures::areaDescriptorFile(fixtures::AreaDescriptor());
	// One byte short at the very end: the fields before the last are intact, and the descriptor
	// must still be refused.
	app.write("cut.array", cut(good, good.size() - 1));
	for (const char* name : {"long.array", "cut.array", "missing.array"})
	{
		logOf([&] {
			const WorldDescriptor bad(name);
			EXPECT_FALSE(bad.IsValid()) << name;
			// long.array still holds "phys.bdae" and an alwaysLoaded of 1, so the empty text and
			// the 0 show that a refused descriptor gives none of its fields.
			EXPECT_EQ(bad.physicalMap, "") << name;
			EXPECT_EQ(bad.alwaysLoaded, 0) << name;
		});
	}
}

TEST_F(LevelDataFiles, NamedPoseIsFoundWithoutCaseFirstMatchWinningAndOtherRecordsSkipped)
{
	ObjectMapWriter::Pose padded = pose("Other", {5, 5, 5});
	padded.trailing = {1, 2, 3, 4, 5, 6, 7}; // a larger record than its fields: the next starts after it
	ObjectMapWriter map;
	// The first record has another type and its bytes don't form a pose: a length of 9 is followed
	// by two characters. It must be passed over by its size, without being read.
	map.other(TRIGGER, {0, 0, 0, 9, 'x', 'y'})
		.pose(padded)
		.pose(pose("START", {1.0, -0.5, 2.25}, {10, -20.5, 270}))
		.pose(pose("start", {9, 9, 9}))
		.pose(pose("", {3, 3, 3}));
	app.write("spawn.gmap", map.bytes());

	LevelObject object(0);
	// "Start" matches both "START" and "start" when case is ignored. The first in the file wins,
	// so the position is (1, -0.5, 2.25) and not (9, 9, 9).
	object.Init("spawn.gmap", "Start");
	EXPECT_EQ(object.m_position, zaz::core::vector3df(1.0f, -0.5f, 2.25f));
	// Pitch is the angle about X, roll the one about Y and yaw the one about Z: {10, -20.5, 270}
	// gives 10, -20.5 and 270.
	EXPECT_FLOAT_EQ(object.m_pitch, 10.0f);
	EXPECT_FLOAT_EQ(object.m_roll, -20.5f);
	EXPECT_FLOAT_EQ(object.m_yaw, 270.0f);
	EXPECT_EQ(object.m_rotation, zaz::core::quaternion()) << "the pose is left for the caller to apply";

	LevelObject empty(0);
	empty.Init("spawn.gmap", "");
	EXPECT_EQ(empty.m_position, zaz::core::vector3df(3, 3, 3)) << "an empty name matches only the empty lookup";

	LevelObject none(0);
	none.Init("spawn.gmap", "nowhere");
	// A null name is not the same as an empty one: the map has an unnamed pose at (3, 3, 3), and
	// the object must still stay at the origin.
	none.Init("spawn.gmap", nullptr);
	none.Init(nullptr, "Start");
	EXPECT_EQ(none.m_position, zaz::core::vector3df(0, 0, 0));
	EXPECT_EQ(none.m_yaw, 0.0f);
}

// The spawn tables take yaw from the rotation about Z, pitch from the one about X and roll from the one about Y.
TEST_F(LevelDataFiles, SpawnTablesTakeTheirAnglesFromTheRightAxes)
{
	ObjectMapWriter map;
	// The number in the name is the key of the spawn: "challengeid=4" is looked up as challenge 4
	// and "rooftop=2" as roof 2. Each pose has three different angles, so a swapped axis would
	// fail.
	map.pose(pose("gate challengeid=4", {1, 2, 3}, {10, -20.5, 270}))
		.pose(pose("megaRamp", {4, 5, 6}, {15, -25, 90}))
		.pose(pose("roof rooftop=2", {7, 8, 9}, {5, 6, 180}));
	app.write("spawns.gmap", map.bytes());
	// The spawn tables are static and shared by all tests, so the challenge spawns are emptied
	// before this map is read.
	ChallengeSpawnPoint::ResetSpawnPoints();
	ChallengeSpawnPoint::InitSpawnPoints("spawns.gmap");
	HelicopterSpawnPoint::InitHelicopterSpawnPoints("spawns.gmap");
	RoofTopSpawnPoint::InitRoofTopSpawnPoints("spawns.gmap");
	const struct
	{
		const char* what;
		// Holds the pose part common to the three kinds of spawn point; the challenge number is
		// not in it and is checked separately after the loop.
		SpawnPose point;
		zaz::core::vector3df position;
		float yaw, pitch, roll;
	} cases[] = {
		{"challenge 4", ChallengeSpawnPoint::GetChallengeSpawn(4), {1, 2, 3}, 270, 10, -20.5f},
		{"helicopter up", HelicopterSpawnPoint::GetHelicopterUp(), {4, 5, 6}, 90, 15, -25},
		{"roof 2", RoofTopSpawnPoint::GetRespawnPosition(2), {7, 8, 9}, 180, 5, 6},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(c.point.m_position, c.position) << c.what;
		EXPECT_FLOAT_EQ(c.point.m_yaw, c.yaw) << c.what;
		EXPECT_FLOAT_EQ(c.point.m_pitch, c.pitch) << c.what;
		EXPECT_FLOAT_EQ(c.point.m_roll, c.roll) << c.what;
	}
	EXPECT_EQ(ChallengeSpawnPoint::GetChallengeSpawn(4).m_challengeId, 4);
	ChallengeSpawnPoint::ResetSpawnPoints();
	RoofTopSpawnPoint::ResetPositions();
	// The helicopter spawn is put back by assigning a default one, so that later tests don't find
	// this map's pose.
	HelicopterSpawnPoint::helicopterUp = HelicopterSpawnPoint();
}

TEST_F(LevelDataFiles, DamagedObjectMapsStopAtTheDamage)
{
	const std::vector<uint8_t> oneGood = ObjectMapWriter().pose(pose("A", {1, 1, 1})).bytes();
	std::vector<uint8_t> overCount = oneGood;
	// The count takes the first four bytes, highest first, so byte 3 is its lowest and the count
	// goes from 1 to 50.
	overCount[3] = 50; // 50 records announced, one there
	std::vector<uint8_t> overSize = oneGood;
	overSize[6] = 0x7F; // the record's size runs past the file
	const struct
	{
		const char* what;
		std::vector<uint8_t> bytes;
		const char* lookup;
		// 0 in each row, the start position. Some maps hold a whole "A" after the damage, at 1
		// behind the 300-byte name and at 2 behind the short record, and it must not be reached.
		float expectedX;
	} cases[] = {
		{"a 300-byte name before the match", ObjectMapWriter().pose(pose(std::string(300, 'n'), {5, 5, 5})).pose(pose("A", {1, 1, 1})).bytes(), "A", 0},
		{"a record cut in its name", cut(oneGood, 12), "A", 0},
		{"a count larger than the file", overCount, "A", 0},
		{"a record size past the file", overSize, "A", 0},
		{"a record too short for its pose", ObjectMapWriter().other(PRS, {0, 0, 0, 1, 'A'}).pose(pose("A", {2, 2, 2})).bytes(), "A", 0},
	};
	for (const auto& c : cases)
	{
		app.write("bad.gmap", c.bytes);
		LevelObject object(0);
		const std::string log = logOf([&] { object.Init("bad.gmap", c.lookup); });
		// X is enough here, as each pose in these maps has the same value on all three axes.
		EXPECT_EQ(object.m_position.X, c.expectedX) << c.what;
		EXPECT_NE(log.find("bad.gmap"), std::string::npos) << c.what;
	}
	LevelObject object(0);
	// A map that does not exist leaves the object where it was, just as a damaged one does.
	logOf([&] { object.Init("missing.gmap", "A"); });
	EXPECT_EQ(object.m_position, zaz::core::vector3df(0, 0, 0));
}
