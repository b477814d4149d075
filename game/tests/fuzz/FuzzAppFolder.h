// The game's fuzz targets read their input as a file of the application folder, as the game does: a
// folder of the process's own, removed at exit.
#ifndef GAME_TESTS_FUZZ_FUZZ_APP_FOLDER_H
#define GAME_TESTS_FUZZ_FUZZ_APP_FOLDER_H

#include "core/AppPath.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz_app_folder
{
inline std::string& folder()
{
	static std::string s_folder;
	return s_folder;
}

inline void removeFolder()
{
	std::error_code ignored;
	std::filesystem::remove_all(folder(), ignored);
}

//! Points the application folder at a new empty folder; false when none can be made.
inline bool useFreshFolder()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "skate-fuzz-XXXXXX").string();
	if (mkdtemp(pattern.data()) == nullptr)
		return false;
	folder() = pattern;
	std::snprintf(g_appPath, sizeof g_appPath, "%s/", pattern.c_str());
	std::atexit(removeFolder);
	return true;
}

//! Writes the bytes as the file `name` of the application folder.
inline void write(const std::string& name, const uint8_t* data, size_t size)
{
	if (FILE* file = std::fopen((folder() + "/" + name).c_str(), "wb"))
	{
		std::fwrite(data, 1, size, file);
		std::fclose(file);
	}
}

inline void write(const std::string& name, const std::vector<uint8_t>& bytes)
{
	write(name, bytes.data(), bytes.size());
}
} // namespace fuzz_app_folder

#endif
