// SaveFailure: a save the game could not write, or could not read and kept aside, said on standard error at
// once and shown to the player by the menus on screen for a few seconds.
#include "io/SaveFailure.h"

#include "core/AppPath.h"
#include "core/Logs.h"

#include <cstring>
#include <memory>

std::string SaveFailure::s_notice;
float SaveFailure::s_shownFor = 0.0f;

void SaveFailure::Report(const char* name, int error)
{
	const std::unique_ptr<char[]> path(GetCurrentPath(name));
	const std::string reason = error != 0 ? std::strerror(error) : "unknown reason";
	Logs::error((std::string(path.get()) + " could not be saved: " + reason + "; what it held before is kept").c_str());
	s_notice = "Not saved: " + reason + ". The earlier save is kept.";
	s_shownFor = 0.0f;
}

void SaveFailure::ReportSetAside(const std::string& keptAs)
{
	// Intended: a damaged save kept aside is told on screen, not only on standard error.
	s_notice = "Damaged save kept as " + keptAs + "; starting afresh.";
	s_shownFor = 0.0f;
}

const std::string& SaveFailure::Notice()
{
	return s_notice;
}

void SaveFailure::NoticeShown(float seconds)
{
	s_shownFor += seconds;
	if (s_shownFor >= NOTICE_SECONDS)
		s_notice.clear();
}
