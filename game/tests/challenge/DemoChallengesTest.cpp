// The demo folder's challenge data as the game reads it: every challenge id creates its kind with a goal
// that can be met in seconds, and the objectives and trick lists show the demo's own texts.
#include "challenge/ChallengeCatalogue.h"
#include "challenge/ChallengeTestSupport.h"
#include "challenge/HighScoreChallenge.h"
#include "challenge/TricksChallenge.h"
#include "data/DataReloaderManager.h"
#include "data/PyDataConstants.h"
#include "io/FileSystemSDL.h"
#include "support/TempAppFolder.h"
#include "text/StringMgr.h"

#include "DemoContent.h"

#include <gtest/gtest.h>

#include <cctype>

using namespace challenge_test;

// Runs the demo content through the game's own readers. DemoContent's files are written to a
// temporary app folder, constants are read from there through the file system, and the English
// text table is parsed straight from memory. Both then replace the matching challenge services, so
// the catalogue and the challenges built below work on demo data while the harness records the
// events they raise.
TEST(DemoChallenges, EveryIdHasItsTuningAndTextsInTheDemoFolder)
{
	TempAppFolder app;
	const DemoFolder demo = DemoContent::build();
	for (const auto& file : demo.files())
		app.write(file.first, file.second);
	FileSystemSDL fs;
	DataReloaderManager reloader(fs);
	PyDataConstants constants(fs, reloader);
	StringMgr strings;
	strings.SetLoadAllTable(true);
	const std::vector<uint8_t>& english = demo.files().at("text.EN.bin");
	ASSERT_TRUE(strings.Parse(english.data(), static_cast<int>(english.size()), "text.EN.bin"));

	Harness h;
	// Taken after the harness exists, so that only constant and text change and the other services
	// stay as they were. Both lambdas hold references to locals of this test.
	ChallengeServices s = ChallengeServices::Get();
	std::vector<std::string> missing;
	s.constant = [&](const char* key) {
		const int value = constants.getConstant("Challenge", key);
		const std::string name = key;
		// Matches keys such as "a1c1TimeLimit": an 'a' followed by a digit. Keys with "List" in
		// their name may be 0.
		const bool ownKey = name.size() > 3 && name[0] == 'a' && std::isdigit(static_cast<unsigned char>(name[1]));
		if (ownKey && value == 0 && name.find("List") == std::string::npos)
			missing.push_back(name); // a goal, a limit or a count of 0 could never be met
		return value;
	};
	s.text = [&](int id) { return strings.GetString(id); };
	ChallengeServices::Set(s);

	for (int id = 1; id <= 40; ++id)
	{
		std::unique_ptr<Challenge> challenge = ChallengeCatalogue::Create(id, s.constant);
		ASSERT_NE(nullptr, challenge) << id;
		const char* name = strings.GetString(ChallengeCatalogue::NameTextId(id));
		ASSERT_NE(nullptr, name) << id;
		EXPECT_STRNE("", name) << "the name of challenge " << id;
	}
	// Checked after the loop because the constant lambda fills the list while challenges are being
	// created, so one run reports all the keys found.
	EXPECT_EQ(std::vector<std::string>{}, missing);

	h.recorder.Clear();
	HighScoreChallenge score(constants.getConstant("Challenge", "a1c1ScoreTarget"),
	                         static_cast<unsigned>(constants.getConstant("Challenge", "a1c1TimeLimit")));
	// Stops here if fewer than two events came, since events[1] is read next.
	ASSERT_GE(h.recorder.events.size(), 2u);
	EXPECT_EQ("Score", h.recorder.events[1].lines[0]);
	EXPECT_EQ("Points to go", h.recorder.events[1].lines[1]);
	// Times are in milliseconds, so the demo's limit may be at most 30 seconds.
	EXPECT_LE(score.m_nbGoalTime, 30000u);

	TricksChallenge tricks(3, true, false, 30000);
	EXPECT_STREQ("Shuv-it", tricks.m_tricks[0]);
	EXPECT_STREQ("Nose grab", tricks.m_tricks[1]);
	EXPECT_STREQ("Do the listed tricks", tricks.m_objectiveText);
	EXPECT_GT(constants.getConstant("Trophy", "PopupMessageDisplayDuration"), 0);
}
