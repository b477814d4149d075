// SaveFailure: a save the game could not write, or could not read and kept aside, said on standard error at
// once and shown to the player by the menus on screen for a few seconds.
#ifndef GAME_IO_SAVE_FAILURE_H
#define GAME_IO_SAVE_FAILURE_H

#include <string>
#include <vector>

class SaveFailure
{
public:
	//! Seconds of game time the player is shown a failed save's notice.
	static constexpr float NOTICE_SECONDS = 6.0f;

	//! Reports that the save `name` (a bare name in the application folder) could not be written, for the
	//! reason `error` (an errno value; 0 when none is known): an error line with its path and reason, and
	//! the notice the player is shown (a later failure to write replaces the one shown).
	static void Report(const char* name, int error);
	//! Tells the player that the save `name` could not be read whole and its bytes were kept as `keptAs`, and
	//! what of its progress the game goes on with, in a few words of the reader that knows its fields
	//! (`progress`: "only settings kept"); the log line is the caller's. One notice names every save set
	//! aside since the last notice went.
	static void ReportSetAside(const std::string& name, const std::string& keptAs, const std::string& progress);
	//! "a", "a and b", "a, b and c".
	static std::string Listed(const std::vector<std::string>& items);
	//! A damaged save's progress in the few words of its notice, from the parts the game goes on with and those
	//! it lost: "all kept", "all lost", or the shorter list, "only settings kept", "only score and tutorial lost".
	static std::string KeptProgress(const std::vector<std::string>& kept, const std::vector<std::string>& lost);

	//! The notice to show the player; empty when none is.
	static const std::string& Notice();
	//! The notice was on screen for `seconds` more, over play (the HUD of a run) or not; it goes once it was
	//! shown for NOTICE_SECONDS. A screen that cannot show it (a loading screen) does not count, so that the
	//! next one shows it whole; while it names a damaged save, only time over play counts, so that it stays in
	//! the menus until the player has ridden with it on screen.
	static void NoticeShown(float seconds, bool overPlay);

private:
	struct SetAside
	{
		std::string name, keptAs, progress;
	};
	//! The notice naming every save in `s_setAside`.
	static std::string setAsideNotice();
	//! Makes the notice of the saves set aside and the last one not written, and shows it from its start.
	static void showNotice();

	static std::vector<SetAside> s_setAside;
	//! The last save not written, told; empty when none is.
	static std::string s_unsaved;
	static std::string s_notice;
	static float s_shownFor;
};

#endif
