// Where names from a constant pool were last found among an object's own members (as variables of the
// target, or as members named after an object), so that a loop reading and writing the same variables
// and members reaches each one's slot without a lookup.
#ifndef SWF_AVM_VARIABLE_CACHE_H
#define SWF_AVM_VARIABLE_CACHE_H

#include "avm/as_object.h"
#include "base/rt_string.h"

#include <cstdint>

namespace swf
{
class variable_cache
{
public:
	//! Called by whatever may make a name reach something before an object's own member: a local added,
	//! a display object named or renamed. (What stops hiding a member, such as a local dropped, needs no
	//! call: a name the cache sends to the full lookup is still answered right.)
	static void note_scope_change() { ++s_scope_epoch; }

	//! True when the name was looked up on this object before and nothing has changed since that could
	//! change the answer; *slot is then the object's member that answers it, or null when the full lookup
	//! must (a local, a child, a standard or builtin name, the proto chain, the globals may answer). The
	//! name is known by its address: it must live as long as the cache (constant pool text does). The
	//! object needs no check of its own: a slot is only kept with the stamp of its table, which no other
	//! table has.
	bool find(const rt_string* name, const as_object* owner, as_value** slot) const
	{
		const entry& e = m_entries[index_of(name)];
		if (e.m_name != name || e.m_scope_epoch != s_scope_epoch || e.m_table_shape != owner->m_members.shape_stamp())
			return false;
		*slot = e.m_slot;
		return true;
	}
	//! Notes the answer of a full lookup of the name on the object (slot as find gives it).
	void remember(const rt_string* name, const as_object* owner, as_value* slot)
	{
		entry& e = m_entries[index_of(name)];
		e.m_name = name;
		e.m_scope_epoch = s_scope_epoch;
		e.m_table_shape = owner->m_members.shape_stamp();
		e.m_slot = slot;
	}

private:
	//! The other fields are read only once remember has set the name (a run starts with none).
	struct entry
	{
		const rt_string* m_name = nullptr;
		uint64_t m_scope_epoch;
		uint64_t m_table_shape;
		as_value* m_slot;
	};

	enum
	{
		ENTRY_COUNT = 8 // a power of two; a script's hot loop uses a few variables
	};

	//! Pool strings lie side by side in an array: neighbours take different entries.
	static int index_of(const rt_string* name)
	{
		return int((reinterpret_cast<uintptr_t>(name) / sizeof(rt_string)) & (ENTRY_COUNT - 1));
	}

	static uint64_t s_scope_epoch;
	entry m_entries[ENTRY_COUNT];
};
} // namespace swf

#endif
