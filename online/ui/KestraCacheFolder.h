// The online screens' own folder inside the application folder, where their local file cache lives: pictures,
// the news' attachment and the dates of the terms each user accepted.
#ifndef KESTRA_CACHE_FOLDER_H
#define KESTRA_CACHE_FOLDER_H

#include <string>

//! The application folder is also where the user may keep files of his own: the cache writes, lists and removes
//! only inside this folder, which it creates when it first writes (the one file it still reads beside it is a
//! terms date an earlier version kept there). Anything else standing at the folder's name (a link, a file) is
//! never read, written or listed through: the cache is then off, which is said once on standard error, and the
//! screens show what they fetch without keeping it.
class KestraCacheFolder
{
public:
	//! The folder's bare name in the application folder.
	static const char kName[];

	//! The name the SDK's file layer opens for the cache file `name` (a bare file name).
	static std::string FileName(const std::string& name);
	//! The folder's path.
	static std::string Path();
	//! Whether the folder stands at its name, a folder itself and not a link: the cache can be read and listed.
	static bool IsUsable();
	//! The same for a write: the folder is created first when nothing stands at its name.
	static bool MakeUsable();

private:
	static bool check(bool create);
	//! Says, once for each path, that the cache is off and why.
	static void sayOff(const std::string& path, const std::string& why);
};

#endif
