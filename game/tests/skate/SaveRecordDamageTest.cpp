// Damaged and hostile save files: refused without a crash, leaving the record and the file on disk as they were.
#include "skate/GameProfile.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterResource.h"

#include "support/TempAppFolder.h"

#include "fixtures/SaveRecordWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
using R = StorageLoadResult;
using Writer = fixtures::SaveRecordWriter;

std::vector<uint8_t> configurationOf(int32_t skaterId, zaz::u32 size = 492)
{
	Writer::SkaterConfiguration c;
	c.header.size = size;
	c.skaterId = skaterId;
	c.highScore = 900;
	return Writer::skaterConfiguration(c);
}
} // namespace

TEST(SaveRecordDamage, ShortAndHostileFilesLeaveTheRecordAndTheFile)
{
	std::vector<uint8_t> headerOnly = configurationOf(1);
	headerOnly.resize(20);
	std::vector<uint8_t> cutShort = configurationOf(1);
	cutShort.resize(300);
	struct Case
	{
		const char* what;
		std::vector<uint8_t> bytes;
		StorageLoadResult result;
	};
	const Case cases[] = {
		{"empty", {}, R::TRUNCATED},
		{"shorter than a header", {'0', '.', '0'}, R::TRUNCATED},
		{"a current header alone", headerOnly, R::TRUNCATED},
		{"cut short", cutShort, R::TRUNCATED},
		{"size beyond any file", configurationOf(1, 0xFFFFFFFFu), R::TRUNCATED},
		{"character 99", configurationOf(99), R::INVALID_RECORD},
		{"character -1", configurationOf(-1), R::INVALID_RECORD},
	};
	for (const Case& c : cases)
	{
		TempAppFolder app;
		app.write("emo.sav", c.bytes);
		SkaterConfiguration s;
		s.m_skaterId = 2;
		s.m_gear.m_elements[0][0].m_status = Gear::GearElement::UNLOCKED;
		const std::vector<zaz::u8> before = s.ToImage();
		EXPECT_EQ(s.Load("emo.sav"), c.result) << c.what;
		EXPECT_EQ(s.ToImage(), before) << c.what;
		EXPECT_EQ(app.read("emo.sav"), std::string(c.bytes.begin(), c.bytes.end())) << c.what;
	}
}

TEST(SaveRecordDamage, ShortProfileIsNotTakenForDefaults)
{
	TempAppFolder app;
	EXPECT_EQ(GameProfile().Load("gameprofile.sav"), R::NO_FILE);
	Writer::GameProfile stored;
	stored.isTrophyUnlocked[4] = 1;
	std::vector<uint8_t> bytes = Writer::gameProfile(stored);
	bytes.resize(400);
	app.write("gameprofile.sav", bytes);
	GameProfile p;
	p.m_isTrophyUnlocked[7] = true;
	EXPECT_EQ(p.Load("gameprofile.sav"), R::TRUNCATED);
	EXPECT_TRUE(p.m_isTrophyUnlocked[7]);
	EXPECT_FALSE(p.m_isTrophyUnlocked[4]);
}

TEST(SaveRecordDamage, StoredBoolsAboveOneReadAsTrue)
{
	TempAppFolder app;
	Writer::SkaterConfiguration c;
	c.isGoofy = 2;
	c.isChallengeCompleted[10] = 255;
	c.hasShownIntro = 128;
	app.write("misty.sav", Writer::skaterConfiguration(c));
	SkaterConfiguration s;
	ASSERT_EQ(s.Load("misty.sav"), R::LOADED);
	EXPECT_TRUE(s.m_isGoofy);
	EXPECT_TRUE(s.m_isChallengeCompleted[10]);
	EXPECT_FALSE(s.m_isChallengeCompleted[11]);
	EXPECT_TRUE(s.m_hasShownIntro);
	const std::vector<zaz::u8> image = s.ToImage();
	EXPECT_EQ(image[432], 1);
	EXPECT_EQ(image[433 + 10], 1);

	Writer::GameProfile p;
	p.isTrophyUnlocked[3] = 200;
	p.isGearUnlocked[1][2] = 9;
	app.write("gameprofile.sav", Writer::gameProfile(p));
	GameProfile profile;
	ASSERT_EQ(profile.Load("gameprofile.sav"), R::LOADED);
	EXPECT_TRUE(profile.m_isTrophyUnlocked[3]);
	EXPECT_TRUE(profile.m_isGearUnlocked[1][2]);
	EXPECT_EQ(profile.ToImage()[416 + 3], 1);
}

TEST(SaveRecordDamage, FailedSaveKeepsTheOldFile)
{
	TempAppFolder app;
	const std::vector<uint8_t> old = configurationOf(4);
	app.write("misty.sav", old);
	// The temporary file cannot be created where a folder of its name stands.
	std::filesystem::create_directories(app.path("misty.sav.tmp"));
	SkaterConfiguration s;
	s.m_highScore = 1;
	EXPECT_FALSE(s.Save("misty.sav"));
	EXPECT_EQ(app.read("misty.sav"), std::string(old.begin(), old.end()));

	std::filesystem::remove(app.path("misty.sav.tmp"));
	EXPECT_TRUE(s.Save("misty.sav"));
	SkaterConfiguration loaded;
	EXPECT_EQ(loaded.Load("misty.sav"), R::LOADED);
	EXPECT_EQ(loaded.m_highScore, 1);
	EXPECT_FALSE(app.exists("misty.sav.tmp"));
}

TEST(SaveRecordDamage, CharacterTableAnswersOnlyItsEightRows)
{
	ASSERT_NE(GetSkaterResource(1), nullptr);
	EXPECT_STREQ(GetSkaterResource(1)->m_saveFile, "rockgirl.sav");
	EXPECT_STREQ(GetSkaterResource(6)->m_daeFile, "CHAR_GENGUY.bdae");
	EXPECT_STREQ(GetSkaterResource(7)->m_name, "gengirl");
	EXPECT_EQ(GetSkaterResource(8), nullptr);
	EXPECT_EQ(GetSkaterResource(99), nullptr);
}
