// The region allocator: aligned blocks that never overlap, whether cut from a chunk or given their own.
#include "base/arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

TEST(Arena, BlocksOfMixedSizesAreAlignedAndKeepTheirBytes)
{
	// Small blocks fill and outgrow several chunks; the large ones take chunks of their own between them.
	const size_t sizes[] = {1, 7, 16, 0, 100, 40000, 3, 250, 70000, 33, 1000, 5};
	swf::arena region;
	struct block
	{
		unsigned char* bytes;
		size_t size;
		unsigned char fill;
	};
	std::vector<block> blocks;
	for (int round = 0; round < 40; ++round)
		for (size_t size : sizes)
		{
			unsigned char* bytes = static_cast<unsigned char*>(region.allocate(size));
			ASSERT_NE(nullptr, bytes);
			EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(bytes) % alignof(std::max_align_t)) << size;
			const unsigned char fill = static_cast<unsigned char>(blocks.size() * 37 + 1);
			std::memset(bytes, fill, size);
			blocks.push_back({bytes, size, fill});
		}
	for (const block& b : blocks)
		for (size_t i = 0; i < b.size; ++i)
			ASSERT_EQ(b.fill, b.bytes[i]) << "a later block overwrote one of " << b.size << " bytes";
}
