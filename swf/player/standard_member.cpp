// The name-to-number table of the standard members, built on first use.
#include "player/standard_member.h"

#include "base/hash.h"

namespace swf
{
namespace
{
const char* const k_member_names[AS_STANDARD_MEMBER_COUNT] = {
	"_x",       "_y",          "_xscale",   "_yscale",    "_currentframe", "_totalframes", "_alpha",
	"_visible", "_width",      "_height",   "_rotation",  "_target",       "_framesloaded", "_name",
	"_droptarget", "_url",     "_highquality", "_focusrect", "_soundbuftime", "_xmouse",    "_ymouse",
	"_parent",  "text",        "htmlText",  "textWidth",  "textHeight",    "textColor",    "border",
	"multiline", "wordWrap",   "type",      "backgroundColor", "_this",    "this",         "_root",
	".",        "..",          "_level0",   "_global",    "enabled"};

typedef hash<rt_stringi, int, stringi_hash_functor> member_table;
member_table* s_members = nullptr;
} // namespace

as_standard_member get_standard_member(const rt_stringi& name)
{
	if (s_members == nullptr)
	{
		s_members = new member_table();
		for (int i = 0; i < AS_STANDARD_MEMBER_COUNT; ++i)
			s_members->add(k_member_names[i], i);
	}
	int number = M_INVALID_MEMBER;
	s_members->get(name, &number);
	return as_standard_member(number);
}

void clear_standard_property_map()
{
	delete s_members;
	s_members = nullptr;
}
} // namespace swf
