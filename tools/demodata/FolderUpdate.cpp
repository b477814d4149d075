// FolderUpdate: brings a data folder on disk up to the demo content: made when missing, remade when an
// older or other content made it, left as it is when it is current or when its files are the user's own.
#include "FolderUpdate.h"

#include "platform/durable_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

const char* const FolderUpdate::STAMP_FILE = "demodata.stamp";

namespace
{
const char* const DIGEST_KEY = "content ";
const char* const FILE_KEY = "file ";
// The digest of a folder whose writing has begun: no content has it.
const char* const UNFINISHED = "unfinished";
// The extension of the saves the game writes into its folder; this program never writes one.
const char* const SAVE_EXTENSION = ".sav";

bool startsWith(const std::string& text, const char* prefix)
{
	return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}
} // namespace

FolderUpdate::FolderUpdate(const DemoFolder& content)
	: m_content(content)
{
}

std::string FolderUpdate::stampText() const
{
	return stampText(m_content.digest(), contentPaths());
}

std::string FolderUpdate::stampText(const std::string& digest, const std::vector<std::string>& files)
{
	std::string text = "# Written by tools/demodata; ./run remakes this folder when the program's content differs.\n";
	text += DIGEST_KEY + digest + "\n";
	for (const std::string& file : files)
		text += FILE_KEY + file + "\n";
	return text;
}

std::vector<std::string> FolderUpdate::contentPaths() const
{
	std::vector<std::string> paths;
	for (const auto& file : m_content.files())
		paths.push_back(file.first);
	return paths;
}

FolderUpdate::Outcome FolderUpdate::apply(const std::string& folder)
{
	std::error_code error;
	if (!fs::exists(folder, error))
		return make(folder);
	if (!fs::is_directory(folder, error))
		return fail(folder + " is not a folder");
	Stamp stamp;
	if (readStamp(folder, stamp))
	{
		if (stamp.digest == m_content.digest())
		{
			m_message = folder + " holds the current demo data";
			return UP_TO_DATE;
		}
		return fill(folder, stamp.files, REMADE);
	}
	if (holdsOnlySaves(folder))
		return fill(folder, {}, MADE);
	m_message = folder + " has files and no " + STAMP_FILE + ": left as it is (move it away to have the demo data written)";
	return NOT_OURS;
}

bool FolderUpdate::readStamp(const std::string& folder, Stamp& stamp)
{
	std::ifstream in(fs::path(folder) / STAMP_FILE);
	if (!in)
		return false;
	std::string line;
	while (std::getline(in, line))
	{
		if (startsWith(line, DIGEST_KEY))
			stamp.digest = line.substr(std::char_traits<char>::length(DIGEST_KEY));
		else if (startsWith(line, FILE_KEY))
			stamp.files.push_back(line.substr(std::char_traits<char>::length(FILE_KEY)));
	}
	return true;
}

bool FolderUpdate::holdsOnlySaves(const std::string& folder)
{
	std::error_code error;
	for (fs::directory_iterator item(folder, error), end; !error && item != end; item.increment(error))
	{
		if (!item->is_regular_file() || item->path().extension() != SAVE_EXTENSION)
			return false;
	}
	return !error;
}

// A new folder is written beside its place and renamed into it, so that an interrupted run leaves no
// half-made folder that would later pass for the user's own.
FolderUpdate::Outcome FolderUpdate::make(const std::string& folder)
{
	fs::path target = fs::path(folder).lexically_normal();
	if (!target.has_filename()) // "data/" names the folder "data"
		target = target.parent_path();
	const fs::path staging = target.string() + ".part" + std::to_string(getpid());
	std::error_code error;
	fs::remove_all(staging, error);
	fs::create_directories(staging, error);
	if (error)
		return fail("cannot create " + staging.string() + ": " + error.message());
	if (fill(staging.string(), {}, MADE) == FAILED)
	{
		fs::remove_all(staging, error);
		return FAILED;
	}
	fs::rename(staging, target, error);
	if (error)
	{
		fs::remove_all(staging, error);
		return fail("cannot move the new folder to " + target.string());
	}
	m_message = "made " + folder;
	return MADE;
}

// A stamp that names no content goes first and the true one last: a run stopped half-way leaves a folder
// stamped with other content, which the next run writes again. The first stamp lists the files of both
// contents, so that the next run still removes those no longer made.
FolderUpdate::Outcome FolderUpdate::fill(const std::string& folder, const std::vector<std::string>& previousFiles, Outcome done)
{
	std::vector<std::string> bothContents = previousFiles;
	const std::vector<std::string> current = contentPaths();
	bothContents.insert(bothContents.end(), current.begin(), current.end());
	if (!writeStamp(folder, stampText(UNFINISHED, bothContents)) || !writeFiles(folder) ||
	    !removeFilesNoLongerMade(folder, previousFiles) || !writeStamp(folder, stampText()))
		return FAILED;
	m_message = (done == REMADE ? "remade " : "made ") + folder;
	return done;
}

bool FolderUpdate::writeStamp(const std::string& folder, const std::string& text)
{
	return writeReplacing((fs::path(folder) / STAMP_FILE).string(), std::vector<uint8_t>(text.begin(), text.end()));
}

bool FolderUpdate::writeFiles(const std::string& folder)
{
	for (const auto& file : m_content.files())
	{
		const fs::path path = fs::path(folder) / file.first;
		std::error_code error;
		fs::create_directories(path.parent_path(), error);
		if (!writeReplacing(path.string(), file.second))
			return false;
	}
	return true;
}

// Only plain paths the old stamp names are removed: a stamp edited by hand cannot reach outside the folder.
bool FolderUpdate::removeFilesNoLongerMade(const std::string& folder, const std::vector<std::string>& previousFiles)
{
	for (const std::string& name : previousFiles)
	{
		if (m_content.files().count(name) || !DemoFolder::isPlainPath(name))
			continue;
		const fs::path path = fs::path(folder) / name;
		std::error_code error, ignored;
		fs::remove(path, error);
		if (error && fs::exists(path, ignored)) // a name no file can have is gone already
		{
			fail("cannot remove " + name + " from " + folder + ": " + error.message());
			return false;
		}
	}
	return true;
}

bool FolderUpdate::writeReplacing(const std::string& path, const std::vector<uint8_t>& bytes)
{
	if (platform::replaceFileDurably(path, bytes.data(), bytes.size(), ".part"))
		return true;
	fail("cannot write " + path + ": " + std::strerror(errno));
	return false;
}

FolderUpdate::Outcome FolderUpdate::fail(const std::string& message)
{
	m_message = message;
	return FAILED;
}
