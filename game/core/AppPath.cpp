// The application folder and the mapping of relative file names onto it.
#include "core/AppPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

char g_appPath[APP_PATH_CAPACITY] = "";

namespace
{
bool isSeparator(char c)
{
	return c == '/' || c == '\\';
}

//! How many leading characters of a relative name are dropped: one for a leading '.', '/' or '\',
//! and one more when a separator follows it ("./name").
// Intended: wrong result: the second character counts only after such a first one, so a name like "a/b" keeps its folder
// instead of losing its first letter.
int prefixLength(const char* name)
{
	if (name[0] != '.' && !isSeparator(name[0]))
		return 0;
	return isSeparator(name[1]) ? 2 : 1;
}
} // namespace

void SetAppPathFromProgramPath(const char* programPath)
{
	g_appPath[0] = '\0';
	if (!programPath)
		return;
	const size_t length = std::strlen(programPath);
	size_t folderLength = 0;
	for (size_t i = length; i > 1; --i)
	{
		if (programPath[i - 1] == '/')
		{
			folderLength = i;
			break;
		}
	}
	if (folderLength >= sizeof(g_appPath))
		return;
	std::memcpy(g_appPath, programPath, folderLength);
	g_appPath[folderLength] = '\0';
}

char* GetCurrentPath(const char* name)
{
	if (!name)
		name = "";
	const char* relative = name + prefixLength(name);
	const size_t needed = std::strlen(g_appPath) + std::strlen(relative) + 1;
	const size_t size = std::max<size_t>(needed, CURRENT_PATH_MIN_SIZE);
	char* path = new char[size];
	std::snprintf(path, size, "%s%s", g_appPath, relative);
	return path;
}
