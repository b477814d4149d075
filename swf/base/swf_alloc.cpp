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

namespace
{
//! The old block goes only once the new one holds its bytes: when the allocation fails the caller
//! still has its data.
void* copy_into_new_block(void* new_block, void* old_block, unsigned new_size, unsigned old_size)
{
	if (new_block == nullptr)
		return nullptr;
	if (old_block != nullptr)
		std::memcpy(new_block, old_block, old_size < new_size ? old_size : new_size);
	SwfFree(old_block);
	return new_block;
}
} // namespace

void* SwfRealloc(void* pointer, unsigned new_size, unsigned old_size, swf::MemHint hint)
{
	return copy_into_new_block(SwfAlloc(new_size, hint), pointer, new_size, old_size);
}

void* SwfRealloc(void* pointer, unsigned new_size, unsigned old_size, swf::MemHint hint, const char* file, int line)
{
	return copy_into_new_block(SwfAlloc(new_size, hint, file, line), pointer, new_size, old_size);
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
