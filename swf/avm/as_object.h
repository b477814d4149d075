// The script object: members named without regard to case, constructor and prototype values, a proto
// object that continues lookups, watches, and a weak link to the owning player.
#ifndef SWF_AVM_AS_OBJECT_H
#define SWF_AVM_AS_OBJECT_H

#include "avm/as_object_interface.h"
#include "avm/as_value.h"
#include "base/array.h"
#include "base/hash.h"
#include "base/smart_ptr.h"
#include "base/weak_ptr.h"

#include <cstddef>

namespace swf
{
class as_environment;
class as_function;
struct event_id;
class listener;
class player;
class root;

//! A counted hold on an object for the length of a call that may drop its other references. An object
//! that nothing counts yet (one still being built) is not held: releasing the hold would delete it.
class call_hold
{
public:
	explicit call_hold(ref_counted* object) : m_object(object != nullptr && object->get_ref_count() > 0 ? object : nullptr)
	{
		if (m_object != nullptr)
			m_object->add_ref();
	}
	~call_hold()
	{
		if (m_object != nullptr)
			m_object->drop_ref();
	}
	call_hold(const call_hold&) = delete;
	call_hold& operator=(const call_hold&) = delete;

private:
	ref_counted* m_object;
};

class as_object : public as_object_interface
{
public:
	enum
	{
		k_class_id = AS_OBJECT
	};

	//! A watch: the callback, held counted so that it cannot die while the watch exists, and the value
	//! handed to it.
	struct as_watch
	{
		smart_ptr<as_function> m_func;
		as_value m_user_data;
		bool m_running = false; // set while the callback runs, so that its own assignment does not re-enter
	};

	//! With a player, the object registers itself in the player's heap list.
	explicit as_object(player* owner);
	~as_object() override;

	// Identity and conversions.
	bool is(int class_id) const override { return class_id == AS_OBJECT; }
	//! "[object Object]".
	virtual const char* to_string();
	//! The leading number of to_string()'s text (0 when there is none).
	virtual double to_number();
	virtual bool to_bool() { return true; }
	virtual const char* _typeof() { return "object"; }

	// Members.
	//! Stores a member (through a property's setter, after the watch, unless read-only); true unless the
	//! member is new and its table cannot grow within the script memory limit.
	virtual bool set_member(const rt_stringi& name, const as_value& value);
	//! Gives the own member flags = set_bits | (flags & ~clear_bits) (the low three bits); false when the
	//! object has no own member of that name.
	virtual bool set_member_flags(const rt_stringi& name, int set_bits, int clear_bits);
	//! The same change for every own member.
	virtual void set_all_member_flags(int set_bits, int clear_bits);
	//! Standard Object methods, "prototype", own members, then the proto chain; out is untouched when false.
	virtual bool get_member(const rt_stringi& name, as_value* out);
	//! The own member that get_member and set_member reach for the name when nothing answers before it;
	//! null when something else does or may, or when there is none. Valid until the member table changes
	//! shape. Only plain objects answer here: a class that answers get_member its own way says so in an
	//! override of its own.
	virtual as_value* member_slot(const rt_stringi& name);
	//! Calls the member named after the event, with the event's arguments; false when there is none.
	virtual bool on_event(const event_id& id);
	//! Pushes the names of the enumerable own members.
	virtual void enumerate(as_environment* env);
	virtual as_object* get_proto() const { return m_proto.get_ptr(); }
	virtual bool watch(const rt_string& name, as_function* func, const as_value& user_data);
	virtual bool unwatch(const rt_string& name);

	// Garbage pass.
	//! Makes undefined every member reachable from here that refers to target; unbinds properties bound to it.
	virtual void clear_refs(hash<as_object*, bool>* visited, as_object* target);
	//! Stamps this object and everything it holds with the player's current mark.
	virtual void this_alive();
	virtual void alive() {}

	virtual void copy_to(as_object* target);
	virtual void dump(rt_string& indent);
	virtual void dump();
	virtual root* get_root() const;
	virtual as_environment* get_environment() { return nullptr; }
	virtual void advance(float /*delta_seconds*/) {}
	//! Called on every member store with the value as given; text fields and clips react here. It notes
	//! the store and changes no member: the store that follows may hold a pointer into the member table.
	virtual void notify_set_member(const rt_stringi& /*name*/, const as_value& /*value*/) {}

	//! The listener lists that hold this object, told when it dies.
	void listed_in(listener* list);
	void unlisted_from(listener* list);
	//! Whether a listener list holds this object.
	bool is_listed() const { return m_listed_in != nullptr && !m_listed_in->empty(); }

	//! Stores the value with DONT_ENUM.
	void builtin_member(const rt_stringi& name, const as_value& value);
	void set_ctor(const as_value& ctor) { m_ctor = ctor; }
	bool get_ctor(as_value* out) const;
	//! Makes the proto object of a new instance made by ctor and copies ctor's prototype members here.
	as_object* create_proto(const as_value& ctor);
	bool is_instance_of(const as_function* constructor);
	//! Resolves a slash or dot path from this object; null (with a log line) when a step is missing.
	as_object* find_target(const as_value& target);
	as_object* get_global() const;
	player* get_player() const { return m_player.get_ptr(); }
	//! The own member that as_object::get_member reads for the name; null when an Object method or
	//! "prototype" answers first, or when there is none. Valid until the member table changes shape.
	as_value* answering_own_member(const rt_stringi& name);
	//! set_member of a value that is no property into such a member when it holds no property and the
	//! object has no watches: notes the store, then replaces the value unless it is read-only. The value's
	//! contents are taken, not copied.
	void store_in_own_member(const rt_stringi& name, as_value* member, as_value&& value)
	{
		notify_set_member(name, value);
		if (!member->is_readonly())
			replace_plain_member(member, static_cast<as_value&&>(value));
	}
	//! Whether the own member table holds the name.
	bool has_own_member(const rt_stringi& name) const { return m_members.find_index(name) >= 0; }

	// Script memory (script_memory): every object is charged the heap block it takes, and its member and
	// watch tables the blocks they take, so that scripts filling arrays or objects cannot take all memory.
	// A member or watch whose table cannot grow within the limit is not added.
	static void* operator new(std::size_t size);
	static void operator delete(void* block, std::size_t size);

	// Recursion into held objects during the pass: the walk queues what lies too deep for the C stack.
	// Classes that hold script objects of their own recurse into them through these.
	static void mark_alive(as_object* object);
	static void clear_refs_of(as_object* object, hash<as_object*, bool>* visited, as_object* target);

	// The player's garbage pass works on the set of unreached objects with these two; classes that hold
	// script objects in fields of their own extend both.
	//! For each object this one holds counted and that is a key of counts, adds one to its count: what is
	//! left of an object's reference count after these is held from outside the script graph.
	virtual void count_held_objects(hash<as_object*, int>* counts) const;
	//! Drops every counted reference this object holds to an object of the set (values become undefined,
	//! properties are unbound), so that a garbage set frees without recursing through its chains.
	virtual void release_refs_to(const hash<as_object*, int>& doomed);

	hash<rt_stringi, as_value, stringi_hash_functor> m_members;
	as_value m_ctor;
	as_value m_prototype;
	hash<rt_stringi, as_watch, stringi_hash_functor>* m_watch = nullptr;
	weak_ptr<as_object> m_this_redirect;
	smart_ptr<as_object> m_proto;
	int32_t m_alive_mark = 0;
	//! The object's slot in its player's heap list; -1 outside it.
	int32_t m_heap_index = -1;
	//! Has the player told, once, when the heap list is again the object's only holder.
	void report_when_unheld() const { report_one_holder_left(); }

protected:
	void one_holder_left() override;

private:
	//! The member of that name along the proto chain (bounded in depth); false when none has it.
	bool get_inherited(const rt_stringi& name, as_value* out);
	//! The own member of that name when a store may simply replace its value: it is no property, no
	//! watch is set and no builtin property of the name stands before it; else null.
	as_value* plain_own_member(const rt_stringi& name);
	//! Stores value, no property, (with its own copy of any pool text) in a member plain_own_member found,
	//! copied from a value or taken from one about to go. Inline: every store runs it.
	template <class value_ref>
	void replace_plain_member(as_value* member, value_ref&& value)
	{
		// Numbers, booleans and the like over the same: the bits are copied.
		if (member->is_plain() && value.is_plain() && value.get_type() != as_value::STRING_PTR)
		{
			member->assign_plain(value);
			return;
		}
		if (member->is_object() || member->is_property())
		{
			// The old value lives until the store is done, and this object with it: the old object may
			// hold the last reference to either.
			const call_hold hold(this);
			const as_value old_value(static_cast<as_value&&>(*member));
			*member = static_cast<value_ref&&>(value);
			member->own_text();
			return;
		}
		// Other old values take nothing with them: the new value is copied over in place.
		*member = static_cast<value_ref&&>(value);
		if (member->get_type() == as_value::STRING_PTR)
			member->own_text();
	}
	bool call_watch(const rt_stringi& name, const as_value& old_value, as_value* value);
	void mark_held_objects();
	template <class visitor>
	void for_each_held_object(visitor visit, bool through_properties) const;

	weak_ptr<player> m_player;
	//! Made on the first listing: most objects listen to nothing.
	array<listener*>* m_listed_in = nullptr;
};
} // namespace swf

#endif
