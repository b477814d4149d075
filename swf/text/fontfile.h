// The font-file route: which file renders a movie font name, asked of the host's hook.
#ifndef SWF_TEXT_FONTFILE_H
#define SWF_TEXT_FONTFILE_H

namespace swf
{
class rt_string;

//! The host's hook: writes the path of the file for a movie font name into path (size bytes) and
//! answers true when it has one.
typedef bool (*fontfile_callback)(const char* name, bool bold, bool italic, char* path, int size);

//! Stores the host's hook; null removes it.
void register_fontfile_callback(fontfile_callback callback);

//! The host's path for the name, or the fixed fallback for "Times New Roman"; false for a null name and
//! any other name the host does not know.
bool get_fontfile(const char* name, rt_string& path, bool bold, bool italic);
} // namespace swf

#endif
