// Script objects: member lookup and assignment, watches, prototypes, target paths, events, enumeration,
// and the marking and cycle cutting of the garbage pass.
#include "avm/as_object.h"

#include "avm/as_c_function.h"
#include "avm/as_environment.h"
#include "avm/as_function.h"
#include "avm/as_object_natives.h"
#include "avm/as_property.h"
#include "avm/call_method.h"
#include "avm/event_id.h"
#include "avm/fn_call.h"
#include "avm/listener.h"
#include "base/log.h"
#include "base/script_memory.h"
#include "base/work_meter.h"
#include "display/character.h"
#include "player/player.h"
#include "player/root.h"
#include "player/standard_method_map.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace swf
{
namespace
{
//! Proto chains longer than this are treated as broken: the lookup stops with a log line.
const int k_max_proto_depth = 256;
//! Walks of the garbage pass recurse this deep at most; deeper objects wait in a queue.
const int k_max_walk_depth = 256;

int s_proto_depth = 0;

//! The most slots one table an object holds may have (about 350,000 members). Each doubling re-adds every
//! member within one action, which no budget can stop halfway: the next one, of a million slots, took about
//! 300 ms here, and names that cluster in the table make it slower than its size says.
const int k_max_table_slots = 1 << 19;

//! Stops the scripts with a line when a table is refused its growth past k_max_table_slots; a native loop
//! refused again before the scripts have stopped adds no line.
void table_limit_reached(int slots)
{
	if (work_meter::stop_asked())
		return;
	work_meter::ask_to_stop();
	log_error("error: a member table of %d slots cannot grow (member table limit); the scripts are stopped\n", slots);
}

//! Charges the growth that one more entry brings to a table an object holds: the grown table while the old
//! one still stands, whose bytes go back once the entry is in (release_old_table). False past the limit.
template <class table_type>
bool charge_room_for_one(const table_type& table)
{
	const std::size_t now = table.block_size();
	const std::size_t after = table.block_size_after_add();
	if (after == now)
		return true;
	// Intended: unsafe input: one action that doubled a member table of a million members held the frame for over a second.
	if (table.slot_count() >= k_max_table_slots)
	{
		table_limit_reached(table.slot_count());
		return false;
	}
	return script_memory::try_charge(script_memory::block_bytes(after));
}

template <class table_type>
void release_old_table(const table_type& table, std::size_t old_block_size)
{
	if (table.block_size() != old_block_size)
		script_memory::release(script_memory::block_bytes(old_block_size));
}

//! Counts one level of proto-chain recursion for as long as it lives.
class proto_depth_guard
{
public:
	proto_depth_guard() { ++s_proto_depth; }
	~proto_depth_guard() { --s_proto_depth; }
	bool too_deep() const { return s_proto_depth > k_max_proto_depth; }
};

//! Runs a recursive walk step now while the walk is shallow, else queues it; the outermost step drains the
//! queue. Graph walks then use a bounded C stack however long a chain of objects scripts build.
template <class step>
class bounded_walk
{
public:
	template <class runner>
	void visit(const step& s, runner run)
	{
		if (m_depth >= k_max_walk_depth)
		{
			m_pending.push_back(s);
			return;
		}
		++m_depth;
		run(s);
		while (m_depth == 1 && !m_pending.empty())
		{
			const step next = m_pending.back();
			m_pending.pop_back();
			run(next);
		}
		--m_depth;
	}

private:
	int m_depth = 0;
	array<step> m_pending;
};

struct clear_step
{
	smart_ptr<as_object> m_object;
	hash<as_object*, bool>* m_visited;
	as_object* m_target;
};

bounded_walk<as_object*> s_mark_walk;
bounded_walk<clear_step> s_clear_walk;

//! One held value during cycle cutting: a reference to target is cut, other objects are walked.
void cut_value(as_value& value, hash<as_object*, bool>* visited, as_object* target)
{
	if (value.is_property())
	{
		if (value.get_property_target() == target)
			value.set_property_target(nullptr);
		return;
	}
	as_object* object = value.to_object();
	if (object == nullptr)
		return;
	if (object == target)
		value.set_undefined();
	else
		as_object::clear_refs_of(object, visited, target);
}

//! Cuts a value's reference into the doomed set.
void release_value(as_value& value, const hash<as_object*, int>& doomed)
{
	if (value.is_property())
	{
		if (doomed.find_index(value.get_property_target()) >= 0)
			value.set_property_target(nullptr);
	}
	else if (doomed.find_index(value.to_object()) >= 0)
		value.set_undefined();
}

template <class visitor>
void visit_value(const as_value& value, visitor visit, bool through_properties)
{
	if (as_object* object = value.to_object())
		visit(object);
	if (!value.is_property())
		return;
	if (as_object* target = value.get_property_target())
		visit(target);
	if (!through_properties)
		return;
	as_property* property = value.to_property();
	if (property->m_getter != nullptr)
		visit(property->m_getter.get_ptr());
	if (property->m_setter != nullptr)
		visit(property->m_setter.get_ptr());
}

rt_string text_between(const char* begin, const char* end)
{
	return rt_string(begin, int(end - begin));
}

bool is_prototype_name(const rt_stringi& name)
{
	static const char k_prototype[] = "prototype";
	return name.to_string().equals_ignoring_case(k_prototype, int(sizeof k_prototype) - 1);
}

//! Member values never carry a STRING_PTR: the constant pool it points into can die before the object.
as_value owned_copy(const as_value& value)
{
	as_value copy = value;
	copy.own_text();
	return copy;
}
} // namespace

void as_object::mark_alive(as_object* object)
{
	s_mark_walk.visit(object, [](as_object* o) { o->this_alive(); });
}

void as_object::clear_refs_of(as_object* object, hash<as_object*, bool>* visited, as_object* target)
{
	clear_step s;
	s.m_object = object;
	s.m_visited = visited;
	s.m_target = target;
	s_clear_walk.visit(s, [](const clear_step& c) { c.m_object->clear_refs(c.m_visited, c.m_target); });
}

void* as_object::operator new(std::size_t size)
{
	script_memory::charge(script_memory::block_bytes(size));
	return ::operator new(size);
}

void as_object::operator delete(void* block, std::size_t size)
{
	script_memory::release(script_memory::block_bytes(size));
	::operator delete(block);
}

as_object::as_object(player* owner) : m_player(owner)
{
	if (owner != nullptr)
		owner->register_object(this);
}

as_object::~as_object()
{
	script_memory::release(script_memory::block_bytes(m_members.block_size()));
	if (m_watch != nullptr)
		script_memory::release(script_memory::block_bytes(m_watch->block_size()));
	delete m_watch;
	if (m_listed_in != nullptr)
		for (int i = 0; i < m_listed_in->size(); ++i)
			(*m_listed_in)[i]->forget(this);
	delete m_listed_in;
	m_listed_in = nullptr;
}

void as_object::one_holder_left()
{
	if (player* owner = get_player())
		owner->note_unheld(this);
}

void as_object::listed_in(listener* list)
{
	if (m_listed_in == nullptr)
		m_listed_in = new array<listener*>();
	m_listed_in->push_back(list);
}

void as_object::unlisted_from(listener* list)
{
	if (m_listed_in == nullptr)
		return;
	for (int i = 0; i < m_listed_in->size(); ++i)
		if ((*m_listed_in)[i] == list)
		{
			m_listed_in->remove(i);
			return;
		}
}

const char* as_object::to_string()
{
	return "[object Object]";
}

double as_object::to_number()
{
	const char* text = to_string();
	return text == nullptr ? 0.0 : std::strtod(text, nullptr);
}

bool as_object::get_member(const rt_stringi& name, as_value* out)
{
	if (const as_value* method = find_builtin(BUILTIN_OBJECT_METHOD, name))
	{
		*out = *method;
		return true;
	}
	if (is_prototype_name(name))
	{
		*out = m_prototype;
		return true;
	}
	if (const as_value* own = m_members.get_value_pointer(name))
	{
		*out = *own;
		// Intended: wrong result: the value read out loses the member's flags, so a copy stored elsewhere is not read-only or hidden by accident.
		out->set_flags(0);
	}
	else if (!get_inherited(name, out))
	{
		return false;
	}
	// A property read later calls its getter with this object as `this`.
	out->set_property_target(this);
	return true;
}

as_value* as_object::member_slot(const rt_stringi& name)
{
	return typeid(*this) == typeid(as_object) ? answering_own_member(name) : nullptr;
}

as_value* as_object::answering_own_member(const rt_stringi& name)
{
	if (find_builtin(BUILTIN_OBJECT_METHOD, name) != nullptr || is_prototype_name(name))
		return nullptr;
	return m_members.get_value_pointer(name);
}

bool as_object::get_inherited(const rt_stringi& name, as_value* out)
{
	as_object* proto = m_proto.get_ptr();
	if (proto == nullptr)
		return false;
	// Intended: crash: a proto chain deeper than 256 (or a loop) stops the lookup with a log line instead of overflowing the stack.
	proto_depth_guard guard;
	if (guard.too_deep())
	{
		log_error("prototype chain deeper than %d; lookup of '%s' stopped\n", k_max_proto_depth, name.c_str());
		return false;
	}
	return proto->get_member(name, out);
}

// Inline: set_member, its one caller, runs it on every store.
inline as_value* as_object::plain_own_member(const rt_stringi& name)
{
	if (m_watch != nullptr || is_prototype_name(name))
		return nullptr;
	as_value* member = m_members.get_value_pointer(name);
	if (member == nullptr || member->is_property())
		return nullptr;
	const as_value* builtin = find_builtin(BUILTIN_OBJECT_METHOD, name);
	return builtin == nullptr || !builtin->is_property() ? member : nullptr;
}

bool as_object::set_member(const rt_stringi& name, const as_value& value)
{
	// Copying a bound property value runs its getter, whose script may change this object's members: such
	// a value is copied before any member is looked up, below.
	if (!value.is_property())
	{
		if (as_value* member = plain_own_member(name))
		{
			notify_set_member(name, value);
			if (!member->is_readonly())
				replace_plain_member(member, value);
			return true;
		}
	}
	const call_hold hold(this); // a setter or watch may drop the last other reference
	as_value stored = owned_copy(value);
	if (as_value* member = plain_own_member(name))
	{
		notify_set_member(name, value);
		if (!member->is_readonly())
		{
			const as_value old_value(static_cast<as_value&&>(*member));
			*member = static_cast<as_value&&>(stored);
		}
		return true;
	}
	as_value old_value;
	if (as_object::get_member(name, &old_value) && old_value.is_property())
	{
		old_value.set_property(stored);
		return true;
	}
	call_watch(name, old_value, &stored);
	notify_set_member(name, value);

	if (as_value* member = m_members.get_value_pointer(name))
	{
		if (!member->is_readonly())
		{
			*member = stored;
			member->set_flags(stored.get_flags());
		}
		return true;
	}
	if (is_prototype_name(name))
		m_prototype = stored;
	// Intended: unsafe input: a member whose table cannot grow within the script memory limit is not added (and the
	// scripts stop): with objects uncharged and members charged less than half of their table, 363 bytes of
	// movie took 2.38 GB.
	else if (charge_room_for_one(m_members))
	{
		const std::size_t old_block_size = m_members.block_size();
		m_members.add(name, stored);
		release_old_table(m_members, old_block_size);
	}
	else
		return false;
	return true;
}

//! Runs the watch of the name, if any, and replaces value with the callback's result. An assignment that
//! the callback itself makes to the same member stores directly instead of running the watch again.
bool as_object::call_watch(const rt_stringi& name, const as_value& old_value, as_value* value)
{
	if (m_watch == nullptr)
		return false;
	as_watch* w = m_watch->get_value_pointer(name);
	if (w == nullptr || w->m_running || w->m_func == nullptr)
		return false;
	const smart_ptr<as_function> func = w->m_func;
	as_environment env(get_player());
	env.push(w->m_user_data);
	env.push(*value);
	env.push(old_value);
	env.push(as_value(name.to_string()));
	w->m_running = true;
	value->set_undefined();
	const as_value this_value(this);
	(*func)(fn_call(value, this, this_value, &env, 4, env.get_top_index()));
	// The table may have changed during the call (watches added or removed): look the entry up again.
	if (m_watch != nullptr)
		if (as_watch* after = m_watch->get_value_pointer(name))
			after->m_running = false;
	return true;
}

bool as_object::set_member_flags(const rt_stringi& name, int set_bits, int clear_bits)
{
	as_value* member = m_members.get_value_pointer(name);
	if (member == nullptr)
		return false;
	member->set_flags(set_bits | (member->get_flags() & ~clear_bits));
	return true;
}

void as_object::set_all_member_flags(int set_bits, int clear_bits)
{
	// Flags live beside the payload: changing them in place leaves the table's shape as it is.
	for (const auto& member : m_members)
	{
		as_value& value = const_cast<as_value&>(member.second);
		value.set_flags(set_bits | (value.get_flags() & ~clear_bits));
	}
}

void as_object::builtin_member(const rt_stringi& name, const as_value& value)
{
	as_value hidden = value;
	hidden.set_flags(as_value::DONT_ENUM);
	set_member(name, hidden);
}

bool as_object::get_ctor(as_value* out) const
{
	if (!m_ctor.is_function())
		return false;
	*out = m_ctor;
	return true;
}

bool as_object::watch(const rt_string& name, as_function* func, const as_value& user_data)
{
	if (func == nullptr)
		return false;
	if (m_watch == nullptr)
		m_watch = new hash<rt_stringi, as_watch, stringi_hash_functor>();
	as_watch w;
	w.m_func = func;
	w.m_user_data = owned_copy(user_data);
	if (as_watch* existing = m_watch->get_value_pointer(name))
	{
		existing->m_func = w.m_func;
		existing->m_user_data = w.m_user_data;
		return true;
	}
	if (!charge_room_for_one(*m_watch))
		return false;
	const std::size_t old_block_size = m_watch->block_size();
	m_watch->add(name, w);
	release_old_table(*m_watch, old_block_size);
	return true;
}

bool as_object::unwatch(const rt_string& name)
{
	return m_watch != nullptr && m_watch->erase(name);
}

bool as_object::on_event(const event_id& id)
{
	const rt_stringi& name = id.get_function_name();
	if (name.size() == 0)
		return false;
	as_value method;
	if (!get_member(name, &method))
		return false;
	const call_hold hold(this);
	as_environment env(get_player());
	const int nargs = id.m_args == nullptr ? 0 : id.m_args->size();
	for (int i = nargs - 1; i >= 0; --i)
		env.push((*id.m_args)[i]);
	call_method(method, &env, as_value(this), nargs, env.get_top_index());
	return true;
}

void as_object::enumerate(as_environment* env)
{
	for (const auto& member : m_members)
		if (member.second.is_enum())
			env->push(as_value(member.first.to_string()));
}

as_object* as_object::create_proto(const as_value& ctor)
{
	m_proto = new as_object(get_player());
	m_proto->m_this_redirect = m_this_redirect;
	if (as_object* ctor_object = ctor.to_object())
	{
		as_value prototype;
		ctor_object->get_member("prototype", &prototype);
		if (as_object* p = prototype.to_object())
		{
			p->copy_to(this);
			if (p->m_ctor.is_function())
				m_proto->m_ctor = p->m_ctor;
		}
	}
	m_ctor = ctor;
	return m_proto.get_ptr();
}

bool as_object::is_instance_of(const as_function* constructor)
{
	const as_function* own_ctor = m_ctor.to_function();
	smart_ptr<as_c_function> object_ctor;
	if (own_ctor == nullptr)
	{
		object_ctor = new as_c_function(nullptr, as_global_object_ctor);
		own_ctor = object_ctor.get_ptr();
	}
	if (constructor != nullptr && constructor->is(AS_S_FUNCTION) && own_ctor == constructor)
		return true;
	const as_c_function* native = cast_to<const as_c_function>(constructor);
	const as_c_function* own_native = cast_to<const as_c_function>(own_ctor);
	if (native != nullptr && own_native != nullptr && native->m_func == own_native->m_func)
		return true;
	as_object* proto = m_proto.get_ptr();
	if (proto == nullptr)
		return false;
	proto_depth_guard guard;
	if (guard.too_deep())
	{
		log_error("prototype chain deeper than %d; instance test stopped\n", k_max_proto_depth);
		return false;
	}
	return proto->is_instance_of(constructor);
}

as_object* as_object::find_target(const as_value& target)
{
	if (!target.is_string())
		return target.to_object();
	const rt_string path = target.to_tu_string();
	as_object* current = this;
	const char* rest = path.c_str();
	for (;;)
	{
		if (*rest == '/')
		{
			// A leading slash restarts at the root movie.
			root* r = get_root();
			current = r == nullptr ? nullptr : r->get_root_movie();
			++rest;
		}
		if (current == nullptr || *rest == 0)
			return current;
		const char* separator = std::strchr(rest, '/');
		if (separator == nullptr)
		{
			separator = std::strchr(rest, '.');
			if (separator != nullptr && separator[1] == '.')
				separator = nullptr; // "a..b" is one member name
		}
		const rt_string name = separator == nullptr ? rt_string(rest) : text_between(rest, separator);
		as_value member;
		if (!current->get_member(name, &member) || member.to_object() == nullptr)
		{
			log_error("can't find target %s\n", path.c_str());
			return nullptr;
		}
		current = member.to_object();
		if (separator == nullptr)
			return current;
		rest = separator + 1;
	}
}

as_object* as_object::get_global() const
{
	player* owner = get_player();
	return owner == nullptr ? nullptr : owner->get_global();
}

root* as_object::get_root() const
{
	player* owner = get_player();
	return owner == nullptr ? nullptr : owner->get_root();
}

void as_object::copy_to(as_object* target)
{
	if (target == nullptr || target == this)
		return;
	// A copy of the table: the target's setters and watches may change this object meanwhile.
	const hash<rt_stringi, as_value, stringi_hash_functor> members = m_members;
	for (const auto& member : members)
		target->set_member(member.first, member.second);
}

void as_object::dump(rt_string& indent)
{
	indent += "  ";
	std::printf("%s*** object 0x%p ***\n", indent.c_str(), static_cast<void*>(this));
	for (const auto& member : m_members)
	{
		const as_value& value = member.second;
		const char* name = member.first.c_str();
		as_object* object = value.to_object();
		if (object != nullptr && object->is(AS_S_FUNCTION))
			std::printf("%s%s: <as_s_function 0x%p>\n", indent.c_str(), name, static_cast<void*>(object));
		else if (object != nullptr && object->is(AS_3_FUNCTION))
			std::printf("%s%s: <as_3_function 0x%p>\n", indent.c_str(), name, static_cast<void*>(object));
		else if (object != nullptr && object->is(AS_FUNCTION))
			std::printf("%s%s: <as_c_function 0x%p>\n", indent.c_str(), name, static_cast<void*>(object));
		else if (object != nullptr)
			std::printf("%s%s: <as_object 0x%p>\n", indent.c_str(), name, static_cast<void*>(object));
		else if (value.is_property())
			std::printf("%s%s: <property>\n", indent.c_str(), name); // printed without calling the getter
		else
			std::printf("%s%s: %s\n", indent.c_str(), name, value.to_string());
	}
	if (as_object* proto = m_proto.get_ptr())
		proto->dump(indent);
	indent.resize(indent.size() - 2);
}

void as_object::dump()
{
	rt_string indent;
	dump(indent);
}

template <class visitor>
void as_object::for_each_held_object(visitor visit, bool through_properties) const
{
	for (const auto& member : m_members)
		visit_value(member.second, visit, through_properties);
	visit_value(m_ctor, visit, through_properties);
	visit_value(m_prototype, visit, through_properties);
	if (m_proto != nullptr)
		visit(m_proto.get_ptr());
	if (m_watch == nullptr)
		return;
	for (const auto& w : *m_watch)
	{
		if (w.second.m_func != nullptr)
			visit(w.second.m_func.get_ptr());
		visit_value(w.second.m_user_data, visit, through_properties);
	}
}

void as_object::this_alive()
{
	player* owner = get_player();
	if (owner == nullptr || !owner->is_garbage(this))
		return;
	owner->set_alive(this);
	// Everything the object holds, not only members: a prototype object or a watch callback reached only
	// from here is as alive as the object.
	for_each_held_object([](as_object* held) { as_object::mark_alive(held); }, true);
}

void as_object::count_held_objects(hash<as_object*, int>* counts) const
{
	// Property accessors are held by the shared property record, not by this object: not counted.
	for_each_held_object(
		[counts](as_object* held) {
			if (int* count = counts->get_value_pointer(held))
				++*count;
		},
		false);
}

void as_object::release_refs_to(const hash<as_object*, int>& doomed)
{
	for (const auto& member : m_members)
		release_value(const_cast<as_value&>(member.second), doomed);
	release_value(m_ctor, doomed);
	release_value(m_prototype, doomed);
	if (doomed.find_index(m_proto.get_ptr()) >= 0)
		m_proto = nullptr;
	if (m_watch == nullptr)
		return;
	for (const auto& w : *m_watch)
	{
		as_watch& cut = const_cast<as_watch&>(w.second);
		if (doomed.find_index(cut.m_func.get_ptr()) >= 0)
			cut.m_func = nullptr;
		release_value(cut.m_user_data, doomed);
	}
}

void as_object::clear_refs(hash<as_object*, bool>* visited, as_object* target)
{
	if (visited->find_index(this) >= 0)
		return;
	visited->add(this, true);
	// Values are cut in place: the tables keep their shape, so iterating them stays valid.
	for (const auto& member : m_members)
		cut_value(const_cast<as_value&>(member.second), visited, target);
	cut_value(m_ctor, visited, target);
	cut_value(m_prototype, visited, target);
	if (m_proto == target)
		m_proto = nullptr;
	else if (m_proto != nullptr)
		clear_refs_of(m_proto.get_ptr(), visited, target);
	if (m_watch == nullptr)
		return;
	for (const auto& w : *m_watch)
	{
		as_watch& cut = const_cast<as_watch&>(w.second);
		if (cut.m_func == target)
			cut.m_func = nullptr; // the watch stays and calls nothing
		cut_value(cut.m_user_data, visited, target);
	}
}
} // namespace swf
