// Saves written beside their file, put on the disk, then renamed over it.
#include "platform/durable_file.h"

#include <cerrno>
#include <unistd.h>

namespace platform
{
bool flushToDisk(std::FILE* file)
{
	return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

bool replaceFileDurably(const std::string& path, const void* data, size_t size, const char* temporarySuffix)
{
	const std::string temporary = path + temporarySuffix;
	std::FILE* file = std::fopen(temporary.c_str(), "wb");
	if (!file)
		return false;
	bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
	written = flushToDisk(file) && written;
	written = std::fclose(file) == 0 && written;
	if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
		return true;
	const int failure = errno; // what the caller reports, not the clean-up's outcome
	std::remove(temporary.c_str());
	errno = failure;
	return false;
}
} // namespace platform
