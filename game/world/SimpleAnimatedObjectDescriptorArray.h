// SimpleAnimatedObjectDescriptorArray: a descriptor table file (equipment and character libraries), by position.
#ifndef GAME_WORLD_SIMPLE_ANIMATED_OBJECT_DESCRIPTOR_ARRAY_H
#define GAME_WORLD_SIMPLE_ANIMATED_OBJECT_DESCRIPTOR_ARRAY_H

#include "world/SimpleAnimatedObjectDescriptor.h"

#include <memory>
#include <vector>

class SimpleAnimatedObjectDescriptorArray
{
public:
	//! Reads the big-endian table; a missing or damaged file gives an empty table (and a log line).
	explicit SimpleAnimatedObjectDescriptorArray(const char* fileName);

	//! The descriptor at `index`; null outside 0 .. m_num - 1.
	const SimpleAnimatedObjectDescriptor* Get(int index) const;

	unsigned m_num = 0;
	std::vector<std::unique_ptr<SimpleAnimatedObjectDescriptor>> m_simpleAnimatedObjectDescriptor;
};

#endif
