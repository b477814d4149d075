// Chunks of the region allocator, taken from and given back to the player's heap.
#include "base/arena.h"

#include "base/swf_alloc.h"

#include <cstdint>

namespace swf
{
size_t arena::header_size()
{
	return aligned(sizeof(chunk));
}

arena::~arena()
{
	while (m_chunks != nullptr)
	{
		chunk* previous = m_chunks->previous;
		SwfFree(m_chunks);
		m_chunks = previous;
	}
}

void arena::add_chunk(size_t size)
{
	chunk* fresh = static_cast<chunk*>(SwfAlloc(unsigned(header_size() + size), MEMHINT_NONE));
	m_held_bytes += header_size() + size;
	fresh->previous = m_chunks;
	m_chunks = fresh;
	m_next = reinterpret_cast<char*>(fresh) + header_size();
	m_end = m_next + size;
}

void* arena::add_own_chunk(size_t size)
{
	// Linked behind the chunk being cut, which keeps its room for the small blocks to come.
	chunk* own = static_cast<chunk*>(SwfAlloc(unsigned(header_size() + size), MEMHINT_NONE));
	m_held_bytes += header_size() + size;
	if (m_chunks == nullptr)
	{
		own->previous = nullptr;
		m_chunks = own;
	}
	else
	{
		own->previous = m_chunks->previous;
		m_chunks->previous = own;
	}
	return reinterpret_cast<char*>(own) + header_size();
}

void* arena::allocate_from_new_chunk(size_t size)
{
	if (size > k_largest_chunk / 4)
		return add_own_chunk(size);
	const size_t chunk_size = size > m_next_chunk_size ? size : m_next_chunk_size;
	add_chunk(chunk_size);
	if (m_next_chunk_size < k_largest_chunk)
		m_next_chunk_size *= 2;
	void* block = m_next;
	m_next += size;
	return block;
}
} // namespace swf
