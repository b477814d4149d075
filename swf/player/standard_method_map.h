// The tables of builtin methods per class that member lookups consult before an object's own members.
#ifndef SWF_PLAYER_STANDARD_METHOD_MAP_H
#define SWF_PLAYER_STANDARD_METHOD_MAP_H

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
//! The method of that name in the kind's table, not copied; null when there is none.
const as_value* find_builtin(builtin_object kind, const rt_stringi& name);
} // namespace swf

#endif
