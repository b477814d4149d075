// Inflation on a worker thread a few chunks ahead of the reader, so that parsing and decompression overlap.
#ifndef SWF_BASE_READ_AHEAD_INFLATER_H
#define SWF_BASE_READ_AHEAD_INFLATER_H

#include "base/inflate_source.h"
#include "base/inflate_stream.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace swf
{
class rt_file;

//! A worker decompresses into a ring of chunks while the reader copies out of the filled ones; memory
//! stays at the ring's size whatever the stream's length. While the worker runs it alone touches the input
//! file and zlib; the reader touches them only after stopping it (restart, finish). The worker never logs:
//! it closes the ring with a last chunk that carries the stream's end or its failure, and the reader's
//! pulls meet that at the same byte as inflating on the reader's thread would.
class read_ahead_inflater : public inflate_source
{
public:
	explicit read_ahead_inflater(rt_file* in);
	//! Stops and joins the worker, wherever it is.
	~read_ahead_inflater() override;
	read_ahead_inflater(const read_ahead_inflater&) = delete;
	read_ahead_inflater& operator=(const read_ahead_inflater&) = delete;

	int pull(unsigned char* destination, int bytes) override;
	bool ended() const override { return m_ended; }
	const char* failure() const override { return m_failure; }
	void restart() override;
	int finish() override;

	static const int k_chunk_bytes = 128 * 1024;
	static const int k_ring_chunks = 4;

private:
	struct chunk
	{
		std::unique_ptr<unsigned char[]> bytes;
		int length = 0;
		bool last = false; // the stream ended or failed after these bytes
		const char* failure = nullptr;
	};

	void start_worker();
	void stop_worker();
	void fill_chunks();
	bool wait_for_free_chunk();
	bool fill_next_chunk();
	const chunk& wait_for_filled_chunk();
	void hand_back_chunk();

	inflate_stream m_zlib;
	chunk m_ring[k_ring_chunks];

	std::mutex m_mutex;
	std::condition_variable m_chunk_filled;
	std::condition_variable m_chunk_freed;
	int m_filled_chunks = 0; // under m_mutex: chunks the worker filled and the reader has not handed back
	bool m_stopping = false; // under m_mutex
	std::thread m_worker;

	int m_write_chunk = 0; // the worker's (or the reader's while no worker runs)
	int m_read_chunk = 0; // the reader's from here on
	int m_read_offset = 0;
	bool m_holding_chunk = false; // the chunk at m_read_chunk is filled and being read
	bool m_ended = false;
	const char* m_failure = nullptr;
};
} // namespace swf

#endif
