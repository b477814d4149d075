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
#include <memory>
#include <string>
#include <vector>

class TempAppFolder
{
public:
	//! A folder made while another lives (a fixture's, and a helper's the fixture holds) shares that one: only
	//! one folder can be g_appPath, and files written through either must be found through it.
	TempAppFolder()
	    : m_folder(liveFolders() == 0 ? std::make_unique<TestTempFolder>() : nullptr),
	      m_root(m_folder ? m_folder->path() : currentAppFolder())
	{
		++liveFolders();
		std::strcpy(m_savedAppPath, g_appPath);
		std::snprintf(g_appPath, sizeof(g_appPath), "%s/", m_root.c_str());
	}

	~TempAppFolder()
	{
		--liveFolders();
		std::strcpy(g_appPath, m_savedAppPath);
	}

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
	static int& liveFolders()
	{
		static int count = 0;
		return count;
	}

	static std::filesystem::path currentAppFolder()
	{
		std::string folder = g_appPath;
		if (!folder.empty() && folder.back() == '/')
			folder.pop_back();
		return folder;
	}

	std::unique_ptr<TestTempFolder> m_folder;
	const std::filesystem::path m_root;
	char m_savedAppPath[APP_PATH_CAPACITY];
};

#endif
