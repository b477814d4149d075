// Hinted engine allocations reach the program's allocation hooks with their size, hint and source location.
#include "zazMemHint.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
struct HookCall
{
	unsigned int size = 0;
	zaz::MemHint hint = zaz::MEMHINT_NONE;
	int number = 0;
	std::string file;
	int line = 0;
	int allocs = 0;
	int frees = 0;
	void* freed = nullptr;
};
HookCall g_hooks;

struct Pair
{
	std::int32_t a = 7;
	std::int32_t b = 9;
};
} // namespace

// The hooks as the game provides them: plain malloc and free, here recording their arguments.
void* ZazAlloc(unsigned int size, zaz::MemHint hint)
{
	return ZazAlloc(size, hint, 0, "", 0);
}

void* ZazAlloc(unsigned int size, zaz::MemHint hint, int number, const char* file, int line)
{
	g_hooks.size = size;
	g_hooks.hint = hint;
	g_hooks.number = number;
	g_hooks.file = file;
	g_hooks.line = line;
	++g_hooks.allocs;
	return std::malloc(size);
}

void ZazFree(void* p)
{
	++g_hooks.frees;
	g_hooks.freed = p;
	std::free(p);
}

TEST(HintedAllocation, ObjectsAndArraysComeFromTheHooksWithTheirHint)
{
	g_hooks = HookCall();
	Pair* pair = new (zaz::MEMHINT_TEXTURE) Pair;
	ASSERT_NE(pair, nullptr);
	EXPECT_EQ(g_hooks.size, sizeof(Pair));
	EXPECT_EQ(g_hooks.hint, zaz::MEMHINT_TEXTURE);
	EXPECT_EQ(pair->b, 9);
	const void* const allocated = pair;
	pair->~Pair();
	operator delete(pair, zaz::MEMHINT_TEXTURE);
	EXPECT_EQ(g_hooks.freed, allocated);

	char* text = new (zaz::MEMHINT_FAST, 3, "Caller.cpp", 42) char[10];
	EXPECT_EQ(g_hooks.size, 10u);
	EXPECT_EQ(g_hooks.number, 3);
	EXPECT_EQ(g_hooks.file, "Caller.cpp");
	EXPECT_EQ(g_hooks.line, 42);
	operator delete[](text, zaz::MEMHINT_FAST, 3, "Caller.cpp", 42);
	EXPECT_EQ(g_hooks.frees, 2);
}

TEST(HintedAllocation, CMallocAndFreeGoThroughTheHooks)
{
	g_hooks = HookCall();
	void* block = zaz_malloc(24);
	EXPECT_EQ(g_hooks.size, 24u);
	EXPECT_EQ(g_hooks.hint, zaz::MEMHINT_NONE);
	EXPECT_EQ(zaz_free(block), 0);
	EXPECT_EQ(g_hooks.freed, block);
}

// The hooks take 32-bit sizes: a larger request is refused rather than served by a smaller block.
TEST(HintedAllocation, RequestsBeyondThirtyTwoBitsGiveNull)
{
	g_hooks = HookCall();
	const std::size_t tooLarge = std::size_t(UINT32_MAX) + 16;
	EXPECT_EQ(operator new(tooLarge, zaz::MEMHINT_NONE), nullptr);
	EXPECT_EQ(operator new[](tooLarge, zaz::MEMHINT_NONE, 0, "x.cpp", 1), nullptr);
	EXPECT_EQ(g_hooks.allocs, 0);
}
