// The application folder taken from the program path, and relative names mapped onto it.
#include "core/AppPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
std::string currentPath(const char* name)
{
	std::unique_ptr<char[]> path(GetCurrentPath(name));
	return path.get();
}

struct AppPathRestorer
{
	AppPathRestorer() { std::strcpy(saved, g_appPath); }
	~AppPathRestorer() { std::strcpy(g_appPath, saved); }
	char saved[APP_PATH_CAPACITY];
};
} // namespace

TEST(AppPath, FolderIsEverythingUpToTheLastSlash)
{
	AppPathRestorer restore;
	const struct
	{
		const char* program;
		const char* folder;
	} cases[] = {
		{"/media/game/skate", "/media/game/"},
		{"skate", ""},
		{"/skate", ""}, // a '/' in the first position is not seen
		{"./bin/skate", "./bin/"},
		{"", ""},
	};
	for (const auto& c : cases)
	{
		SetAppPathFromProgramPath(c.program);
		EXPECT_STREQ(g_appPath, c.folder) << c.program;
	}
}

TEST(AppPath, FolderTooLongForTheBufferLeavesItEmpty)
{
	AppPathRestorer restore;
	const std::string program = std::string(600, 'a') + "/skate";
	SetAppPathFromProgramPath(program.c_str());
	EXPECT_STREQ(g_appPath, "");
}

TEST(AppPath, CurrentPathDropsTheLeadingPrefix)
{
	AppPathRestorer restore;
	std::strcpy(g_appPath, "/app/");
	const struct
	{
		const char* name;
		const char* path;
	} cases[] = {
		{"./dummy.swf", "/app/dummy.swf"},
		{"gameprofile.sav", "/app/gameprofile.sav"},
		{".x", "/app/x"},
		{"/x", "/app/x"},
		{"\\\\x", "/app/x"},
		{".", "/app/"},
		{"", "/app/"},
		{"a/b", "/app/a/b"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(currentPath(c.name), c.path) << c.name;
}

TEST(AppPath, LongNamesAreKeptWhole)
{
	AppPathRestorer restore;
	std::strcpy(g_appPath, "/app/");
	const std::string name(400, 'n');
	EXPECT_EQ(currentPath(name.c_str()), "/app/" + name);
}
