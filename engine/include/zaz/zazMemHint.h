// zaz::MemHint and the engine's allocation entry points, which go through the game's allocation hooks.
#ifndef ZAZ_MEM_HINT_H
#define ZAZ_MEM_HINT_H

#include <cstddef>

namespace zaz
{
//! What an allocation is for; the hooks may use it to choose a heap.
enum MemHint
{
	MEMHINT_NONE = 0,
	MEMHINT_ZERO = 1,
	MEMHINT_STATIC = 2,
	MEMHINT_ALLOCBACK = 4,
	MEMHINT_BESTFIT = 8,
	MEMHINT_FAST = 256,
	MEMHINT_TEXTURE = 512,
	MEMHINT_ALIGN4 = 4096
};
} // namespace zaz

// The allocation hooks, defined by the program that uses the engine: a block of at least size bytes (not cleared,
// whatever the hint) or null, and its release.
void* ZazAlloc(unsigned int size, zaz::MemHint hint);
void* ZazAlloc(unsigned int size, zaz::MemHint hint, int number, const char* file, int line);
void ZazFree(void* p);

extern "C" {
void* zaz_malloc(unsigned int size);
//! Releases a block of zaz_malloc; returns 0.
int zaz_free(void* p);
}

// Engine objects made with a hint come from the hooks. These never throw: a request the hooks cannot serve, or one
// too large for their 32-bit size, gives null and constructs nothing.
void* operator new(std::size_t size, zaz::MemHint hint) noexcept;
void* operator new[](std::size_t size, zaz::MemHint hint) noexcept;
void* operator new(std::size_t size, zaz::MemHint hint, int number, const char* file, int line) noexcept;
void* operator new[](std::size_t size, zaz::MemHint hint, int number, const char* file, int line) noexcept;
void operator delete(void* p, zaz::MemHint hint) noexcept;
void operator delete[](void* p, zaz::MemHint hint) noexcept;
void operator delete(void* p, zaz::MemHint hint, int number, const char* file, int line) noexcept;
void operator delete[](void* p, zaz::MemHint hint, int number, const char* file, int line) noexcept;

#endif
