// zlib decompression of a stream read from a player file, on the calling thread.
#ifndef SWF_BASE_INFLATE_STREAM_H
#define SWF_BASE_INFLATE_STREAM_H

#include "base/inflate_source.h"

#include <zlib.h>

#include <memory>

namespace swf
{
class rt_file;

//! Decompresses the zlib stream that starts at the input's position when made. The input is read only
//! from pull, restart and finish, so one thread at a time may own both. Large pulls inflate straight into
//! the caller's memory; small ones are served from a buffer inflated a block at a time, because zlib
//! decodes the last few hundred bytes of every output buffer on its slow path and pays a call's setup for
//! each (reads of 4 KB cost a fifth more than whole-buffer inflation, reads of a few bytes several times).
class inflate_stream : public inflate_source
{
public:
	explicit inflate_stream(rt_file* in);
	~inflate_stream() override;
	inflate_stream(const inflate_stream&) = delete;
	inflate_stream& operator=(const inflate_stream&) = delete;

	int pull(unsigned char* destination, int bytes) override;
	bool ended() const override { return m_ended && buffered_bytes() == 0; }
	const char* failure() const override { return m_failure; }
	void restart() override;
	int finish() override;

private:
	bool take_input();
	void fail(const char* why);
	int inflate_into(unsigned char* destination, int bytes);
	int take_buffered(unsigned char* destination, int bytes);
	void refill_buffer();
	int buffered_bytes() const { return m_buffer_length - m_buffer_offset; }

	static const int k_input_bytes = 65536;
	static const int k_buffer_bytes = 65536;
	//! Pulls of at least this many bytes skip the buffer.
	static const int k_direct_pull_bytes = 16384;

	rt_file* m_in;
	z_stream m_zstream{};
	int m_initial_position; // the input's position when the stream was made
	bool m_zlib_live = false; // inflateEnd is still owed
	bool m_ended = false;
	const char* m_failure = nullptr; // what the reader has met
	const char* m_failure_ahead = nullptr; // met while filling the buffer: the reader meets it past the buffer
	std::unique_ptr<unsigned char[]> m_buffer; // made at the first small pull
	int m_buffer_length = 0;
	int m_buffer_offset = 0;
	unsigned char m_input[k_input_bytes];
};
} // namespace swf

#endif
