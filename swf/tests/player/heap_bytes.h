// The bytes the program's heap holds now, counted by the allocator itself: the C library's, or the
// sanitizer's under AddressSanitizer. Tests of memory limits compare what a movie really took with them.
#ifndef SWF_TESTS_PLAYER_HEAP_BYTES_H
#define SWF_TESTS_PLAYER_HEAP_BYTES_H

#if defined(__SANITIZE_ADDRESS__)
#define SWF_TESTS_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SWF_TESTS_SANITIZER_HEAP 1
#endif
#endif

#ifdef SWF_TESTS_SANITIZER_HEAP
#include <cstddef>
// The sanitizer runtime's own count; GCC installs the runtime without the header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes(void);
#else
#include <malloc.h>
#endif

namespace movie_test
{
inline long long heap_bytes_in_use()
{
#ifdef SWF_TESTS_SANITIZER_HEAP
	return (long long)__sanitizer_get_current_allocated_bytes();
#else
	const struct mallinfo2 info = mallinfo2();
	return (long long)(info.uordblks + info.hblkhd);
#endif
}
} // namespace movie_test

#endif
