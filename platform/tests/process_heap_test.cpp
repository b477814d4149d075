// The game's heap keeps what it frees: a large block freed and taken again costs no page faults.
#include "platform/process_heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace
{
long minorPageFaults()
{
	rusage usage{};
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_minflt;
}

//! Page faults taken to allocate a block of `size` bytes and write every page of it, then free it.
long faultsToUseAndFree(size_t size)
{
	const long before = minorPageFaults();
	// Written through a volatile pointer: the compiler may not drop stores to a block it sees freed.
	volatile char* block = static_cast<volatile char*>(std::malloc(size));
	if (block == nullptr)
		return -1;
	for (size_t offset = 0; offset < size; offset += 1024)
		block[offset] = 0x5A;
	const long faults = minorPageFaults() - before;
	std::free(const_cast<char*>(block));
	return faults;
}

TEST(ProcessHeap, ABlockFreedAndTakenAgainIsNotFaultedInAgain)
{
#if defined(__SANITIZE_ADDRESS__)
	GTEST_SKIP() << "the sanitizer's allocator replaces the C library's heap";
#endif
	platform::keepFreedMemoryInHeap();
	const size_t size = 8 * 1024 * 1024; // above the C library's own mapping threshold
	const long pages = long(size) / sysconf(_SC_PAGESIZE);
	ASSERT_GE(faultsToUseAndFree(size), 0);
	// Under the C library's own policy the first such block was unmapped when freed, so the next one is
	// faulted in page by page; other heap histories have it cut the heap's free top instead.
	for (int round = 0; round < 3; ++round)
		EXPECT_LT(faultsToUseAndFree(size), pages / 16) << "round " << round;
}
} // namespace
