// A quick test of whether a case-free name may belong to a small fixed set, from bits of its cached hash:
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
	void add(const rt_stringi& name) { m_bits[word(name)] |= bit(name); }
	//! False only for a name surely not added; true for every added name (and a few others).
	bool may_hold(const rt_stringi& name) const { return (m_bits[word(name)] & bit(name)) != 0; }
	void clear()
	{
		for (uint64_t& bits : m_bits)
			bits = 0;
	}

private:
	static int word(const rt_stringi& name) { return int((uint32_t(name.get_hashi()) >> 6) & 3); }
	static uint64_t bit(const rt_stringi& name) { return uint64_t(1) << (uint32_t(name.get_hashi()) & 63); }

	uint64_t m_bits[4] = {};
};
} // namespace swf

#endif
