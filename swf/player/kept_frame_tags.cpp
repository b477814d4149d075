// Kept frame tags: the chunks.
#include "player/kept_frame_tags.h"

#include <new>

namespace swf
{
namespace
{
//! Most timelines keep a record or two of a few dozen bytes (a sprite's one placement), a long one keeps
//! thousands: chunks start small and double up to the largest, so that a timeline holds little more than it
//! keeps and a long one still takes a chunk from the heap only every 64 KiB. A longer record gets one of its own.
const int k_first_chunk_bytes = 256;
const int k_largest_chunk_bytes = 64 * 1024;
} // namespace

unsigned char* kept_frame_tags::room_in_new_chunk(int length)
{
	const int next = m_next_chunk_bytes == 0 ? k_first_chunk_bytes : m_next_chunk_bytes;
	const int size = length > next ? length : next;
	unsigned char* bytes = new (std::nothrow) unsigned char[size_t(size)];
	if (bytes == nullptr)
		return nullptr;
	m_chunks.push_back(chunk{bytes, 0, size});
	m_last = &m_chunks.back();
	m_next_chunk_bytes = next < k_largest_chunk_bytes ? 2 * next : next;
	return bytes;
}

void kept_frame_tags::clear()
{
	for (int i = 0; i < m_chunks.size(); ++i)
		delete[] m_chunks[i].bytes;
	m_chunks.resize(0);
	m_chunks.reserve(0);
	m_last = nullptr;
	m_kept = m_read = m_read_chunk = m_read_offset = m_next_chunk_bytes = 0;
}
} // namespace swf
