// The notice of the saves the game could not read whole or could not write: one notice names every save kept
// aside with the progress it kept, a failed write adds to it, and a damaged save's notice lasts until the player
// has played with it on screen.
#include "io/SaveFailure.h"
#include "support/SaveNoticeCleared.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace
{
class SaveFailureNotice : public ::testing::Test
{
protected:
	SaveNoticeCleared notices;
};

// One notice names every save kept aside, each with the progress the game goes on with, and a failed write after.
TEST_F(SaveFailureNotice, OneNoticeNamesEverySaveKeptAsideWithTheProgressItKept)
{
	struct SetAside
	{
		const char *name, *keptAs, *progress;
	};
	const SetAside profile{"gameprofile.sav", "gameprofile.sav.damaged", "only settings kept"};
	const SetAside record{"tatooguy.sav", "tatooguy.sav.damaged.2", "only score and tutorial lost"};
	const SetAside replay{"replay.sav", "replay.sav.damaged", "all lost"};
	struct Case
	{
		std::vector<SetAside> saves;
		int unsaved; // the errno of a failed write after them; 0 for none
		const char* notice;
	};
	const Case cases[] = {
		{{profile}, 0, "gameprofile.sav (only settings kept) was damaged and is kept as gameprofile.sav.damaged."},
		{{profile, record}, 0,
		 "gameprofile.sav (only settings kept) and tatooguy.sav (only score and tutorial lost) were damaged and are "
		 "kept as gameprofile.sav.damaged and tatooguy.sav.damaged.2."},
		{{profile, record, replay}, 0,
		 "gameprofile.sav (only settings kept), tatooguy.sav (only score and tutorial lost) and replay.sav (all lost) "
		 "were damaged and are kept as gameprofile.sav.damaged, tatooguy.sav.damaged.2 and replay.sav.damaged."},
		{{replay}, ENOSPC,
		 "replay.sav (all lost) was damaged and is kept as replay.sav.damaged. Not saved: No space left on device. "
		 "The earlier save is kept."},
	};
	for (const Case& c : cases)
	{
		for (const SetAside& save : c.saves)
			SaveFailure::ReportSetAside(save.name, save.keptAs, save.progress);
		if (c.unsaved != 0)
			SaveFailure::Report("replay.sav", c.unsaved);
		EXPECT_EQ(c.notice, SaveFailure::Notice());
		SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS, true);
	}
}

// A damaged save's notice stays in the menus however long the player stays there, and goes once it has been on
// screen over play for its time; a failed write's goes after its time wherever it is shown.
TEST_F(SaveFailureNotice, ADamagedSavesNoticeLastsUntilItWasShownOverPlay)
{
	SaveFailure::ReportSetAside("gameprofile.sav", "gameprofile.sav.damaged", "all lost");
	SaveFailure::NoticeShown(10 * SaveFailure::NOTICE_SECONDS, false);
	EXPECT_NE("", SaveFailure::Notice()) << "the menus' time does not count";
	SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS / 2, true);
	EXPECT_NE("", SaveFailure::Notice());
	SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS / 2, true);
	EXPECT_EQ("", SaveFailure::Notice());

	SaveFailure::ReportSetAside("tatooguy.sav", "tatooguy.sav.damaged", "all lost");
	EXPECT_EQ(0u, SaveFailure::Notice().find("tatooguy.sav (all lost) was damaged")) << "a gone notice's saves are not named again";
	SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS, true);

	SaveFailure::Report("gameprofile.sav", EISDIR);
	SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS, false);
	EXPECT_EQ("", SaveFailure::Notice()) << "a failed write's notice goes in the menus";
}
} // namespace
