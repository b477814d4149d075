// Process-buffer heap: one arena of 32-bit words for short-lived per-frame buffers, with general-heap fallback.
#ifndef ZAZ_C_PROCESS_BUFFER_HEAP_H
#define ZAZ_C_PROCESS_BUFFER_HEAP_H

#include "ILogger.h"
#include "zazTypes.h"

namespace zaz
{
//! Blocks are carved from the top of the arena and tile [Begin, Top) without gaps. Each block is
//! a header word, the payload and a footer word; header and footer hold the block's size in words
//! (header and footer included), negated while the block is free. No two free blocks are adjacent
//! and the block just below Top is always live, so releases in reverse order move Top straight back.
//! A request that does not fit is served by the general heap; release tells the two apart by address.
class CProcessBufferHeap
{
public:
	//! Results of setSize.
	enum ESetSizeResult
	{
		ESSR_OK = 0,
		//! Blocks are live: nothing changed.
		ESSR_BLOCKS_LIVE = 1,
		//! The storage could not be had: there is no arena now.
		ESSR_NO_MEMORY = 2
	};

	//! defaultSize: bytes of the arena that the first allocation creates when none was sized.
	explicit CProcessBufferHeap(s32 defaultSize);
	~CProcessBufferHeap();

	CProcessBufferHeap(const CProcessBufferHeap&) = delete;
	CProcessBufferHeap& operator=(const CProcessBufferHeap&) = delete;

	//! (Re)creates the arena with size bytes rounded up to whole words; 0 removes it.
	//! Returns an ESetSizeResult; the current size is always accepted, another one only while no block is live.
	s32 setSize(s32 size);

	//! At least size bytes, word aligned; from the general heap when the arena cannot serve it.
	//! A negative size is refused with a log line and gives null.
	void* alloc(s32 size);

	//! Gives back a buffer from either source; null does nothing. The buffer must be live: one released
	//! twice, or never handed out, breaks the arena.
	void release(void* buffer);

	//! Writes one line per live arena block ("address: payload bytes") to logger; returns their number.
	s32 dump(ILogger* logger, ELOG_LEVEL level) const;

	//! Largest request in bytes that the arena still serves; negative when fewer than three words remain.
	s32 getAvailableMemory() const;

	//! Words of the arena (0 without one).
	u32 getSizeInWords() const;

	//! True when buffer lies inside the arena's words.
	bool isInArena(const void* buffer) const;

private:
	void markFree(s32* header);
	void popFreeTopBlocks();
	void mergeWithFreeNeighbours(s32* header);
	void freeStorage();

	s32* Begin = nullptr;
	s32* End = nullptr;
	s32* Top = nullptr;
	s32 DefaultSize;
};

//! The process-wide heap behind the functions below.
extern CProcessBufferHeap ProcessBufferHeap;

//! Sizes the process-wide arena; 0, 1 or 2 as CProcessBufferHeap::setSize.
s32 setProcessBufferHeapSize(s32 size);
//! A buffer of at least size bytes from the process-wide arena, or the general heap when it is full.
void* allocProcessBuffer(s32 size);
//! Gives back a buffer from allocProcessBuffer; null does nothing.
void releaseProcessBuffer(void* buffer);
//! Lists the live arena blocks on logger; returns their number.
s32 dumpProcessBufferAllocations(ILogger* logger, ELOG_LEVEL level);
//! Largest request in bytes that the process-wide arena still serves.
s32 getProcessBufferHeapAvailableMemory();
} // namespace zaz

#endif
