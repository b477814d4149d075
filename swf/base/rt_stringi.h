// A player string compared and hashed without regard to case: the key of every case-free table.
#ifndef SWF_BASE_RT_STRINGI_H
#define SWF_BASE_RT_STRINGI_H

#include "base/rt_string.h"

#include <type_traits>

namespace swf
{
class rt_stringi
{
public:
	rt_stringi() {}
	rt_stringi(const char* text) : m_string(text) {}
	rt_stringi(const rt_string& text) : m_string(text) {}

	//! The text seen as a case-free name, without a copy: the name is the string itself.
	static const rt_stringi& view(const rt_string& text) { return reinterpret_cast<const rt_stringi&>(text); }

	const char* c_str() const { return m_string.c_str(); }
	int size() const { return m_string.size(); }
	const rt_string& to_string() const { return m_string; }
	int32_t get_hashi() const { return m_string.get_hashi(); }

	bool operator==(const rt_stringi& other) const { return m_string.equals_ignoring_case(other.m_string); }
	bool operator!=(const rt_stringi& other) const { return !(*this == other); }

	rt_string m_string;
};
// view relies on a name and its only member, the string, sharing one address.
static_assert(std::is_standard_layout<rt_stringi>::value && sizeof(rt_stringi) == sizeof(rt_string),
              "rt_stringi must be an rt_string and nothing more");
} // namespace swf

#endif
