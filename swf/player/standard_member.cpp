// The name-to-number table of the standard members, built on first use, and the property-number names.
#include "player/standard_member.h"

#include "avm/as_object.h"
#include "base/hash.h"
#include "base/log.h"
#include "base/name_filter.h"

#include <iterator>
#include <vector>

namespace swf
{
namespace
{
// Two lookups share this code: a name resolves to its standard member number through a hash table,
// and a property number resolves to a name through an array, which is then read or written on the
// object. The index of a name here is its as_standard_member value, so both lists must keep the
// same order: "_parent" is entry 21 and M_PARENT is 21. The table, the filter and its ready flag
// are filled together by the first lookup that gets past the inline test and are reset together.
const char* const k_member_names[AS_STANDARD_MEMBER_COUNT] = {
	"_x",       "_y",          "_xscale",   "_yscale",    "_currentframe", "_totalframes", "_alpha",
	"_visible", "_width",      "_height",   "_rotation",  "_target",       "_framesloaded", "_name",
	"_droptarget", "_url",     "_highquality", "_focusrect", "_soundbuftime", "_xmouse",    "_ymouse",
	"_parent",  "text",        "htmlText",  "textWidth",  "textHeight",    "textColor",    "border",
	"multiline", "wordWrap",   "type",      "backgroundColor", "_this",    "this",         "_root",
	".",        "..",          "_level0",   "_global",    "enabled"};

//! The member names of property numbers 0 to 21. Number 19 names no member any movie uses; the names of
//! 20 and 21 are those of the standard members 19 and 20.
const char* const k_property_names[] = {
	"_x",          "_y",        "_xscale",     "_yscale",     "_currentframe", "_totalframes",
	"_alpha",      "_visible",  "_width",      "_height",     "_rotation",     "_target",
	"_framesloaded", "_name",   "_droptarget", "_url",        "_highquality",  "_focusrect",
	"_soundbuftime", "@@ mystery", "_xmouse",  "_ymouse"};
const int k_property_count = int(sizeof k_property_names / sizeof k_property_names[0]);

//! The names as case-free strings, their hashes computed once.
const rt_stringi& property_name(int number)
{
	// Nothing here checks the index, so callers must pass is_property_number first.
	static const std::vector<rt_stringi> s_names(std::begin(k_property_names), std::end(k_property_names));
	return s_names[size_t(number)];
}

bool is_property_number(int number)
{
	// The unsigned comparison covers both ends: -1 turns into a huge value and fails, as does 22,
	// while 0 to 21 pass.
	return unsigned(number) < unsigned(k_property_count);
}

typedef hash<rt_stringi, int, stringi_hash_functor> member_table;
member_table* s_members = nullptr;
} // namespace

name_filter g_standard_member_filter;
bool g_standard_member_filter_ready = false;

as_standard_member find_standard_member(const rt_stringi& name)
{
	if (s_members == nullptr)
	{
		s_members = new member_table();
		for (int i = 0; i < AS_STANDARD_MEMBER_COUNT; ++i)
		{
			s_members->add(k_member_names[i], i);
			g_standard_member_filter.add(k_member_names[i]);
		}
		// Set only after the loop, because from here on get_standard_member trusts the filter to
		// reject names without a call.
		g_standard_member_filter_ready = true;
	}
	int number = M_INVALID_MEMBER;
	// The filter can let through a name that is not in the table; then number keeps
	// M_INVALID_MEMBER.
	if (g_standard_member_filter.may_hold(name))
		s_members->get(name, &number);
	return as_standard_member(number);
}

void clear_standard_property_map()
{
	delete s_members;
	s_members = nullptr;
	g_standard_member_filter.clear();
	// A flag left set would let the emptied filter turn names away before find_standard_member
	// could rebuild the table.
	g_standard_member_filter_ready = false;
}

as_value get_property(as_object* object, int number)
{
	as_value result;
	if (!is_property_number(number))
		log_error("error: invalid property query, property number %d\n", number);
	else
		object->get_member(property_name(number), &result);
	return result;
}

void set_property(as_object* object, int number, const as_value& value)
{
	if (!is_property_number(number))
		log_error("error: invalid set_property, property number %d\n", number);
	else
		object->set_member(property_name(number), value);
}
} // namespace swf
