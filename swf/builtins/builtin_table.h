// The shape every builtin class gives its members in: rows of {name, native, flags}, installed on an
// object or into a standard method table from one place.
#ifndef SWF_BUILTINS_BUILTIN_TABLE_H
#define SWF_BUILTINS_BUILTIN_TABLE_H

#include "avm/as_value.h"

#include <cstdint>

namespace swf
{
class as_object;
class player;

//! One member of a builtin class or object.
struct builtin_entry
{
	enum flag
	{
		//! Member flag bits of the stored value (as_value::DONT_ENUM, DONT_DELETE, READ_ONLY).
		HIDDEN = as_value::DONT_ENUM,
		//! The native is the getter of a property without a setter, not a method.
		GETTER = 0x10
	};

	const char* m_name;
	as_c_function_ptr m_native;
	uint8_t m_flags;
};

//! A class's rows, in the order they are installed.
struct builtin_table
{
	const builtin_entry* m_entries;
	int m_count;
};

template <int N>
builtin_table make_builtin_table(const builtin_entry (&entries)[N])
{
	return builtin_table{entries, N};
}

//! The member value of a row: a native function of the player (null for the process-wide tables), or
//! a property whose getter is that native; it carries the row's member flags.
as_value make_builtin_value(const builtin_entry& entry, player* owner);
//! Stores every row of the table on the object through its set_member, in table order.
void install_builtins(as_object* object, const builtin_table& table, player* owner);
} // namespace swf

#endif
