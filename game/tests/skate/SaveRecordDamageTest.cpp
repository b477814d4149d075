// Damaged and hostile save files: refused without a crash, leaving the record and the file on disk as they were.
#include "io/SaveFailure.h"
#include "skate/GameProfile.h"
#include "skate/SkaterConfiguration.h"
#include "skate/SkaterResource.h"
#include "platform/durable_file.h"

#include "support/SaveNoticeCleared.h"
#include "support/TempAppFolder.h"

#include "fixtures/SaveRecordWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
using R = StorageLoadResult;
using Writer = fixtures::SaveRecordWriter;

// Builds the bytes of a skater record with a score of 900. `size` changes only the size stated in
// the header, not the number of bytes, so 300 or 0xFFFFFFFF gives a record whose header disagrees
// with its real length.
std::vector<uint8_t> configurationOf(int32_t skaterId, zaz::u32 size = 492)
{
	Writer::SkaterConfiguration c;
	c.header.size = size;
	c.skaterId = skaterId;
	c.highScore = 900;
	return Writer::skaterConfiguration(c);
}

// gtest builds a new fixture for each test, so `notices` is made and destroyed around every one.
// Saves over damaged files leave their notice in SaveFailure's static state, which outlives a
// single test.
class SaveRecordDamage : public testing::Test
{
protected:
	SaveNoticeCleared notices;
};
} // namespace

TEST_F(SaveRecordDamage, ShortAndHostileFilesGiveOnlyTheFieldsTheyHoldWhole)
{
	std::vector<uint8_t> headerOnly = configurationOf(1);
	// Twenty bytes end exactly where the skater id begins, so not even the first field after the
	// header is there to take.
	headerOnly.resize(20);
	std::vector<uint8_t> cutShort = configurationOf(1);
	// This cut lies between the two checked fields: the id at 20 is whole and arrives as 1, while
	// the score at 484 is missing and stays 0.
	cutShort.resize(300);
	// The high score (484 to 488) is cut in the middle: half a field is no value.
	std::vector<uint8_t> cutInAField = configurationOf(1);
	cutInAField.resize(486);
	struct Case
	{
		const char* what;
		std::vector<uint8_t> bytes;
		StorageLoadResult result;
		zaz::s32 skaterId;  // offset 20; the record held 2
		zaz::s32 highScore; // offset 484; the record held 0, the file 900
	};
	// A cut file, or one whose header promises too much, still gives the fields it holds. With the
	// huge size all the bytes are present, so the score 900 is read although the result is
	// TRUNCATED. A character id outside the table refuses the whole record instead: the score 900
	// is there too, but the record keeps its 0.
	const Case cases[] = {
		{"empty", {}, R::TRUNCATED, 2, 0},
		{"shorter than a header", {'0', '.', '0'}, R::TRUNCATED, 2, 0},
		{"a current header alone", headerOnly, R::TRUNCATED, 2, 0},
		{"cut short", cutShort, R::TRUNCATED, 1, 0},
		{"cut in a field", cutInAField, R::TRUNCATED, 1, 0},
		{"size beyond any file", configurationOf(1, 0xFFFFFFFFu), R::TRUNCATED, 1, 900},
		{"character 99", configurationOf(99), R::INVALID_RECORD, 2, 0},
		{"character -1", configurationOf(-1), R::INVALID_RECORD, 2, 0},
	};
	for (const Case& c : cases)
	{
		TempAppFolder app;
		app.write("emo.sav", c.bytes);
		SkaterConfiguration s;
		// An id that differs from both the default files' 1 and the bad ids shows whether a load
		// wrote the field or left it alone.
		s.m_skaterId = 2;
		s.m_gear.m_elements[0][0].m_status = Gear::GearElement::UNLOCKED;
		EXPECT_EQ(s.Load("emo.sav"), c.result) << c.what;
		EXPECT_EQ(s.m_skaterId, c.skaterId) << c.what;
		EXPECT_EQ(s.m_highScore, c.highScore) << c.what;
		// The record keeps its own version and size whatever the file's header says; taking over
		// 0xFFFFFFFF, for example, would spoil the next header written from it.
		EXPECT_STREQ(s.m_version, "0.0.1") << c.what;
		EXPECT_EQ(s.m_size, 492u) << c.what;
		// Loading must not repair, cut or remove the file, since a later save still has to find
		// these bytes to keep them aside.
		EXPECT_EQ(app.read("emo.sav"), std::string(c.bytes.begin(), c.bytes.end())) << c.what;
	}
}

// A profile cut at 450 bytes: everything before the gear flags, and the first 14 of them, is whole.
TEST_F(SaveRecordDamage, ProfileCutShortGivesEveryWholeField)
{
	TempAppFolder app;
	Writer::GameProfile stored;
	stored.gameLanguage = 3;
	stored.challengeValues[45] = 4500;
	stored.challengeTypes[45] = 1;
	stored.isTrophyUnlocked[19] = 1;
	// The cut at 450 keeps bytes 0 to 449, so flag 13 is the last byte that survives and flag 14
	// the first that is lost. Both are set to 1, so an error of one byte in either direction fails
	// the test.
	stored.isGearUnlocked[0][13] = 1; // offset 449
	stored.isGearUnlocked[0][14] = 1; // offset 450
	stored.genericCharacters[0].status = 2;
	std::vector<uint8_t> bytes = Writer::gameProfile(stored);
	bytes.resize(450);
	app.write("gameprofile.sav", bytes);

	GameProfile p;
	ASSERT_EQ(p.Load("gameprofile.sav"), R::TRUNCATED);
	// A truncated profile still counts as a stored one, so a caller asking this does not treat the
	// player as having no profile.
	EXPECT_TRUE(GameProfile::HoldsStoredProfile(R::TRUNCATED));
	EXPECT_EQ(p.m_gameLanguage, 3);
	EXPECT_EQ(p.m_challengeValues[45], 4500u);
	EXPECT_EQ(p.m_challengeTypes[45], 1);
	EXPECT_TRUE(p.m_isTrophyUnlocked[19]);
	EXPECT_TRUE(p.m_isGearUnlocked[0][13]);
	EXPECT_FALSE(p.m_isGearUnlocked[0][14]);
	// The characters lie after the gear flags, so the stored status 2 is beyond the cut and the
	// default 0 remains.
	EXPECT_EQ(p.m_genericCharacters[0].m_status, 0);
}

// From a save not read whole, a value no game writes is not taken; a whole current save is taken as
// it stands (the menus clamp what they apply).
TEST_F(SaveRecordDamage, SavesNotReadWholeGiveOnlyValidValues)
{
	// Invalid values (language 9, effects volume 500, type 7, status 5) are mixed with valid ones
	// (music volume 80, type 1), so the test can tell a refused field from a refused file.
	Writer::GameProfile stored;
	stored.gameLanguage = 9;
	stored.sfxVolume = 500;
	stored.musicVolume = 80;
	stored.challengeTypes[3] = 7;
	stored.challengeTypes[4] = 1;
	stored.genericCharacters[1].status = 5;
	for (const char* version : {"0.0.2", "0.0.1"})
	{
		TempAppFolder app;
		stored.header.version = version;
		app.write("gameprofile.sav", Writer::gameProfile(stored));
		GameProfile p;
		// These starting values are valid and differ from the stored ones. With version 0.0.2 they
		// must survive: language 9 is refused and 2 stays. With 0.0.1 the load replaces them,
		// giving 9.
		p.m_gameLanguage = 2;
		p.m_SFXVolume = 40;
		p.m_challengeTypes[3] = 1;
		p.m_genericCharacters[1].m_status = 1;
		const bool whole = p.Load("gameprofile.sav") == R::LOADED;
		EXPECT_EQ(whole, std::string(version) == "0.0.1");
		EXPECT_EQ(p.m_gameLanguage, whole ? 9 : 2) << version;
		EXPECT_EQ(p.m_SFXVolume, whole ? 500 : 40) << version;
		EXPECT_EQ(p.m_challengeTypes[3], whole ? 7 : 1) << version;
		EXPECT_EQ(p.m_genericCharacters[1].m_status, whole ? 5 : 1) << version;
		EXPECT_EQ(p.m_musicVolume, 80) << version;
		EXPECT_EQ(p.m_challengeTypes[4], 1) << version;
	}

	TempAppFolder app;
	Writer::SkaterConfiguration c;
	c.header.version = "0.0.2";
	c.skaterId = 3;
	c.elements[1][2].status = 9;
	c.elements[1][3].status = 2;
	// 17 elements and a current id of 16 are out of range, while 15 is the highest id accepted.
	// The two ids stand on either side of that limit, so a check that is off by one is caught.
	c.nbElements[0] = 17;
	c.currentId[2] = 16;
	c.currentId[1] = 15;
	app.write("punk.sav", Writer::skaterConfiguration(c));
	SkaterConfiguration s;
	s.m_gear.m_nbElements[0] = 4;
	s.m_gear.m_currentId[2] = 1;
	ASSERT_EQ(s.Load("punk.sav"), R::MINOR_VERSION_MISMATCH);
	EXPECT_EQ(s.m_skaterId, 3);
	// Refusing status 9 leaves the default 0 here, and the neighbouring element still takes its
	// valid 2: each value is judged by itself.
	EXPECT_EQ(s.m_gear.m_elements[1][2].m_status, 0);
	EXPECT_EQ(s.m_gear.m_elements[1][3].m_status, 2);
	EXPECT_EQ(s.m_gear.m_nbElements[0], 4);
	EXPECT_EQ(s.m_gear.m_currentId[2], 1);
	EXPECT_EQ(s.m_gear.m_currentId[1], 15);
}

// Saving over a file that is not a whole current record first moves its bytes aside, to a name the
// game never reads; a whole record is simply replaced.
TEST_F(SaveRecordDamage, SaveKeepsTheBytesOfAFileItCouldNotReadWhole)
{
	std::vector<uint8_t> cutShort = Writer::gameProfile({});
	cutShort.resize(450);
	Writer::GameProfile minor;
	minor.header.version = "0.0.2";
	Writer::GameProfile major;
	major.header.version = "0.1.0";
	Writer::GameProfile otherSize;
	// All the bytes of a full profile are present here; the size stated in the header is alone
	// enough to make the save keep them aside.
	otherSize.header.size = 300;
	struct Case
	{
		const char* what;
		std::vector<uint8_t> bytes;
		bool keptAside;
	};
	const Case cases[] = {
		{"whole", Writer::gameProfile({}), false},
		{"cut short", cutShort, true},
		{"empty", {}, true},
		{"minor version", Writer::gameProfile(minor), true},
		{"major version", Writer::gameProfile(major), true},
		{"other size", Writer::gameProfile(otherSize), true},
	};
	for (const Case& c : cases)
	{
		TempAppFolder app;
		app.write("gameprofile.sav", c.bytes);
		// This profile has never loaded the file, so Save has to judge the bytes on disk by itself
		// and cannot rely on the result of an earlier Load.
		GameProfile p;
		p.m_gameLanguage = 4;
		ASSERT_TRUE(p.Save("gameprofile.sav")) << c.what;
		EXPECT_EQ(app.exists("gameprofile.sav.damaged"), c.keptAside) << c.what;
		if (c.keptAside)
		{
			EXPECT_EQ(app.read("gameprofile.sav.damaged"), std::string(c.bytes.begin(), c.bytes.end())) << c.what;
		}
		// Reading the file back with a new object shows that the replacement is a whole current
		// record, whatever stood there before.
		GameProfile saved;
		EXPECT_EQ(saved.Load("gameprofile.sav"), R::LOADED) << c.what;
		EXPECT_EQ(saved.m_gameLanguage, 4) << c.what;
	}
}

// The player is told, with the damaged save kept aside, which of its progress the game goes on with: the parts
// whose fields a load takes whole from it, named against the others, whichever list is the shorter.
TEST_F(SaveRecordDamage, TheNoticeOfASaveKeptAsideNamesTheProgressItKept)
{
	// Takes the bytes by value, so each case shortens its own copy.
	const auto cut = [](std::vector<uint8_t> bytes, size_t size) {
		bytes.resize(size);
		return bytes;
	};
	Writer::GameProfile minor;
	minor.header.version = "0.0.2";
	Writer::SkaterConfiguration major;
	major.header.version = "0.1.0";
	struct Case
	{
		const char* what;
		const char* file;
		std::vector<uint8_t> bytes;
		const char* progress;
	};
	// A part counts as kept only if all its fields are whole. A cut at 440 falls just after the
	// stance at 432 and a few challenge flags from 433 on, so the challenges count as lost. In a
	// profile the 20 trophy flags fill 416 to 435, so a cut at 436 keeps them all and loses the
	// gear that starts there. An impossible size with all the bytes present loses nothing.
	const Case cases[] = {
		{"a record cut in half", "tatooguy.sav", cut(configurationOf(0), 246), "only decks kept"},
		{"a record cut in the last wheel's kit id", "tatooguy.sav", cut(configurationOf(0), 404), "only decks and trucks kept"},
		{"a record cut after its stance", "tatooguy.sav", cut(configurationOf(0), 440), "only challenges, score and tutorial lost"},
		{"a record cut in its score", "tatooguy.sav", cut(configurationOf(0), 486), "only score and tutorial lost"},
		{"a record's header alone", "tatooguy.sav", cut(configurationOf(0), 20), "all lost"},
		{"a record of character 99", "tatooguy.sav", configurationOf(99), "all lost"},
		{"a record of another major version", "tatooguy.sav", Writer::skaterConfiguration(major), "all lost"},
		{"a record of a size beyond any file", "tatooguy.sav", configurationOf(0, 0xFFFFFFFFu), "all kept"},
		{"a profile cut in half", "gameprofile.sav", cut(Writer::gameProfile({}), 250), "only settings kept"},
		{"a profile cut after its trophies", "gameprofile.sav", cut(Writer::gameProfile({}), 436),
		 "only unlocked gear and characters lost"},
		{"a profile cut in its last character", "gameprofile.sav", cut(Writer::gameProfile({}), 496), "only characters lost"},
		{"a profile of another minor version", "gameprofile.sav", Writer::gameProfile(minor), "all kept"},
	};
	for (const Case& c : cases)
	{
		TempAppFolder app;
		app.write(c.file, c.bytes);
		// The saving object is a default one that has loaded nothing, so the progress named in the
		// notice can come only from the bytes in the file.
		const bool saved = std::string(c.file) == "gameprofile.sav" ? GameProfile().Save(c.file) : SkaterConfiguration().Save(c.file);
		ASSERT_TRUE(saved) << c.what;
		// For the first case this reads "tatooguy.sav (only decks kept) was damaged and is kept as
		// tatooguy.sav.damaged."
		EXPECT_EQ(std::string(c.file) + " (" + c.progress + ") was damaged and is kept as " + c.file + ".damaged.",
		          SaveFailure::Notice())
		    << c.what;
		// Counts the notice as shown for its full time, so that the next case reads its own notice
		// and not this one.
		SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS, true);
	}
}

TEST_F(SaveRecordDamage, SetAsideNeverOverwritesAnEarlierKeptFile)
{
	TempAppFolder app;
	// The two files are refused for different reasons, the first for its stated size and the
	// second for character 99, and their bytes differ, so the kept copies can be told apart.
	const std::vector<uint8_t> first = configurationOf(5, 300);
	const std::vector<uint8_t> second = configurationOf(99);
	app.write("rasta.sav", first);
	SkaterConfiguration s;
	s.m_skaterId = 5;
	ASSERT_TRUE(s.Save("rasta.sav"));
	// The first save left a whole record here. Damaging it again makes the second save need a name
	// while ".damaged" is already taken, so it must go on to ".damaged.2".
	app.write("rasta.sav", second);
	ASSERT_TRUE(s.Save("rasta.sav"));
	EXPECT_EQ(app.read("rasta.sav.damaged"), std::string(first.begin(), first.end()));
	EXPECT_EQ(app.read("rasta.sav.damaged.2"), std::string(second.begin(), second.end()));
	EXPECT_EQ(SkaterConfiguration().Load("rasta.sav"), R::LOADED);
}

// 105 saves over a damaged file: each one is taken, and no more than 100 copies are kept, the oldest going
// first (the first five), the rest in order.
TEST_F(SaveRecordDamage, DamagedCopiesStayBoundedAndSavingGoesOn)
{
	TempAppFolder app;
	SkaterConfiguration s;
	s.m_skaterId = 5;
	for (int save = 1; save <= 105; ++save)
	{
		// The number of the save is stored as the skater id, which labels each copy; the stated
		// size of 300 is what makes the file count as damaged.
		app.write("rasta.sav", configurationOf(save, 300));
		ASSERT_TRUE(s.Save("rasta.sav")) << save;
	}
	// Of 105 copies, numbers 1 to 5 are dropped. Number 6 therefore ends up under the first name
	// and number 105 under ".damaged.100": the remaining copies move down as the oldest go.
	const std::vector<uint8_t> sixth = configurationOf(6, 300), last = configurationOf(105, 300);
	EXPECT_EQ(app.read("rasta.sav.damaged"), std::string(sixth.begin(), sixth.end()));
	EXPECT_EQ(app.read("rasta.sav.damaged.100"), std::string(last.begin(), last.end()));
	EXPECT_FALSE(std::filesystem::exists(app.path("rasta.sav.damaged.101")));
	// Counting by prefix also finds a copy under an unexpected name, which checking the first and
	// last names would miss.
	int kept = 0;
	for (const auto& entry : std::filesystem::directory_iterator(app.path("")))
		kept += entry.path().filename().string().rfind("rasta.sav.damaged", 0) == 0;
	EXPECT_EQ(kept, 100);
	EXPECT_EQ(SkaterConfiguration().Load("rasta.sav"), R::LOADED);
}

TEST_F(SaveRecordDamage, ShortProfileIsNotTakenForDefaults)
{
	TempAppFolder app;
	// No file at all and a file too short are different results; a caller that mixed them up would
	// take a damaged profile for a new player's.
	EXPECT_EQ(GameProfile().Load("gameprofile.sav"), R::NO_FILE);
	Writer::GameProfile stored;
	// Trophy 4 lies at 416 + 4 = 420, beyond the cut at 400, so its stored 1 must not appear.
	// Trophy 7, set before the load, must not be cleared either.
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

TEST_F(SaveRecordDamage, StoredBoolsAboveOneReadAsTrue)
{
	TempAppFolder app;
	Writer::SkaterConfiguration c;
	// Any byte other than 0 means true: 2, 128 and 255 cover small values, the top bit alone and
	// all bits set.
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
	// Writing the record out again gives a plain 1, not the odd byte that was read. The stance
	// lies at 432 and the challenge flags follow from 433, so flag 10 is at 443.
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

TEST_F(SaveRecordDamage, FailedSaveKeepsTheOldFile)
{
	TempAppFolder app;
	// A whole current record, so the save has nothing to set aside and the failure comes from the
	// temporary file alone.
	const std::vector<uint8_t> old = configurationOf(4);
	app.write("misty.sav", old);
	// The temporary file cannot be created where folders stand at every name it could take.
	for (int n = 1; n <= platform::TEMPORARY_NAMES; ++n)
		std::filesystem::create_directories(platform::temporaryName(app.path("misty.sav"), ".tmp", n));
	SkaterConfiguration s;
	s.m_highScore = 1;
	EXPECT_FALSE(s.Save("misty.sav"));
	EXPECT_EQ(app.read("misty.sav"), std::string(old.begin(), old.end()));

	// With the names free again the same object saves normally, so a failed attempt leaves nothing
	// behind that blocks the next one.
	for (int n = 1; n <= platform::TEMPORARY_NAMES; ++n)
		std::filesystem::remove(platform::temporaryName(app.path("misty.sav"), ".tmp", n));
	EXPECT_TRUE(s.Save("misty.sav"));
	SkaterConfiguration loaded;
	EXPECT_EQ(loaded.Load("misty.sav"), R::LOADED);
	EXPECT_EQ(loaded.m_highScore, 1);
	// A finished save leaves no temporary file beside the record.
	EXPECT_FALSE(app.exists("misty.sav.tmp"));
}

TEST_F(SaveRecordDamage, CharacterTableAnswersOnlyItsEightRows)
{
	ASSERT_NE(GetSkaterResource(1), nullptr);
	EXPECT_STREQ(GetSkaterResource(1)->m_saveFile, "rockgirl.sav");
	EXPECT_STREQ(GetSkaterResource(6)->m_daeFile, "CHAR_GENGUY.bdae");
	EXPECT_STREQ(GetSkaterResource(7)->m_name, "gengirl");
	// Ids run from 0 to 7, so 8 is the first one past the end. It gives null instead of a read
	// beyond the table, and callers must check for that.
	EXPECT_EQ(GetSkaterResource(8), nullptr);
	EXPECT_EQ(GetSkaterResource(99), nullptr);
}

// A save replacing a damaged file is killed at random instants (a child process saving in a loop, each
// time over freshly damaged bytes): the save's name must hold the damaged bytes or the new record at
// every kill, never nothing and never a part.
TEST_F(SaveRecordDamage, AKillDuringTheReplacementOfADamagedSaveLeavesTheOldOrTheNewFile)
{
	TempAppFolder app;
	SkaterConfiguration s;
	s.m_skaterId = 5;
	// An undamaged save made first gives the exact bytes that the child's saves must produce,
	// since the child inherits the same `s`.
	ASSERT_TRUE(s.Save("rasta.sav"));
	const std::string saved = app.read("rasta.sav");
	const std::vector<uint8_t> damagedBytes = configurationOf(5, 300);
	const std::string damaged(damagedBytes.begin(), damagedBytes.end());
	app.write("rasta.sav", damagedBytes);

	// The fixed seed repeats the same delays on every run, though where each one catches the child
	// still depends on scheduling.
	std::mt19937 random(86);
	std::uniform_int_distribution<int> microseconds(0, 3000);
	int lost = 0;
	for (int kill = 0; kill < 200; ++kill)
	{
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		if (child == 0)
		{
			// The child never leaves this loop except by being killed, so it never runs the test's
			// remaining checks or the destructor of `app` on the folder it shares with the parent.
			for (;;)
			{
				// The damaged bytes arrive whole (written beside and renamed), so only the save can leave a gap.
				app.write("rasta.sav.in", damagedBytes);
				// rename replaces the target in one step, so a kill here leaves the previous file
				// or the damaged one under the save's name.
				std::rename(app.path("rasta.sav.in").c_str(), app.path("rasta.sav").c_str());
				// Removing the kept copy lets every round set its damaged bytes aside under the
				// first name again, without copies piling up.
				std::remove(app.path("rasta.sav.damaged").c_str());
				s.Save("rasta.sav");
			}
		}
		usleep(useconds_t(microseconds(random)));
		::kill(child, SIGKILL);
		// Waits until the child is really gone before the file is read; otherwise it might still
		// be changing it. This also reaps the process, so 200 rounds leave no zombies.
		waitpid(child, nullptr, 0);
		// A missing file becomes a text that equals neither record, so it is counted as lost just
		// like a partly written one.
		const std::string found = app.exists("rasta.sav") ? app.read("rasta.sav") : "(no file)";
		if (found != saved && found != damaged)
			++lost;
	}
	EXPECT_EQ(lost, 0) << "kills that left neither the old nor the new save";
}
