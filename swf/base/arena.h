// A region allocator: small blocks cut from growing chunks and all given back at once.
#ifndef SWF_BASE_ARENA_H
#define SWF_BASE_ARENA_H

#include <cstddef>

namespace swf
{
//! A definition's records live as long as the definition: cutting them from chunks costs a pointer bump
//! instead of a heap call each, and the chunks go back together when the arena dies. Blocks are not
//! freed one by one; their objects' destructors are still the owner's to run.
class arena
{
public:
	arena() {}
	arena(const arena&) = delete;
	arena& operator=(const arena&) = delete;
	~arena();

	//! size bytes aligned for any type; a large request gets a chunk of its own.
	void* allocate(size_t size)
	{
		// Most blocks are small and fit the chunk being cut: a pointer bump here.
		size = aligned(size == 0 ? 1 : size);
		if (size <= k_largest_chunk / 4 && size <= size_t(m_end - m_next))
		{
			void* block = m_next;
			m_next += size;
			return block;
		}
		return allocate_from_new_chunk(size);
	}
	//! The bytes taken from the heap for the chunks, their headers included.
	size_t held_bytes() const { return m_held_bytes; }

private:
	static const size_t k_alignment = alignof(std::max_align_t);
	static const size_t k_largest_chunk = 64 * 1024;

	static size_t aligned(size_t size) { return (size + k_alignment - 1) & ~(k_alignment - 1); }
	void* allocate_from_new_chunk(size_t size);

	struct chunk
	{
		chunk* previous;
	};

	static size_t header_size();
	//! Starts a chunk of size usable bytes to cut blocks from.
	void add_chunk(size_t size);
	//! A chunk holding one block of size bytes.
	void* add_own_chunk(size_t size);

	chunk* m_chunks = nullptr;
	char* m_next = nullptr;
	char* m_end = nullptr;
	//! Chunks double from a small first one (a script-made clip's timeline holds one tag) to a ceiling.
	size_t m_next_chunk_size = 256;
	size_t m_held_bytes = 0;
};
} // namespace swf

#endif
