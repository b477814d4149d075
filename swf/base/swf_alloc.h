// The player's allocation hooks: every container, string and object of the player takes its memory here.
#ifndef SWF_BASE_SWF_ALLOC_H
#define SWF_BASE_SWF_ALLOC_H

#include <cstddef>

namespace swf
{
//! Allocation hint passed through every allocation; this layer has nothing to do with it.
enum MemHint
{
	MEMHINT_NONE = 0
};

//! True on a little-endian machine, the only byte order the player is built for.
bool rt_types_validate();
} // namespace swf

// The host's hooks (the C library's malloc and free in this system).
void* SwfAlloc(unsigned size, swf::MemHint hint);
void* SwfAlloc(unsigned size, swf::MemHint hint, const char* file, int line);
void SwfFree(void* pointer);

//! The block resized to new_size bytes, in place or moved, holding the first min(old_size, new_size) bytes
//! of the old one; a null pointer gives a plain allocation. Null when the memory cannot be had: the old
//! block is then left as it was.
void* SwfRealloc(void* pointer, unsigned new_size, unsigned old_size, swf::MemHint hint);
void* SwfRealloc(void* pointer, unsigned new_size, unsigned old_size, swf::MemHint hint, const char* file, int line);

void* operator new(std::size_t size, swf::MemHint hint);
void* operator new[](std::size_t size, swf::MemHint hint);
void* operator new(std::size_t size, swf::MemHint hint, const char* file, int line);
void* operator new[](std::size_t size, swf::MemHint hint, const char* file, int line);
void operator delete(void* pointer, swf::MemHint hint);
void operator delete[](void* pointer, swf::MemHint hint);
void operator delete(void* pointer, swf::MemHint hint, const char* file, int line);
void operator delete[](void* pointer, swf::MemHint hint, const char* file, int line);

#endif
