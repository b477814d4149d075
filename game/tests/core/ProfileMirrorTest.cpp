// Profile mirror: trophy unlocking and its follow-on trophies, the saved flags as python3 reads them, the
// challenge trophies, rounded volumes, refused ids and a damaged profile that keeps the known progress.
#include "core/ApplicationFixture.h"
#include "io/SaveFailure.h"
#include "platform/durable_file.h"
#include "support/SaveNoticeCleared.h"
#include "support/TempAppFolder.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
// Byte offsets of the 500-byte profile: 20-byte header, seven options, 46 values, 46 types, 20 trophies.
const int SFX_VOLUME_OFFSET = 20 + 5 * 4;
// 20 + 28 = 48. Challenge value n is four bytes at 48 + 4 * n, so value 5 takes bytes 68 to 71.
const int CHALLENGE_VALUES_OFFSET = 20 + 7 * 4;
// 48 + 368 = 416, past the table of values and the table of types. Each trophy takes one byte, so
// trophy 3 is byte 419.
const int TROPHIES_OFFSET = CHALLENGE_VALUES_OFFSET + 2 * 46 * 4;

// Runs a python3 snippet on the profile bytes (bound to `p`) and returns what it prints.
std::string pythonOnProfile(const TempAppFolder& folder, const std::string& expression)
{
	// The shell sees the snippet inside double quotes and Python sees the path inside single
	// quotes. An expression must therefore hold no double quote, and no character that the shell
	// expands there.
	const std::string command = "python3 -c \"import struct; p=open('" + folder.path("gameprofile.sav") +
	                            "','rb').read(); print(" + expression + ")\"";
	std::string output;
	// If the pipe cannot be opened the result is an empty text, which fails the caller's
	// comparison instead of crashing the test.
	if (FILE* pipe = popen(command.c_str(), "r"))
	{
		char buffer[256];
		// fgets returns at most 255 characters at a time, so a longer line arrives in pieces and
		// is joined here.
		while (std::fgets(buffer, sizeof buffer, pipe))
			output += buffer;
		pclose(pipe);
	}
	if (!output.empty() && output.back() == '\n')
		output.pop_back();
	return output;
}

// Gives the ids with a nonzero flag byte as Python prints a list, for example "[2]". The tests
// compare that text, spaces included.
std::string unlockedTrophies(const TempAppFolder& folder)
{
	return pythonOnProfile(folder, "[i for i in range(20) if p[" + std::to_string(TROPHIES_OFFSET) + "+i]]");
}

// Empties the queue, oldest unlock first, so a later call returns just the trophies unlocked
// since. GetUnlockedTrophy() only looks at the front; without the removal the loop would not end.
std::vector<int> drainQueue(Application& app)
{
	std::vector<int> ids;
	while (app.HasUnlockedTrophy())
	{
		ids.push_back(app.GetUnlockedTrophy());
		app.RemoveUnlockedTrophy();
	}
	return ids;
}

class ProfileMirrorTest : public ApplicationFixture
{
protected:
	SaveNoticeCleared notices;
	TempAppFolder folder;
};

TEST_F(ProfileMirrorTest, TheThreeGearTrophiesUnlockTheirFollowOnInOrder)
{
	app.UnlockTrophy(15);
	app.UnlockTrophy(16);
	EXPECT_FALSE(app.m_isTrophyUnlocked[18]);
	app.UnlockTrophy(17);
	// The extra parentheses keep the macro from taking the commas in the braces as separators of
	// its arguments.
	EXPECT_EQ((std::vector<int>{15, 16, 17, 18}), drainQueue(app));
	EXPECT_EQ(-1, app.GetUnlockedTrophy());
	EXPECT_EQ("[15, 16, 17, 18]", unlockedTrophies(folder));
	EXPECT_EQ("500", pythonOnProfile(folder, "len(p)"));
}

TEST_F(ProfileMirrorTest, TheLastMissingTrophyUnlocksTheMagnetAfterIt)
{
	// The flags are set directly in the mirror, which neither queues nor saves anything. The queue
	// then holds just what the two UnlockTrophy() calls add: 18 leaves 4 still missing, and 4
	// completes the set and brings 19.
	for (int id = 0; id < 18; ++id)
		if (id != 4)
			app.m_isTrophyUnlocked[id] = true;
	app.UnlockTrophy(18);
	app.UnlockTrophy(4);
	EXPECT_EQ((std::vector<int>{18, 4, 19}), drainQueue(app));
}

TEST_F(ProfileMirrorTest, AnUnlockedTrophyIsNeitherSavedNorQueuedAgain)
{
	// Set without a save, so the file's absence below shows that UnlockTrophy() wrote nothing.
	app.m_isTrophyUnlocked[3] = true;
	app.UnlockTrophy(3);
	EXPECT_FALSE(app.HasUnlockedTrophy());
	EXPECT_FALSE(folder.exists("gameprofile.sav"));
}

TEST_F(ProfileMirrorTest, ATrophyTheOnlineClientCannotRecordStaysLockedUntilALaterTry)
{
	// Static, so the lambda below can read it without a capture and see the change made between
	// the two tries.
	static bool recorded;
	recorded = false;
	Application::s_notifyOnlineTrophy = [](int) { return recorded; };
	testing::internal::CaptureStderr();
	app.UnlockTrophy(2);
	testing::internal::GetCapturedStderr();
	EXPECT_FALSE(app.m_isTrophyUnlocked[2]);
	EXPECT_FALSE(app.HasUnlockedTrophy());
	EXPECT_FALSE(folder.exists("gameprofile.sav")) << "nothing saved";
	recorded = true;
	app.UnlockTrophy(2);
	EXPECT_TRUE(app.m_isTrophyUnlocked[2]);
	EXPECT_EQ(std::vector<int>{2}, drainQueue(app));
	EXPECT_EQ("[2]", unlockedTrophies(folder));
}

// The limits differ by kind: the 20 trophies and 46 challenge values count from 0, so 20 and 46
// are the first ids too high. Challenge ids for trophies count from 1, so 0 is refused as well as
// 41.
TEST_F(ProfileMirrorTest, OutOfRangeIdsAreRefusedWithoutWriting)
{
	app.UnlockTrophy(20);
	app.UnlockTrophy(-1);
	app.SaveTrophyValue(20);
	app.SaveChallengeValue(46, 1, 0);
	app.SaveChallengeValue(-1, 1, 0);
	app.SaveGearValue(3, 0);
	app.SaveGearValue(0, 16);
	app.SetChallengeCompletedForTrophy(0);
	app.SetChallengeCompletedForTrophy(41);
	EXPECT_FALSE(app.HasUnlockedTrophy());
	EXPECT_FALSE(folder.exists("gameprofile.sav"));
}

TEST_F(ProfileMirrorTest, CompletingTheLastChallengeOfADifficultyUnlocksItsTrophy)
{
	// Challenge ids start at 1 while the difficulty table starts at 0, hence id - 1.
	for (int id = 1; id <= Application::TROPHY_CHALLENGE_COUNT; ++id)
		if (Application::CHALLENGE_DIFFICULTIES[id - 1] == 1)
			app.m_challengeValues[id].value = 100;
	app.SetChallengeCompletedForTrophy(3);
	EXPECT_EQ(std::vector<int>{11}, drainQueue(app));
}

TEST_F(ProfileMirrorTest, SpecialChallengesNeedAllFourForTheirTrophy)
{
	// One completed challenge of the four, 13 to 16, must not be enough.
	app.m_challengeValues[13].value = 1;
	app.SetChallengeCompletedForTrophy(13);
	EXPECT_FALSE(app.HasUnlockedTrophy());
	for (int id = 13; id <= 16; ++id)
		app.m_challengeValues[id].value = 1;
	app.SetChallengeCompletedForTrophy(16);
	EXPECT_EQ(std::vector<int>{9}, drainQueue(app));
}

TEST_F(ProfileMirrorTest, VolumesAreSavedAsRoundedPercentsAndReadBack)
{
	// Both floats lie slightly below the decimal written here. Multiplied by 100 in double
	// precision and cut to a whole number, 0.29f would give 28, so the percent has to be rounded.
	app.SaveVolume(0.29f, 0.57f);
	// Reads two little-endian integers from byte 40, the effects volume and then the music volume.
	EXPECT_EQ("(29, 57)", pythonOnProfile(folder, "struct.unpack_from('<ii', p, " +
	                                                  std::to_string(SFX_VOLUME_OFFSET) + ")"));
	GameProfile profile;
	ASSERT_EQ(StorageLoadResult::LOADED, profile.Load("gameprofile.sav"));
	EXPECT_EQ(29, profile.m_SFXVolume);
	EXPECT_EQ(57, profile.m_musicVolume);
}

TEST_F(ProfileMirrorTest, ChallengeValueIsMirroredAndSavedWithItsType)
{
	app.SaveChallengeValue(7, 1234, 1);
	EXPECT_EQ(1234u, app.m_challengeValues[7].value);
	// Wiped so that the value and type checked below can come only from the file.
	app.m_challengeValues[7] = ChallengeValue{0, 0};
	EXPECT_EQ(StorageLoadResult::LOADED, app.LoadChallengeValues());
	EXPECT_EQ(1234u, app.m_challengeValues[7].value);
	EXPECT_EQ(1, app.m_challengeValues[7].type);
}

TEST_F(ProfileMirrorTest, MissingProfileLeavesTheMirrorAtZeroAndOrientationAuto)
{
	// Starts from a style other than the expected one, so the check shows that the load really set
	// it.
	app.m_orientationStyle = Application::ORI_STYLE_NORMAL;
	EXPECT_EQ(StorageLoadResult::NO_FILE, app.LoadTrophyValues());
	app.LoadOrientationStyle();
	EXPECT_EQ(Application::ORI_STYLE_AUTO, app.m_orientationStyle);
	for (bool unlocked : app.m_isTrophyUnlocked)
		EXPECT_FALSE(unlocked);
}

TEST_F(ProfileMirrorTest, DamagedProfileDoesNotLoseTheKnownProgressOnTheNextSave)
{
	app.SaveChallengeValue(5, 700, 0);
	app.m_isTrophyUnlocked[3] = true;
	app.SaveTrophyValue(3);
	// The cut at 300 keeps the challenge values (bytes 48 to 231) but loses part of the types and
	// all trophy flags, which start at 416.
	std::filesystem::resize_file(folder.path("gameprofile.sav"), 300);

	app.m_gameLanguage = 2;
	// Saving one field writes a whole profile again, so what the short file no longer holds has to
	// come from the mirror. Trophy 3 is the proof, as its byte was cut off.
	app.SaveLanguage();

	GameProfile profile;
	ASSERT_EQ(StorageLoadResult::LOADED, profile.Load("gameprofile.sav"));
	EXPECT_EQ(2, profile.m_gameLanguage);
	EXPECT_EQ(700u, profile.m_challengeValues[5]);
	EXPECT_TRUE(profile.m_isTrophyUnlocked[3]);
	EXPECT_EQ(300u, std::filesystem::file_size(folder.path("gameprofile.sav.damaged")));
}
TEST_F(ProfileMirrorTest, AProfileCutShortIsReportedAtStartWithItsPathAndSize)
{
	app.SaveChallengeValue(5, 700, 0);
	for (int bytes : {100, 499})
	{
		// The second pass lengthens the file from 100 to 499 bytes, and resize_file fills the
		// added part with zeros. One byte missing must still be reported.
		std::filesystem::resize_file(folder.path("gameprofile.sav"), bytes);
		testing::internal::CaptureStderr();
		app.LoadProfileValues();
		EXPECT_EQ("WARNING: The profile " + folder.path("gameprofile.sav") + " is damaged (cut short: " +
		              std::to_string(bytes) + " of 500 bytes): only the progress it holds whole is used\n",
		          testing::internal::GetCapturedStderr());
	}
	EXPECT_EQ(700u, app.m_challengeValues[5].value) << "the value lies within the first 100 bytes";
}

TEST_F(ProfileMirrorTest, AWholeOrMissingProfileLoadsQuietly)
{
	testing::internal::CaptureStderr();
	// No profile exists yet at this load; the save after it makes a whole one for the second load.
	app.LoadProfileValues();
	app.SaveChallengeValue(5, 700, 0);
	app.LoadProfileValues();
	EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST_F(ProfileMirrorTest, AProfileThatCannotBeSavedSaysWhereAndWhy)
{
	// The save is written beside the profile first; folders in every place it could be written under are not
	// written through.
	for (int n = 1; n <= platform::TEMPORARY_NAMES; ++n)
		std::filesystem::create_directory(platform::temporaryName(folder.path("gameprofile.sav"), ".tmp", n));
	testing::internal::CaptureStderr();
	app.SaveChallengeValue(5, 700, 0);
	// "File exists" is the system's text for the error met when a new file's name is already
	// taken, here by the folders.
	EXPECT_EQ("ERROR: " + folder.path("gameprofile.sav") + " could not be saved: File exists; what it held before is kept\n",
	          testing::internal::GetCapturedStderr());
	EXPECT_FALSE(std::filesystem::exists(folder.path("gameprofile.sav")));
	EXPECT_EQ("Not saved: File exists. The earlier save is kept.", SaveFailure::Notice()) << "for the player";
	// The notice goes once it has been shown for NOTICE_SECONDS, given here in a single call
	// instead of frame by frame.
	SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS, true);
	EXPECT_EQ("", SaveFailure::Notice()) << "shown long enough";
}
} // namespace
