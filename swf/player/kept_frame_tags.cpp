// Kept frame tags: the chunks.
#include "player/kept_frame_tags.h"

#include <new>

namespace swf
{
namespace
{
//! Most records are a few dozen bytes: a chunk takes thousands, and a longer record gets one of its own.
const int k_chunk_bytes = 64 * 1024;
} // namespace

unsigned char* kept_frame_tags::room_in_new_chunk(int length)
{
	const int size = length > k_chunk_bytes ? length : k_chunk_bytes;
	unsigned char* bytes = new (std::nothrow) unsigned char[size_t(size)];
	if (bytes == nullptr)
		return nullptr;
	m_chunks.push_back(chunk{bytes, 0, size});
	m_last = &m_chunks.back();
	return bytes;
}

void kept_frame_tags::clear()
{
	for (int i = 0; i < m_chunks.size(); ++i)
		delete[] m_chunks[i].bytes;
	m_chunks.resize(0);
	m_chunks.reserve(0);
	m_last = nullptr;
	m_kept = m_read = m_read_chunk = m_read_offset = 0;
}
} // namespace swf
