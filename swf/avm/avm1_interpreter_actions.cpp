// The short (one-byte) AVM1 actions: arithmetic, comparison, strings, stack, variables, clips and objects.
#include "avm/as_c_function.h"
#include "avm/as_environment.h"
#include "avm/as_s_function.h"
#include "avm/avm1_interpreter.h"
#include "avm/call_method.h"
#include "avm/fn_call.h"
#include "base/log.h"
#include "base/repeated_error.h"
#include "base/rt_random.h"
#include "base/rt_timer.h"
#include "builtins/as_array.h"
#include "builtins/global_functions.h"
#include "display/character.h"
#include "player/player.h"
#include "player/sound_handler.h"
#include "player/standard_member.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace swf
{
namespace
{
//! A number onto 0..4294967295: NaN and negatives give 0, larger values the top.
uint32_t to_unsigned(const as_value& value)
{
	const double number = value.to_number();
	if (!(number > 0))
		return 0;
	if (number >= 4294967295.0)
		return 4294967295u;
	return uint32_t(number);
}

int as_int(double number)
{
	return as_value(number).to_int();
}

//! A value's text, read once: a number's digits are written here rather than built into the value.
struct operand_text
{
	explicit operand_text(const as_value& value)
	{
		if (value.is_number())
		{
			m_size = as_value::format_number(value.to_number(), m_digits);
			m_text = m_digits;
			return;
		}
		const rt_string& text = value.to_tu_string();
		m_text = text.c_str();
		m_size = text.size();
	}
	operand_text(const operand_text&) = delete;

	const char* m_text;
	int m_size;
	char m_digits[as_value::NUMBER_TEXT_BYTES];
};

//! Converts copies of the values: converting an object can run script that moves the stack they lie on.
int compare_strings(const as_value& left_slot, const as_value& right_slot)
{
	const as_value left = left_slot;
	const as_value right = right_slot;
	return std::strcmp(left.to_string(), right.to_string());
}
} // namespace

// ---- Arithmetic, comparison, logic, conversion

// The number case of each arithmetic and comparison action is inline and calls nothing; the general
// way, which converts, is out of line, so that the number case saves no registers.

void avm1_interpreter::action_add()
{
	if (as_value* left = number_pair())
		return number_pair_result(left, left[0].to_number() + left[1].to_number());
	numbers_converted([](double left, double right) { return left + right; });
}

void avm1_interpreter::action_subtract()
{
	if (as_value* left = number_pair())
		return number_pair_result(left, left[0].to_number() - left[1].to_number());
	numbers_converted([](double left, double right) { return left - right; });
}

void avm1_interpreter::action_multiply()
{
	if (as_value* left = number_pair())
		return number_pair_result(left, left[0].to_number() * left[1].to_number());
	numbers_converted([](double left, double right) { return left * right; });
}

void avm1_interpreter::action_divide()
{
	const double right = top(0).to_number();
	binary_result(as_value(top(1).to_number() / right));
}

// Equals, Equals2 and StrictEquals share the value model's one equality; StrictEquals makes no
// separate type test, and movies made for this player compare with that rule.
void avm1_interpreter::action_equals()
{
	if (as_value* left = number_pair())
		return number_pair_result(left, left[0].to_number() == left[1].to_number());
	equals_converted();
}

void avm1_interpreter::equals_converted()
{
	binary_result(as_value(top(1) == top(0)));
}

void avm1_interpreter::action_less()
{
	if (as_value* left = number_pair())
		return number_pair_result(left, left[0].to_number() < left[1].to_number());
	numbers_converted([](double left, double right) { return left < right; });
}

void avm1_interpreter::action_and()
{
	const bool result = top(1).to_bool() && top(0).to_bool();
	binary_result(as_value(result));
}

void avm1_interpreter::action_or()
{
	const bool result = top(1).to_bool() || top(0).to_bool();
	binary_result(as_value(result));
}

void avm1_interpreter::action_not()
{
	top(0) = as_value(!top(0).to_bool());
}

void avm1_interpreter::action_add2()
{
	if (as_value* left = number_pair())
		return number_pair_result(left, left[0].to_number() + left[1].to_number());
	add2_converted();
}

// Only string values concatenate; objects are added as numbers without being turned into
// primitives first, as the value model converts them.
void avm1_interpreter::add2_converted()
{
	if (m_env->top(0).is_string() || m_env->top(1).is_string()) // the table row reads two values
		return concatenate();
	const double right = top(0).to_number();
	binary_result(as_value(top(1).to_number() + right));
}

void avm1_interpreter::action_less2()
{
	if (as_value* left = number_pair())
		return number_pair_result(left, left[0].to_number() < left[1].to_number());
	ordered_converted(false);
}

void avm1_interpreter::action_greater()
{
	if (as_value* left = number_pair())
		return number_pair_result(left, left[0].to_number() > left[1].to_number());
	ordered_converted(true);
}

// The left operand alone decides a string comparison, by bytes.
void avm1_interpreter::ordered_converted(bool greater)
{
	if (top(1).is_string())
	{
		const int order = compare_strings(top(1), top(0));
		binary_result(as_value(greater ? order > 0 : order < 0));
		return;
	}
	if (greater)
	{
		const double left = top(1).to_number();
		binary_result(as_value(left > top(0).to_number()));
		return;
	}
	const double right = top(0).to_number();
	binary_result(as_value(top(1).to_number() < right));
}

void avm1_interpreter::action_modulo()
{
	const double divisor = top(0).to_number();
	const double dividend = top(1).to_number();
	drop(2);
	push(divisor == 0 ? as_value() : as_value(remainder_of(dividend, divisor)));
}

void avm1_interpreter::action_increment()
{
	as_value& value = m_env->top(0); // the table row reads one value
	if (is_plain_number(value))
		return value.assign_plain_number(value.to_number() + 1);
	step_converted(1);
}

void avm1_interpreter::action_decrement()
{
	as_value& value = m_env->top(0); // the table row reads one value
	if (is_plain_number(value))
		return value.assign_plain_number(value.to_number() - 1);
	step_converted(-1);
}

void avm1_interpreter::step_converted(int step)
{
	as_value& value = m_env->top(0);
	if (value.is_number())
		value.assign_number(value.to_number() + step);
	else
		top(0) = as_value(top(0).to_number() + step); // converted first: a getter may move the stack
}

void avm1_interpreter::action_to_integer()
{
	top(0) = as_value(as_int(std::floor(top(0).to_number())));
}

void avm1_interpreter::action_to_number()
{
	top(0) = as_value(top(0).to_number());
}

void avm1_interpreter::action_to_string()
{
	top(0) = as_value(text_at(0));
}

void avm1_interpreter::action_bit_and()
{
	const int right = top(0).to_int();
	binary_result(as_value(top(1).to_int() & right));
}

void avm1_interpreter::action_bit_or()
{
	const int right = top(0).to_int();
	binary_result(as_value(top(1).to_int() | right));
}

void avm1_interpreter::action_bit_xor()
{
	const int right = top(0).to_int();
	binary_result(as_value(top(1).to_int() ^ right));
}

void avm1_interpreter::action_bit_lshift()
{
	const int count = top(0).to_int() & 0xFF;
	const uint32_t value = uint32_t(top(1).to_int());
	binary_result(as_value(int32_t(count >= 32 ? 0 : value << count)));
}

void avm1_interpreter::action_bit_rshift()
{
	const int count = top(0).to_int() & 0xFF;
	const int32_t value = top(1).to_int();
	binary_result(as_value(int32_t(value >> (count >= 32 ? 31 : count))));
}

// The value is taken as unsigned with negatives giving 0 (not wrapped), and the result is
// read back as a signed 32-bit number.
void avm1_interpreter::action_bit_urshift()
{
	const int count = top(0).to_int() & 0xFF;
	const uint32_t value = to_unsigned(top(1));
	binary_result(as_value(int32_t(count >= 32 ? 0 : value >> count)));
}

// ---- Strings

void avm1_interpreter::action_string_equals()
{
	binary_result(as_value(compare_strings(top(1), top(0)) == 0));
}

void avm1_interpreter::action_string_less()
{
	binary_result(as_value(compare_strings(top(1), top(0)) < 0));
}

void avm1_interpreter::action_string_greater()
{
	binary_result(as_value(compare_strings(top(1), top(0)) > 0));
}

void avm1_interpreter::action_string_add()
{
	concatenate();
}

// Both actions that join texts have table rows that read two values.
void avm1_interpreter::concatenate()
{
	const as_value& left = m_env->top(1);
	const as_value& right = m_env->top(0);
	if (converts_without_script(left) && converts_without_script(right))
	{
		if (!joined_in_place())
			join_texts(left, right);
		return;
	}
	concatenate_copies();
}

bool avm1_interpreter::joined_in_place()
{
	if (!appended_in_place(m_env->top(1), m_env->top(0)))
		return false;
	drop_right_operand();
	return true;
}

bool avm1_interpreter::appended_in_place(as_value& left, const as_value& right)
{
	if (!left.holds_text_alone() || (!right.is_number() && !right.is_string()))
		return false;
	const operand_text tail(right);
	return int64_t(left.to_tu_string().size()) + tail.m_size <= as_value::MAX_STRING_BYTES &&
	       left.append_to_own_text(tail.m_text, tail.m_size);
}

bool avm1_interpreter::appended_pushed_item(const action_buffer::push_item& item)
{
	typedef action_buffer::push_item push_item;
	as_value& left = m_env->top(0);
	switch (item.m_source)
	{
	case push_item::REGISTER:
	{
		const as_value* right = register_ptr(item.m_index);
		return right != nullptr && appended_in_place(left, *right);
	}
	case push_item::CONSTANT:
		return m_pool != nullptr && item.m_index < m_pool->size() &&
		       appended_in_place(left, as_value(&(*m_pool)[item.m_index]));
	case push_item::PLAIN_VALUE:
	case push_item::VALUE:
		return appended_in_place(left, item.m_value);
	}
	return false;
}

int avm1_interpreter::join_into_register(int r, int budget)
{
	as_value* slot = register_ptr(r);
	as_value& left = m_env->top(1);
	const as_value& right = m_env->top(0);
	if (slot == nullptr || !left.shares_text_only_with(*slot) || (!right.is_number() && !right.is_string()))
		return -1;
	const operand_text tail(right);
	const long long size = (long long)left.to_tu_string().size() + tail.m_size;
	if (size > as_value::MAX_STRING_BYTES)
		return -1;
	// The count after the Add2, as the instruction loop leaves it after the handler's charge.
	const long long work = work_meter::pending() + size + rt_string::heap_room_for(int(size));
	long long after_add = budget - 1;
	if (work >= BYTES_PER_ACTION)
		after_add = std::max(0LL, after_add - work / BYTES_PER_ACTION);
	if (after_add <= 1)
		return -1;
	slot->set_undefined(); // the stack holds the text alone now
	if (!left.append_to_own_text(tail.m_text, tail.m_size))
	{
		*slot = left;
		return -1;
	}
	if (work >= BYTES_PER_ACTION)
		work_meter::take(); // counted in after_add
	*slot = static_cast<as_value&&>(left);
	drop_right_operand();
	m_env->drop_plain(1); // the left value, moved
	return int(after_add - 2);
}

void avm1_interpreter::concatenate_copies()
{
	// Copies (shared text, not copied bytes): converting an object can run script that moves the stack.
	const as_value left_value = top(1);
	const as_value right_value = top(0);
	join_texts(left_value, right_value);
}

void avm1_interpreter::join_texts(const as_value& left_value, const as_value& right_value)
{
	const operand_text left(left_value);
	const operand_text right(right_value);
	if (int64_t(left.m_size) + right.m_size > as_value::MAX_STRING_BYTES)
	{
		binary_result(as_value());
		refuse("string longer than 16 MB");
		return;
	}
	top(1).assign_joined_text(left.m_text, left.m_size, right.m_text, right.m_size);
	drop_right_operand();
}

void avm1_interpreter::action_string_length()
{
	as_value& value = m_env->top(0); // the table row reads one value
	if (converts_without_script(value))
	{
		value.assign_number(value.to_tu_string().utf8_length());
		return;
	}
	const as_value copy = value; // converted in a copy, as text_at does, without copying the text
	top(0) = as_value(copy.to_tu_string().utf8_length());
}

// Positions and counts are bytes, not characters, as the game's texts are single-byte.
void avm1_interpreter::action_string_extract()
{
	int count = top(0).to_int();
	const int index = top(1).to_int();
	const rt_string text = text_at(2);
	const int length = text.size();
	const int start = index - 1 < 0 ? 0 : (index - 1 > length ? length : index - 1);
	// A negative count takes nothing.
	if (count < 0)
		count = 0;
	if (count > length - start)
		count = length - start;
	const rt_string part(text.c_str() + start, count);
	drop(2);
	top(0) = as_value(part);
}

// The first byte read as a signed number, so bytes from 0x80 give negative codes.
void avm1_interpreter::action_char_to_ascii()
{
	const rt_string text = text_at(0);
	top(0) = as_value(int(int8_t(text.c_str()[0])));
}

void avm1_interpreter::action_ascii_to_char()
{
	const char text[2] = {char(top(0).to_int() & 0xFF), 0};
	top(0) = as_value(text);
}

// ---- Stack

void avm1_interpreter::action_end()
{
	// The target chosen before an End stays the environment's target.
	m_restore_target = false;
	end_run();
}

void avm1_interpreter::action_pop()
{
	as_environment* const env = m_env;
	if (env->stack_size() > 0 && env->top(0).is_plain())
		return env->drop_plain(1);
	pop_general();
}

void avm1_interpreter::pop_general()
{
	if (m_env->stack_size() == 0)
	{
		log_error("error: empty stack\n");
		return;
	}
	drop(1);
}

void avm1_interpreter::action_push_duplicate()
{
	push(top(0));
}

void avm1_interpreter::action_stack_swap()
{
	const as_value upper = top(0);
	top(0) = top(1);
	top(1) = upper;
}

// ---- Variables, members, properties

variable_cache::answer avm1_interpreter::look_up_variable_slot(const rt_string* name)
{
	const variable_cache::answer found = m_env->variable_slot(*name);
	m_variables.remember(name, m_env->target_object(), found);
	return found;
}

// Inline: the variable actions run it on every access.
inline variable_cache::answer avm1_interpreter::variable_slot(const as_value& name_value)
{
	variable_cache::answer found;
	const as_object* target = m_env->target_object();
	if (name_value.get_type() != as_value::STRING_PTR || target == nullptr || !m_with.empty())
		return found;
	// Pool text lives as long as the action buffer: its address names it for the whole run.
	const rt_string* name = &name_value.to_tu_string();
	if (!m_variables.find(name, target, &found))
		found = look_up_variable_slot(name);
	// A property's getter or setter is called by the full lookup.
	if (found.m_slot != nullptr && found.m_slot->is_property())
		found.m_slot = nullptr;
	return found;
}

void avm1_interpreter::action_get_variable()
{
	as_value& name = m_env->top(0); // the table row reads one value
	variable_cache::answer found;
	if (!cached_variable(name, &found))
		return get_variable_looked_up();
	const as_value& slot = *found.m_slot;
	// The name is pool text, which its value owns nothing of: it is overwritten in place. Flags describe
	// a member, not a value read from it.
	if (slot.is_plain())
		name.assign_plain(slot);
	else if (slot.get_type() == as_value::STRING)
		name.assign_plain_from_string(slot);
	else // a property's getter is called by the full lookup
		return slot.is_property() ? get_variable_looked_up() : get_variable_shared(slot, found.m_local);
	if (!found.m_local)
		name.set_flags(0);
}

void avm1_interpreter::get_variable_shared(const as_value& slot, bool local)
{
	as_value& name = m_env->top(0);
	name = slot;
	if (!local)
		name.set_flags(0);
}

void avm1_interpreter::get_variable_looked_up()
{
	as_value& name = top(0);
	const variable_cache::answer found = variable_slot(name);
	if (found.m_slot != nullptr)
	{
		name = *found.m_slot;
		if (!found.m_local)
			name.set_flags(0);
		return;
	}
	set_top(0, m_env->get_variable(name_at(0), m_with));
}

// Inline: SetVariable's cached hit runs it on every store.
inline bool avm1_interpreter::store_in_variable_slot(const variable_cache::answer& found, const as_value& name_value,
                                                     as_value& value)
{
	// The value leaves the stack: the local or member takes it.
	if (found.m_local)
	{
		*found.m_slot = static_cast<as_value&&>(value);
	}
	else
	{
		as_object* target = m_env->target_object();
		// A member's watch is called by the full store.
		if (target->m_watch != nullptr)
			return false;
		target->store_in_own_member(rt_stringi::view(name_value.to_tu_string()), found.m_slot,
		                            static_cast<as_value&&>(value));
	}
	// Neither value left holds anything: the name is pool text and the value's contents moved out.
	m_env->drop_plain(2);
	return true;
}

void avm1_interpreter::action_set_variable()
{
	as_value& value = m_env->top(0); // the table row reads two values
	const as_value& name_value = m_env->top(1);
	variable_cache::answer found;
	// A property's setter is called by the full store. The value is no property: copying or moving a bound
	// one runs its getter, and unbound ones live only in member and builtin tables, whose readers bind or
	// call them.
	if (!cached_variable(name_value, &found) || found.m_slot->is_property())
		return set_variable_looked_up();
	if (!store_in_variable_slot(found, name_value, value))
		set_variable_looked_up();
}

void avm1_interpreter::set_variable_looked_up()
{
	const as_value& name_value = top(1); // first: it makes the stack deep enough for both
	as_value& value = top(0);
	const variable_cache::answer found = variable_slot(name_value);
	if (found.m_slot != nullptr && !value.is_property() && store_in_variable_slot(found, name_value, value))
		return;
	const rt_string& name = name_at(1); // first: its conversion may move the stack
	m_env->set_variable(name, top(0), m_with);
	drop(2);
}

// A var is a local of the environment, in a function or not: outside one it lives with the clip's
// environment, found by its exact name before the clip's members (which ignore case) and their classes.
void avm1_interpreter::action_define_local()
{
	const rt_string& name = name_at(1); // first: its conversion may move the stack
	m_env->set_local(name, top(0));
	drop(2);
}

void avm1_interpreter::action_define_local2()
{
	m_env->declare_local(name_at(0));
	drop(1);
}

// Deleting assigns undefined and keeps the member (read-only members keep their value).
void avm1_interpreter::action_delete()
{
	const rt_stringi name = rt_stringi(name_at(0));
	const smart_ptr<as_object> object = top(1).to_object();
	drop(1);
	as_value existing;
	const bool found = object != nullptr && object->get_member(name, &existing);
	if (found)
		object->set_member(name, as_value());
	top(0) = as_value(found);
}

void avm1_interpreter::action_delete2()
{
	const rt_string name = name_at(0);
	bool deleted = false;
	if (!m_env->get_variable_raw(name, m_with).is_undefined())
	{
		const int local = m_env->find_local(name, true);
		as_value existing;
		if (local >= 0)
		{
			m_env->local_value(local).set_undefined();
			deleted = true;
		}
		else if (m_env->get_member(rt_stringi(name), &existing))
		{
			m_env->set_member(rt_stringi(name), as_value());
			deleted = true;
		}
	}
	top(0) = as_value(deleted);
}

as_value* avm1_interpreter::look_up_member_slot(const rt_string* name, as_object* object,
                                                variable_cache::site* cache)
{
	variable_cache::answer found;
	found.m_slot = object->member_slot(rt_stringi::view(*name));
	cache->remember(name, object, found);
	return found.m_slot;
}

void avm1_interpreter::action_get_member()
{
	if (const as_value* slot = member_slot_at(1, 0))
	{
		// Copied before the object leaves the stack: that may be its last reference.
		as_value result = *slot;
		result.set_flags(0); // flags describe the member, not a value read from it
		top(1) = static_cast<as_value&&>(result);
		drop(1);
		return;
	}
	if (string_length_member())
		return;
	const as_value name_value = top(0);
	const rt_stringi name = name_value.to_tu_stringi();
	const smart_ptr<as_object> object = top(1).to_object();
	as_value result;
	if (object != nullptr)
	{
		if (!object->get_member(name, &result))
		{
			as_value resolve;
			if (object->get_member("__resolve", &resolve) && resolve.is_function())
			{
				push(name_value);
				result = call_method(resolve, m_env, as_value(object.get_ptr()), 1, m_env->get_top_index());
				drop(1);
			}
		}
	}
	else
	{
		const as_value primitive = top(1);
		as_value member;
		if (primitive.get_member(name, &member))
		{
			if (member.is_property())
				member.get_property(primitive, &result);
			else
				result = member;
		}
	}
	set_top(1, result);
	drop(1);
}

bool avm1_interpreter::string_length_member()
{
	as_value& text = m_env->top(1);
	const as_value& name = m_env->top(0); // the table row reads two values
	if (!reads_text_length(text, name))
		return false;
	text.assign_number(text.to_tu_string().size()); // as the builtin getter answers, in bytes
	drop(1);
	return true;
}

bool avm1_interpreter::names_length(const as_value& name)
{
	const rt_string& text = name.to_tu_string();
	if (&text == m_length_name)
		return true;
	if (!text.equals_ignoring_case("length", 6))
		return false;
	if (name.get_type() == as_value::STRING_PTR)
		m_length_name = &text;
	return true;
}

void avm1_interpreter::action_set_member()
{
	if (as_value* slot = member_slot_at(2, 1))
	{
		as_object* object = top(2).to_object(); // held by the stack until the store is done
		as_value& value = top(0);
		if (!value.is_property() && object->m_watch == nullptr)
		{
			object->store_in_own_member(rt_stringi::view(top(1).to_tu_string()), slot, static_cast<as_value&&>(value));
			drop(3);
			return;
		}
	}
	const smart_ptr<as_object> object = top(2).to_object();
	if (object != nullptr)
	{
		const rt_stringi name(name_at(1)); // first: its conversion may move the stack
		object->set_member(name, top(0));
	}
	drop(3);
}

void avm1_interpreter::action_get_property()
{
	character* t = cast_to<character>(m_env->find_target(top(1)));
	top(1) = t != nullptr ? get_property(t, top(0).to_int()) : as_value();
	drop(1);
}

void avm1_interpreter::action_set_property()
{
	character* t = cast_to<character>(m_env->find_target(top(2)));
	if (t != nullptr)
		set_property(t, top(1).to_int(), top(0));
	drop(3);
}

void avm1_interpreter::action_set_target2()
{
	const as_value target_value = top(0);
	m_env->set_target(target_value, start_target());
	drop(1);
}

void avm1_interpreter::action_type_of()
{
	top(0) = as_value(top(0)._typeof());
}

// ---- MovieClip and player

void avm1_interpreter::action_next_frame()
{
	if (target() != nullptr)
		target()->goto_frame(target()->get_current_frame() + 1);
}

void avm1_interpreter::action_prev_frame()
{
	if (target() != nullptr)
		target()->goto_frame(target()->get_current_frame() - 1);
}

void avm1_interpreter::action_play()
{
	if (target() != nullptr)
		target()->set_play_state(character::PLAY);
}

void avm1_interpreter::action_stop()
{
	if (target() != nullptr)
		target()->set_play_state(character::STOP);
}

void avm1_interpreter::action_stop_sounds()
{
	if (sound_handler* handler = get_sound_handler())
		handler->stop_all_sounds();
}

void avm1_interpreter::action_clone_sprite()
{
	character* source = cast_to<character>(top(2).to_object());
	if (source == nullptr)
		source = cast_to<character>(m_env->get_variable(name_at(2), m_with).to_object());
	if (source != nullptr)
	{
		const rt_string& name = name_at(1); // first: its conversion may move the stack
		source->clone_display_object(name, top(0).to_int());
	}
	drop(3);
}

void avm1_interpreter::action_remove_sprite()
{
	character* t = cast_to<character>(m_env->find_target(top(0)));
	character* parent = t == nullptr ? nullptr : t->get_parent();
	if (parent != nullptr && parent->is(SPRITE_INSTANCE))
		parent->remove_display_object(t);
	drop(1);
}

void avm1_interpreter::action_trace()
{
	as_value ignored;
	as_global_trace(fn_call(&ignored, nullptr, as_value(), m_env, 1, m_env->get_top_index()));
	drop(1);
}

void avm1_interpreter::action_start_drag()
{
	character::drag_state drag;
	drag.m_lock_center = top(1).to_bool();
	drag.m_bound = top(2).to_bool();
	drag.m_bound_x1 = 1;
	drag.m_bound_y1 = 1;
	const as_value target_value = top(0);
	if (drag.m_bound)
	{
		drag.m_bound_x0 = top(6).to_float();
		drag.m_bound_y0 = top(5).to_float();
		drag.m_bound_x1 = top(4).to_float();
		drag.m_bound_y1 = top(3).to_float();
		drop(4);
	}
	drop(3);
	drag.m_character = cast_to<character>(m_env->find_target(target_value));
	if (drag.m_character == nullptr)
	{
		log_error("error: start_drag of invalid target '%s'.\n", target_value.to_string());
		return;
	}
	character* movie = target() == nullptr ? nullptr : target()->get_root_movie();
	if (movie != nullptr)
		movie->set_drag_state(drag);
}

void avm1_interpreter::action_end_drag()
{
	character* movie = target() == nullptr ? nullptr : target()->get_root_movie();
	if (movie != nullptr)
		movie->stop_drag();
}

void avm1_interpreter::action_random_number()
{
	const int limit = top(0).to_int();
	top(0) = as_value(double(rt_random::next_random() % uint32_t(limit > 1 ? limit : 1)));
}

void avm1_interpreter::action_get_time()
{
	player* owner = m_env->get_player();
	const uint64_t start = owner == nullptr ? 0 : owner->get_script_start_ticks();
	push(as_value(double(rt_timer::get_ticks() - start)));
}

// ---- Objects and functions

void avm1_interpreter::action_call_function()
{
	const int nargs = stack_count(1, 1, "call_function argument");
	as_value func = top(0);
	if (func.is_string())
	{
		const rt_string name = func.to_tu_string();
		func = m_env->get_variable(name, m_with);
		as_object* object = func.to_object();
		as_value ctor;
		// Calling an instance calls its constructor; a function is called itself.
		if (object != nullptr && !func.is_function() && object->get_ctor(&ctor))
			func = ctor;
		if (!func.is_function())
			log_error("error in call_function: '%s' is not a function\n", name.c_str());
	}
	const as_value result = call_method(func, m_env, as_value(false), nargs, m_env->get_top_index() - 2);
	drop(nargs + 2);
	push(result);
}

void avm1_interpreter::action_call_method()
{
	const int nargs = stack_count(2, 1, "call_method argument");
	const rt_string name = name_at(0);
	const as_value object_value = top(1);
	const int first_arg = m_env->get_top_index() - 3;
	as_value result;
	as_value method;
	if (object_value.get_member(rt_stringi(name), &method))
	{
		result = call_method(method, m_env, object_value, nargs, first_arg);
	}
	else if (name.size() != 0 && name != "undefined")
	{
		// Intended: unsafe input: a missing method is logged once a frame with a count of the other calls, as a loop calling one wrote 1,031,494 lines in 20 frames.
		static repeated_error s_missing_method("error: can't find method: %d more calls this frame\n");
		if (s_missing_method.first_this_frame())
			log_error("error: can't find method %s\n", name.c_str());
	}
	else
	{
		// A call of the object itself: the superclass constructor call of a class.
		as_object* object = object_value.to_object();
		as_object* redirect = object == nullptr ? nullptr : object->m_this_redirect.get_ptr();
		as_value ctor;
		if (redirect != nullptr && object->get_ctor(&ctor))
		{
			object->create_proto(ctor);
			result = call_method(ctor, m_env, object_value, nargs, first_arg);
		}
		else if (redirect == nullptr)
		{
			if (object != nullptr)
				object->m_this_redirect = nullptr;
			log_error("error: call_method can't call constructor %p.%s\n", static_cast<void*>(object), name.c_str());
		}
	}
	drop(nargs + 3);
	push(result);
}

void avm1_interpreter::action_return()
{
	if (m_retval != nullptr)
		*m_retval = top(0);
	drop(1);
	finish_return();
}

void avm1_interpreter::call_as_constructor(as_function* ctor, as_object* instance, int nargs)
{
	as_object* proto = instance->create_proto(as_value(static_cast<as_object*>(ctor)));
	proto->m_this_redirect = instance;
	call_method(as_value(static_cast<as_object*>(ctor)), m_env, as_value(instance), nargs, m_env->get_top_index());
}

as_value avm1_interpreter::construct(const as_value& ctor, int nargs, const rt_string& class_name)
{
	as_object* ctor_object = ctor.to_object();
	if (cast_to<as_c_function>(ctor_object) != nullptr)
		return call_method(ctor, m_env, as_value(false), nargs, m_env->get_top_index());
	if (as_s_function* func = cast_to<as_s_function>(ctor_object))
	{
		const smart_ptr<as_object> instance = new as_object(m_env->get_player());
		call_as_constructor(func, instance.get_ptr(), nargs);
		instance->set_ctor(ctor);
		return as_value(instance.get_ptr());
	}
	array<as_value> args;
	for (int i = 0; i < nargs; ++i)
		args.push_back(m_env->top(i));
	as_object* plugin = action_buffer::load_as_plugin(m_env->get_player(), class_name, args);
	if (plugin == nullptr)
	{
		log_error("can't create object with unknown class '%s'\n", class_name.c_str());
		return as_value();
	}
	return as_value(plugin);
}

void avm1_interpreter::action_new_object()
{
	const rt_string class_name = name_at(0);
	const int nargs = stack_count(1, 1, "new argument");
	drop(2);
	const as_value ctor = m_env->get_variable(class_name, m_with);
	const as_value result = construct(ctor, nargs, class_name);
	player* owner = m_env->get_player();
	if (owner != nullptr && result.to_object() != nullptr)
		owner->set_alive(result.to_object());
	drop(nargs);
	push(result);
}

void avm1_interpreter::action_new_method()
{
	const as_value method = top(0);
	const as_value object_value = top(1);
	const int nargs = stack_count(2, 1, "new_method argument");
	drop(3);
	as_value ctor = method;
	if (!method.is_function() && object_value.to_object() != nullptr)
		object_value.to_object()->get_member(method.to_tu_stringi(), &ctor);
	as_object* result = nullptr;
	smart_ptr<as_object> hold;
	as_object* ctor_object = ctor.to_object();
	if (cast_to<as_c_function>(ctor_object) != nullptr)
	{
		const as_value made = call_method(ctor, m_env, as_value(false), nargs, m_env->get_top_index());
		hold = made.to_object();
		result = hold.get_ptr();
	}
	else if (as_s_function* func = cast_to<as_s_function>(ctor_object))
	{
		hold = new as_object(m_env->get_player());
		call_as_constructor(func, hold.get_ptr(), nargs);
		result = hold.get_ptr();
	}
	player* owner = m_env->get_player();
	if (owner != nullptr && result != nullptr)
		owner->set_alive(result);
	drop(nargs);
	push(as_value(result));
}

void avm1_interpreter::action_init_array()
{
	// The Array constructor takes its count and elements from the stack itself (nargs -1); the count is
	// made to fit the stack first. It is called directly: a script's replacement of the global name
	// would not know that calling form.
	const int count = stack_count(0, 1, "init_array element");
	top(0) = as_value(count);
	as_value made;
	as_global_array_ctor(fn_call(&made, nullptr, as_value(), m_env, -1, -1));
	push(made);
}

void avm1_interpreter::action_init_object()
{
	const int count = stack_count(0, 2, "init_object member");
	drop(1);
	const smart_ptr<as_object> made = new as_object(m_env->get_player());
	for (int i = 0; i < count; ++i)
	{
		const rt_stringi name(name_at(1)); // first: its conversion may move the stack
		made->builtin_member(name, top(0));
		drop(2);
	}
	push(as_value(made.get_ptr()));
}

void avm1_interpreter::action_enumerate()
{
	const rt_string name = name_at(0);
	drop(1);
	const smart_ptr<as_object> object = m_env->get_variable(name, m_with).to_object();
	action_buffer::enumerate(m_env, object.get_ptr());
}

void avm1_interpreter::action_enumerate2()
{
	const smart_ptr<as_object> object = top(0).to_object();
	drop(1);
	action_buffer::enumerate(m_env, object.get_ptr());
}

void avm1_interpreter::action_instance_of()
{
	const bool result = top(1).is_instance_of(top(0).to_function());
	binary_result(as_value(result));
}

void avm1_interpreter::action_cast_op()
{
	as_object* object = top(0).to_object();
	const bool fits = object != nullptr && object->is_instance_of(top(1).to_function());
	const as_value result = fits ? as_value(object) : as_value(static_cast<as_object*>(nullptr));
	binary_result(result);
}

void avm1_interpreter::action_extends()
{
	as_object* superclass = top(0).to_object();
	as_object* subclass = top(1).to_object();
	if (superclass != nullptr && subclass != nullptr)
	{
		const smart_ptr<as_object> prototype = new as_object(m_env->get_player());
		as_value super_prototype;
		superclass->get_member("prototype", &super_prototype);
		prototype->m_proto = super_prototype.to_object();
		prototype->set_ctor(top(0));
		subclass->set_member("prototype", as_value(prototype.get_ptr()));
	}
	drop(2);
}

// The run loop hands the value to the innermost try block, here or in a caller.
// Intended: wrong result: a thrown value ends the block that throws it, as leaving it on the stack ran on past the error.
void avm1_interpreter::action_throw()
{
	raise(top(0));
	drop(1);
}

// ---- Not implemented

void avm1_interpreter::not_implemented()
{
	// The action's operands stay where they are: nothing of it runs.
	log_error("todo opcode: %02X\n", current_code());
}
} // namespace swf
