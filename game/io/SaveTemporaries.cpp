// SaveTemporaries: the names a save is written under beside its own before it takes its place, and the removal
// of those a run left when it ended while writing (killed, power lost).
#include "io/SaveTemporaries.h"

#include "audio/MusicPlayer.h"
#include "core/AppPath.h"
#include "core/Logs.h"
#include "replay/ReplayManager.h"
#include "skate/GameProfile.h"
#include "skate/SkaterResource.h"

#include "KestraCacheFolder.h"
#include "KestraSaveFiles.h"
#include "OvrinSereverConfig.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

const char SaveTemporaries::REPLACING[] = ".tmp";
const char SaveTemporaries::RECORDING[] = ".part";
const char SaveTemporaries::COPYING[] = ".copying";

namespace
{
const char* const SUFFIXES[] = {SaveTemporaries::REPLACING, SaveTemporaries::RECORDING, SaveTemporaries::COPYING};
const std::string KEPT_COPY = ".damaged";

bool endsWith(const std::string& text, const std::string& end)
{
	return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool allDigits(const std::string& text)
{
	for (char c : text)
		if (!std::isdigit(static_cast<unsigned char>(c)))
			return false;
	return !text.empty();
}

//! The files the game saves in the application folder: the profile, the characters' records, the replay, the
//! playlist, and the online screens' login memory and trophy record and the server configuration. Only these:
//! "*.sav" is a name any program, or the user, may give a file.
const std::vector<std::string>& savedNames()
{
	static const std::vector<std::string> names = [] {
		std::vector<std::string> all = {GameProfile::s_gameProfileResource,  ReplayManager::REPLAY_FILE_NAME,
		                                MusicPlayer::MASTER_PLAYLIST_FILE_NAME, KestraSaveFiles::kProfileFileName,
		                                KestraSaveFiles::kTrophyFileName,      OvrinSereverConfig::kCacheFile};
		for (const SkaterResource& skater : s_skaterResource)
			all.push_back(skater.m_saveFile);
		return all;
	}();
	return names;
}

//! "<save>", "<save>.damaged" or "<save>.damaged.N" of a file the game saves.
bool isSaveOrKeptCopy(const std::string& name)
{
	std::string save = name;
	const size_t kept = name.rfind(KEPT_COPY);
	if (kept != std::string::npos && kept > 0)
	{
		const std::string after = name.substr(kept + KEPT_COPY.size());
		if (after.empty() || (after[0] == '.' && allDigits(after.substr(1))))
			save = name.substr(0, kept);
	}
	const std::vector<std::string>& names = savedNames();
	return std::find(names.begin(), names.end(), save) != names.end();
}

//! `name` without the number of a later temporary name (".2"), when it has one.
std::string withoutLaterNumber(const std::string& name)
{
	const size_t dot = name.rfind('.');
	return dot != std::string::npos && allDigits(name.substr(dot + 1)) ? name.substr(0, dot) : name;
}

std::string inAppFolder(const std::string& name)
{
	const std::unique_ptr<char[]> path(GetCurrentPath(name.c_str()));
	return path.get();
}

//! Removes `path` when it is a plain file (a link or a folder there is not the game's own leftover).
void removeLeftover(const std::string& name, const std::string& path)
{
	std::error_code error;
	if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
		return;
	if (std::remove(path.c_str()) == 0)
		Logs::info((name + ": left by a save that did not finish, removed").c_str());
}

//! Removes the leftovers of `folder` that `isTemporary` names; `shownAs` goes before their names in the log.
void removeLeftoversIn(const std::string& folder, const std::string& shownAs,
                       bool (*isTemporary)(const std::string&))
{
	std::error_code error;
	for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
	{
		const std::string name = it->path().filename().string();
		if (isTemporary(name))
			removeLeftover(shownAs + name, it->path().string());
	}
}
} // namespace

bool SaveTemporaries::isSaveTemporary(const std::string& name)
{
	// A temporary whose first name was taken by something not the game's own takes a numbered one after it.
	const std::string first = withoutLaterNumber(name);
	for (const char* suffix : SUFFIXES)
		if (endsWith(first, suffix) && isSaveOrKeptCopy(first.substr(0, first.size() - std::string(suffix).size())))
			return true;
	return false;
}

bool SaveTemporaries::isCacheTemporary(const std::string& name)
{
	// The online screens write their cache's pictures and dates as the saves are written.
	const std::string first = withoutLaterNumber(name);
	const std::string replacing = REPLACING;
	return endsWith(first, replacing) &&
	       KestraSaveFiles::IsCacheFileName(first.substr(0, first.size() - replacing.size()));
}

void SaveTemporaries::RemoveLeftovers()
{
	removeLeftoversIn(g_appPath[0] != '\0' ? g_appPath : ".", "", isSaveTemporary);
	const std::string cache = inAppFolder(KestraCacheFolder::kName);
	std::error_code error;
	if (std::filesystem::is_directory(std::filesystem::symlink_status(cache, error)))
		removeLeftoversIn(cache, std::string(KestraCacheFolder::kName) + "/", isCacheTemporary);
}
