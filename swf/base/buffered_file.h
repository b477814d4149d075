// A read-only file that delivers another file's bytes through a 4096-byte buffer.
#ifndef SWF_BASE_BUFFERED_FILE_H
#define SWF_BASE_BUFFERED_FILE_H

namespace swf
{
class rt_file;

//! Made with new; deleting it closes it but leaves in open and still the caller's. Writes write nothing.
rt_file* get_buffered_file(rt_file* in);
} // namespace swf

#endif
