// A worker thread inflating into a ring of chunks ahead of the reader, handing each over under one mutex.
#include "base/read_ahead_inflater.h"

#include "base/rt_file.h"

#include <cstring>
#include <system_error>

namespace swf
{
read_ahead_inflater::read_ahead_inflater(rt_file* in)
	: m_zlib(in)
{
	for (chunk& c : m_ring)
		c.bytes.reset(new unsigned char[k_chunk_bytes]);
	m_failure = m_zlib.failure();
	if (m_failure == nullptr)
		start_worker();
}

read_ahead_inflater::~read_ahead_inflater()
{
	stop_worker();
}

void read_ahead_inflater::start_worker()
{
	m_stopping = false;
	m_filled_chunks = 0;
	m_write_chunk = 0;
	m_read_chunk = 0;
	m_read_offset = 0;
	m_holding_chunk = false;
	try
	{
		m_worker = std::thread(&read_ahead_inflater::fill_chunks, this);
	}
	catch (const std::system_error&)
	{
		// No thread to be had: the reader fills the chunks itself when it needs them.
	}
}

void read_ahead_inflater::stop_worker()
{
	if (!m_worker.joinable())
		return;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		m_stopping = true;
	}
	m_chunk_freed.notify_one();
	m_worker.join();
}

void read_ahead_inflater::fill_chunks()
{
	while (wait_for_free_chunk() && !fill_next_chunk())
	{
	}
}

bool read_ahead_inflater::wait_for_free_chunk()
{
	std::unique_lock<std::mutex> lock(m_mutex);
	m_chunk_freed.wait(lock, [this] { return m_stopping || m_filled_chunks < k_ring_chunks; });
	return !m_stopping;
}

//! Inflates into the next free chunk and publishes it. zlib gives less than a whole chunk only when the
//! stream ended or failed, which makes that chunk the ring's last: true then.
bool read_ahead_inflater::fill_next_chunk()
{
	chunk& c = m_ring[m_write_chunk];
	c.length = m_zlib.pull(c.bytes.get(), k_chunk_bytes);
	c.failure = m_zlib.failure();
	const bool last = m_zlib.ended() || c.failure != nullptr;
	c.last = last;
	m_write_chunk = (m_write_chunk + 1) % k_ring_chunks;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		++m_filled_chunks;
	}
	m_chunk_filled.notify_one();
	return last;
}

const read_ahead_inflater::chunk& read_ahead_inflater::wait_for_filled_chunk()
{
	if (!m_holding_chunk)
	{
		if (!m_worker.joinable())
			fill_next_chunk();
		std::unique_lock<std::mutex> lock(m_mutex);
		m_chunk_filled.wait(lock, [this] { return m_filled_chunks > 0; });
		m_holding_chunk = true;
	}
	return m_ring[m_read_chunk];
}

void read_ahead_inflater::hand_back_chunk()
{
	m_holding_chunk = false;
	m_read_chunk = (m_read_chunk + 1) % k_ring_chunks;
	m_read_offset = 0;
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		--m_filled_chunks;
	}
	m_chunk_freed.notify_one();
}

int read_ahead_inflater::pull(unsigned char* destination, int bytes)
{
	int delivered = 0;
	while (delivered < bytes && !m_ended && m_failure == nullptr)
	{
		const chunk& c = wait_for_filled_chunk();
		const int held = c.length - m_read_offset;
		const int piece = held < bytes - delivered ? held : bytes - delivered;
		std::memcpy(destination + delivered, c.bytes.get() + m_read_offset, size_t(piece));
		m_read_offset += piece;
		delivered += piece;
		if (m_read_offset < c.length)
			break;
		if (!c.last)
		{
			hand_back_chunk();
			continue;
		}
		// A failure shows only to a pull that wants a byte past the last good one, as zlib on the
		// reader's thread meets it only then.
		if (c.failure == nullptr)
			m_ended = true;
		else if (delivered < bytes)
			m_failure = c.failure;
		break;
	}
	return delivered;
}

void read_ahead_inflater::restart()
{
	stop_worker();
	m_zlib.restart();
	m_ended = false;
	m_failure = m_zlib.failure();
	if (m_failure == nullptr)
		start_worker();
}

int read_ahead_inflater::finish()
{
	stop_worker();
	return m_zlib.finish();
}
} // namespace swf
