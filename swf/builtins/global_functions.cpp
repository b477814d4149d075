// The global name table, filled once per player from one list, and the global natives trace and getVersion.
#include "builtins/global_functions.h"

#include "avm/as_c_function.h"
#include "avm/as_environment.h"
#include "avm/as_object.h"
#include "avm/as_object_natives.h"
#include "avm/as_s_function.h"
#include "avm/fn_call.h"
#include "base/log.h"
#include "player/player.h"
#include "player/standard_method_map.h"
#include "text/edit_text_character.h"

namespace swf
{
namespace
{
//! A global function or constructor; the classes add their rows here as they arrive.
struct global_row
{
	const char* m_name;
	as_c_function_ptr m_func;
};

const global_row k_global_functions[] = {
	{"trace", as_global_trace},
	{"Object", as_global_object_ctor},
	{"getVersion", as_global_get_version},
	{"TextField", as_global_textfield_ctor},
};

const char k_version_text[] = "LINUX";
} // namespace

void action_init(player* owner)
{
	standard_method_map_init();
	as_object* global = owner->get_global();
	for (const global_row& row : k_global_functions)
		global->builtin_member(row.m_name, as_value(new as_c_function(owner, row.m_func)));
	global->builtin_member("$version", as_value("gameSWF"));
}

void as_global_trace(const fn_call& fn)
{
	log_msg("%s\n", fn.arg(0).to_string());
}

void as_global_get_version(const fn_call& fn)
{
	if (fn.result != nullptr)
		fn.result->set_string(k_version_text);
}
} // namespace swf
