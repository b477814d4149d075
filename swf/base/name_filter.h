// A quick test of whether a case-free name may belong to a small fixed set, from two bits of its cached hash:
// lookups of names that are surely absent skip the table.
#ifndef SWF_BASE_NAME_FILTER_H
#define SWF_BASE_NAME_FILTER_H

#include "base/rt_stringi.h"

#include <cstdint>

namespace swf
{
class name_filter
{
public:
	void add(const rt_stringi& name)
	{
		const uint32_t h = uint32_t(name.get_hashi());
		set(low_index(h));
		set(mixed_index(h));
	}
	//! False only for a name surely not added; true for every added name (and a few others).
	bool may_hold(const rt_stringi& name) const
	{
		const uint32_t h = uint32_t(name.get_hashi());
		return is_set(low_index(h)) && is_set(mixed_index(h));
	}
	void clear()
	{
		for (uint64_t& bits : m_bits)
			bits = 0;
	}

private:
	// Two bits per name: one from the hash's low byte, one from all of its bits mixed (the low byte of a
	// short name's hash varies little, so one bit alone lets many names through).
	static int low_index(uint32_t h) { return int(h & 255); }
	static int mixed_index(uint32_t h) { return int((h * 0x9E3779B1u) >> 24); }
	void set(int index) { m_bits[index >> 6] |= uint64_t(1) << (index & 63); }
	bool is_set(int index) const { return (m_bits[index >> 6] >> (index & 63)) & 1; }

	uint64_t m_bits[4] = {};
};
} // namespace swf

#endif
