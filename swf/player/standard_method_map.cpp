// The builtin method tables, filled from one list of {table, name, native} rows.
#include "player/standard_method_map.h"

#include "avm/as_object_natives.h"
#include "avm/as_s_function.h"
#include "avm/as_value.h"
#include "base/hash.h"
#include "base/name_filter.h"
#include "builtins/as_array.h"
#include "builtins/movieclip_methods.h"
#include "builtins/number_methods.h"
#include "builtins/string_methods.h"
#include "text/edit_text_character.h"

namespace swf
{
namespace
{
// Each builtin kind has a hash table of native methods and a matching name filter, both filled by
// one pass over the row lists of the classes. A lookup goes through find_builtin, which tests the
// filter first and searches the table only for names that pass. Filling must come before lookups,
// and clearing empties tables and filters together so that a later fill starts afresh.
typedef hash<rt_stringi, as_value, stringi_hash_functor> method_table;

//! A kind's table and the class that gives its rows.
struct method_source
{
	builtin_object m_kind;
	builtin_table (*m_rows)();
};

const method_source k_sources[] = {
	{BUILTIN_OBJECT_METHOD, object_methods},
	{BUILTIN_SPRITE_METHOD, movieclip_methods},
	{BUILTIN_NUMBER_METHOD, number_methods},
	{BUILTIN_BOOLEAN_METHOD, boolean_methods},
	{BUILTIN_STRING_METHOD, string_methods},
	{BUILTIN_FUNCTION_METHOD, function_methods},
	{BUILTIN_EDIT_TEXT_METHOD, edit_text_methods},
	{BUILTIN_ARRAY_METHOD, as_array::methods},
};

method_table* s_tables[BUILTIN_COUNT] = {};
} // namespace

name_filter g_builtin_filters[BUILTIN_COUNT];

void standard_method_map_init()
{
	// The first table stands for all of them, since they are created and deleted together.
	if (s_tables[0] != nullptr)
		return;
	for (method_table*& table : s_tables)
		table = new method_table();
	for (const method_source& source : k_sources)
	{
		const builtin_table rows = source.m_rows();
		for (int i = 0; i < rows.m_count; ++i)
		{
			s_tables[source.m_kind]->add(rows.m_entries[i].m_name, make_builtin_value(rows.m_entries[i], nullptr));
			// A name missing from the filter would be hidden from find_builtin even though the
			// table holds it.
			g_builtin_filters[source.m_kind].add(rows.m_entries[i].m_name);
		}
	}
}
void clear_standard_method_map()
{
	for (method_table*& table : s_tables)
	{
		delete table;
		table = nullptr;
	}
	for (name_filter& filter : g_builtin_filters)
		filter.clear();
}

const as_value* find_builtin_in_table(builtin_object kind, const rt_stringi& name)
{
	if (s_tables[kind] == nullptr)
		return nullptr;
	// The result points into the table, so it must not be used after clear_standard_method_map.
	return s_tables[kind]->get_value_pointer(name);
}

bool get_builtin(builtin_object kind, const rt_stringi& name, as_value* out)
{
	const as_value* method = find_builtin(kind, name);
	if (method == nullptr)
		return false;
	// A null out makes the call a plain test for existence.
	if (out != nullptr)
		*out = *method;
	return true;
}
} // namespace swf
