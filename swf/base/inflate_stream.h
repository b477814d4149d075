// zlib decompression of a stream read from a player file, on the calling thread.
#ifndef SWF_BASE_INFLATE_STREAM_H
#define SWF_BASE_INFLATE_STREAM_H

#include "base/inflate_source.h"

#include <zlib.h>

namespace swf
{
class rt_file;

//! Decompresses the zlib stream that starts at the input's position when made. The input is read only
//! from pull, restart and finish, so one thread at a time may own both.
class inflate_stream : public inflate_source
{
public:
	explicit inflate_stream(rt_file* in);
	~inflate_stream() override;
	inflate_stream(const inflate_stream&) = delete;
	inflate_stream& operator=(const inflate_stream&) = delete;

	int pull(unsigned char* destination, int bytes) override;
	bool ended() const override { return m_ended; }
	const char* failure() const override { return m_failure; }
	void restart() override;
	int finish() override;

private:
	bool take_input();
	void fail(const char* why);

	static const int k_input_bytes = 65536;

	rt_file* m_in;
	z_stream m_zstream{};
	int m_initial_position; // the input's position when the stream was made
	bool m_zlib_live = false; // inflateEnd is still owed
	bool m_ended = false;
	const char* m_failure = nullptr;
	unsigned char m_input[k_input_bytes];
};
} // namespace swf

#endif
