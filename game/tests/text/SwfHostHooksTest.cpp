// The player's host hooks: files by name from the application folder, fonts by the game's table.
#include "core/AppPath.h"
#include "core/Application.h"
#include "text/SwfHostHooks.h"

#include "base/rt_file.h"
#include "base/rt_string.h"
#include "text/fontfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace
{
//! The application folder is a fresh temporary folder holding "movie.bin" while it lives.
class AppFolder
{
public:
	AppFolder()
	{
		std::strcpy(saved, g_appPath);
		char folder[] = "/tmp/swf_hooks_XXXXXX";
		if (mkdtemp(folder) == nullptr)
			return;
		path = std::string(folder) + "/";
		std::snprintf(g_appPath, sizeof(g_appPath), "%s", path.c_str());
		std::ofstream(path + "movie.bin", std::ios::binary) << "FWS!";
	}
	~AppFolder()
	{
		std::remove((path + "movie.bin").c_str());
		rmdir(path.c_str());
		std::strcpy(g_appPath, saved);
		swf::rt_file::set_open_func(nullptr);
		swf::register_fontfile_callback(nullptr);
	}
	std::string path;
	char saved[APP_PATH_CAPACITY];
};
} // namespace

TEST(SwfHostHooks, NamedFilesOpenFromTheApplicationFolder)
{
	AppFolder folder;
	ASSERT_FALSE(folder.path.empty());
	FILE* found = fs_open_func("./movie.bin", "rb");
	ASSERT_NE(found, nullptr);
	std::fclose(found);
	EXPECT_EQ(fs_open_func("./missing.bin", "rb"), nullptr);
	EXPECT_EQ(fs_open_func(nullptr, "rb"), nullptr);
	EXPECT_EQ(fs_open_func("./movie.bin", nullptr), nullptr);

	RegisterSwfHostHooks();
	swf::rt_file file("./movie.bin", "rb");
	ASSERT_EQ(file.get_error(), 0);
	char bytes[4] = {};
	EXPECT_EQ(file.read_bytes(bytes, 4), 4);
	EXPECT_EQ(std::string(bytes, 4), "FWS!");
	file.set_position(100); // past the end: the C library allows it
	EXPECT_EQ(file.get_error(), 0);
	swf::rt_file missing("./missing.bin", "rb");
	EXPECT_NE(missing.get_error(), 0);
}

TEST(SwfHostHooks, ThePlayerAsksTheGamesFontTable)
{
	AppFolder folder;
	RegisterSwfHostHooks();
	const int saved = Application::GetInstance().m_gameLanguage;
	Application::GetInstance().m_gameLanguage = 0;
	swf::rt_string path;
	ASSERT_TRUE(swf::get_fontfile("arial", path, false, false));
	EXPECT_STREQ(path.c_str(), "./Capture it.ttf");
	// In Japanese every font is the Japanese font, when its file is there.
	Application::GetInstance().m_gameLanguage = 5;
	const std::string japanese = folder.path + "mplus-1c-regular.ttf";
	std::ofstream(japanese, std::ios::binary) << "font";
	ASSERT_TRUE(swf::get_fontfile("Impact", path, true, false));
	EXPECT_STREQ(path.c_str(), "./mplus-1c-regular.ttf");
	std::remove(japanese.c_str());
	Application::GetInstance().m_gameLanguage = saved;
}
