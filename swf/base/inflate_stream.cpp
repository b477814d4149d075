// Inflation through zlib's sync-flush mode over a player file, reading files held in memory in place.
#include "base/inflate_stream.h"

#include "base/rt_file.h"

#include <cstring>

namespace swf
{
inflate_stream::inflate_stream(rt_file* in)
	: m_in(in)
	, m_initial_position(in->get_position())
{
	if (inflateInit(&m_zstream) == Z_OK)
		m_zlib_live = true;
	else
		fail("inflateInit failed");
}

inflate_stream::~inflate_stream()
{
	if (m_zlib_live)
		inflateEnd(&m_zstream);
}

void inflate_stream::fail(const char* why)
{
	if (m_failure == nullptr)
		m_failure = why;
}

//! Hands zlib more compressed bytes: a file in memory gives all it holds in place (the file moves past
//! them; finishing gives back what was not used), others a chunk copied into the input buffer. False at
//! the input's end.
bool inflate_stream::take_input()
{
	int count = 0;
	const unsigned char* in_place = m_in->get_bytes_in_memory(&count);
	if (in_place != nullptr && count > 0)
	{
		m_zstream.next_in = const_cast<Bytef*>(in_place);
		m_in->set_position(m_in->get_position() + count);
	}
	else
	{
		count = m_in->read_bytes(m_input, k_input_bytes);
		m_zstream.next_in = m_input;
	}
	m_zstream.avail_in = static_cast<uInt>(count > 0 ? count : 0);
	return count > 0;
}

int inflate_stream::pull(unsigned char* destination, int bytes)
{
	if (m_failure != nullptr || bytes <= 0)
		return 0;
	int delivered = take_buffered(destination, bytes);
	if (delivered < bytes && !m_ended && m_failure_ahead == nullptr)
	{
		if (bytes - delivered >= k_direct_pull_bytes)
			delivered += inflate_into(destination + delivered, bytes - delivered);
		else
		{
			refill_buffer();
			delivered += take_buffered(destination + delivered, bytes - delivered);
		}
	}
	// The reader meets a failure only when it wants a byte past the last good one, as inflating straight
	// into its memory would meet it.
	if (delivered < bytes && buffered_bytes() == 0)
		m_failure = m_failure_ahead;
	return delivered;
}

int inflate_stream::take_buffered(unsigned char* destination, int bytes)
{
	const int piece = bytes < buffered_bytes() ? bytes : buffered_bytes();
	if (piece > 0)
		std::memcpy(destination, m_buffer.get() + m_buffer_offset, size_t(piece));
	m_buffer_offset += piece;
	return piece;
}

void inflate_stream::refill_buffer()
{
	if (!m_buffer)
		m_buffer.reset(new unsigned char[k_buffer_bytes]);
	m_buffer_offset = 0;
	m_buffer_length = inflate_into(m_buffer.get(), k_buffer_bytes);
}

//! Inflates up to bytes into destination; fewer only when the stream ended or failed (m_ended, m_failure_ahead).
int inflate_stream::inflate_into(unsigned char* destination, int bytes)
{
	m_zstream.next_out = destination;
	m_zstream.avail_out = static_cast<uInt>(bytes);
	while (m_zstream.avail_out > 0)
	{
		if (m_zstream.avail_in == 0 && !take_input())
		{
			// The compressed data ended before the stream did.
			// Intended: failure told as success: a cut compressed movie gave short reads that looked like a stream still waiting for input, not a failure.
			m_failure_ahead = "compressed stream is truncated";
			break;
		}
		const int result = inflate(&m_zstream, Z_SYNC_FLUSH);
		if (result == Z_STREAM_END)
		{
			m_ended = true;
			break;
		}
		if (result != Z_OK)
		{
			m_failure_ahead = m_zstream.msg != nullptr ? m_zstream.msg : "inflate failed";
			break;
		}
	}
	return bytes - static_cast<int>(m_zstream.avail_out);
}

void inflate_stream::restart()
{
	m_ended = false;
	m_failure = nullptr;
	m_failure_ahead = nullptr;
	m_buffer_length = 0;
	m_buffer_offset = 0;
	if (inflateReset(&m_zstream) != Z_OK)
		fail("inflateReset failed");
	m_zstream.next_in = nullptr;
	m_zstream.avail_in = 0;
	m_zstream.next_out = nullptr;
	m_zstream.avail_out = 0;
	m_in->set_position(m_initial_position);
}

int inflate_stream::finish()
{
	if (m_zstream.avail_in > 0)
		m_in->set_position(m_in->get_position() - static_cast<int>(m_zstream.avail_in));
	m_zstream.avail_in = 0;
	m_zlib_live = false;
	return inflateEnd(&m_zstream) == Z_OK ? RT_FILE_NO_ERROR : RT_FILE_CLOSE_ERROR;
}
} // namespace swf
