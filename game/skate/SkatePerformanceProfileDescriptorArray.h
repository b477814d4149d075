// SkatePerformanceProfileDescriptorArray: a performance table file; row i rates character or library item i.
#ifndef GAME_SKATE_SKATE_PERFORMANCE_PROFILE_DESCRIPTOR_ARRAY_H
#define GAME_SKATE_SKATE_PERFORMANCE_PROFILE_DESCRIPTOR_ARRAY_H

#include "skate/SkatePerformanceProfileDescriptor.h"

#include <memory>
#include <vector>

class SkatePerformanceProfileDescriptorArray
{
public:
	//! Reads the big-endian table; a missing or damaged file gives an empty table (and a log line).
	explicit SkatePerformanceProfileDescriptorArray(const char* fileName);

	//! The row at `index`; null outside 0 .. m_num - 1.
	const SkatePerformanceProfileDescriptor* Get(int index) const;

	unsigned m_num = 0;
	std::vector<std::unique_ptr<SkatePerformanceProfileDescriptor>> m_skatePerformanceProfileDescriptor;
};

#endif
