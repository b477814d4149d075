// Character statistics: star sums mapped onto the tuning ranges, the speed tables derived from them, and
// the character's record read (or first written) when a skater is built.
#include "replay/ReplayManager.h"
#include "skate/SkaterAggregatedStats.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkateInventoryConfiguration.h"
#include "skate/SkaterTestLevel.h"
#include "support/EquipmentCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
template <class F>
void leveltestQuiet(F f)
{
	testing::internal::CaptureStderr();
	f();
	testing::internal::GetCapturedStderr();
}
using skater_test::TestLevel;
using skater_test::TestServices;

TEST(SkaterStatistics, StarSumsMapOntoTheirRanges)
{
	const struct
	{
		int sum, lower, upper, value;
	} cases[] = {
		{2, 100, 200, 100}, // the lower end
		{5, 100, 200, 150},
		{4, 100, 200, 133}, // the division drops the fraction
		{8, 100, 200, 200}, // the upper end
		{11, 100, 200, 200},
		{0, 100, 200, 67},  // no lower clamp: 100 - 100 / 3
		{5, 200, 100, 150}, // a falling range
	};
	for (const auto& c : cases)
		EXPECT_EQ(SkaterAggregatedStats::MapStars(c.sum, c.lower, c.upper), c.value) << c.sum;
	// Stabilities count from the lower end downwards: the same values.
	EXPECT_EQ(SkaterAggregatedStats::MapStability(4, 100, 200), 133);
	EXPECT_EQ(SkaterAggregatedStats::MapStability(0, 100, 200), 67);
}

TEST(SkaterStatistics, EveryStatisticTakesItsOwnSumAndConstants)
{
	const std::map<std::string, int> constants = {
		{"minJumpHeight", 10}, {"maxJumpHeight", 70}, {"minVertJumpHeight", 100}, {"maxVertJumpHeight", 160},
		{"minHangTime", 200}, {"maxHangTime", 800}, {"minSpeedMultiplier", 40}, {"maxSpeedMultiplier", 100},
		{"minTrickSpeed", 60}, {"maxTrickSpeed", 120}, {"minTurnSpeed", 50}, {"maxTurnSpeed", 151},
		{"minRailStability", 1000}, {"maxRailStability", 400}, {"minLipStability", 30}, {"maxLipStability", 90},
		{"minManualStability", 5}, {"maxManualStability", 11}, {"Speed1", 300}, {"Speed2", 400}, {"Speed3", 301},
		{"Speed4", 600}, {"Speed5", 701}, {"VertSpeed1", 1000}, {"VertSpeed2", 1100}, {"VertSpeed3", 1200},
		{"VertSpeed4", 1300}, {"VertSpeed5", 1401}, {"VertSpeedNuclear", 2001}};
	auto constant = [&](const char* key) {
		auto it = constants.find(key);
		return it == constants.end() ? 0 : it->second;
	};
	StarSums sums;
	sums.jumpHeight = 8;
	sums.hangTime = 3;
	sums.maxSpeed = 5;
	sums.trickSpeed = 6;
	sums.turnSpeed = 5;
	sums.railStability = 2;
	sums.lipStability = 7;
	sums.manualStability = 9;
	const SkaterAggregatedStats s = SkaterAggregatedStats::Compute(sums, constant);
	EXPECT_EQ(s.m_charJumpHeight, 70);
	EXPECT_EQ(s.m_charVertJumpHeight, 160);
	EXPECT_EQ(s.m_charAirFocus, 300);
	EXPECT_EQ(s.m_charSpeed, 70);
	EXPECT_EQ(s.m_charTrickSpeed, 100);
	EXPECT_EQ(s.m_TrickSpeedStars, 4); // the step, not the sum
	EXPECT_EQ(s.m_minTrickSpeed, 60);
	EXPECT_EQ(s.m_maxTrickSpeed, 120);
	EXPECT_EQ(s.m_charRailStability, 1000);
	EXPECT_EQ(s.m_charLipStability, 80);
	EXPECT_EQ(s.m_charManualStability, 11);
	EXPECT_NEAR(s.m_turnStars, 0.5f, 1e-6f);
	EXPECT_EQ(s.m_charTurnSpeed, 100); // 50 + 101 x 0.5, truncated
	// Speed caps: constant x 70 / 100 in integers.
	const int speeds[] = {210, 280, 210, 420, 490};
	for (int k = 0; k < 5; ++k)
		EXPECT_EQ(s.m_speedadj[k], speeds[k]) << k;
	const float verts[] = {1600, 1760, 1920, 2080, 2241, 3201};
	for (int k = 0; k < 6; ++k)
		EXPECT_EQ(s.m_vertSpeed[k], verts[k]) << k;
}

TEST(SkaterStatistics, HalfSpeedDropsTheHalfUnit)
{
	SkaterAggregatedStats s;
	s.m_charSpeed = 50;
	s.ComputeSpeedTables([](const char* key) { return std::string(key) == "Speed3" ? 301 : 0; });
	EXPECT_EQ(s.m_speedadj[2], 150);
}

TEST(SkaterStatistics, TheFirstSkaterOfACharacterWritesItsRecord)
{
	TestServices services;
	services.character = 2;
	services.install();
	TestLevel level;
	level.AddFloor();
	auto skater = level.Spawn(btVector3(0, 0, 0));
	// No save file: the default record, which is now on file.
	EXPECT_TRUE(std::filesystem::exists(services.folder.path("emo.sav")));
	EXPECT_FALSE(skater->m_hasSeenTutorial);
	EXPECT_EQ(skater->m_gear.m_elements[0][0].m_status, Gear::GearElement::LOCKED);

	// A record with progress is taken as it stands; the valve challenge opens its obstacle.
	SkaterConfiguration record;
	record.m_skaterId = 2;
	record.m_tutorial = 1;
	record.m_highScore = 4321;
	record.m_isChallengeCompleted[5] = true;
	ASSERT_TRUE(record.Save("emo.sav"));
	skater.reset();
	skater = level.Spawn(btVector3(0, 0, 0));
	EXPECT_TRUE(skater->m_hasSeenTutorial);
	EXPECT_EQ(skater->m_highestScore, 4321);
	EXPECT_TRUE(skater->m_valveChallengeCompleted);
}
TEST(SkaterStatistics, ARecordedReplayCarriesTheCharactersRecordAndTheKindOfRun)
{
	TestServices services;
	services.character = 3;
	ReplayManager replay;
	services.replay = &replay;
	services.install();
	SkaterServices hooks = SkaterServices::Get();
	hooks.gameType = [] { return 1; };
	SkaterServices::Set(hooks);
	SkaterConfiguration record;
	record.m_skaterId = 3;
	record.m_isGoofy = true;
	record.m_highScore = 98765;
	record.m_gear.m_currentId[Gear::TRUCK] = 4;
	ASSERT_TRUE(record.Save("punk.sav"));

	TestLevel level;
	level.AddFloor();
	auto skater = level.Spawn(btVector3(0, 0, 0));
	const ReplayManager::SReplayInfo& info = replay.m_fileInfo.replayInfo;
	EXPECT_EQ(info.skaterConfiguration.ToImage(), record.ToImage());
	EXPECT_EQ(info.gameType, 1);
}

TEST(SkaterStatistics, TheChosenDeckRatesTheSkaterAndADamagedChoiceIsNotUsedAsAnIndex)
{
	TestServices services;
	// Character 0 lists one deck, DeckC, which rates every star 3; its other parts and itself rate nothing.
	writeEquipmentCatalogue(services.folder, {{0, "DeckC", 1, -1, {}}});
	std::unique_ptr<SkateInventoryConfiguration> catalogue;
	leveltestQuiet([&] { catalogue.reset(new SkateInventoryConfiguration()); });
	services.catalogue = catalogue.get();
	services.constants = {{"minJumpHeight", 100}, {"maxJumpHeight", 200}};
	services.install();
	TestLevel level;
	level.AddFloor();
	// A sum of 3 gives 100 + 100 x 1 / 6; a choice the list does not have is no part at all (a sum of 0).
	const struct
	{
		int choice, jumpHeight;
	} cases[] = {{0, 116}, {5000000, 67}, {-7, 67}, {1, 67}};
	for (const auto& c : cases)
	{
		const int choice = c.choice;
		SkaterConfiguration record;
		record.m_gear.m_currentId[0] = choice;
		ASSERT_TRUE(record.Save("tatooguy.sav"));
		auto skater = level.Spawn(btVector3(0, 0, 0));
		EXPECT_EQ(skater->m_skaterAggregatedStats.m_charJumpHeight, c.jumpHeight) << choice;
	}
}

TEST(SkaterStatistics, TheSkaterReadsItsTurnRatesAndThresholdsWhenBuilt)
{
	TestServices services;
	services.constants = {{"turnSpeed", 80}, {"turnSpeedCharging", 60}, {"turnSpeedInAir", 70},
		{"turnSpeedInAirVert", 90}, {"accelerationIntensityThreshold", 25}, {"breakingIntensityThreshold", 35},
		{"VertTreshold", 45}, {"VertJumpTreshold", 55}, {"PowerSlideGravityMultiplier", 150}};
	services.install();
	TestLevel level;
	level.AddFloor();
	auto skater = level.Spawn(btVector3(0, 0, 0));
	EXPECT_EQ(skater->m_turnSpeed, 80);
	EXPECT_EQ(skater->m_turnSpeedCharging, 60);
	EXPECT_EQ(skater->m_airTurnSpeed, 70);
	EXPECT_EQ(skater->m_airTurnSpeedVert, 90);
	EXPECT_FLOAT_EQ(skater->m_accelIntensityThreshold, 0.25f);
	EXPECT_FLOAT_EQ(skater->m_breakingIntensityThreshold, 0.35f);
	EXPECT_FLOAT_EQ(skater->m_vertThreshold, 0.45f);
	EXPECT_FLOAT_EQ(skater->m_vertJumpThreshold, 0.55f);
	EXPECT_FLOAT_EQ(skater->m_PowerSlideGravityMultiplier, 1.5f);
}

TEST(SkaterIndexLists, CompareAndShiftOccurrences)
{
	EXPECT_TRUE(compare(10, 14, 5));
	EXPECT_FALSE(compare(10, 15, 5));
	// Shifted by 3, entries 4 and 9 lie beyond 6 and move; 2 does not; the fourth entry is past the count.
	int list[] = {2, 4, 9, 1};
	readjustoccurences(list, 3, 6, 3);
	EXPECT_EQ(std::vector<int>(list, list + 4), (std::vector<int>{2, 7, 12, 1}));
}
} // namespace
