// The builtin method tables, filled from one list of {table, name, native} rows.
#include "player/standard_method_map.h"

#include "avm/as_object_natives.h"
#include "avm/as_s_function.h"
#include "avm/as_value.h"
#include "base/hash.h"
#include "text/edit_text_character.h"

namespace swf
{
namespace
{
typedef hash<rt_stringi, as_value, stringi_hash_functor> method_table;

struct method_row
{
	builtin_object m_table;
	const char* m_name;
	as_c_function_ptr m_func;
};

// The classes that own the other tables add their rows here as they arrive.
const method_row k_methods[] = {
	{BUILTIN_OBJECT_METHOD, "addProperty", as_object_addproperty},
	{BUILTIN_OBJECT_METHOD, "registerClass", as_object_registerclass},
	{BUILTIN_OBJECT_METHOD, "hasOwnProperty", as_object_hasownproperty},
	{BUILTIN_OBJECT_METHOD, "watch", as_object_watch},
	{BUILTIN_OBJECT_METHOD, "unwatch", as_object_unwatch},
	{BUILTIN_OBJECT_METHOD, "addEventListener", as_object_add_event_listener},
	{BUILTIN_FUNCTION_METHOD, "call", as_s_function_call},
	{BUILTIN_EDIT_TEXT_METHOD, "setTextFormat", set_textformat},
	{BUILTIN_EDIT_TEXT_METHOD, "getTextFormat", get_textformat},
};

method_table* s_tables[BUILTIN_COUNT] = {};
} // namespace

void standard_method_map_init()
{
	if (s_tables[0] != nullptr)
		return;
	for (method_table*& table : s_tables)
		table = new method_table();
	for (const method_row& row : k_methods)
		s_tables[row.m_table]->add(row.m_name, as_value(row.m_func));
}

void clear_standard_method_map()
{
	for (method_table*& table : s_tables)
	{
		delete table;
		table = nullptr;
	}
}

bool get_builtin(builtin_object kind, const rt_stringi& name, as_value* out)
{
	if (kind < 0 || kind >= BUILTIN_COUNT || s_tables[kind] == nullptr)
		return false;
	return s_tables[kind]->get(name, out);
}
} // namespace swf
