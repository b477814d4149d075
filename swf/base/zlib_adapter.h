// A read-only file delivering the decompressed bytes of a zlib stream read from another file.
#ifndef SWF_BASE_ZLIB_ADAPTER_H
#define SWF_BASE_ZLIB_ADAPTER_H

#include <cstdint>

namespace swf
{
class rt_file;

namespace zlib_adapter
{
//! Where zlib runs: on the reader's thread, or on a worker that inflates a bounded few chunks ahead of the
//! reader so that the reader's parsing and the decompression overlap. Both deliver the same bytes,
//! positions, end and errors (logged on the reader's thread when its reading reaches them).
enum class inflation
{
	on_reader_thread,
	read_ahead
};

//! The mode for a stream that declares it inflates to that many bytes.
inflation inflation_for(int64_t inflated_bytes, int64_t read_ahead_min_bytes);

//! The stream starts at in's current position. Made with new; deleting it leaves in open, positioned just
//! after the compressed bytes consumed (once the stream ended: just after the stream). A corrupt or
//! truncated stream logs one error when the reading reaches it, sets the file's read error, and every
//! later read gives 0 bytes. Seeking backward restarts decompression from the start.
rt_file* make_inflater(rt_file* in, inflation mode = inflation::on_reader_thread);
} // namespace zlib_adapter
} // namespace swf

#endif
