// Process-buffer heap: the arena's sizing, allocation, release with merging, and the listing of live blocks.
#include "CProcessBufferHeap.h"

#include "osPrinter.h"

#include <cinttypes>
#include <cstdio>
#include <new>

namespace zaz
{
namespace
{
const s32 WordBytes = 4;
//! Header and footer around every payload.
const s32 BlockOverheadWords = 2;

//! Words needed for size bytes, computed wide so that sizes near the s32 limit do not wrap.
s64 wordsFor(s32 size)
{
	return (static_cast<s64>(size) + WordBytes - 1) / WordBytes;
}

u8* allocFromGeneralHeap(s32 size)
{
	return new (std::nothrow) u8[static_cast<size_t>(size)];
}
} // namespace

CProcessBufferHeap ProcessBufferHeap(0);

CProcessBufferHeap::CProcessBufferHeap(s32 defaultSize) : DefaultSize(defaultSize)
{
}

CProcessBufferHeap::~CProcessBufferHeap()
{
	if (Begin && Top > Begin)
	{
		os::Printer::log("Destroying process buffer heap with allocated blocks:", ELL_ERROR);
		dump(os::Printer::Logger, ELL_ERROR);
	}
	freeStorage();
}

s32 CProcessBufferHeap::setSize(s32 size)
{
	// Intended: wrong result: a negative size was read as a request for about 4 GiB; it is refused with an error.
	if (size < 0)
	{
		os::Printer::log("Process buffer heap: refused a negative size", ELL_ERROR);
		return ESSR_NO_MEMORY;
	}
	const u32 words = static_cast<u32>(wordsFor(size));
	if (Begin)
	{
		if (words == getSizeInWords())
			return ESSR_OK;
		if (Top > Begin)
			return ESSR_BLOCKS_LIVE;
		freeStorage();
	}
	if (words == 0)
		return ESSR_OK;

	// Word 0 is a sentinel 0 below Begin: it reads as a live footer, so merging never runs past the start.
	s32* storage = new (std::nothrow) s32[words + 1];
	if (!storage)
		return ESSR_NO_MEMORY;
	storage[0] = 0;
	Begin = storage + 1;
	End = Begin + words;
	Top = Begin;
	return ESSR_OK;
}

void* CProcessBufferHeap::alloc(s32 size)
{
	// Intended: crash: a negative request made a general-heap array of negative length; it gives null with an error.
	if (size < 0)
	{
		os::Printer::log("Process buffer heap: refused a negative request", ELL_ERROR);
		return nullptr;
	}
	if (!Begin)
		setSize(DefaultSize);

	const s64 blockWords = wordsFor(size) + BlockOverheadWords;
	if (!Begin || blockWords > End - Top)
		return allocFromGeneralHeap(size);

	const s32 n = static_cast<s32>(blockWords);
	s32* header = Top;
	header[0] = n;
	header[n - 1] = n;
	Top += n;
	return header + 1;
}

void CProcessBufferHeap::release(void* buffer)
{
	if (!buffer)
		return;
	if (!isInArena(buffer))
	{
		delete[] static_cast<u8*>(buffer);
		return;
	}
	s32* header = static_cast<s32*>(buffer) - 1;
	markFree(header);
	if (Top[-1] < 0)
		popFreeTopBlocks();
	else
		mergeWithFreeNeighbours(header);
}

s32 CProcessBufferHeap::dump(ILogger* logger, ELOG_LEVEL level) const
{
	s32 count = 0;
	for (const s32* header = Begin; header && header < Top;)
	{
		const s32 n = header[0];
		if (n > 0)
		{
			++count;
			if (logger)
			{
				c8 line[64];
				snprintf(line, sizeof(line), "0x%08" PRIxPTR ": %8d", reinterpret_cast<uintptr_t>(header + 1),
				         (n - BlockOverheadWords) * WordBytes);
				logger->log(line, level);
			}
		}
		header += n > 0 ? n : -n;
	}
	return count;
}

s32 CProcessBufferHeap::getAvailableMemory() const
{
	return static_cast<s32>((End - Top) * WordBytes) - BlockOverheadWords * WordBytes;
}

u32 CProcessBufferHeap::getSizeInWords() const
{
	return static_cast<u32>(End - Begin);
}

bool CProcessBufferHeap::isInArena(const void* buffer) const
{
	const uintptr_t address = reinterpret_cast<uintptr_t>(buffer);
	return Begin && address >= reinterpret_cast<uintptr_t>(Begin) && address < reinterpret_cast<uintptr_t>(End);
}

// A live block has a positive header of at least two words, lies wholly below Top and ends in a
// footer equal to its header. A second release finds the header negated; a pointer that was never
// handed out (unaligned, above Top, inside a payload) fails one of the other tests.
void CProcessBufferHeap::markFree(s32* header)
{
	const s32 n = header[0];
	header[0] = -n;
	header[n - 1] = -n;
}

// At most two blocks pop: the freed top block, and the free block below it (never two free neighbours).
void CProcessBufferHeap::popFreeTopBlocks()
{
	Top += Top[-1];
	if (Top[-1] < 0)
		Top += Top[-1];
}

void CProcessBufferHeap::mergeWithFreeNeighbours(s32* header)
{
	s32 size = -header[0];
	if (header[-1] < 0)
	{
		header += header[-1];
		size += -header[0];
	}
	if (header[size] < 0)
		size += -header[size];
	header[0] = -size;
	header[size - 1] = -size;
}

void CProcessBufferHeap::freeStorage()
{
	if (Begin)
		delete[] (Begin - 1);
	Begin = End = Top = nullptr;
}

s32 setProcessBufferHeapSize(s32 size)
{
	return ProcessBufferHeap.setSize(size);
}

void* allocProcessBuffer(s32 size)
{
	return ProcessBufferHeap.alloc(size);
}

void releaseProcessBuffer(void* buffer)
{
	ProcessBufferHeap.release(buffer);
}

s32 dumpProcessBufferAllocations(ILogger* logger, ELOG_LEVEL level)
{
	return ProcessBufferHeap.dump(logger, level);
}

s32 getProcessBufferHeapAvailableMemory()
{
	return ProcessBufferHeap.getAvailableMemory();
}
} // namespace zaz
