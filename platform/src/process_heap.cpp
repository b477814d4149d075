// The game's heap policy over glibc's malloc.
#include "platform/process_heap.h"

#include <malloc.h>

namespace platform
{
namespace
{
// Blocks up to this size come from the heap rather than from mappings of their own: the most glibc allows,
// and as far as its own sliding threshold ever goes. Below it, a block between the two (the 16 to 32 MiB
// text buffers of a large XML file read again) was mapped and faulted in anew at every use, eight times slower.
const int k_largestHeapBlock = 32 * 1024 * 1024;
// The free top of the heap is handed back to the kernel only beyond this: twice the largest heap block,
// so that freeing and taking again one block never crosses it.
const int k_keptFreeTop = 2 * k_largestHeapBlock;
} // namespace

void keepFreedMemoryInHeap()
{
	mallopt(M_MMAP_THRESHOLD, k_largestHeapBlock);
	mallopt(M_TRIM_THRESHOLD, k_keptFreeTop);
}
} // namespace platform
