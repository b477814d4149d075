// One run of AVM1 byte code: a loop over the section's decoded instructions for the common cases, a careful
// loop over the bytes and an opcode table for the rest, the with-stack, the stop rules and one handler per
// action, each named after its action.
#ifndef SWF_AVM_AVM1_INTERPRETER_H
#define SWF_AVM_AVM1_INTERPRETER_H

#include "avm/action_buffer.h"
#include "avm/action_program.h"
#include "avm/as_environment.h"
#include "avm/as_value.h"
#include "avm/variable_cache.h"
#include "avm/with_stack_entry.h"
#include "base/rt_string.h"
#include "base/smart_ptr.h"

#include <cmath>
#include <cstdint>

namespace swf
{
class as_environment;
class as_function;
class character;

class avm1_interpreter
{
public:
	avm1_interpreter(const action_buffer& buffer, as_environment* env, int start_pc, int byte_count, as_value* retval,
	                 const with_stack& with, bool is_function2);
	void run();

	//! Opens the action bound of one frame advance: until the matching end_frame_advance, every run
	//! (all action buffers, clip events and calls of the advance) spends from one count of
	//! action_buffer::get_instruction_budget() actions, so a hostile movie cannot stall the frame.
	//! Outside a frame advance each outermost run has the whole count and tells the errors it repeated.
	//! Calls nest; the outermost end tells the errors the frame repeated (repeated_error::end_frame).
	static void begin_frame_advance();
	static void end_frame_advance();
	//! Actions executed by every run since the program started.
	static long long executed_actions();

	typedef void (*handler)(avm1_interpreter& run);
	//! One row of the opcode table: the handler and the stack depth it reads (below it, missing values
	//! are read as undefined).
	struct action_entry
	{
		handler m_handler = nullptr;
		int8_t m_operands = 0;
	};

	//! Bytes allocated or copied that cost as much as one action: joining, copying and growing text is
	//! charged by its size, so a budget bounds a frame's work and not only its count of actions.
	static const long long BYTES_PER_ACTION = 64;

private:
	enum
	{
		// Intended: unsafe input: a runaway push loop stops here with a log line instead of taking all memory; far above
		// what any menu script needs.
		MAX_STACK_SIZE = 1 << 20,
		ACTION_ADD2 = 0x47,
		//! A power of two; a loop reads and writes a few members. Actions past it share sites.
		MEMBER_SITE_COUNT = 8
	};

	//! A Try action's blocks, as absolute positions, and where control is among them.
	struct try_block
	{
		enum state
		{
			IN_TRY,
			IN_CATCH,
			IN_FINALLY
		};
		int m_try_start = 0;
		int m_try_end = 0;     // the catch block starts here
		int m_catch_end = 0;   // the finally block starts here
		int m_finally_end = 0;
		bool m_has_catch = false;
		bool m_has_finally = false;
		int m_catch_register = -1; // -1: the caught value goes to the variable m_catch_name
		rt_string m_catch_name;
		state m_state = IN_TRY;
		//! A throw that the finally block delays: raised again when that block ends.
		bool m_rethrow = false;
		//! A Return that the finally block delays: the run ends when that block ends.
		bool m_returning = false;
		as_value m_pending;
	};

	// ---- The loop.
	//! Runs the section's decoded instructions from the one at index while nothing needs the careful
	//! loop (a rare state, the budget's last action, a position no instruction starts at). Returns the
	//! instruction of the next action (-1: none starts there), whose position goes to *pc.
	int run_instructions(int index, int* pc);
	//! Runs one instruction by its action's handler, as the careful loop would.
	void run_handler(const action_program::instruction& ins);
	//! The section's instructions, decoded now if they are not yet.
	void decode_section();
	//! The instruction after the action at index whose handler has moved on to next.
	int instruction_after(int index, int next) const;
	bool budget_allows_step();
	//! The rare states, looked at before an action while m_attention is set: hands a thrown value to a
	//! try block, ends the run when asked, settles try blocks, closes with-blocks that control has left.
	//! False when the run is over.
	bool attend();
	void fill_missing_operands(int operands);
	//! The code of the action running now, for error lines (0 once a Return has moved past the section).
	int current_code() const { return m_pc < m_stop_pc ? m_bytes[m_pc] : 0; }
	void end_run()
	{
		m_running = false;
		m_attention = true;
	}
	//! The table's plain function for an action.
	template <void (avm1_interpreter::*action)()>
	static void thunk(avm1_interpreter& run)
	{
		(run.*action)();
	}
	void refuse(const char* what);

	// ---- Try blocks and thrown values.
	//! Starts unwinding with the value: the run loop looks for a try block after the current action.
	void raise(const as_value& value);
	//! Leaves the try, catch and finally blocks that control has reached the end of or jumped out of.
	void settle_try_blocks();
	//! The innermost try block of this run takes the thrown value (its catch or finally block runs next),
	//! or the run ends and its caller looks for one.
	void catch_thrown_value();
	void bind_caught_value(const try_block& block, const as_value& value);
	//! A Return: the innermost finally block not yet running runs first, else the run ends.
	void finish_return();

	// ---- Payload reading: every read stays inside the payload; a short one clears m_payload_ok.
	int payload_u8()
	{
		if (m_payload >= m_payload_end)
		{
			m_payload_ok = false;
			return 0;
		}
		return m_bytes[m_payload++];
	}
	int payload_u16()
	{
		if (m_payload + 2 > m_payload_end)
		{
			m_payload_ok = false;
			m_payload = m_payload_end;
			return 0;
		}
		m_payload += 2;
		return m_bytes[m_payload - 2] | (m_bytes[m_payload - 1] << 8);
	}
	uint32_t payload_u32()
	{
		if (m_payload + 4 > m_payload_end)
		{
			m_payload_ok = false;
			m_payload = m_payload_end;
			return 0;
		}
		const unsigned char* bytes = m_bytes + m_payload;
		m_payload += 4;
		return uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) | (uint32_t(bytes[3]) << 24);
	}
	int32_t payload_s32() { return int32_t(payload_u32()); }
	//! The zero-terminated string at the read position; false (and nothing read) without a terminator.
	bool payload_string(rt_string* out);
	bool payload_string_view(const char** out);

	// ---- Stack helpers.
	//! The value n places below the top. Missing values read as undefined: the dispatch already made the
	//! stack as deep as the action's operands, so this only grows it for deeper reads and for a call
	//! out that left the stack shorter.
	as_value& top(int n)
	{
		if (n >= m_env->stack_size())
			m_env->ensure_stack_depth(n + 1);
		return m_env->top(n);
	}
	void drop(int n) { m_env->drop(n); }
	//! The count at top(n) limited to the values that lie below it.
	int stack_count(int n, int values_per_item, const char* action);
	//! Taken by value: a value of this stack is copied before the stack can grow and move it.
	void push(as_value value) { push_new(static_cast<as_value&&>(value)); }
	//! Pushes a value built in place from the arguments, which must not refer into the stack.
	template <class... Args>
	void push_new(Args&&... args)
	{
		if (m_env->stack_size() >= MAX_STACK_SIZE)
			refuse("the value stack is full");
		else
			m_env->emplace(static_cast<Args&&>(args)...);
	}
	//! The text of top(n), converted in a copy: converting an object can run script that moves the stack.
	rt_string text_at(int n)
	{
		const as_value value = top(n);
		return value.to_tu_string();
	}
	//! The text of top(n) as a name. Text values are read where they lie; any other value is converted in
	//! a copy kept until the next call, since converting an object can run script that moves the stack.
	const rt_string& name_at(int n)
	{
		const as_value& value = top(n);
		if (value.is_string())
			return value.to_tu_string();
		m_converted_name = value;
		return m_converted_name.to_tu_string();
	}
	//! The lower of the two values on top when both are plain numbers (the common case of arithmetic and
	//! comparison), else null and the action converts them the general way. Only for actions whose table
	//! row reads two values, so that both are there.
	as_value* number_pair() { return number_pair(m_env); }
	static as_value* number_pair(as_environment* env)
	{
		as_value* right = &env->top(0);
		as_value* left = right - 1;
		return is_plain_number(*right) && is_plain_number(*left) ? left : nullptr;
	}
	//! The remainder of the division, as std::fmod gives it (which is exact): whole numbers of 32 bits divide
	//! as integers (far cheaper), a zero remainder keeping the dividend's sign.
	static double remainder_of(double dividend, double divisor)
	{
		const double above = 2147483648.0; // just past the 32-bit range
		if (std::fabs(dividend) < above && std::fabs(divisor) < above)
		{
			const int32_t a = int32_t(dividend), b = int32_t(divisor);
			if (double(a) == dividend && double(b) == divisor && b != 0)
			{
				// Any whole number divides by -1, and the lowest one's quotient would not fit.
				const int32_t remainder = b == -1 ? 0 : a % b;
				return remainder == 0 ? std::copysign(0.0, dividend) : double(remainder);
			}
		}
		return std::fmod(dividend, divisor);
	}
	//! A number with no text form built: arithmetic writes over it with nothing to release.
	static bool is_plain_number(const as_value& value) { return value.is_number() && value.is_plain(); }
	//! The number pair's lower value becomes the result; the upper one goes. Neither holds anything to
	//! release.
	void number_pair_result(as_value* left, double result)
	{
		left->assign_plain_number(result);
		m_env->drop_plain(1);
	}
	void number_pair_result(as_value* left, bool result)
	{
		left->assign_plain_bool(result);
		m_env->drop_plain(1);
	}
	//! The general way of an arithmetic or comparison action, out of line so that the number case saves
	//! no registers: both values converted to numbers, the right one first, the result in place of top(1).
	template <class operation>
	__attribute__((noinline)) void numbers_converted(operation op)
	{
		const double right = top(0).to_number();
		binary_result(as_value(op(top(1).to_number(), right)));
	}
	__attribute__((noinline)) void equals_converted();
	__attribute__((noinline)) void add2_converted();
	//! Less2 and Greater when the values are not two plain numbers.
	__attribute__((noinline)) void ordered_converted(bool greater);
	//! Increment and Decrement when the value is not a plain number.
	__attribute__((noinline)) void step_converted(int step);
	// The general ways of If, StoreRegister and Pop, for values that hold references or text.
	__attribute__((noinline)) void if_general();
	__attribute__((noinline)) void store_register_general();
	__attribute__((noinline)) void pop_general();
	//! A branch past either end of the section: logged, and the run ends.
	__attribute__((noinline)) void branch_outside_section(int destination);
	//! Replaces top(1) with value and drops top(0).
	void binary_result(as_value value)
	{
		top(1) = static_cast<as_value&&>(value);
		drop(1);
	}
	//! Stores a value in stack slot n. A bound property's getter runs first, into the by-value copy,
	//! before the slot is looked up: the getter's script may grow this stack and move its slots.
	void set_top(int n, as_value value) { top(n) = static_cast<as_value&&>(value); }

	// ---- Shared rules.
	//! The local or target's member that the name, a value of the stack, reaches as a variable when it
	//! comes from the constant pool and nothing else answers first; no slot when the full lookup must
	//! answer. The stack stays as it is.
	variable_cache::answer variable_slot(const as_value& name_value);
	//! True, with *found set, when the cache alone answers the name as a variable with a slot (which may
	//! hold a property, whose getter and setter the full lookup calls). Looks up nothing.
	bool cached_variable(const as_value& name_value, variable_cache::answer* found) const
	{
		// No with-block test: opening one moves the scope epoch on, and no answer is noted while one is open.
		const as_object* target = m_env->target_object();
		return name_value.get_type() == as_value::STRING_PTR && target != nullptr &&
		       m_variables.find(&name_value.to_tu_string(), target, found) && found->m_slot != nullptr;
	}
	//! GetVariable and SetVariable when the cache alone does not answer or the value needs more than a
	//! copy of its bits: the lookup notes its answer in the cache.
	__attribute__((noinline)) void get_variable_looked_up();
	__attribute__((noinline)) void set_variable_looked_up();
	//! Moves the value (top(0)) into the slot found for the name (top(1), pool text) and drops both; false,
	//! with nothing done, when a watch on the target must see the store through the full one.
	bool store_in_variable_slot(const variable_cache::answer& found, const as_value& name_value, as_value& value);
	//! GetVariable of a cached slot (a local's or a member's) whose value holds a reference, which the copy
	//! shares.
	__attribute__((noinline)) void get_variable_shared(const as_value& slot, bool local);
	//! The answer for a name the cache does not know yet, noted in the cache.
	__attribute__((noinline)) variable_cache::answer look_up_variable_slot(const rt_string* name);
	//! The own member of the object at top(object_at) that the name at top(name_at) reaches, when the
	//! name comes from the constant pool and nothing answers before that member; null when the full
	//! lookup must answer. object_at lies deeper than name_at.
	as_value* member_slot_at(int object_at, int name_at) { return member_slot_at(object_at, name_at, nullptr); }
	//! As member_slot_at, remembering the member in the site of a decoded GetMember or SetMember (null: in
	//! the entry of the names' cache that the name takes).
	as_value* member_slot_at(int object_at, int name_at, variable_cache::site* site)
	{
		const as_value& object_value = top(object_at); // first: the deeper read makes the stack deep enough
		return member_slot_of(object_value, top(name_at), site);
	}
	//! As member_slot_at, for an object and a name wherever they lie.
	as_value* member_slot_of(const as_value& object_value, const as_value& name_value, variable_cache::site* site)
	{
		as_object* object = object_value.to_object();
		if (object == nullptr || name_value.get_type() != as_value::STRING_PTR)
			return nullptr;
		const rt_string* name = &name_value.to_tu_string();
		variable_cache::site& cache = site != nullptr ? *site : m_members.site_of(name);
		variable_cache::answer found;
		as_value* slot = cache.find(name, object, &found) ? found.m_slot : look_up_member_slot(name, object, &cache);
		// A property's getter or setter is called by the full lookup.
		return slot == nullptr || slot->is_property() ? nullptr : slot;
	}
	//! The site of the section's decoded GetMember or SetMember numbered action.
	variable_cache::site* member_site(int action) { return &m_member_sites[action & (MEMBER_SITE_COUNT - 1)]; }
	__attribute__((noinline)) static as_value* look_up_member_slot(const rt_string* name, as_object* object,
	                                                               variable_cache::site* cache);
	//! GetMember of "length" on a text (top(1)), answered as the builtin getter answers without calling
	//! it; false, with nothing done, for any other member or value.
	bool string_length_member();
	//! Whether GetMember of the name on the value is the length of a text, answered without the getter.
	bool reads_text_length(const as_value& value, const as_value& name)
	{
		return value.is_string() && name.is_string() && names_length(name);
	}
	//! Add2, StoreRegister r and Pop as one, when the left text (top(1)) is held by register r and the stack
	//! alone and the right value converts without script: the register lets go of the text, the right
	//! text is appended where the left one lies, and the register takes the result. Runs only when the
	//! Add2's work leaves budget for the StoreRegister and Pop to run as one after it, as they would; budget
	//! is the count before the Add2. The count left after the three, or -1 with nothing done.
	int join_into_register(int r, int budget);
	//! Add2 or StringAdd of a left text that the stack alone holds: the right text is appended where the
	//! left one lies. False, with nothing done, otherwise.
	bool joined_in_place();
	//! Appends the right value's text (a number's or a text's) to the left value's text, which it alone
	//! holds, where it lies; false, with nothing done, otherwise.
	bool appended_in_place(as_value& left, const as_value& right);
	//! A push of one item and the Add2 after it, when the value on top is a text the stack alone holds and
	//! the item a number or a text: the item's text is appended where the top one lies, and nothing is
	//! pushed. False, with nothing done, otherwise.
	bool appended_pushed_item(const action_buffer::push_item& item);
	//! Drops the right operand of a join, whose left operand holds the result.
	void drop_right_operand()
	{
		// The right value is most often a number or pool text, which holds nothing to release.
		if (m_env->top(0).is_plain())
			m_env->drop_plain(1);
		else
			drop(1);
	}
	//! Whether the text of the name is "length" in any case; the last pool text found so is known by its
	//! address.
	bool names_length(const as_value& name);
	//! Register n of this run (a local register in a DefineFunction2 body, else a global one), or null.
	as_value* register_ptr(int n) { return register_ptr(m_env, n); }
	__attribute__((always_inline)) as_value* register_ptr(as_environment* env, int n) const
	{
		return m_is_function2 ? env->local_register_ptr(n) : env->global_register_ptr(n);
	}
	//! The value that an item of a push of registers and plain numbers pushes: the register (null when
	//! there is none) or the number.
	const as_value* pushed_operand(as_environment* env, const action_buffer::push_item& item) const
	{
		return item.m_source == action_buffer::push_item::REGISTER ? register_ptr(env, item.m_index) : &item.m_value;
	}
	//! As register_ptr, with a log line naming the action when there is no such register.
	as_value* register_slot(int n, const char* what);
	void fs_command_or_load(const rt_string& url, const as_value& target);
	//! Pushes one item of a push action in the room the action made.
	void push_in_room(const action_buffer::push_item& item, const array<rt_string>* pool)
	{
		typedef action_buffer::push_item push_item;
		switch (item.m_source)
		{
		case push_item::VALUE:
		case push_item::PLAIN_VALUE:
			m_env->emplace_in_room(item.m_value);
			break;
		case push_item::REGISTER:
			if (const as_value* slot = register_slot(item.m_index, "push register"))
				m_env->emplace_in_room(*slot);
			else
				m_env->emplace_in_room();
			break;
		case push_item::CONSTANT:
			if (pool != nullptr && item.m_index < pool->size())
				m_env->emplace_in_room(&(*pool)[item.m_index]);
			else
				push_missing_constant(item.m_index);
			break;
		}
	}
	//! The common push: whole items of plain values, constants and registers holding anything but a
	//! property (whose copy calls its getter), built in the room the stack already has. False, with nothing
	//! pushed, when the push must go the general way.
	bool push_plain_items(as_environment* env, const action_buffer::push_action& action)
	{
		const int count = action.m_whole_count;
		if (!room_for(env, count) || !build_plain_items(env, action.m_items.data(), count, env->stack_room()))
			return false;
		env->commit_stack_room(count);
		return true;
	}
	//! Room on the stack for count more values, below the stack's limit.
	static bool room_for(const as_environment* env, int count)
	{
		return count <= env->stack_spare() && count <= MAX_STACK_SIZE - env->stack_size();
	}
	//! Builds the count items as push_plain_items pushes them, from out on; false, with nothing built, when
	//! an item must go the general way.
	__attribute__((always_inline)) bool build_plain_items(as_environment* env, const action_buffer::push_item* items,
	                                                      int count, as_value* out)
	{
		typedef action_buffer::push_item push_item;
		as_value* const room = out;
		for (const push_item *item = items, *end = item + count; item != end; ++item, ++out)
		{
			const as_value* source = &item->m_value;
			switch (item->m_source)
			{
			case push_item::CONSTANT:
				if (m_pool == nullptr || item->m_index >= m_pool->size())
					return unbuild(room, out);
				new (out) as_value(&(*m_pool)[item->m_index]);
				continue;
			case push_item::REGISTER:
				source = register_ptr(env, item->m_index);
				if (source == nullptr || source->is_property())
					return unbuild(room, out);
				if (!source->is_plain())
				{
					new (out) as_value(*source); // a text or an object, shared
					continue;
				}
				break;
			case push_item::PLAIN_VALUE:
				break;
			case push_item::VALUE:
				return unbuild(room, out);
			}
			new (out) as_value(as_value::plain_copy(), *source);
		}
		return true;
	}
	//! For a push whose last two items are registers or plain numbers and the arithmetic or comparison
	//! after it: true, with the numbers the two give in *a and *b and the items before them built in the
	//! stack's room (not committed), when both are plain numbers (a nonzero *b where the operation
	//! refuses zero) and the stack has room for every item. False, with nothing built, else.
	bool pushed_number_pair(as_environment* env, const action_buffer::push_action& action, bool refuses_zero,
	                        double* a, double* b)
	{
		const int count = action.m_whole_count;
		const action_buffer::push_item* const items = action.m_items.data();
		const as_value* const x = pushed_operand(env, items[count - 2]);
		const as_value* const y = pushed_operand(env, items[count - 1]);
		if (x == nullptr || y == nullptr || !is_plain_number(*x) || !is_plain_number(*y) || !room_for(env, count))
			return false;
		*a = x->to_number();
		*b = y->to_number();
		if (refuses_zero && *b == 0)
			return false;
		return count == 2 || build_plain_items(env, items, count - 2, env->stack_room());
	}
	//! Destroys the values built from first up to end in the stack's room, which the push leaves to the
	//! general way; false.
	static bool unbuild(as_value* first, as_value* end)
	{
		for (; first != end; ++first)
			first->~as_value();
		return false;
	}
	//! Room on the stack for one more value, below the stack's limit.
	static bool room_for_one(const as_environment* env)
	{
		return env->stack_spare() > 0 && env->stack_size() < MAX_STACK_SIZE;
	}
	//! A value on the stack, and room below the stack's limit for one more.
	static bool stack_holds_one_with_room(const as_environment* env)
	{
		return unsigned(env->stack_size() - 1) < unsigned(MAX_STACK_SIZE - 1);
	}
	//! Every item of a push action, with one look at the room.
	__attribute__((noinline)) void push_items(const action_buffer::push_action& action);
	//! The push action at the current position, decoded on this first visit, then pushed.
	__attribute__((noinline)) void push_undecoded();
	//! The items that still fit, then the run stops.
	__attribute__((noinline)) void push_onto_full_stack(const action_buffer::push_action& action);
	//! Pushes 0 for a constant index past the end of the pool in force, with a log line, in the room the
	//! push action made.
	void push_missing_constant(int index);
	void goto_frame_value(const as_value& frame, bool play);
	//! top(1) as string followed by top(0) as string, in place of top(1).
	void concatenate();
	//! concatenate for values whose conversion may run script, converted in copies.
	__attribute__((noinline)) void concatenate_copies();
	//! The two values' texts joined, in place of top(1); top(0) goes. The values must not move while their
	//! texts are read: stack slots only when neither converts through script.
	void join_texts(const as_value& left, const as_value& right);
	//! True for values whose conversions run no script (all but objects and properties), which can
	//! therefore be converted where they lie on the stack.
	static bool converts_without_script(const as_value& value) { return !value.is_object() && !value.is_property(); }
	//! Whether Add2 of the two joins their texts, converted without script.
	static bool joins_without_script(const as_value& left, const as_value& right)
	{
		return (left.is_string() || right.is_string()) && converts_without_script(left) && converts_without_script(right);
	}
	void define_function(bool is_function2);
	as_value construct(const as_value& ctor, int nargs, const rt_string& class_name);
	void call_as_constructor(as_function* ctor, as_object* instance, int nargs);
	void not_implemented();
	//! Codes that name no action do nothing.
	void action_unknown() {}
	character* target() const;
	character* start_target() const;

	// ---- Long actions (payload).
	void action_goto_frame();
	void action_get_url();
	void action_store_register();
	void action_constant_pool();
	void action_set_target();
	void action_goto_label();
	void action_wait_for_frame2();
	void action_define_function2();
	void action_with();
	void action_push();
	void action_jump();
	void action_get_url2();
	void action_define_function();
	void action_if();
	void action_call();
	void action_goto_frame2();
	void action_try();

	// ---- Short actions: arithmetic, comparison, logic, conversion.
	void action_add();
	void action_subtract();
	void action_multiply();
	void action_divide();
	void action_equals();
	void action_less();
	void action_and();
	void action_or();
	void action_not();
	void action_add2();
	void action_less2();
	void action_greater();
	void action_modulo();
	void action_increment();
	void action_decrement();
	void action_to_integer();
	void action_to_number();
	void action_to_string();
	void action_bit_and();
	void action_bit_or();
	void action_bit_xor();
	void action_bit_lshift();
	void action_bit_rshift();
	void action_bit_urshift();

	// ---- Strings.
	void action_string_equals();
	void action_string_less();
	void action_string_greater();
	void action_string_add();
	void action_string_length();
	void action_string_extract();
	void action_char_to_ascii();
	void action_ascii_to_char();

	// ---- Stack.
	void action_end();
	void action_pop();
	void action_push_duplicate();
	void action_stack_swap();

	// ---- Variables, members, properties.
	void action_get_variable();
	void action_set_variable();
	void action_define_local();
	void action_define_local2();
	void action_delete();
	void action_delete2();
	void action_get_member();
	void action_set_member();
	void action_get_property();
	void action_set_property();
	void action_set_target2();
	void action_type_of();

	// ---- MovieClip and player.
	void action_next_frame();
	void action_prev_frame();
	void action_play();
	void action_stop();
	void action_stop_sounds();
	void action_clone_sprite();
	void action_remove_sprite();
	void action_trace();
	void action_start_drag();
	void action_end_drag();
	void action_random_number();
	void action_get_time();

	// ---- Objects and functions.
	void action_call_function();
	void action_call_method();
	void action_return();
	void action_new_object();
	void action_new_method();
	void action_init_array();
	void action_init_object();
	void action_enumerate();
	void action_enumerate2();
	void action_instance_of();
	void action_cast_op();
	void action_extends();
	void action_throw();

	// Not implemented: each logs and consumes its operands.

	static const action_entry* opcode_table();

	const action_buffer& m_buffer;
	const unsigned char* m_bytes;
	as_environment* m_env;
	as_value* m_retval;
	with_stack m_with;
	array<try_block> m_try;
	smart_ptr<as_object> m_start_target; // a display object or null
	as_value m_converted_name;             // the value name_at converted last
	variable_cache m_variables; // plain names of the target, outside with-blocks and locals
	variable_cache m_members;   // names read from objects
	//! The member sites of decoded GetMember and SetMember actions: a site's name text lives as long as
	//! the run, not as long as the section, so the sites are the run's.
	variable_cache::site m_member_sites[MEMBER_SITE_COUNT];
	const rt_string* m_length_name = nullptr; // pool text of the run that reads "length"
	bool m_is_function2;
	int m_pool_index;
	const array<rt_string>* m_pool; // the strings of that pool (built pools never change), or null
	const action_entry* m_table;
	action_buffer::section_record* m_section; // what the runs of this section keep
	const action_program* m_program = nullptr; // the section's instructions, once decoded
	action_buffer::push_action* const* m_pushes; // the buffer's decoded push actions, as of the last decode
	int m_push_positions;
	int m_start_pc;
	int m_stop_pc;
	int m_pc = 0;
	int m_next_pc = 0;
	int m_payload = 0;     // read position inside the payload of a long action
	int m_payload_end = 0; // first byte after that payload
	bool m_payload_ok = true;
	bool m_running = true;
	//! Set while the loop must look at rare states before the next action (see attend).
	bool m_attention = false;
	bool m_restore_target = true;
};
} // namespace swf

#endif
