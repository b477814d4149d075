// A fresh application folder for one test: g_appPath points at it while the object lives.
#ifndef GAME_TESTS_SUPPORT_TEMP_APP_FOLDER_H
#define GAME_TESTS_SUPPORT_TEMP_APP_FOLDER_H

#include "core/AppPath.h"

#include "TestTempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TempAppFolder
{
public:
	TempAppFolder()
	{
		std::strcpy(m_savedAppPath, g_appPath);
		std::snprintf(g_appPath, sizeof(g_appPath), "%s/", m_root.c_str());
	}

	~TempAppFolder() { std::strcpy(g_appPath, m_savedAppPath); }

	std::string path(const std::string& name) const { return (m_root / name).string(); }

	void write(const std::string& name, const std::vector<uint8_t>& bytes) const
	{
		std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
		std::ofstream out(path(name), std::ios::binary);
		out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
	}

	void write(const std::string& name, const std::string& text) const
	{
		write(name, std::vector<uint8_t>(text.begin(), text.end()));
	}

	std::string read(const std::string& name) const
	{
		std::ifstream in(path(name), std::ios::binary);
		return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}

	bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

private:
	TestTempFolder m_folder;
	const std::filesystem::path m_root = m_folder.path();
	char m_savedAppPath[APP_PATH_CAPACITY];
};

#endif
