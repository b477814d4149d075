// The script array: its element count, push and pop, the join, the constructor's argument forms and the
// Array method table.
#include "builtins/as_array.h"

#include "avm/as_c_function.h"
#include "avm/as_environment.h"
#include "avm/fn_call.h"
#include "base/log.h"
#include "player/standard_method_map.h"

#include <algorithm>
#include <vector>

namespace swf
{
namespace
{
rt_stringi element_name(int index)
{
	return rt_stringi(string_printf("%d", index));
}

//! One "length" property shared by every array: its getter reads the array it is read from.
const as_value& length_property()
{
	static const as_value s_length{as_value(as_array_length), as_value()};
	return s_length;
}

//! The constructor value every array carries; one for all arrays, since only its native identifies it.
const as_value& array_ctor_value()
{
	static const as_value s_ctor(as_global_array_ctor);
	return s_ctor;
}


as_array* this_array(const fn_call& fn)
{
	return cast_to<as_array>(fn.this_ptr);
}

//! The array-literal form of the interpreter: the count, then the values, all on the stack.
void fill_from_stack(as_array* made, as_environment* env)
{
	if (env == nullptr)
		return;
	int count = env->pop().to_int();
	if (count > env->stack_size())
		count = env->stack_size();
	for (int i = 0; i < count; ++i)
		made->set_member(element_name(i), env->pop());
}

//! Marks an array as joining, and counts the joins nested on the C stack, for as long as it lives.
class join_guard
{
public:
	join_guard(bool* joining, int* depth) : m_joining(joining), m_depth(depth)
	{
		*m_joining = true;
		++*m_depth;
	}
	~join_guard()
	{
		*m_joining = false;
		--*m_depth;
	}

private:
	bool* m_joining;
	int* m_depth;
};

void fill_undefined(as_array* made, int count)
{
	// Intended: unsafe input: a huge "Array(n)" is refused with an error rather than taking all memory with one call.
	if (count > as_array::k_max_constructed_length)
	{
		log_error("error: Array(%d) is longer than %d elements; the array is left empty\n", count,
		          int(as_array::k_max_constructed_length));
		return;
	}
	for (int i = 0; i < count; ++i)
		made->set_member(element_name(i), as_value());
}
} // namespace

as_array::as_array(player* owner) : as_object(owner)
{
	builtin_member("length", length_property());
	set_ctor(array_ctor_value());
}

builtin_table as_array::methods()
{
	static const builtin_entry k_methods[] = {
		{"toString", as_array_tostring, 0},
		{"push", as_array_push, 0},
		{"pop", as_array_pop, 0},
	};
	return make_builtin_table(k_methods);
}

const char* as_array::to_string()
{
	return join().c_str();
}

bool as_array::get_member(const rt_stringi& name, as_value* out)
{
	if (get_builtin(BUILTIN_ARRAY_METHOD, name, out))
		return true;
	return as_object::get_member(name, out);
}

bool as_array::set_member(const rt_stringi& name, const as_value& value)
{
	const call_hold hold(this);
	const as_value* before = m_members.get_value_pointer(name);
	const bool was_visible = before != nullptr && before->is_enum();
	++m_store_depth;
	as_object::set_member(name, value);
	--m_store_depth;
	if (m_store_depth > 0)
		m_size = -1;
	else if (m_size >= 0)
	{
		const as_value* after = m_members.get_value_pointer(name);
		m_size += int(after != nullptr && after->is_enum()) - int(was_visible);
	}
	return true;
}

bool as_array::set_member_flags(const rt_stringi& name, int set_bits, int clear_bits)
{
	m_size = -1;
	return as_object::set_member_flags(name, set_bits, clear_bits);
}

void as_array::set_all_member_flags(int set_bits, int clear_bits)
{
	m_size = -1;
	as_object::set_all_member_flags(set_bits, clear_bits);
}

// Cutting a value makes it undefined with no flags: a hidden member may become visible.
void as_array::clear_refs(hash<as_object*, bool>* visited, as_object* target)
{
	m_size = -1;
	as_object::clear_refs(visited, target);
}

void as_array::release_refs_to(const hash<as_object*, int>& doomed)
{
	m_size = -1;
	as_object::release_refs_to(doomed);
}

// Every visible member counts, whatever its name; movies made for this player keep to
// numbered elements.
int as_array::size()
{
	if (m_size < 0)
	{
		m_size = 0;
		for (const auto& member : m_members)
			if (member.second.is_enum())
				++m_size;
	}
	return m_size;
}

void as_array::push(const as_value& value)
{
	set_member(element_name(size()), value);
}

void as_array::pop(as_value* out)
{
	const rt_stringi name = element_name(size() - 1);
	if (get_member(name, out))
		erase(name);
}

void as_array::erase(const rt_stringi& name)
{
	const as_value* member = m_members.get_value_pointer(name);
	if (member == nullptr)
		return;
	if (m_size >= 0 && member->is_enum())
		--m_size;
	m_members.erase(name);
}

const rt_string& as_array::join()
{
	// Intended: crash: an array that holds itself, or a chain of arrays deeper than the C stack can follow, joins as empty text where it recurs, as its join recursed until the stack overflowed.
	static const rt_string s_empty;
	static int s_join_depth = 0;
	if (m_joining || s_join_depth >= k_max_join_depth)
		return s_empty;
	const join_guard guard(&m_joining, &s_join_depth);
	std::vector<rt_stringi> names;
	for (const auto& member : m_members)
		if (member.second.is_enum())
			names.push_back(member.first);
	// Ordered as text without case, as the names compare: "10" comes before "2".
	std::sort(names.begin(), names.end(), [](const rt_stringi& a, const rt_stringi& b) {
		return rt_string::stricmp(a.c_str(), b.c_str()) < 0;
	});
	m_joined = rt_string();
	for (size_t i = 0; i < names.size(); ++i)
	{
		as_value element;
		as_object::get_member(names[i], &element);
		const rt_string& text = element.to_tu_string();
		// Intended: unsafe input: a join longer than a string may be is cut with an error, as a join of long elements grew without bound.
		if (int64_t(m_joined.size()) + text.size() + 1 > as_value::MAX_STRING_BYTES)
		{
			log_error("error: the join of an array is longer than %d bytes; cut after %d elements\n",
			          int(as_value::MAX_STRING_BYTES), int(i));
			break;
		}
		if (i > 0)
			m_joined += ",";
		m_joined += text;
	}
	return m_joined;
}

void as_global_array_ctor(const fn_call& fn)
{
	const smart_ptr<as_array> made = new as_array(fn.get_player());
	if (fn.nargs == -1 && fn.first_arg_bottom_index == -1)
		fill_from_stack(made.get_ptr(), fn.env);
	else if (fn.nargs == 1)
		fill_undefined(made.get_ptr(), fn.arg(0).to_int());
	else
		for (int i = 0; i < fn.nargs; ++i)
			made->set_member(element_name(i), fn.arg(i));
	fn.set_result(as_value(static_cast<as_object*>(made.get_ptr())));
}

void as_array_length(const fn_call& fn)
{
	if (as_array* a = this_array(fn))
		fn.set_result(as_value(a->size()));
}

void as_array_tostring(const fn_call& fn)
{
	if (as_array* a = this_array(fn))
		fn.set_result(as_value(a->join()));
}

void as_array_push(const fn_call& fn)
{
	as_array* a = this_array(fn);
	if (a == nullptr)
		return;
	if (fn.nargs >= 1)
		a->push(fn.arg(0));
	fn.set_result(as_value(a->size()));
}

void as_array_pop(const fn_call& fn)
{
	as_array* a = this_array(fn);
	if (a == nullptr)
		return;
	as_value last;
	a->pop(&last);
	fn.set_result(last);
}
} // namespace swf
