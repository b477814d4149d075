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

//! Streams inflating to at least this many bytes are read ahead. Measured on movies of tags and images
//! (bench/swf_movie_loading_bench.cpp), the worker loses at 110 KB, breaks even near 200 KB and saves a
//! fifth and more from 500 KB on; the margin covers slower thread starts.
const int64_t k_read_ahead_min_bytes = 512 * 1024;

//! The threshold for a machine of cores cores whose run queue held load threads on average over the last
//! minute: k_read_ahead_min_bytes while a core is left for the worker beside the reader, else never
//! (INT64_MAX). On a single core, or with every core busy, the worker only takes turns with the reader: it
//! adds its hand-offs and wake-ups to the CPU the load costs and gains no wall time (measured on a machine
//! at twice its cores' load: 1.1 to 1.4 times the CPU of inflating on the reader's thread, and no less wall time).
int64_t read_ahead_min_bytes_for(unsigned cores, double load);

//! read_ahead_min_bytes_for this machine's cores and its load at the call (a movie asks when it is made).
int64_t default_read_ahead_min_bytes();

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
