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

namespace
{
//! "a", "a and b", "a, b and c".
template <class Item, class Text>
std::string listed(const std::vector<Item>& items, Text text)
{
	std::string list;
	for (size_t i = 0; i < items.size(); ++i)
		list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + text(items[i]);
	return list;
}
} // namespace

void SaveFailure::ReportSetAside(const std::string& name, const std::string& keptAs)
{
	// Intended: a damaged save kept aside is told on screen, not only on standard error.
	s_setAside.push_back({name, keptAs});
	showNotice();
}

void SaveFailure::showNotice()
{
	s_notice = s_setAside.empty() ? s_unsaved : s_unsaved.empty() ? setAsideNotice() : setAsideNotice() + " " + s_unsaved;
	s_shownFor = 0.0f;
}

std::string SaveFailure::setAsideNotice()
{
	const bool one = s_setAside.size() == 1;
	return listed(s_setAside, [](const SetAside& s) { return s.name; }) + (one ? " was" : " were") +
	       " damaged: the game goes on with what it could read of " + (one ? "it" : "them") + ", and keeps the " +
	       (one ? "damaged file as " : "damaged files as ") + listed(s_setAside, [](const SetAside& s) { return s.keptAs; }) +
	       ".";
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
