// Where names from a constant pool were last found: among an object's own members (as variables of the
// target, or as members named after an object) or among the locals of script functions, so that a loop
// reading and writing the same variables and members reaches each one's slot without a lookup.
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
	//! What answers a name: a member of the object, a local (the value of its slot among the locals), or,
	//! with no slot, whatever the full lookup finds (a child, a standard or builtin name, the proto chain,
	//! the globals).
	struct answer
	{
		as_value* m_slot = nullptr;
		bool m_local = false;
	};

	//! Called by whatever may make a name reach something else, or move a local: a local added or dropped,
	//! a display object named or renamed.
	static void note_scope_change() { ++s_scope_epoch; }

	//! One remembered answer: a cache entry, or a run's cache of one GetMember or SetMember action of a
	//! decoded section (that action's own, so that no other name takes its place).
	class site
	{
	public:
		//! True, with *out set, when the name was looked up with this object as the owner of members
		//! before and nothing has changed since that could change the answer. The name is known by its
		//! address: it must live as long as the cache (constant pool text does). The object needs no check
		//! of its own: a member slot is only kept with the stamp of its table, which no other table has.
		bool find(const rt_string* name, const as_object* owner, answer* out) const
		{
			if (m_name != name || m_scope_epoch != s_scope_epoch || m_table_shape != owner->m_members.shape_stamp())
				return false;
			out->m_slot = m_slot;
			out->m_local = m_local;
			return true;
		}
		//! Notes the answer of a full lookup of the name with the object as the owner of members.
		void remember(const rt_string* name, const as_object* owner, const answer& found)
		{
			m_name = name;
			m_scope_epoch = s_scope_epoch;
			m_table_shape = owner->m_members.shape_stamp();
			m_slot = found.m_slot;
			m_local = found.m_local;
		}

	private:
		//! The other fields are read only once remember has set the name (a site starts with none).
		const rt_string* m_name = nullptr;
		uint64_t m_scope_epoch;
		uint64_t m_table_shape;
		as_value* m_slot;
		bool m_local;
	};

	bool find(const rt_string* name, const as_object* owner, answer* out) const
	{
		return m_entries[index_of(name)].find(name, owner, out);
	}
	void remember(const rt_string* name, const as_object* owner, const answer& found)
	{
		site_of(name).remember(name, owner, found);
	}
	//! The entry that answers for the name.
	site& site_of(const rt_string* name) { return m_entries[index_of(name)]; }

private:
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
	site m_entries[ENTRY_COUNT];
};
} // namespace swf

#endif
