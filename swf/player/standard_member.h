// The standard member names of display objects and text fields as small numbers, and the member names of
// the property numbers of GetProperty and SetProperty.
#ifndef SWF_PLAYER_STANDARD_MEMBER_H
#define SWF_PLAYER_STANDARD_MEMBER_H

#include "avm/as_value.h"
#include "base/name_filter.h"
#include "base/rt_stringi.h"

namespace swf
{
class as_object;

enum as_standard_member
{
	M_INVALID_MEMBER = -1,
	M_X = 0,
	M_Y,
	M_XSCALE,
	M_YSCALE,
	M_CURRENTFRAME,
	M_TOTALFRAMES,
	M_ALPHA,
	M_VISIBLE,
	M_WIDTH,
	M_HEIGHT,
	M_ROTATION,
	M_TARGET,
	M_FRAMESLOADED,
	M_NAME,
	M_DROPTARGET,
	M_URL,
	M_HIGHQUALITY,
	M_FOCUSRECT,
	M_SOUNDBUFTIME,
	M_XMOUSE,
	M_YMOUSE,
	M_PARENT,
	M_TEXT,
	M_HTMLTEXT,
	M_TEXTWIDTH,
	M_TEXTHEIGHT,
	M_TEXTCOLOR,
	M_BORDER,
	M_MULTILINE,
	M_WORDWRAP,
	M_TYPE,
	M_BACKGROUNDCOLOR,
	M_THIS,
	MTHIS,
	M_ROOT,
	MDOT,
	MDOT2,
	M_LEVEL0,
	M_GLOBAL,
	M_ENABLED,
	AS_STANDARD_MEMBER_COUNT
};

//! The table lookup behind get_standard_member; builds the table on first use.
as_standard_member find_standard_member(const rt_stringi& name);
//! The standard member names, once the table is built; every name passes before that.
extern name_filter g_standard_member_filter;
extern bool g_standard_member_filter_ready;

//! The number of a standard member name (case ignored), M_INVALID_MEMBER for any other name. Most names
//! asked for are none: the filter turns them away here, without a call.
inline as_standard_member get_standard_member(const rt_stringi& name)
{
	if (g_standard_member_filter_ready && !g_standard_member_filter.may_hold(name))
		return M_INVALID_MEMBER;
	return find_standard_member(name);
}
void clear_standard_property_map();

//! The object's member named by a GetProperty number 0 to 21; any other number logs and gives undefined.
as_value get_property(as_object* object, int number);
//! Sets the member named by a SetProperty number 0 to 21; any other number logs and sets nothing.
void set_property(as_object* object, int number, const as_value& value);
} // namespace swf

#endif
