// SaveFailure: a save the game could not write, or could not read and kept aside, said on standard error at
// once and shown to the player by the menus on screen for a few seconds.
#include "io/SaveFailure.h"

#include "core/AppPath.h"
#include "core/Logs.h"

#include <cstring>
#include <memory>

std::vector<SaveFailure::SetAside> SaveFailure::s_setAside;
std::string SaveFailure::s_unsaved;
std::string SaveFailure::s_notice;
float SaveFailure::s_shownFor = 0.0f;

void SaveFailure::Report(const char* name, int error)
{
	const std::unique_ptr<char[]> path(GetCurrentPath(name));
	const std::string reason = error != 0 ? std::strerror(error) : "unknown reason";
	Logs::error((std::string(path.get()) + " could not be saved: " + reason + "; what it held before is kept").c_str());
	s_unsaved = "Not saved: " + reason + ". The earlier save is kept.";
	showNotice();
}

std::string SaveFailure::Listed(const std::vector<std::string>& items)
{
	std::string list;
	for (size_t i = 0; i < items.size(); ++i)
		list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
	return list;
}

std::string SaveFailure::KeptProgress(const std::vector<std::string>& kept, const std::vector<std::string>& lost)
{
	if (lost.empty())
		return "all kept";
	if (kept.empty())
		return "all lost";
	// The shorter list, so that two saves' notices fit the menus' alert.
	return kept.size() <= lost.size() ? "only " + Listed(kept) + " kept" : "only " + Listed(lost) + " lost";
}

void SaveFailure::ReportSetAside(const std::string& name, const std::string& keptAs, const std::string& progress)
{
	// Intended: failure told as success: a save that could not be read whole was told only on standard error, which the player never sees, and
	// the game went on with part of its progress, or none, as though it had loaded.
	s_setAside.push_back({name, keptAs, progress});
	showNotice();
}

void SaveFailure::showNotice()
{
	s_notice = s_setAside.empty() ? s_unsaved : s_unsaved.empty() ? setAsideNotice() : setAsideNotice() + " " + s_unsaved;
	s_shownFor = 0.0f;
}

std::string SaveFailure::setAsideNotice()
{
	std::vector<std::string> saves, copies;
	for (const SetAside& save : s_setAside)
	{
		saves.push_back(save.name + " (" + save.progress + ")");
		copies.push_back(save.keptAs);
	}
	const bool one = s_setAside.size() == 1;
	return Listed(saves) + (one ? " was damaged and is kept as " : " were damaged and are kept as ") + Listed(copies) + ".";
}

const std::string& SaveFailure::Notice()
{
	return s_notice;
}

void SaveFailure::NoticeShown(float seconds, bool overPlay)
{
	if (!overPlay && !s_setAside.empty())
		return;
	s_shownFor += seconds;
	if (s_shownFor < NOTICE_SECONDS)
		return;
	s_notice.clear();
	s_unsaved.clear();
	s_setAside.clear();
}
