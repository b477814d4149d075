// Saves written into a temporary file of their own beside their file, put on the disk, then renamed over it.
#include "platform/durable_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
//! Creates `name` anew: O_EXCL fails on anything already there, a link (dangling or not) included.
int createNew(const std::string& name, bool readable)
{
	const int access = readable ? O_RDWR : O_WRONLY;
	return open(name.c_str(), access | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

//! Removes `name` when it is a plain file (a save's temporary that a killed run left); true when it went.
bool removeLeftPlainFile(const std::string& name)
{
	struct stat status;
	return lstat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode) && unlink(name.c_str()) == 0;
}

//! Whether `name` is, without following a link, the very file open as `file`.
bool namesFile(const std::string& name, std::FILE* file)
{
	struct stat named, opened;
	return lstat(name.c_str(), &named) == 0 && fstat(fileno(file), &opened) == 0 && S_ISREG(named.st_mode) &&
	       named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}
} // namespace

std::string temporaryName(const std::string& path, const char* suffix, int n)
{
	return path + suffix + (n <= 1 ? std::string() : "." + std::to_string(n));
}

bool flushToDisk(std::FILE* file)
{
	return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

std::FILE* createTemporaryFile(const std::string& path, const char* suffix, bool readable, std::string& temporary)
{
	// Each name is created anew, never opened through a link standing there: that would write over the file the
	// link leads to and then rename the link into the save's place.
	for (int n = 1; n <= TEMPORARY_NAMES; ++n)
	{
		const std::string name = temporaryName(path, suffix, n);
		int fd = createNew(name, readable);
		if (fd < 0 && errno == EEXIST && removeLeftPlainFile(name))
			fd = createNew(name, readable);
		if (fd < 0 && errno == EEXIST)
			continue; // not the game's own: left as it is
		if (fd < 0)
			return nullptr;
		std::FILE* file = fdopen(fd, readable ? "w+b" : "wb");
		if (!file)
		{
			const int failure = errno;
			unlink(name.c_str());
			close(fd);
			errno = failure;
			return nullptr;
		}
		temporary = name;
		return file;
	}
	errno = EEXIST;
	return nullptr;
}

bool moveTemporaryIntoPlace(std::FILE* file, const std::string& temporary, const std::string& path)
{
	return flushToDisk(file) && renameTemporaryIntoPlace(file, temporary, path);
}

bool renameTemporaryIntoPlace(std::FILE* file, const std::string& temporary, const std::string& path)
{
	if (std::fflush(file) != 0)
		return false;
	// What takes the save's place is the plain file written here, whatever came to stand at its name since.
	if (!namesFile(temporary, file))
	{
		errno = EEXIST;
		return false;
	}
	return std::rename(temporary.c_str(), path.c_str()) == 0;
}

void removeTemporaryFile(std::FILE* file, const std::string& temporary)
{
	const int failure = errno;
	if (file && namesFile(temporary, file))
		unlink(temporary.c_str());
	errno = failure;
}

bool replaceFileDurably(const std::string& path, const void* data, size_t size, const char* temporarySuffix)
{
	std::string temporary;
	std::FILE* file = createTemporaryFile(path, temporarySuffix, false, temporary);
	if (!file)
		return false;
	const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
	const bool placed = written && moveTemporaryIntoPlace(file, temporary, path);
	if (!placed)
		removeTemporaryFile(file, temporary);
	const int failure = errno; // what the caller reports, not the clean-up's outcome
	std::fclose(file); // the bytes were put on the disk before the rename
	errno = failure;
	return placed;
}
} // namespace platform
