// The player's file and font hooks on the game's folder and fonts. The player's memory comes from the C
// heap through its own allocation hooks, and its file object reads and seeks the C stream opened here.
#include "text/SwfHostHooks.h"

#include "core/AppPath.h"
#include "text/FontFile.h"

#include "base/rt_file.h"
#include "text/fontfile.h"

#include <memory>

FILE* fs_open_func(const char* path, const char* mode)
{
	if (path == nullptr || mode == nullptr)
		return nullptr;
	const std::unique_ptr<char[]> full(GetCurrentPath(path));
	return std::fopen(full.get(), mode);
}

void RegisterSwfHostHooks()
{
	swf::rt_file::set_open_func(fs_open_func);
	swf::register_fontfile_callback(get_fontfile);
}
