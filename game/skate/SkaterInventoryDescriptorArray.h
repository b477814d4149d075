// SkaterInventoryDescriptorArray: the skater inventory file: record i names character i's item lists.
#ifndef GAME_SKATE_SKATER_INVENTORY_DESCRIPTOR_ARRAY_H
#define GAME_SKATE_SKATER_INVENTORY_DESCRIPTOR_ARRAY_H

#include "skate/SkaterInventoryDescriptor.h"

#include <memory>
#include <vector>

class SkaterInventoryDescriptorArray
{
public:
	//! Reads the big-endian file, then every character's three lists. A missing or damaged file
	//! gives no characters (and a log line).
	explicit SkaterInventoryDescriptorArray(const char* fileName);

	//! Character `skaterId`'s inventory; null outside 0 .. m_num - 1.
	const SkaterInventoryDescriptor* Get(int skaterId) const;

	unsigned m_num = 0;
	std::vector<std::unique_ptr<SkaterInventoryDescriptor>> m_skaterInventoryDescriptorArray;
};

#endif
