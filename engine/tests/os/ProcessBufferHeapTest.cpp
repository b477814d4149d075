// Process-buffer heap: block layout, release order and merging, general-heap fallback, and sizing.
#include "CProcessBufferHeap.h"
#include "SScopedProcessArray.h"
#include "zazProcessBufferAllocator.h"

#include "../LogCapture.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace zaz
{
namespace
{
//! Reads the arena's words from outside: Begin is one word before the first payload of an empty
//! arena, and Top follows from the free space that the heap reports.
class ArenaView
{
public:
	explicit ArenaView(CProcessBufferHeap& heap) : Heap(heap)
	{
		// The arena must already exist and hold no blocks, or this probe lands elsewhere and every
		// later position is wrong. Releasing it puts Top back on Begin.
		void* first = heap.alloc(0);
		Begin = static_cast<s32*>(first) - 1;
		heap.release(first);
	}

	s32* top() const
	{
		// The heap reports free bytes less the 8 that a new block's header and footer take, so
		// these are added back. An empty 64-byte arena reports 56, giving 16 free words; a full
		// one reports -8, giving 0.
		const s32 freeWords = (Heap.getAvailableMemory() + 8) / 4;
		return Begin + Heap.getSizeInWords() - freeWords;
	}

	s32 usedWords() const { return static_cast<s32>(top() - Begin); }

	//! Header and footer agree, sizes tile [Begin, Top), no two free blocks touch, the top block is live.
	::testing::AssertionResult isConsistent() const
	{
		bool previousFree = false;
		const s32* header = Begin;
		while (header < top())
		{
			// A negative size marks a free block. Its magnitude counts the whole block in words,
			// header and footer included.
			const s32 n = header[0];
			const s32 size = n < 0 ? -n : n;
			// Checked before the footer is read: a size of 0 would keep the walk in place forever,
			// and one past Top would read outside the used words.
			if (size < 2 || header + size > top())
				return ::testing::AssertionFailure() << "bad block size " << n << " at word " << header - Begin;
			if (header[size - 1] != n)
				return ::testing::AssertionFailure() << "footer " << header[size - 1] << " != header " << n;
			if (n < 0 && previousFree)
				return ::testing::AssertionFailure() << "two adjacent free blocks at word " << header - Begin;
			previousFree = n < 0;
			header += size;
		}
		// The loop leaves the state of the last block here. It stays false for an empty arena,
		// which therefore passes.
		if (previousFree)
			return ::testing::AssertionFailure() << "the top block is free";
		return ::testing::AssertionSuccess();
	}

	s32* Begin;

private:
	CProcessBufferHeap& Heap;
};

//! A heap with a 256-byte arena made up front, and the view of that arena.
class ProcessBufferArena : public ::testing::Test
{
protected:
	// The arena is made inside the initializer because ArenaView allocates from it as soon as it
	// is constructed.
	ProcessBufferArena() : Arena(withArena(Heap, 256)) {}

	static CProcessBufferHeap& withArena(CProcessBufferHeap& heap, s32 bytes)
	{
		EXPECT_EQ(0, heap.setSize(bytes));
		return heap;
	}

	// Declared before Arena, which keeps a reference to it and needs it constructed first.
	CProcessBufferHeap Heap{0};
	ArenaView Arena;
};

TEST_F(ProcessBufferArena, BlocksTakeHeaderAndFooterAroundWholeWords)
{
	struct Case
	{
		s32 request;
		s32 words;
	};
	// The payload rounds up to whole words and two more hold the sizes: 5 bytes need 2 + 2 = 4
	// words. The six blocks stay live together and take 21 of the 64 words.
	const Case cases[] = {{0, 2}, {1, 3}, {4, 3}, {5, 4}, {8, 4}, {9, 5}};
	for (const Case& c : cases)
	{
		const s32 before = Arena.usedWords();
		void* buffer = Heap.alloc(c.request);
		EXPECT_EQ(c.words, Arena.usedWords() - before) << "request of " << c.request << " bytes";
		EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(buffer) % 4);
		EXPECT_EQ(c.words, static_cast<s32*>(buffer)[-1]);
	}
	EXPECT_TRUE(Arena.isConsistent());
}

TEST_F(ProcessBufferArena, ZeroByteRequestsGiveDistinctPointers)
{
	// Even an empty payload has its own header and footer, so the second pointer lies two words
	// after the first.
	void* a = Heap.alloc(0);
	void* b = Heap.alloc(0);
	EXPECT_NE(a, b);
	Heap.release(b);
	Heap.release(a);
}

TEST_F(ProcessBufferArena, ReleasingInReverseOrderEmptiesTheArena)
{
	void* a = Heap.alloc(10);
	void* b = Heap.alloc(20);
	void* c = Heap.alloc(30);
	// Each release here hits the top block, so Top falls at once, by 10, 7 and then 5 words.
	Heap.release(c);
	Heap.release(b);
	Heap.release(a);
	EXPECT_EQ(0, Arena.usedWords());
}

TEST_F(ProcessBufferArena, InnerReleaseWaitsUntilTheTopBlockGoes)
{
	void* a = Heap.alloc(8);
	void* b = Heap.alloc(8);
	void* c = Heap.alloc(8);
	const s32 afterA = 4;

	Heap.release(b);
	EXPECT_EQ(3 * 4, Arena.usedWords()) << "an inner release keeps Top";
	// The header stays readable after the release because the words still belong to the arena;
	// only its sign has changed.
	EXPECT_EQ(-4, static_cast<s32*>(b)[-1]);
	EXPECT_TRUE(Arena.isConsistent());

	Heap.release(c);
	EXPECT_EQ(afterA, Arena.usedWords()) << "C pops, then the free B below it";
	EXPECT_EQ(1, Heap.dump(nullptr, ELL_ERROR));
	Heap.release(a);
	EXPECT_EQ(0, Arena.usedWords());
}

TEST_F(ProcessBufferArena, NeighbouringFreeBlocksMergeIntoOne)
{
	void* a = Heap.alloc(8);
	void* b = Heap.alloc(12);
	void* c = Heap.alloc(8);

	Heap.release(a);
	Heap.release(b);
	const s32* merged = static_cast<s32*>(a) - 1;
	EXPECT_EQ(-9, merged[0]) << "A (4 words) absorbs B (5 words)";
	// The footer of a 9-word block is at index 8. It must carry the merged size too, as a later
	// release above finds the block below through it.
	EXPECT_EQ(-9, merged[8]);
	EXPECT_TRUE(Arena.isConsistent());

	// C was keeping the free run away from the top. Its release gives back its own 4 words and
	// then the 9 below.
	Heap.release(c);
	EXPECT_EQ(0, Arena.usedWords());
}

TEST_F(ProcessBufferArena, FreedBlockMergesWithBothNeighbours)
{
	void* a = Heap.alloc(4);
	void* b = Heap.alloc(4);
	void* c = Heap.alloc(4);
	void* d = Heap.alloc(4);
	Heap.release(a);
	Heap.release(c);
	// B is the last live block between two free ones, so its release joins 3 + 3 + 3 words. D
	// stays live to keep the result from being popped.
	Heap.release(b);
	EXPECT_EQ(-9, static_cast<s32*>(a)[-1]);
	EXPECT_TRUE(Arena.isConsistent());
	Heap.release(d);
	EXPECT_EQ(0, Arena.usedWords());
}

TEST(ProcessBufferHeap, RequestThatDoesNotFitComesFromTheGeneralHeap)
{
	CProcessBufferHeap heap(0);
	ASSERT_EQ(0, heap.setSize(16));
	void* exact = heap.alloc(8);
	EXPECT_TRUE(heap.isInArena(exact));
	EXPECT_EQ(-8, heap.getAvailableMemory());

	// Even one byte needs 3 words and none are left, so the request is met outside the arena. The
	// same release call takes back both kinds of pointer.
	void* overflow = heap.alloc(1);
	ASSERT_NE(nullptr, overflow);
	EXPECT_FALSE(heap.isInArena(overflow));
	heap.release(overflow);
	EXPECT_EQ(1, heap.dump(nullptr, ELL_ERROR));
	heap.release(exact);
	EXPECT_EQ(0, heap.dump(nullptr, ELL_ERROR));
}

TEST(ProcessBufferHeap, ResizingIsRefusedWhileBlocksLive)
{
	CProcessBufferHeap heap(0);
	ASSERT_EQ(0, heap.setSize(64));
	void* block = heap.alloc(4);
	EXPECT_EQ(0, heap.setSize(64)) << "the current size is accepted";
	EXPECT_EQ(0, heap.setSize(62)) << "62 bytes round up to the same 16 words";
	// Result 1 means refused because a block is live; the old arena stays in use.
	EXPECT_EQ(1, heap.setSize(128));
	EXPECT_EQ(16u, heap.getSizeInWords());
	heap.release(block);
	EXPECT_EQ(0, heap.setSize(128));
	EXPECT_EQ(32u, heap.getSizeInWords());
}

TEST(ProcessBufferHeap, SizeZeroRemovesTheArena)
{
	CProcessBufferHeap heap(0);
	heap.setSize(64);
	EXPECT_EQ(0, heap.setSize(0));
	EXPECT_EQ(0u, heap.getSizeInWords());
	void* buffer = heap.alloc(4);
	ASSERT_NE(nullptr, buffer);
	EXPECT_FALSE(heap.isInArena(buffer)) << "the default size is 0, so no arena is made";
	heap.release(buffer);
}

TEST(ProcessBufferHeap, FirstAllocationCreatesTheDefaultArena)
{
	CProcessBufferHeap heap(40);
	// The constructor's size is used when no arena has been set: 40 bytes make 10 words.
	void* buffer = heap.alloc(4);
	EXPECT_TRUE(heap.isInArena(buffer));
	EXPECT_EQ(10u, heap.getSizeInWords());
	heap.release(buffer);
}

TEST(ProcessBufferHeap, NegativeSizesAreRefused)
{
	// Declared before the heap so that it outlives it and also catches what the heap's destructor
	// might log.
	test::LogCapture log;
	CProcessBufferHeap heap(0);
	heap.setSize(64);
	EXPECT_EQ(nullptr, heap.alloc(-1));
	// Result 2 tells a negative size apart from the 1 given while blocks live.
	EXPECT_EQ(2, heap.setSize(-8));
	EXPECT_EQ(16u, heap.getSizeInWords()) << "the arena stays";
	EXPECT_EQ(2u, log.Lines.size());
}

TEST(ProcessBufferHeap, ScopedArrayOfMoreBytesThanARequestCanNameIsRefused)
{
	// 0x40000001 words are 0x100000004 bytes: cut to 32 bits that would be a 4-byte block.
	SScopedProcessArray<u32> huge(0x40000001u);
	EXPECT_EQ(nullptr, huge.get());
	// 0x40000000 elements of 2 bytes are 0x80000000 bytes, one more than the largest s32.
	SScopedProcessArray<u16> half(0x40000000u);
	EXPECT_EQ(nullptr, half.get()) << "2 GiB does not fit a signed 32-bit request";
	SScopedProcessArray<u32> small(4);
	EXPECT_NE(nullptr, small.get());
}

TEST_F(ProcessBufferArena, DumpListsLiveBlocksWithTheirPayloadSize)
{
	test::LogCapture log;
	void* a = Heap.alloc(5);
	void* b = Heap.alloc(0);
	void* c = Heap.alloc(100);
	// B lies between two live blocks, so it stays in the arena as a free block that the dump has
	// to skip.
	Heap.release(b);
	EXPECT_EQ(2, Heap.dump(log.Logger, ELL_WARNING));
	ASSERT_EQ(2u, log.Lines.size());
	char expected[64];
	// The dump shows the payload in whole words, so the 5 bytes asked for appear as 8.
	snprintf(expected, sizeof(expected), "0x%08" PRIxPTR ": %8d", reinterpret_cast<uintptr_t>(a), 8);
	EXPECT_EQ(expected, log.Lines[0]);
	EXPECT_NE(std::string::npos, log.Lines[1].find(":      100"));
	EXPECT_EQ(ELL_WARNING, log.Levels[1]);
	Heap.release(c);
	Heap.release(a);
}

TEST(ProcessBufferHeap, DestroyingWithLiveBlocksReportsThem)
{
	test::LogCapture log;
	{
		// The inner scope ends the heap's life before the log is examined. The block is left
		// unreleased on purpose.
		CProcessBufferHeap heap(0);
		heap.setSize(64);
		heap.alloc(12);
	}
	ASSERT_EQ(2u, log.Lines.size());
	EXPECT_EQ("Destroying process buffer heap with allocated blocks:", log.Lines[0]);
	EXPECT_NE(std::string::npos, log.Lines[1].find(":       12"));
	EXPECT_EQ(ELL_ERROR, log.Levels[1]);
}

TEST(ProcessBufferAllocator, TakesStorageFromTheProcessWideArena)
{
	// This heap is shared by the whole process, so the test sizes it here and removes the arena at
	// the end. That last call also fails if a block is still live.
	ASSERT_EQ(0, setProcessBufferHeapSize(1024));
	zazProcessBufferAllocator<u32> allocator;
	u32* indices = allocator.allocate(10);
	EXPECT_TRUE(ProcessBufferHeap.isInArena(indices));
	for (u32 i = 0; i < 10; ++i)
		allocator.construct(indices + i, i * 3);
	EXPECT_EQ(27u, indices[9]);
	allocator.construct(nullptr, 5);
	allocator.deallocate(nullptr);
	allocator.deallocate(indices);
	EXPECT_EQ(0, dumpProcessBufferAllocations(nullptr, ELL_ERROR));
	EXPECT_EQ(0, setProcessBufferHeapSize(0));
}

// A long seeded sequence, mostly releasing the newest block as the renderer does, sometimes an older one.
TEST(ProcessBufferHeap, RandomSequenceKeepsTheInvariants)
{
	CProcessBufferHeap heap(0);
	ASSERT_EQ(0, heap.setSize(4096));
	ArenaView arena(heap);
	// The fixed seed makes a failing step repeat in the next run.
	std::mt19937 random(1234);
	struct Live
	{
		u8* buffer;
		s32 size;
		u8 fill;
	};
	std::vector<Live> live;
	u8 nextFill = 1;
	s32 fallbacks = 0;

	for (int step = 0; step < 20000; ++step)
	{
		// Slightly more allocations than releases let the live list grow until the arena
		// overflows.
		const bool allocate = live.empty() || random() % 100 < 52;
		if (allocate)
		{
			const s32 size = static_cast<s32>(random() % 400);
			// Predicted before the call, since the allocation changes the free space. A request of
			// 5 bytes fits when at least 4 words are free.
			const s32 freeWords = (heap.getAvailableMemory() + 8) / 4;
			const bool fits = (size + 3) / 4 + 2 <= freeWords;
			u8* buffer = static_cast<u8*>(heap.alloc(size));
			ASSERT_EQ(fits, heap.isInArena(buffer)) << "step " << step;
			fallbacks += fits ? 0 : 1;
			memset(buffer, nextFill, size);
			live.push_back({buffer, size, nextFill++});
		}
		else
		{
			// About one release in four picks from the whole list, which leaves free blocks inside
			// the arena to be merged.
			const size_t index = random() % 4 == 0 ? random() % live.size() : live.size() - 1;
			const Live block = live[index];
			live.erase(live.begin() + index);
			// The payload is checked while the block is still live; a wrong byte means that
			// another block or a size word was written over it.
			for (s32 i = 0; i < block.size; ++i)
				ASSERT_EQ(block.fill, block.buffer[i]) << "payload overwritten at step " << step;
			heap.release(block.buffer);
		}
		ASSERT_TRUE(arena.isConsistent()) << "step " << step;
	}
	// Without a fallback the run would not have covered requests that miss the arena.
	EXPECT_GT(fallbacks, 0);
	for (const Live& block : live)
		heap.release(block.buffer);
	EXPECT_EQ(0, arena.usedWords());
}

TEST(ProcessBufferHeap, ProcessWideFunctionsUseTheSharedHeap)
{
	ASSERT_EQ(0, setProcessBufferHeapSize(1024));
	EXPECT_EQ(1016, getProcessBufferHeapAvailableMemory());
	void* buffer = allocProcessBuffer(24);
	EXPECT_TRUE(ProcessBufferHeap.isInArena(buffer));
	EXPECT_EQ(1, dumpProcessBufferAllocations(nullptr, ELL_ERROR));
	EXPECT_EQ(1, setProcessBufferHeapSize(2048));
	releaseProcessBuffer(buffer);
	releaseProcessBuffer(nullptr);
	EXPECT_EQ(0, setProcessBufferHeapSize(0));
	// No arena means no free words, so only the 8 bytes of overhead remain, as with a full arena.
	EXPECT_EQ(-8, getProcessBufferHeapAvailableMemory());
}
} // namespace
} // namespace zaz
