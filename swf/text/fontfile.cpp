// The font-file route over the host's hook, with the one fallback the player knows itself.
#include "text/fontfile.h"

#include "base/rt_string.h"

#include <cstring>

namespace swf
{
namespace
{
fontfile_callback s_fontfile_callback = nullptr;

const int k_path_buffer_size = 256;
} // namespace

void register_fontfile_callback(fontfile_callback callback)
{
	s_fontfile_callback = callback;
}

bool get_fontfile(const char* name, rt_string& path, bool bold, bool italic)
{
	if (name == nullptr)
		return false;
	char buffer[k_path_buffer_size] = {};
	if (s_fontfile_callback != nullptr && s_fontfile_callback(name, bold, italic, buffer, k_path_buffer_size))
	{
		buffer[k_path_buffer_size - 1] = 0;
		path = buffer;
		return true;
	}
	if (std::strstr(name, "Times New Roman") == nullptr)
		return false;
	const char* style = bold && italic ? "bi" : bold ? "b" : italic ? "i" : "";
	path = "/usr/share/fonts/truetype/times";
	path += style;
	path += ".ttf";
	return true;
}
} // namespace swf
