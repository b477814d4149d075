// The notice of the saves the game could not read whole or could not write: one notice names every save kept
// aside, a failed write adds to it, and a damaged save's notice lasts until the player has played with it on screen.
#include "io/SaveFailure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace
{
class SaveFailureNotice : public ::testing::Test
{
protected:
	void TearDown() override { SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS, true); }
};

TEST_F(SaveFailureNotice, OneNoticeNamesEverySaveKeptAside)
{
	SaveFailure::ReportSetAside("gameprofile.sav", "gameprofile.sav.damaged");
	EXPECT_EQ("gameprofile.sav was damaged: the game goes on with what it could read of it, and keeps the damaged "
	          "file as gameprofile.sav.damaged.",
	          SaveFailure::Notice());
	SaveFailure::ReportSetAside("tatooguy.sav", "tatooguy.sav.damaged.2");
	SaveFailure::ReportSetAside("replay.sav", "replay.sav.damaged");
	EXPECT_EQ("gameprofile.sav, tatooguy.sav and replay.sav were damaged: the game goes on with what it could read of "
	          "them, and keeps the damaged files as gameprofile.sav.damaged, tatooguy.sav.damaged.2 and "
	          "replay.sav.damaged.",
	          SaveFailure::Notice());
}

TEST_F(SaveFailureNotice, AFailedWriteAfterADamagedSaveKeepsBothInTheNotice)
{
	SaveFailure::ReportSetAside("tatooguy.sav", "tatooguy.sav.damaged");
	SaveFailure::Report("replay.sav", ENOSPC);
	EXPECT_EQ("tatooguy.sav was damaged: the game goes on with what it could read of it, and keeps the damaged file "
	          "as tatooguy.sav.damaged. Not saved: No space left on device. The earlier save is kept.",
	          SaveFailure::Notice());
}

// A damaged save's notice stays in the menus however long the player stays there, and goes once it has been on
// screen over play for its time; a failed write's goes after its time wherever it is shown.
TEST_F(SaveFailureNotice, ADamagedSavesNoticeLastsUntilItWasShownOverPlay)
{
	SaveFailure::ReportSetAside("gameprofile.sav", "gameprofile.sav.damaged");
	SaveFailure::NoticeShown(10 * SaveFailure::NOTICE_SECONDS, false);
	EXPECT_NE("", SaveFailure::Notice()) << "the menus' time does not count";
	SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS / 2, true);
	EXPECT_NE("", SaveFailure::Notice());
	SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS / 2, true);
	EXPECT_EQ("", SaveFailure::Notice());

	SaveFailure::ReportSetAside("tatooguy.sav", "tatooguy.sav.damaged");
	EXPECT_EQ(0u, SaveFailure::Notice().find("tatooguy.sav was damaged")) << "a gone notice's saves are not named again";
	SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS, true);

	SaveFailure::Report("gameprofile.sav", EISDIR);
	SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS, false);
	EXPECT_EQ("", SaveFailure::Notice()) << "a failed write's notice goes in the menus";
}
} // namespace
