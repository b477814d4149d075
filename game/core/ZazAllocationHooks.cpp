// The engine's allocation hooks as this program defines them: the C allocator, no zero fill.
#include "zazMemHint.h"

#include <cstdlib>

void* ZazAlloc(unsigned int size, zaz::MemHint)
{
	return std::malloc(size);
}

void* ZazAlloc(unsigned int size, zaz::MemHint, int, const char*, int)
{
	return std::malloc(size);
}

void ZazFree(void* p)
{
	std::free(p);
}
