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
	void* allocate(size_t size);

private:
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
};
} // namespace swf

#endif
