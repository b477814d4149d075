// The tables of builtin methods per class that member lookups consult before an object's own members.
#ifndef SWF_PLAYER_STANDARD_METHOD_MAP_H
#define SWF_PLAYER_STANDARD_METHOD_MAP_H

#include "base/name_filter.h"
#include "base/rt_stringi.h"

namespace swf
{
class as_value;

enum builtin_object
{
	BUILTIN_OBJECT_METHOD = 0,
	BUILTIN_SPRITE_METHOD = 1,
	BUILTIN_NUMBER_METHOD = 2,
	BUILTIN_BOOLEAN_METHOD = 3,
	BUILTIN_STRING_METHOD = 4,
	BUILTIN_FUNCTION_METHOD = 5,
	BUILTIN_EDIT_TEXT_METHOD = 6,
	BUILTIN_ARRAY_METHOD = 7,
	BUILTIN_COUNT = 8
};

//! Fills the tables once; later calls do nothing until the tables are cleared.
void standard_method_map_init();
void clear_standard_method_map();
//! The method of that name (case ignored) in the kind's table; false before the tables are filled.
bool get_builtin(builtin_object kind, const rt_stringi& name, as_value* out);
//! The table lookup behind find_builtin, for names its filter lets through.
const as_value* find_builtin_in_table(builtin_object kind, const rt_stringi& name);
//! Per kind, the names of its table; empty until the tables are filled.
extern name_filter g_builtin_filters[BUILTIN_COUNT];

//! The method of that name in the kind's table, not copied; null when there is none. Most names asked
//! for are no method: the filter turns them away here, without a call.
inline const as_value* find_builtin(builtin_object kind, const rt_stringi& name)
{
	if (unsigned(kind) >= unsigned(BUILTIN_COUNT) || !g_builtin_filters[kind].may_hold(name))
		return nullptr;
	return find_builtin_in_table(kind, name);
}
} // namespace swf

#endif
