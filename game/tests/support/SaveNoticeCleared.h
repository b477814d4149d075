// SaveNoticeCleared: no notice of a save that failed is pending while one lives, and none a test leaves stays
// for the next: the notice is process-wide, as in the game, where it waits for the next screen that shows it.
#ifndef GAME_TESTS_SUPPORT_SAVE_NOTICE_CLEARED_H
#define GAME_TESTS_SUPPORT_SAVE_NOTICE_CLEARED_H

#include "io/SaveFailure.h"

class SaveNoticeCleared
{
public:
	SaveNoticeCleared() { clear(); }
	~SaveNoticeCleared() { clear(); }
	SaveNoticeCleared(const SaveNoticeCleared&) = delete;
	SaveNoticeCleared& operator=(const SaveNoticeCleared&) = delete;

	//! Shown over play for its whole time, the notice goes, whatever it named.
	static void clear() { SaveFailure::NoticeShown(SaveFailure::NOTICE_SECONDS, true); }
};

#endif
