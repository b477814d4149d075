// Caps the process's address space a little above what it holds now, so that a larger allocation fails
// (or, where nothing checks for failure, ends the process). Meant for a test's forked child
// (EXPECT_EXIT); the address sanitizer maps far more than it uses, so tests built with it skip the cap.
#ifndef SWF_TESTS_ADDRESS_SPACE_LIMIT_H
#define SWF_TESTS_ADDRESS_SPACE_LIMIT_H

#include <sys/resource.h>

#include <cstddef>
#include <fstream>

namespace address_space_limit
{
//! Allows headroom bytes past the pages the process has mapped now.
inline void cap_at_current_plus(size_t headroom)
{
	std::ifstream statm("/proc/self/statm");
	long pages = 0;
	statm >> pages;
	rlimit limit;
	limit.rlim_cur = limit.rlim_max = rlim_t(pages) * 4096 + headroom;
	setrlimit(RLIMIT_AS, &limit);
}
} // namespace address_space_limit

#endif
