// Test helper: while a durable_write_log lives, it records in order the files this process syncs to the
// disk and the renames it makes, by their file names, so that a test sees a save's bytes reach the disk
// before its name moves onto them. It puts its own fsync and rename in front of the C library's: include
// it in one source file of a test program only.
#ifndef PLATFORM_TESTS_DURABLE_WRITE_LOG_H
#define PLATFORM_TESTS_DURABLE_WRITE_LOG_H

#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

class durable_write_log
{
public:
	durable_write_log()
	{
		events().clear();
		recording() = true;
	}
	~durable_write_log() { recording() = false; }
	durable_write_log(const durable_write_log&) = delete;
	durable_write_log& operator=(const durable_write_log&) = delete;

	//! "fsync NAME" and "rename FROM TO", file names without their folders.
	static std::vector<std::string>& events()
	{
		static std::vector<std::string> s_events;
		return s_events;
	}
	static bool& recording()
	{
		static bool s_recording = false;
		return s_recording;
	}
	static std::string fileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
	static void note(const std::string& event)
	{
		if (recording())
			events().push_back(event);
	}

	//! Whether every rename onto `name` moved a file that was synced since the rename before it, and
	//! there was at least one.
	static bool everyReplacementOfWasSyncedFirst(const std::string& name)
	{
		int replacements = 0;
		std::vector<std::string> synced;
		for (const std::string& event : events())
		{
			if (event.compare(0, 6, "fsync ") == 0)
				synced.push_back(event.substr(6));
			else if (event.size() > name.size() && event.compare(event.size() - name.size() - 1, std::string::npos, " " + name) == 0)
			{
				const std::string from = event.substr(7, event.size() - name.size() - 8);
				bool found = false;
				for (const std::string& s : synced)
					found = found || s == from;
				if (!found)
					return false;
				synced.clear();
				++replacements;
			}
		}
		return replacements > 0;
	}
};

extern "C" int fsync(int fd)
{
	char path[4096];
	const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
	durable_write_log::note("fsync " + durable_write_log::fileName(std::string(path, length > 0 ? size_t(length) : 0)));
	static auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
	return real(fd);
}

extern "C" int rename(const char* from, const char* to)
{
	durable_write_log::note("rename " + durable_write_log::fileName(from) + " " + durable_write_log::fileName(to));
	static auto real = reinterpret_cast<int (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "rename"));
	return real(from, to);
}

#endif
