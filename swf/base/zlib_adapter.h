// A read-only file delivering the decompressed bytes of a zlib stream read from another file.
#ifndef SWF_BASE_ZLIB_ADAPTER_H
#define SWF_BASE_ZLIB_ADAPTER_H

namespace swf
{
class rt_file;

namespace zlib_adapter
{
//! The stream starts at in's current position. Made with new; deleting it leaves in open, positioned just
//! after the compressed bytes consumed (once the stream ended: just after the stream). A corrupt or
//! truncated stream logs one error when the reading reaches it, sets the file's read error, and every
//! later read gives 0 bytes. Seeking backward restarts decompression from the start.
rt_file* make_inflater(rt_file* in);
} // namespace zlib_adapter
} // namespace swf

#endif
