// Installing builtin rows: each becomes a native function value (or a getter property) with its flags.
#include "builtins/builtin_table.h"

#include "avm/as_c_function.h"
#include "avm/as_object.h"

namespace swf
{
as_value make_builtin_value(const builtin_entry& entry, player* owner)
{
	const as_value native(static_cast<as_object*>(new as_c_function(owner, entry.m_native)));
	as_value value = (entry.m_flags & builtin_entry::GETTER) != 0 ? as_value(native, as_value()) : native;
	value.set_flags(entry.m_flags);
	return value;
}

void install_builtins(as_object* object, const builtin_table& table, player* owner)
{
	for (int i = 0; i < table.m_count; ++i)
		object->set_member(table.m_entries[i].m_name, make_builtin_value(table.m_entries[i], owner));
}
} // namespace swf
