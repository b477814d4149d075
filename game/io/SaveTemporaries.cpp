// SaveTemporaries: the names a save is written under beside its own before it takes its place, and the removal
// of those a run left when it ended while writing (killed, power lost).
#include "io/SaveTemporaries.h"

#include "core/AppPath.h"
#include "core/Logs.h"

#include "KestraSaveFiles.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

const char SaveTemporaries::REPLACING[] = ".tmp";
const char SaveTemporaries::RECORDING[] = ".part";
const char SaveTemporaries::COPYING[] = ".copying";

namespace
{
const char* const SUFFIXES[] = {SaveTemporaries::REPLACING, SaveTemporaries::RECORDING, SaveTemporaries::COPYING};
const std::string SAVE_EXTENSION = ".sav";
const std::string KEPT_COPY = ".sav.damaged";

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

//! "x.sav", "x.sav.damaged" or "x.sav.damaged.N".
bool isSaveOrKeptCopy(const std::string& name)
{
	if (endsWith(name, SAVE_EXTENSION))
		return true;
	const size_t kept = name.rfind(KEPT_COPY);
	if (kept == std::string::npos || kept == 0)
		return false;
	const std::string after = name.substr(kept + KEPT_COPY.size());
	return after.empty() || (after[0] == '.' && allDigits(after.substr(1)));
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
} // namespace

bool SaveTemporaries::isTemporary(const std::string& name)
{
	// A temporary whose first name was taken by something not the game's own takes a numbered one after it.
	const size_t dot = name.rfind('.');
	const std::string first =
	    dot != std::string::npos && allDigits(name.substr(dot + 1)) ? name.substr(0, dot) : name;
	for (const char* suffix : SUFFIXES)
		if (endsWith(first, suffix) && isSaveOrKeptCopy(first.substr(0, first.size() - std::string(suffix).size())))
			return true;
	// The online screens write their cache's pictures and dates as the saves are written.
	const std::string replacing = REPLACING;
	return endsWith(first, replacing) &&
	       KestraSaveFiles::IsCacheFileName(first.substr(0, first.size() - replacing.size()));
}

void SaveTemporaries::RemoveLeftovers()
{
	const std::string folder = g_appPath[0] != '\0' ? g_appPath : ".";
	std::error_code error;
	for (const auto& entry : std::filesystem::directory_iterator(folder, error))
	{
		const std::string name = entry.path().filename().string();
		if (isTemporary(name))
			removeLeftover(name, entry.path().string());
	}
}
