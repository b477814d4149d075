// Keeping a save the game could not read whole, under a name the game never reads.
#include "io/DamagedSave.h"

#include "core/AppPath.h"
#include "core/Logs.h"
#include "io/SaveFailure.h"
#include "io/SaveTemporaries.h"
#include "platform/durable_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace
{
//! How many kept copies of one save may pile up; past them the oldest goes.
const int MAX_KEPT_COPIES = 100;

//! Whether anything stands at `path`, a link that leads nowhere included: such a name is not free.
bool exists(const std::string& path)
{
	std::error_code error;
	return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

std::string keptSuffix(int copy)
{
	return copy == 1 ? ".damaged" : ".damaged." + std::to_string(copy);
}

//! Copies every byte of `path` into a temporary file of its own beside `kept` (never through a link), put on the
//! disk and renamed to `kept` once whole, so that `kept` only ever names a whole copy; false when any step fails.
bool keepCopy(const std::string& path, const std::string& kept)
{
	std::FILE* in = std::fopen(path.c_str(), "rb");
	if (!in)
		return false;
	std::string copying;
	std::FILE* out = platform::createTemporaryFile(kept, SaveTemporaries::COPYING, false, copying);
	bool copied = out != nullptr;
	char block[16384];
	size_t got = 0;
	while (copied && (got = std::fread(block, 1, sizeof block, in)) > 0)
		copied = std::fwrite(block, 1, got, out) == got;
	copied = copied && !std::ferror(in) && platform::moveTemporaryIntoPlace(out, copying, kept);
	std::fclose(in);
	if (!out)
		return false;
	if (!copied)
		platform::removeTemporaryFile(out, copying);
	std::fclose(out);
	return copied;
}

//! The first copy number whose name is free; 0 when every one is taken.
int firstFreeCopy(const std::string& path)
{
	for (int copy = 1; copy <= MAX_KEPT_COPIES; ++copy)
		if (!exists(path + keptSuffix(copy)))
			return copy;
	return 0;
}

//! Removes the oldest copy (the first) and moves every later one down a number, freeing the last.
void dropOldestCopy(const char* name, const std::string& path)
{
	std::remove((path + keptSuffix(1)).c_str());
	for (int copy = 2; copy <= MAX_KEPT_COPIES; ++copy)
		std::rename((path + keptSuffix(copy)).c_str(), (path + keptSuffix(copy - 1)).c_str());
	Logs::warning((std::string(name) + ": the oldest of " + std::to_string(MAX_KEPT_COPIES) +
	               " kept copies was dropped").c_str());
}
} // namespace

bool SetAsideDamagedSave(const char* name, const std::string& progress)
{
	const std::unique_ptr<char[]> mapped(GetCurrentPath(name));
	const std::string path = mapped.get();
	int copy = firstFreeCopy(path);
	if (copy == 0)
	{
		dropOldestCopy(name, path);
		copy = MAX_KEPT_COPIES;
	}
	if (keepCopy(path, path + keptSuffix(copy)))
	{
		const std::string keptAs = name + keptSuffix(copy);
		Logs::warning((std::string(name) + " could not be read whole: kept as " + keptAs).c_str());
		Logs::warning((std::string(name) + "'s progress: " + progress).c_str());
		SaveFailure::ReportSetAside(name, keptAs, progress);
		return true;
	}
	Logs::error((std::string(name) + " could not be read whole nor kept aside").c_str());
	return false;
}
