// SaveFailure: a save the game could not write, or could not read and kept aside, said on standard error at
// once and shown to the player by the menus on screen for a few seconds.
#ifndef GAME_IO_SAVE_FAILURE_H
#define GAME_IO_SAVE_FAILURE_H

#include <string>

class SaveFailure
{
public:
	//! Seconds of game time the player is shown a failed save's notice.
	static constexpr float NOTICE_SECONDS = 6.0f;

	//! Reports that the save `name` (a bare name in the application folder) could not be written, for the
	//! reason `error` (an errno value; 0 when none is known): an error line with its path and reason, and
	//! the notice the player is shown (a later failure replaces the one shown).
	static void Report(const char* name, int error);
	//! Tells the player that a save could not be read whole and was kept as `keptAs` (the game goes on from a
	//! new one); the log line is the caller's.
	static void ReportSetAside(const std::string& keptAs);

	//! The notice to show the player; empty when none is.
	static const std::string& Notice();
	//! The notice was on screen for `seconds` more; it goes once it was shown for NOTICE_SECONDS. A screen
	//! that cannot show it (a loading screen) does not count, so that the next one shows it whole.
	static void NoticeShown(float seconds);

private:
	static std::string s_notice;
	static float s_shownFor;
};

#endif
