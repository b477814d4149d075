// The engine's hinted allocation entry points over the program's allocation hooks.
#include "zazMemHint.h"

#include <climits>

namespace
{
// The hooks take 32-bit sizes: a larger request must not become a smaller block.
bool fitsHookSize(std::size_t size)
{
	// Matters where size_t is 64 bits wide: a request of 4294967312 bytes would be cast to 16.
	// Such a request gets null instead.
	return size <= UINT_MAX;
}

void* allocThroughHook(std::size_t size, zaz::MemHint hint)
{
	return fitsHookSize(size) ? ZazAlloc(static_cast<unsigned int>(size), hint) : nullptr;
}

void* allocThroughHook(std::size_t size, zaz::MemHint hint, int number, const char* file, int line)
{
	return fitsHookSize(size) ? ZazAlloc(static_cast<unsigned int>(size), hint, number, file, line) : nullptr;
}
} // namespace

// The size is already an unsigned int, so it needs no range check before the hook.
extern "C" void* zaz_malloc(unsigned int size)
{
	return ZazAlloc(size, zaz::MEMHINT_NONE);
}

// The result is 0 whatever was passed.
extern "C" int zaz_free(void* p)
{
	ZazFree(p);
	return 0;
}

// Because it is noexcept, a new expression that gets null from it skips the constructor and yields
// null. Callers must test the result instead of catching bad_alloc.
void* operator new(std::size_t size, zaz::MemHint hint) noexcept
{
	return allocThroughHook(size, hint);
}

void* operator new[](std::size_t size, zaz::MemHint hint) noexcept
{
	return allocThroughHook(size, hint);
}

void* operator new(std::size_t size, zaz::MemHint hint, int number, const char* file, int line) noexcept
{
	return allocThroughHook(size, hint, number, file, line);
}

void* operator new[](std::size_t size, zaz::MemHint hint, int number, const char* file, int line) noexcept
{
	return allocThroughHook(size, hint, number, file, line);
}

// The language calls this form only when a constructor throws after the matching hinted new. An
// ordinary delete expression does not choose it, and the same holds for the three forms below.
void operator delete(void* p, zaz::MemHint) noexcept
{
	ZazFree(p);
}

void operator delete[](void* p, zaz::MemHint) noexcept
{
	ZazFree(p);
}

void operator delete(void* p, zaz::MemHint, int, const char*, int) noexcept
{
	ZazFree(p);
}

void operator delete[](void* p, zaz::MemHint, int, const char*, int) noexcept
{
	ZazFree(p);
}
