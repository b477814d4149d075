// How the game's process keeps its heap. The handheld gives the game a heap that is its own for the whole
// run; the C library's heap on the desktop instead hands large freed blocks back to the kernel (a block
// above its mapping threshold is unmapped, a free top of the heap above its trim threshold is cut), and the
// next block of that size has every page faulted in again. The player builds its tables as single
// blocks, so a table of a few thousand members made and dropped each frame would pay hundreds of page
// faults a frame.
#ifndef PLATFORM_PROCESS_HEAP_H
#define PLATFORM_PROCESS_HEAP_H

namespace platform
{
//! Makes the C library's heap keep what the process frees, up to a few tens of megabytes, for the next
//! allocation. Called once, first thing in main: the setting is the process's.
void keepFreedMemoryInHeap();
} // namespace platform

#endif
