// The player's allocation hooks over the C library's heap.
#include "base/swf_alloc.h"

#include <cstdlib>
#include <cstring>

namespace swf
{
bool rt_types_validate()
{
	const unsigned char bytes[4] = {'1', '2', '3', '4'};
	unsigned int word = 0;
	std::memcpy(&word, bytes, sizeof word);
	return (word & 0xFF) == '1';
}
} // namespace swf

void* SwfAlloc(unsigned size, swf::MemHint)
{
	// malloc(0) may give null; callers treat the result as a real block.
	return std::malloc(size == 0 ? 1 : size);
}

void* SwfAlloc(unsigned size, swf::MemHint hint, const char*, int)
{
	return SwfAlloc(size, hint);
}

void SwfFree(void* pointer)
{
	std::free(pointer);
}

void* SwfRealloc(void* pointer, unsigned new_size, unsigned, swf::MemHint)
{
	// The C library's realloc grows a block in place where it can and moves a large one by remapping its
	// pages, so arrays grown step by step cost amortised constant time an element; when it fails the old
	// block is left as it was.
	return std::realloc(pointer, new_size == 0 ? 1 : new_size);
}

void* SwfRealloc(void* pointer, unsigned new_size, unsigned old_size, swf::MemHint hint, const char*, int)
{
	return SwfRealloc(pointer, new_size, old_size, hint);
}

void* operator new(std::size_t size, swf::MemHint hint)
{
	return SwfAlloc(static_cast<unsigned>(size), hint);
}

void* operator new[](std::size_t size, swf::MemHint hint)
{
	return SwfAlloc(static_cast<unsigned>(size), hint);
}

void* operator new(std::size_t size, swf::MemHint hint, const char* file, int line)
{
	return SwfAlloc(static_cast<unsigned>(size), hint, file, line);
}

void* operator new[](std::size_t size, swf::MemHint hint, const char* file, int line)
{
	return SwfAlloc(static_cast<unsigned>(size), hint, file, line);
}

void operator delete(void* pointer, swf::MemHint)
{
	SwfFree(pointer);
}

void operator delete[](void* pointer, swf::MemHint)
{
	SwfFree(pointer);
}

void operator delete(void* pointer, swf::MemHint, const char*, int)
{
	SwfFree(pointer);
}

void operator delete[](void* pointer, swf::MemHint, const char*, int)
{
	SwfFree(pointer);
}
