// The online screens' cache folder: its name, and whether it can be used.
#include "KestraCacheFolder.h"

#include "OvrinHost.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// Intended: lost data: the local file cache kept its files in the application folder, where the user's own pictures and files were counted, removed and written over as the cache's; it keeps them in a folder of its own.
const char KestraCacheFolder::kName[] = "online-cache";

std::string KestraCacheFolder::FileName(const std::string& name)
{
	return std::string("/") + kName + "/" + name;
}

std::string KestraCacheFolder::Path()
{
	return OvrinHost::CurrentPath((std::string("/") + kName).c_str());
}

bool KestraCacheFolder::IsUsable()
{
	return check(false);
}

bool KestraCacheFolder::MakeUsable()
{
	return check(true);
}

bool KestraCacheFolder::check(bool create)
{
	const std::string path = Path();
	struct stat status;
	if (lstat(path.c_str(), &status) != 0)
	{
		if (errno == ENOENT && !create)
			return false; // nothing kept yet
		if (errno == ENOENT && mkdir(path.c_str(), 0777) == 0)
			return true;
		// Made by someone else meanwhile: looked at as it stands now.
		if (errno != EEXIST || lstat(path.c_str(), &status) != 0)
		{
			if (create)
				sayOff(path, std::string("could not be made (") + std::strerror(errno) + ")");
			return false;
		}
	}
	if (S_ISDIR(status.st_mode))
		return true;
	sayOff(path, S_ISLNK(status.st_mode) ? "is a link, not a folder of the game's own" : "is not a folder");
	return false;
}

void KestraCacheFolder::sayOff(const std::string& path, const std::string& why)
{
	static std::string s_said;
	if (s_said == path)
		return;
	s_said = path;
	std::fprintf(stderr, "ERROR: %s %s: the online screens keep none of their pictures and dates (pictures still show)\n",
	             path.c_str(), why.c_str());
}
