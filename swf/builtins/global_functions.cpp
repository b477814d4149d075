// The global name table, filled once per player from one list, and the global natives that belong to no
// class: trace, getVersion, ASSetPropFlags, setInterval and clearInterval.
#include "builtins/global_functions.h"

#include "avm/as_c_function.h"
#include "avm/as_object.h"
#include "avm/as_object_natives.h"
#include "avm/fn_call.h"
#include "base/log.h"
#include "builtins/as_array.h"
#include "builtins/as_color.h"
#include "builtins/as_date.h"
#include "builtins/as_key.h"
#include "builtins/as_listener.h"
#include "builtins/as_mcloader.h"
#include "builtins/as_netconnection.h"
#include "builtins/as_selection.h"
#include "builtins/as_sound.h"
#include "builtins/as_textformat.h"
#include "builtins/as_timer.h"
#include "builtins/flash_package.h"
#include "builtins/math_object.h"
#include "builtins/movieclip_methods.h"
#include "builtins/number_methods.h"
#include "builtins/string_methods.h"
#include "player/player.h"
#include "player/root.h"
#include "player/standard_method_map.h"
#include "text/edit_text_character.h"

namespace swf
{
namespace
{
//! One name of _global: a global function or constructor, or a singleton object made once per player.
struct global_entry
{
	const char* m_name;
	as_c_function_ptr m_native;
	as_object* (*m_make)(player* owner);
};

// In the order the names are added.
const global_entry k_globals[] = {
	{"trace", as_global_trace, nullptr},
	{"Object", as_global_object_ctor, nullptr},
	{"Sound", as_global_sound_ctor, nullptr},
	{"Array", as_global_array_ctor, nullptr},
	{"MovieClip", as_global_movieclip_ctor, nullptr},
	{"TextField", as_global_textfield_ctor, nullptr},
	{"TextFormat", as_global_textformat_ctor, nullptr},
	{"MovieClipLoader", as_global_mcloader_ctor, nullptr},
	{"String", as_global_string_ctor, nullptr},
	{"Number", as_global_number_ctor, nullptr},
	{"Boolean", as_global_boolean_ctor, nullptr},
	{"Color", as_global_color_ctor, nullptr},
	{"Date", as_global_date_ctor, nullptr},
	{"Selection", nullptr, selection_init},
	{"ASSetPropFlags", as_global_assetpropflags, nullptr},
	{"NetStream", as_global_netstream_ctor, nullptr},
	{"NetConnection", as_global_netconnection_ctor, nullptr},
	{"math", nullptr, math_init},
	{"Key", nullptr, key_init},
	{"AsBroadcaster", nullptr, broadcaster_init},
	{"flash", nullptr, flash_init},
	{"setInterval", as_global_setinterval, nullptr},
	{"clearInterval", as_global_clearinterval, nullptr},
	{"getVersion", as_global_get_version, nullptr},
	{"parseFloat", as_global_parse_float, nullptr},
	{"parseInt", as_global_parse_int, nullptr},
	{"isNaN", as_global_isnan, nullptr},
};

const char k_player_name[] = "SwfPlayer";
const char k_version_text[] = "LINUX";

//! The bits a call of ASSetPropFlags clears: its fourth argument, or with exactly three arguments all
//! of them for a version-5 movie and none for the others.
int clear_bits_of(const fn_call& fn)
{
	if (fn.nargs != 3)
		return fn.arg(3).to_int() & 7;
	root* r = fn.get_root();
	const int version = r == nullptr ? 0 : r->get_movie_version();
	return version == 5 ? 7 : 0;
}

//! The function setInterval names: a member of the object by name, or the value itself.
as_value interval_function(const fn_call& fn)
{
	as_value func;
	if (as_object* object = fn.arg(0).to_object())
		object->get_member(fn.arg(1).to_tu_stringi(), &func);
	else
		func = fn.arg(0);
	return func;
}
} // namespace

void action_init(player* owner)
{
	standard_method_map_init();
	as_object* global = owner->get_global();
	for (const global_entry& entry : k_globals)
	{
		as_value value;
		if (entry.m_native != nullptr)
			value.set_as_object(new as_c_function(owner, entry.m_native));
		else
			value.set_as_object(entry.m_make(owner));
		global->builtin_member(entry.m_name, value);
	}
	global->builtin_member("$version", as_value(get_player_name()));
}

const char* get_swf_version()
{
	return k_version_text;
}

const char* get_player_name()
{
	return k_player_name;
}

void as_global_trace(const fn_call& fn)
{
	log_msg("%s\n", fn.arg(0).to_string());
}

void as_global_get_version(const fn_call& fn)
{
	fn.set_result(as_value(get_swf_version()));
}

void as_global_assetpropflags(const fn_call& fn)
{
	as_object* target = fn.arg(0).to_object();
	if (target == nullptr)
	{
		log_error("error: assetpropflags for NULL object\n");
		return;
	}
	as_object* names = fn.arg(1).to_object();
	int set_bits = fn.arg(2).to_int() & 7;
	const int clear_bits = clear_bits_of(fn);
	if (set_bits == 0 && clear_bits == 0)
	{
		set_bits = as_value::DONT_ENUM;
		names = nullptr;
	}
	if (names == nullptr)
	{
		target->set_all_member_flags(set_bits, clear_bits);
		return;
	}
	// Only flags change, never the tables' shape: the list may be the target itself.
	for (const auto& member : names->m_members)
		if (member.second.is_string())
			target->set_member_flags(member.second.to_tu_stringi(), set_bits, clear_bits);
}

void as_global_setinterval(const fn_call& fn)
{
	fn.set_result(as_value(static_cast<as_object*>(nullptr)));
	if (fn.nargs < 3)
		return;
	const as_value func = interval_function(fn);
	if (!func.is_function())
		return;
	fn.set_result(as_value(static_cast<as_object*>(new as_timer(func, fn.arg(2).to_number(), fn))));
}

void as_global_clearinterval(const fn_call& fn)
{
	if (fn.nargs != 1)
		return;
	if (as_timer* timer = cast_to<as_timer>(fn.arg(0).to_object()))
		timer->clear();
}
} // namespace swf
