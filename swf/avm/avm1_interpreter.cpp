// The AVM1 loop: budget, with-blocks, stop rules, the opcode table and the long (payload) actions.
#include "avm/avm1_interpreter.h"

#include "avm/as_environment.h"
#include "avm/as_s_function.h"
#include "base/alloc_meter.h"
#include "base/log.h"
#include "base/repeated_error.h"
#include "base/work_meter.h"
#include "builtins/string_to_number.h"
#include "display/character.h"
#include "player/fscommand.h"
#include "player/root.h"

#include <cstring>
#include <new>

namespace swf
{
namespace
{
enum
{
	LONG_ACTION_FIRST = 0x80,
	MAX_WITH_DEPTH = 8
};

//! Actions left to the outermost run now going, or to the frame advance now going; nested runs
//! (script calls) spend from the same count.
int s_budget_left = 0;
int s_run_depth = 0;
int s_frame_depth = 0;
bool s_budget_tripped = false;
//! Actions of the budgets before the current one; the current one's are counted from what is left of it,
//! so that the loop keeps one count per action.
long long s_executed_before = 0;
int s_budget_granted = 0;

int spent_of_budget()
{
	return s_budget_granted - (s_budget_left > 0 ? s_budget_left : 0);
}

void refill_budget()
{
	s_executed_before += spent_of_budget();
	s_budget_granted = s_budget_left = action_buffer::get_instruction_budget();
	s_budget_tripped = false;
	// Work done before these scripts (loading, drawing) is not theirs to pay for, nor a stop asked then.
	work_meter::take();
	work_meter::clear_stop();
	alloc_meter::start(action_buffer::get_allocation_budget());
}

//! Ends the budget once the allocation budget is spent, with one line as the action budget's.
void report_allocation_budget_spent()
{
	// Intended: unsafe input: a script allocating in a loop stops once the frame's allocation budget is spent instead of taking unbounded time.
	if (s_frame_depth > 0)
		log_error("error: scripts of this frame stopped after %lld bytes allocated (allocation budget)\n",
		          alloc_meter::counted());
	else
		log_error("error: script stopped after %lld bytes allocated (allocation budget)\n", alloc_meter::counted());
}

//! Takes the actions that the bytes worked since the last charge cost out of the budget; a stop asked
//! meanwhile takes all of it: the allocation budget was spent, or script memory reached its limit (which
//! says so in the log itself).
void charge_work()
{
	if (work_meter::stop_asked())
	{
		work_meter::clear_stop();
		work_meter::take();
		if (alloc_meter::spent() && !s_budget_tripped)
			report_allocation_budget_spent();
		s_budget_left = 0;
		s_budget_tripped = true;
		return;
	}
	const long long actions = work_meter::take() / avm1_interpreter::BYTES_PER_ACTION;
	s_budget_left = actions >= s_budget_left ? 0 : s_budget_left - int(actions);
}

//! A value thrown and not yet caught: every run of the calls it unwinds through ends, until a try block
//! takes it or the outermost run ends.
struct thrown_value
{
	bool m_active = false;
	as_value m_value;
};
thrown_value s_thrown;
//! The run whose loop is going now; each run notes its caller's, to hand a thrown value back to it.
avm1_interpreter* s_innermost = nullptr;

enum try_flag
{
	TRY_HAS_CATCH = 1,
	TRY_HAS_FINALLY = 2,
	TRY_CATCH_IN_REGISTER = 4
};
} // namespace

avm1_interpreter::avm1_interpreter(const action_buffer& buffer, as_environment* env, int start_pc, int byte_count,
                                   as_value* retval, const with_stack& with, bool is_function2)
	: m_buffer(buffer)
	, m_bytes(buffer.get_bytes())
	, m_env(env)
	, m_retval(retval)
	, m_with(with)
	, m_is_function2(is_function2)
	, m_pool_index(buffer.m_pool_index)
	, m_pool(buffer.pool_strings(m_pool_index))
	, m_table(opcode_table())
	, m_pushes(buffer.decoded_pushes())
	, m_push_positions(buffer.decoded_push_positions())
{
	// The section must lie inside the bytes: a bad function record cannot make the loop read past them.
	const int length = buffer.get_length();
	m_start_pc = start_pc < 0 ? 0 : (start_pc > length ? length : start_pc);
	const int64_t stop = int64_t(m_start_pc) + (byte_count < 0 ? 0 : byte_count);
	m_stop_pc = stop > length ? length : int(stop);
	m_pc = m_start_pc;
	m_attention = !m_with.empty();
	m_start_target = static_cast<as_object*>(env->get_target());
	// Code that runs once is read as it goes; a section that runs again (or loops, see run) is decoded
	// into instructions for this run and the later ones.
	m_section = &buffer.section_at(m_start_pc, m_stop_pc);
	if (m_section->m_program != nullptr || ++m_section->m_runs > 1)
		decode_section();
}

void avm1_interpreter::decode_section()
{
	if (m_section->m_program == nullptr)
		m_section->m_program = new action_program(m_buffer, m_start_pc, m_stop_pc);
	m_program = m_section->m_program;
	// Decoding reads every push action: the table of decoded pushes is complete from now on.
	m_pushes = m_buffer.decoded_pushes();
	m_push_positions = m_buffer.decoded_push_positions();
}

int avm1_interpreter::instruction_after(int index, int next) const
{
	if (m_program == nullptr)
		return -1;
	if (index >= 0 && next == m_program->instructions()[index].m_next_pc)
		return index + 1;
	return m_program->index_of(next);
}

character* avm1_interpreter::start_target() const
{
	return cast_to<character>(m_start_target.get_ptr());
}

void avm1_interpreter::begin_frame_advance()
{
	if (s_frame_depth++ == 0)
		refill_budget();
}

void avm1_interpreter::end_frame_advance()
{
	if (s_frame_depth > 0 && --s_frame_depth == 0)
		repeated_error::end_frame();
}

long long avm1_interpreter::executed_actions()
{
	return s_executed_before + spent_of_budget();
}

inline bool avm1_interpreter::budget_allows_step()
{
	// Intended: unsafe input: a loop without an exit stops with a log line when the budget runs out instead of hanging the player.
	if (work_meter::pending() >= BYTES_PER_ACTION)
		charge_work();
	if (--s_budget_left >= 0)
		return true;
	if (!s_budget_tripped)
	{
		s_budget_tripped = true;
		if (s_frame_depth > 0)
			log_error("error: scripts of this frame stopped after %d actions (instruction budget)\n",
			          action_buffer::get_instruction_budget());
		else
			log_error("error: script stopped after %d actions (instruction budget)\n",
			          action_buffer::get_instruction_budget());
	}
	return false;
}

bool avm1_interpreter::attend()
{
	if (s_thrown.m_active)
		catch_thrown_value();
	if (!m_running)
		return false;
	if (!m_try.empty())
	{
		settle_try_blocks();
		if (!m_running || s_thrown.m_active)
			return false;
	}
	while (!m_with.empty() && m_pc >= m_with.back().m_block_end_pc)
		m_with.resize(m_with.size() - 1);
	m_attention = !m_with.empty() || !m_try.empty();
	return true;
}

void avm1_interpreter::fill_missing_operands(int operands)
{
	log_error("error: action 0x%02X reads %d values from a stack of %d\n", current_code(), operands,
	          m_env->stack_size());
	m_env->ensure_stack_depth(operands);
}

void avm1_interpreter::run()
{
	if (s_run_depth == 0 && s_frame_depth == 0)
		refill_budget();
	++s_run_depth;
	avm1_interpreter* const caller = s_innermost;
	s_innermost = this;
	// A throw still active on entry ends the run before its first action.
	if (s_thrown.m_active)
		end_run();
	// Decoded instructions run while nothing rare is going on; this careful loop runs the actions that
	// need it (with-blocks, try blocks, the budget's edge, a position no instruction starts at), one at a
	// time from the bytes. The hot state lives in locals: handlers read the action's position and payload
	// from the members, which are written before each call, and only branches change m_next_pc.
	const unsigned char* const bytes = m_bytes;
	const action_entry* const table = m_table;
	as_environment* const env = m_env;
	const int stop = m_stop_pc;
	int pc = m_pc;
	int index = instruction_after(-1, pc);
	for (;;)
	{
		if (index >= 0 && !m_attention)
			index = run_instructions(index, &pc);
		// One test of m_attention per action covers the rare states: an ended run, a thrown value, open
		// with-blocks and try blocks.
		if (m_attention)
		{
			m_pc = pc;
			if (!attend())
				break;
			if (m_pc != pc)
				index = instruction_after(-1, m_pc);
			pc = m_pc;
		}
		if (pc >= stop || !budget_allows_step())
			break;
		const int code = bytes[pc];
		int next = pc + 1;
		if (code >= LONG_ACTION_FIRST)
		{
			if (pc + 3 > stop)
			{
				m_pc = pc;
				refuse("action header runs past the end of its section");
				break;
			}
			// One 16-bit load: the compiler merges the two bytes of the little-endian length.
			const unsigned char* const header = bytes + pc;
			next = pc + 3 + uint16_t(header[1] | (header[2] << 8));
			if (next > stop)
			{
				m_pc = pc;
				refuse("action payload runs past the end of its section");
				break;
			}
			m_payload = pc + 3;
			m_payload_end = next;
			m_payload_ok = true;
		}
		const action_entry& entry = table[code];
		m_pc = pc;
		m_next_pc = next;
		if (env->stack_size() < entry.m_operands)
			fill_missing_operands(entry.m_operands);
		entry.m_handler(*this);
		// Handlers that branch change m_next_pc; the others leave it. A handler that ends the run or
		// throws sets m_attention, so the position it stopped at no longer matters.
		if (m_program == nullptr && m_next_pc < pc)
			decode_section(); // a loop
		index = instruction_after(index, m_next_pc);
		pc = m_next_pc;
	}
	s_innermost = caller;
	const bool outermost = --s_run_depth == 0;
	// Outside a frame advance the outermost run stands for the frame: the errors it repeated are told now,
	// not in the count of some later frame.
	if (outermost && s_frame_depth == 0)
		repeated_error::end_frame();
	if (outermost && s_thrown.m_active)
	{
		log_error("error: uncaught throw of '%s'; the running actions stopped\n", s_thrown.m_value.to_string());
		s_thrown.m_active = false;
		s_thrown.m_value.set_undefined();
	}
	else if (s_thrown.m_active && caller != nullptr)
	{
		// The value unwinds into the run whose action called this one.
		caller->m_attention = true;
	}
	if (m_restore_target)
		m_env->set_target(start_target());
}

int avm1_interpreter::run_instructions(int index, int* pc)
{
	typedef action_program::instruction instruction;
	const instruction* const code = m_program->instructions();
	const instruction* ins = code + index;
	as_environment* const env = m_env;
	// The budget is counted here and written back before anything that can run script or look at it.
	if (work_meter::pending() >= BYTES_PER_ACTION)
		charge_work();
	int budget = s_budget_left;
	// Each kind jumps straight to the next instruction's code (one indirect jump per action, predicted
	// per kind). The order follows action_program::kind.
	static void* const k_kinds[] = {&&general,       &&push,         &&push_register, &&push_constant,
	                                &&push_value,    &&add,          &&subtract,      &&multiply,
	                                &&less,          &&greater,      &&equals,        &&increment,
	                                &&decrement,     &&store_register, &&pop,         &&branch_if,
	                                &&jump,          &&get_variable, &&set_variable,  &&modulo,
	                                &&logical_not,   &&get_member,   &&set_member,    &&step_register,
	                                &&add_number,    &&subtract_number, &&multiply_number, &&modulo_number,
	                                &&pushed_test,   &&pushed_arithmetic, &&pushed_member, &&join_pushed, &&leave};
	static_assert(sizeof k_kinds / sizeof k_kinds[0] == action_program::STOP + 1, "one label per kind");
	// The careful loop spends the budget's last count, and reports running out.
#define SWF_NEXT_ACTION()           \
	do                              \
	{                               \
		if (budget <= 0)            \
			goto leave;             \
		goto* k_kinds[ins->m_kind]; \
	} while (0)
	// Each kind runs the common case of its action's handler; anything else goes to the handler itself.
	// Paired with the StoreRegister and Pop after it, the result goes straight to the register.
#define SWF_ARITHMETIC(result, refused)                                \
	do                                                                 \
	{                                                                  \
		if (env->stack_size() < 2)                                     \
			goto general;                                              \
		as_value* const left = number_pair(env);                       \
		if (left == nullptr)                                           \
			goto general;                                              \
		const double a = left[0].to_number(), b = left[1].to_number(); \
		if (refused)                                                   \
			goto general;                                              \
		const double value = result;                                   \
		if (ins->m_pairs_with_next && budget > 2)                      \
		{                                                              \
			as_value* const slot = register_ptr(env, ins[1].m_register); \
			if (slot != nullptr && slot->is_plain())                   \
			{                                                          \
				slot->assign_plain_number(value);                      \
				env->drop_plain(2);                                    \
				budget -= 3;                                           \
				ins += 3;                                              \
				SWF_NEXT_ACTION();                                     \
			}                                                          \
		}                                                              \
		left->assign_plain_number(value);                              \
		env->drop_plain(1);                                            \
		--budget;                                                      \
		++ins;                                                         \
		SWF_NEXT_ACTION();                                             \
	} while (0)
	// A comparison paired with the If after it branches on its result without leaving it on the stack.
#define SWF_COMPARISON(result)                                         \
	do                                                                 \
	{                                                                  \
		if (env->stack_size() < 2)                                     \
			goto general;                                              \
		as_value* const left = number_pair(env);                       \
		if (left == nullptr)                                           \
			goto general;                                              \
		const double a = left[0].to_number(), b = left[1].to_number(); \
		const bool holds = result;                                     \
		if (ins->m_pairs_with_next && budget > 1)                      \
		{                                                              \
			env->drop_plain(2);                                        \
			budget -= 2;                                               \
			ins = holds ? code + ins[1].m_target : ins + 2;            \
			SWF_NEXT_ACTION();                                         \
		}                                                              \
		if (ins[1].m_kind == action_program::NOT &&                    \
		    ins[1].m_pairs_with_next && budget > 2)                    \
		{                                                              \
			env->drop_plain(2);                                        \
			budget -= 3;                                               \
			ins = holds ? ins + 3 : code + ins[2].m_target;            \
			SWF_NEXT_ACTION();                                         \
		}                                                              \
		left->assign_plain_bool(holds);                                \
		env->drop_plain(1);                                            \
		--budget;                                                      \
		++ins;                                                         \
		SWF_NEXT_ACTION();                                             \
	} while (0)
	// A push of one plain number and the arithmetic after it: the number is the right operand. Else the
	// push runs alone, then the arithmetic.
#define SWF_ARITHMETIC_NUMBER(result)                                 \
	do                                                                \
	{                                                                 \
		if (!stack_holds_one_with_room(env) || budget < 2)            \
			goto push_value;                                          \
		as_value& left = env->top(0);                                 \
		if (!is_plain_number(left))                                   \
			goto push_value;                                          \
		const double a = left.to_number(), b = ins->m_number;         \
		left.assign_plain_number(result);                             \
		budget -= 2;                                                  \
		ins += 2;                                                     \
		SWF_NEXT_ACTION();                                            \
	} while (0)

	SWF_NEXT_ACTION();
push:
	if (!push_plain_items(env, *ins->m_push))
		goto general;
	--budget;
	++ins;
	SWF_NEXT_ACTION();
push_register:
{
	const as_value* source = register_ptr(env, ins->m_register);
	if (!room_for_one(env) || source == nullptr || !source->is_plain())
		goto general;
	new (env->stack_room()) as_value(as_value::plain_copy(), *source);
	env->commit_stack_room(1);
	--budget;
	++ins;
	SWF_NEXT_ACTION();
}
push_constant:
	if (!room_for_one(env) || m_pool == nullptr || ins->m_target >= m_pool->size())
		goto general;
	new (env->stack_room()) as_value(&(*m_pool)[ins->m_target]);
	env->commit_stack_room(1);
	--budget;
	++ins;
	SWF_NEXT_ACTION();
push_value:
	if (!room_for_one(env))
		goto general;
	new (env->stack_room()) as_value(as_value::plain_copy(), ins->m_push->m_items[0].m_value);
	env->commit_stack_room(1);
	--budget;
	++ins;
	SWF_NEXT_ACTION();
add:
	// Add2 of a text that register r and the stack alone hold, then StoreRegister r and Pop: s += x.
	if (env->stack_size() >= 2 && env->top(1).get_type() == as_value::STRING && ins->m_code == ACTION_ADD2 &&
	    ins[1].m_kind == action_program::STORE_REGISTER && ins[1].m_pairs_with_next)
	{
		const int left = join_into_register(ins[1].m_register, budget);
		if (left >= 0)
		{
			budget = left;
			ins += 3;
			SWF_NEXT_ACTION();
		}
	}
	// Add2 joining texts whose conversions run no script: straight to the join, past the handler's checks.
	if (env->stack_size() >= 2 && ins->m_code == ACTION_ADD2 && joins_without_script(env->top(1), env->top(0)))
	{
		m_pc = ins->m_pc;
		m_next_pc = ins->m_next_pc;
		s_budget_left = budget - 1;
		concatenate();
		goto handler_done;
	}
	SWF_ARITHMETIC(a + b, false);
subtract:
	SWF_ARITHMETIC(a - b, false);
multiply:
	SWF_ARITHMETIC(a * b, false);
less:
	SWF_COMPARISON(a < b);
greater:
	SWF_COMPARISON(a > b);
equals:
	SWF_COMPARISON(a == b);
increment:
decrement:
{
	if (env->stack_size() < 1)
		goto general;
	as_value& value = env->top(0);
	if (!is_plain_number(value))
		goto general;
	value.assign_plain_number(value.to_number() + (ins->m_kind == action_program::INCREMENT ? 1 : -1));
	--budget;
	++ins;
	SWF_NEXT_ACTION();
}
store_register:
{
	// Paired with the Pop after it, which has a plain value to drop.
	if (env->stack_size() < 1)
		goto general;
	as_value* slot = register_ptr(env, ins->m_register);
	as_value& value = env->top(0);
	if (slot != nullptr && value.get_type() == as_value::STRING && ins->m_pairs_with_next && budget > 1 &&
	    !slot->is_object() && !slot->is_property())
	{
		// A text stored and popped: the register takes it from the stack, which keeps nothing to release.
		*slot = static_cast<as_value&&>(value);
		env->drop_plain(1);
		budget -= 2;
		ins += 2;
		SWF_NEXT_ACTION();
	}
	if (slot == nullptr || !slot->is_plain() || !value.is_plain())
		goto general;
	slot->assign_plain(value);
	if (ins->m_pairs_with_next && budget > 1)
	{
		env->drop_plain(1);
		budget -= 2;
		ins += 2;
		SWF_NEXT_ACTION();
	}
	--budget;
	++ins;
	SWF_NEXT_ACTION();
}
pop:
	if (env->stack_size() == 0 || !env->top(0).is_plain())
		goto general;
	env->drop_plain(1);
	--budget;
	++ins;
	SWF_NEXT_ACTION();
branch_if:
{
	if (env->stack_size() < 1)
		goto general;
	const as_value& condition = env->top(0);
	if (!condition.is_bool() || !condition.is_plain())
		goto general;
	const bool taken = condition.to_bool();
	env->drop_plain(1);
	--budget;
	ins = taken ? code + ins->m_target : ins + 1;
	SWF_NEXT_ACTION();
}
jump:
	--budget;
	ins = code + ins->m_target;
	SWF_NEXT_ACTION();
get_variable:
	if (env->stack_size() < 1)
		goto general;
	{
		// A name the cache knows, whose slot holds a plain value: the copy needs nothing of the handler.
		as_value& name = env->top(0);
		variable_cache::answer found;
		if (cached_variable(name, &found) && found.m_slot->is_plain())
		{
			name.assign_plain(*found.m_slot);
			if (!found.m_local)
				name.set_flags(0);
			--budget;
			++ins;
			SWF_NEXT_ACTION();
		}
	}
	m_pc = ins->m_pc;
	m_next_pc = ins->m_next_pc;
	s_budget_left = budget - 1;
	action_get_variable();
	goto handler_done;
set_variable:
	if (env->stack_size() < 2)
		goto general;
	m_pc = ins->m_pc;
	m_next_pc = ins->m_next_pc;
	s_budget_left = budget - 1;
	action_set_variable();
	goto handler_done;
modulo:
	SWF_ARITHMETIC(remainder_of(a, b), b == 0); // a zero divisor gives undefined
logical_not:
{
	if (env->stack_size() < 1)
		goto general;
	as_value& value = env->top(0);
	if (!value.is_plain())
		goto general;
	const bool result = !value.to_bool();
	if (ins->m_pairs_with_next && budget > 1)
	{
		env->drop_plain(1);
		budget -= 2;
		ins = result ? code + ins[1].m_target : ins + 2;
		SWF_NEXT_ACTION();
	}
	value.assign_plain_bool(result);
	--budget;
	++ins;
	SWF_NEXT_ACTION();
}
get_member:
	if (env->stack_size() < 2)
		goto general;
	if (const as_value* slot = member_slot_at(1, 0, member_site(ins->m_target)))
	{
		if (slot->is_plain())
		{
			{
				// Copied before the object leaves the stack: that may be its last reference. Scoped, as no
				// value with a destructor may stay alive across the jump to the next action.
				as_value result(as_value::plain_copy(), *slot);
				result.set_flags(0); // flags describe the member, not a value read from it
				as_value& object = env->top(1);
				object.drop_refs();
				object.assign_plain(result);
			}
			env->drop_plain(1); // the name, pool text
			--budget;
			++ins;
			SWF_NEXT_ACTION();
		}
	}
	else if (string_length_member())
	{
		--budget;
		++ins;
		SWF_NEXT_ACTION();
	}
	m_pc = ins->m_pc;
	m_next_pc = ins->m_next_pc;
	s_budget_left = budget - 1;
	action_get_member();
	goto handler_done;
set_member:
	if (env->stack_size() < 3)
		goto general;
	if (as_value* slot = member_slot_at(2, 1, member_site(ins->m_target)))
	{
		// A plain value over a plain, writable member of an object with no watches: the bits are copied.
		as_object* const object = env->top(2).to_object();
		const as_value& value = env->top(0);
		if (value.is_plain() && value.get_type() != as_value::STRING_PTR && slot->is_plain() &&
		    !slot->is_readonly() && object->m_watch == nullptr)
		{
			object->notify_set_member(rt_stringi::view(env->top(1).to_tu_string()), value);
			slot->assign_plain(value);
			env->top(2).drop_refs(); // the object; the name and the value are plain
			env->drop_plain(3);
			--budget;
			++ins;
			SWF_NEXT_ACTION();
		}
	}
	m_pc = ins->m_pc;
	m_next_pc = ins->m_next_pc;
	s_budget_left = budget - 1;
	action_set_member();
	goto handler_done;
step_register:
{
	// The register's number stepped where it lies: the stack is left as the four actions leave it. With
	// the Jump after them, the turn goes on at its destination.
	as_value* const slot = register_ptr(env, ins->m_register);
	const int actions = ins->m_pairs_with_next ? 5 : 4;
	if (slot == nullptr || !is_plain_number(*slot) || budget < actions || env->stack_size() >= MAX_STACK_SIZE)
		goto push_register;
	slot->assign_plain_number(slot->to_number() + ins->m_number);
	budget -= actions;
	ins = ins->m_pairs_with_next ? code + ins[4].m_target : ins + 4;
	SWF_NEXT_ACTION();
}
add_number:
	SWF_ARITHMETIC_NUMBER(a + b);
subtract_number:
	SWF_ARITHMETIC_NUMBER(a - b);
multiply_number:
	SWF_ARITHMETIC_NUMBER(a * b);
modulo_number:
	SWF_ARITHMETIC_NUMBER(remainder_of(a, b)); // the divisor is not zero
pushed_test:
{
	// The last two items compared where they lie; neither reaches the stack.
	double a, b;
	if (budget < 2 || !pushed_number_pair(env, *ins->m_push, false, &a, &b))
		goto push;
	const int before = ins->m_push->m_whole_count - 2; // the items built below the two
	const instruction* const test = ins + 1;
	const bool holds = test->m_kind == action_program::LESS    ? a < b
	                   : test->m_kind == action_program::GREATER ? a > b
	                                                             : a == b;
	if (test->m_pairs_with_next && budget > 2)
	{
		env->commit_stack_room(before);
		budget -= 3;
		ins = holds ? code + test[1].m_target : test + 2;
		SWF_NEXT_ACTION();
	}
	if (test[1].m_kind == action_program::NOT && test[1].m_pairs_with_next && budget > 3)
	{
		env->commit_stack_room(before);
		budget -= 4;
		ins = holds ? test + 3 : code + test[2].m_target;
		SWF_NEXT_ACTION();
	}
	new (env->stack_room() + before) as_value(holds);
	env->commit_stack_room(before + 1);
	budget -= 2;
	ins = test + 1;
	SWF_NEXT_ACTION();
}
pushed_arithmetic:
{
	// The last two items' result pushed in their place.
	const int operation = ins[1].m_kind;
	double a, b;
	if (budget < 2 || !pushed_number_pair(env, *ins->m_push, operation == action_program::MODULO, &a, &b))
		goto push;
	const double result = operation == action_program::ADD        ? a + b
	                      : operation == action_program::SUBTRACT ? a - b
	                      : operation == action_program::MULTIPLY ? a * b
	                                                              : remainder_of(a, b);
	const int before = ins->m_push->m_whole_count - 2;
	new (env->stack_room() + before) as_value(result);
	env->commit_stack_room(before + 1);
	budget -= 2;
	ins += 2;
	SWF_NEXT_ACTION();
}
pushed_member:
{
	// The member read where the register lies; neither the register's value nor the name reaches the stack.
	const action_buffer::push_action& action = *ins->m_push;
	const int before = action.m_whole_count - 2; // the items built below the two
	const action_buffer::push_item& name_item = action.m_items[before + 1];
	const as_value* const object = register_ptr(env, action.m_items[before].m_index);
	// Room as the push would need it: a push past the stack's limit stops the run.
	if (object == nullptr || budget < 2 || m_pool == nullptr || name_item.m_index >= m_pool->size() ||
	    !room_for(env, before + 2))
		goto push;
	{
		// Scoped: no value with a destructor may stay alive across the jump to the next action.
		const as_value name(&(*m_pool)[name_item.m_index]);
		as_value result;
		if (const as_value* slot = member_slot_of(*object, name, member_site(ins[1].m_target)))
		{
			if (!slot->is_plain())
				goto push;
			result.assign_plain(*slot);
			result.set_flags(0); // flags describe the member, not a value read from it
		}
		else if (reads_text_length(*object, name))
		{
			// As the builtin getter answers, in bytes; the text's flags stay, as they do on its copy.
			result.assign_plain_number(object->to_tu_string().size());
			result.set_flags(object->get_flags());
		}
		else
			goto push;
		if (!build_plain_items(env, action.m_items.data(), before, env->stack_room()))
			goto push;
		new (env->stack_room() + before) as_value(as_value::plain_copy(), result);
	}
	env->commit_stack_room(before + 1);
	budget -= 2;
	ins += 2;
	SWF_NEXT_ACTION();
}
join_pushed:
{
	const action_buffer::push_item& item = ins->m_push->m_items[0];
	if (!stack_holds_one_with_room(env) || budget < 2 || !appended_pushed_item(item))
	{
		// The push alone, by its own kind.
		switch (item.m_source)
		{
		case action_buffer::push_item::REGISTER:
			goto push_register;
		case action_buffer::push_item::CONSTANT:
			goto push_constant;
		case action_buffer::push_item::PLAIN_VALUE:
			goto push_value;
		case action_buffer::push_item::VALUE:
			goto push;
		}
	}
	// The Add2's work is charged as its handler's would be.
	s_budget_left = budget - 2;
	if (work_meter::pending() >= BYTES_PER_ACTION)
		charge_work();
	budget = s_budget_left;
	ins += 2;
	SWF_NEXT_ACTION();
}
general:
	s_budget_left = budget - 1;
	run_handler(*ins);
handler_done:
	if (work_meter::pending() >= BYTES_PER_ACTION)
		charge_work();
	budget = s_budget_left;
	if (!m_attention && m_next_pc == ins->m_next_pc)
	{
		++ins;
		SWF_NEXT_ACTION();
	}
	{
		const int next = m_next_pc;
		const int next_index = next == ins->m_next_pc ? int(ins - code) + 1 : m_program->index_of(next);
		if (m_attention || next_index < 0)
		{
			s_budget_left = budget;
			*pc = next;
			return next_index;
		}
		ins = code + next_index;
		SWF_NEXT_ACTION();
	}
#undef SWF_ARITHMETIC_NUMBER
#undef SWF_COMPARISON
#undef SWF_ARITHMETIC
#undef SWF_NEXT_ACTION
leave:
	s_budget_left = budget;
	*pc = ins->m_pc;
	return int(ins - code);
}

void avm1_interpreter::run_handler(const action_program::instruction& ins)
{
	m_pc = ins.m_pc;
	m_next_pc = ins.m_next_pc;
	if (ins.m_code >= LONG_ACTION_FIRST)
	{
		m_payload = ins.m_pc + 3;
		m_payload_end = ins.m_next_pc;
		m_payload_ok = true;
	}
	const action_entry& entry = m_table[ins.m_code];
	if (m_env->stack_size() < entry.m_operands)
		fill_missing_operands(entry.m_operands);
	entry.m_handler(*this);
}

// ---- Try blocks and thrown values

void avm1_interpreter::raise(const as_value& value)
{
	s_thrown.m_active = true;
	s_thrown.m_value = value;
	s_thrown.m_value.own_text(); // the value may outlive the constant pool it points into
	m_attention = true;
}

void avm1_interpreter::settle_try_blocks()
{
	while (!m_try.empty())
	{
		try_block& block = m_try.back();
		if (block.m_state == try_block::IN_TRY && m_pc == block.m_try_end)
		{
			// The try block ran to its end: the catch block is skipped.
			m_pc = block.m_catch_end;
			block.m_state = try_block::IN_FINALLY;
			continue;
		}
		if (m_pc >= block.m_try_start && m_pc < block.m_finally_end)
		{
			// Reached by running on from the catch block, or by the jump over it that ends a try block.
			if (m_pc >= block.m_catch_end)
				block.m_state = try_block::IN_FINALLY;
			return;
		}
		// Done, or left by a jump; a jump out of the blocks does not run the finally block.
		const bool finished = m_pc == block.m_finally_end;
		const bool rethrow = finished && block.m_rethrow;
		const bool returning = finished && block.m_returning;
		const as_value pending = block.m_pending;
		m_try.resize(m_try.size() - 1);
		if (returning)
		{
			finish_return();
			return;
		}
		if (rethrow)
		{
			s_thrown.m_active = true;
			s_thrown.m_value = pending;
			catch_thrown_value();
			return;
		}
	}
}

void avm1_interpreter::catch_thrown_value()
{
	while (!m_try.empty())
	{
		try_block& block = m_try.back();
		const bool in_try = block.m_state == try_block::IN_TRY;
		if (in_try && block.m_has_catch)
		{
			const as_value value = s_thrown.m_value;
			s_thrown.m_active = false;
			s_thrown.m_value.set_undefined();
			block.m_state = try_block::IN_CATCH;
			m_pc = block.m_try_end;
			bind_caught_value(block, value);
			return;
		}
		if (block.m_state != try_block::IN_FINALLY && block.m_has_finally)
		{
			block.m_pending = s_thrown.m_value;
			block.m_rethrow = true;
			s_thrown.m_active = false;
			s_thrown.m_value.set_undefined();
			block.m_state = try_block::IN_FINALLY;
			m_pc = block.m_catch_end;
			return;
		}
		// Thrown from the catch block without a finally block, or from the finally block: the next
		// block out takes it.
		m_try.resize(m_try.size() - 1);
	}
	end_run();
}

void avm1_interpreter::finish_return()
{
	while (!m_try.empty())
	{
		try_block& block = m_try.back();
		if (block.m_has_finally && block.m_state != try_block::IN_FINALLY)
		{
			block.m_returning = true;
			block.m_rethrow = false;
			block.m_state = try_block::IN_FINALLY;
			m_next_pc = m_pc = block.m_catch_end;
			return;
		}
		m_try.resize(m_try.size() - 1);
	}
	end_run();
}

void avm1_interpreter::bind_caught_value(const try_block& block, const as_value& value)
{
	if (block.m_catch_register < 0)
	{
		m_env->set_variable(block.m_catch_name, value, m_with);
		return;
	}
	if (as_value* slot = register_slot(block.m_catch_register, "catch"))
		*slot = value;
}

void avm1_interpreter::refuse(const char* what)
{
	log_error("error: action 0x%02X at %d: %s; run stopped\n", current_code(), m_pc, what);
	end_run();
}

character* avm1_interpreter::target() const
{
	return m_env->get_target();
}

// ---- Payload reading

bool avm1_interpreter::payload_string_view(const char** out)
{
	const void* end = std::memchr(m_bytes + m_payload, 0, size_t(m_payload_end - m_payload));
	if (end == nullptr)
	{
		m_payload_ok = false;
		return false;
	}
	*out = reinterpret_cast<const char*>(m_bytes + m_payload);
	m_payload = int(static_cast<const unsigned char*>(end) - m_bytes) + 1;
	return true;
}

bool avm1_interpreter::payload_string(rt_string* out)
{
	const char* text = nullptr;
	if (!payload_string_view(&text))
		return false;
	*out = text;
	return true;
}

// ---- Stack helpers

int avm1_interpreter::stack_count(int n, int values_per_item, const char* action)
{
	const int count = top(n).to_int();
	const int available = (m_env->stack_size() - 1 - n) / values_per_item;
	if (count >= 0 && count <= available)
		return count;
	const int used = count < 0 ? 0 : available;
	log_error("error: %s count %d does not fit the stack; using %d\n", action, count, used);
	return used;
}

// ---- Shared rules

as_value* avm1_interpreter::register_slot(int n, const char* what)
{
	as_value* slot = register_ptr(n);
	if (slot == nullptr)
	{
		if (m_is_function2)
			log_error("%s[%d] -- register outside this function's registers!\n", what, n);
		else
			log_error("%s[%d] -- register out of bounds!\n", what, n);
	}
	return slot;
}

void avm1_interpreter::fs_command_or_load(const rt_string& url, const as_value& target_value)
{
	static const char k_prefix[] = "FSCommand:";
	if (std::strncmp(url.c_str(), k_prefix, sizeof k_prefix - 1) != 0)
	{
		m_env->load_file(url.c_str(), target_value);
		return;
	}
	fscommand_callback handler = get_fscommand_callback();
	if (handler == nullptr)
		return;
	character* movie = target() != nullptr ? target()->get_root_movie() : nullptr;
	if (movie == nullptr && m_env->get_root() != nullptr)
		movie = m_env->get_root()->get_root_movie();
	const rt_string argument = target_value.to_tu_string();
	handler(movie, url.c_str() + sizeof k_prefix - 1, argument.c_str());
}

// ---- Long actions

void avm1_interpreter::action_goto_frame()
{
	const int frame = payload_u16();
	if (m_payload_ok && target() != nullptr)
		target()->goto_frame(frame);
}

void avm1_interpreter::action_get_url()
{
	rt_string url;
	rt_string target_name;
	if (!payload_string(&url) || !payload_string(&target_name))
		return;
	fs_command_or_load(url, as_value(target_name));
}

void avm1_interpreter::action_store_register()
{
	if (m_payload >= m_payload_end)
		return;
	as_value* slot = register_ptr(m_bytes[m_payload]);
	const as_value& value = m_env->top(0); // the table row reads one value
	if (slot == nullptr || !slot->is_plain() || !value.is_plain())
		return store_register_general();
	slot->assign_plain(value);
}

void avm1_interpreter::store_register_general()
{
	if (as_value* slot = register_slot(m_bytes[m_payload], "store_register"))
		*slot = m_env->top(0);
}

void avm1_interpreter::action_constant_pool()
{
	m_pool_index = m_buffer.find_or_build_pool(m_pc, m_next_pc);
	m_pool = m_buffer.pool_strings(m_pool_index);
}

void avm1_interpreter::action_set_target()
{
	rt_string name;
	if (payload_string(&name))
		m_env->set_target(as_value(name), start_target());
}

void avm1_interpreter::action_goto_label()
{
	const char* label = nullptr;
	if (payload_string_view(&label) && target() != nullptr)
		target()->goto_labeled_frame(label);
}

void avm1_interpreter::action_wait_for_frame2()
{
	// Movies are read whole before they play, so every frame counts as loaded: nothing is skipped.
	drop(1);
}

void avm1_interpreter::action_with()
{
	const int block_size = payload_u16();
	as_object* object = top(0).to_object();
	// The entry holds the object from here on, so it may leave the stack.
	if (m_payload_ok && m_with.size() < MAX_WITH_DEPTH)
	{
		m_with.push_back(with_stack_entry(object, m_next_pc + block_size));
		m_attention = true;
		// The block's object answers names before the variables the cache knows.
		variable_cache::note_scope_change();
	}
	drop(1);
}

void avm1_interpreter::action_push()
{
	const action_buffer::push_action* action = m_pc < m_push_positions ? m_pushes[m_pc] : nullptr;
	if (action == nullptr)
		return push_undecoded();
	// Anything but the common push (a value with text, a missing register or constant, a stack that must
	// grow or is full) sends the whole action the general way, which builds every item again.
	if (!push_plain_items(m_env, *action))
		push_items(*action);
}

void avm1_interpreter::push_undecoded()
{
	const action_buffer::push_action& action = m_buffer.push_items_at(m_pc, m_payload, m_payload_end);
	m_pushes = m_buffer.decoded_pushes();
	m_push_positions = m_buffer.decoded_push_positions();
	push_items(action);
}

void avm1_interpreter::push_items(const action_buffer::push_action& action)
{
	const int count = action.m_items.size();
	// One look at the room covers the whole action.
	if (count > MAX_STACK_SIZE - m_env->stack_size() || !m_env->make_stack_room(count))
	{
		push_onto_full_stack(action);
		return;
	}
	const array<rt_string>* pool = m_pool;
	for (int i = 0; i < count; ++i)
		push_in_room(action.m_items[i], pool);
	if (action.m_cut_at >= 0)
		log_error("error: push item at %d runs past the end of its action\n", action.m_cut_at);
}

void avm1_interpreter::push_onto_full_stack(const action_buffer::push_action& action)
{
	const int room = MAX_STACK_SIZE - m_env->stack_size();
	const int fitting = room < 0 ? 0 : (room < action.m_items.size() ? room : action.m_items.size());
	if (m_env->make_stack_room(fitting))
	{
		for (int i = 0; i < fitting; ++i)
			push_in_room(action.m_items[i], m_pool);
	}
	refuse("the value stack is full");
}

void avm1_interpreter::push_missing_constant(int index)
{
	log_error("error: dict_lookup(%d) is out of bounds!\n", index);
	m_env->emplace_in_room(0);
}

void avm1_interpreter::action_jump()
{
	const int offset = int16_t(payload_u16());
	const int destination = m_next_pc + offset;
	if (!m_payload_ok)
		return;
	if (destination < m_start_pc)
	{
		// A jump before the section's start would run bytes that are not this code.
		log_error("branch to offset %d -- this section starts at %d\n", destination, m_start_pc);
		end_run();
		return;
	}
	m_next_pc = destination;
}

void avm1_interpreter::action_get_url2()
{
	const as_value target_value = top(0);
	const rt_string url = text_at(1);
	fs_command_or_load(url, target_value);
	drop(2);
}

void avm1_interpreter::action_if()
{
	const as_value& condition = m_env->top(0); // the table row reads one value
	if (!condition.is_bool() || !condition.is_plain() || m_payload_end - m_payload < 2)
		return if_general();
	const bool taken = condition.to_bool();
	m_env->drop_plain(1);
	if (!taken)
		return;
	const int destination = m_next_pc + int16_t(m_bytes[m_payload] | (m_bytes[m_payload + 1] << 8));
	if (destination > m_stop_pc || destination < m_start_pc)
		return branch_outside_section(destination);
	m_next_pc = destination;
}

void avm1_interpreter::if_general()
{
	const int offset = int16_t(payload_u16());
	const bool taken = m_env->top(0).to_bool();
	drop(1);
	if (!taken || !m_payload_ok)
		return;
	const int destination = m_next_pc + offset;
	if (destination > m_stop_pc || destination < m_start_pc)
		return branch_outside_section(destination);
	m_next_pc = destination;
}

void avm1_interpreter::branch_outside_section(int destination)
{
	log_error("branch to offset %d -- this section only runs to %d\n", destination, m_stop_pc);
	end_run();
}

void avm1_interpreter::action_call()
{
	if (target() != nullptr)
		target()->call_frame_actions(top(0));
	drop(1);
}

// Intended: wrong result: a try block is run as one, as skipping the action ran every catch block after its try block.
void avm1_interpreter::action_try()
{
	try_block block;
	const int flags = payload_u8();
	const int try_size = payload_u16();
	const int catch_size = payload_u16();
	const int finally_size = payload_u16();
	if ((flags & TRY_CATCH_IN_REGISTER) != 0)
		block.m_catch_register = payload_u8();
	else
		payload_string(&block.m_catch_name);
	block.m_try_start = m_next_pc;
	block.m_try_end = block.m_try_start + try_size;
	block.m_catch_end = block.m_try_end + catch_size;
	block.m_finally_end = block.m_catch_end + finally_size;
	block.m_has_catch = (flags & TRY_HAS_CATCH) != 0;
	block.m_has_finally = (flags & TRY_HAS_FINALLY) != 0;
	if (!m_payload_ok)
	{
		refuse("try record is truncated");
		return;
	}
	if (block.m_finally_end > m_stop_pc)
	{
		refuse("try blocks run past the end of their section");
		return;
	}
	m_try.push_back(block);
	m_attention = true;
}

void avm1_interpreter::action_goto_frame2()
{
	const int play_flag = payload_u8();
	const as_value frame = top(0);
	goto_frame_value(frame, play_flag != 0);
	drop(1);
}

void avm1_interpreter::goto_frame_value(const as_value& frame, bool play)
{
	character* t = target();
	if (t == nullptr)
		return;
	if (frame.is_number())
	{
		const double number = frame.to_number();
		if (number != number)
			return;
		// The number is passed on as the script wrote it; goto_frame decides how it counts.
		t->goto_frame(frame.to_int());
	}
	else if (frame.is_string())
	{
		const rt_string label = frame.to_tu_string();
		if (!t->goto_labeled_frame(label.c_str()))
		{
			double number = 0;
			if (!string_to_number(&number, label.c_str()))
				return;
			t->goto_frame(as_value(number).to_int());
		}
	}
	else
	{
		return;
	}
	t->set_play_state(play ? character::PLAY : character::STOP);
}

void avm1_interpreter::action_define_function()
{
	define_function(false);
}

void avm1_interpreter::action_define_function2()
{
	define_function(true);
}

void avm1_interpreter::define_function(bool is_function2)
{
	rt_string name;
	payload_string(&name);
	const int arg_count = payload_u16();
	int register_count = 0;
	int flags = 0;
	if (is_function2)
	{
		register_count = payload_u8();
		flags = payload_u16();
	}
	array<as_s_function::arg_spec> args;
	for (int i = 0; i < arg_count && m_payload_ok; ++i)
	{
		as_s_function::arg_spec arg;
		arg.m_register = is_function2 ? payload_u8() : 0;
		payload_string(&arg.m_name);
		args.push_back(arg);
	}
	const int code_size = payload_u16();
	if (!m_payload_ok)
	{
		refuse("function record is truncated");
		return;
	}
	const int body_start = m_next_pc;
	if (body_start + code_size > m_stop_pc)
	{
		refuse("function body runs past the end of its section");
		return;
	}
	m_next_pc = body_start + code_size;

	if (name.size() != 0)
	{
		as_value existing;
		m_env->get_member(rt_stringi(name), &existing);
		as_s_function* reused = cast_to<as_s_function>(existing.to_object());
		if (reused != nullptr && reused->m_action_buffer.shares_data_with(m_buffer) && reused->m_start_pc == body_start)
			return;
	}
	action_buffer body = m_buffer;
	body.m_pool_index = m_pool_index;
	as_s_function* func = new as_s_function(m_env->get_player(), &body, body_start, m_with);
	const smart_ptr<as_s_function> hold(func);
	func->m_target = static_cast<as_object*>(target());
	func->m_args = args;
	func->m_length = code_size;
	func->m_is_function2 = is_function2;
	func->m_local_register_count = uint8_t(register_count);
	func->m_function2_flags = uint16_t(flags);
	if (name.size() == 0)
		push(as_value(static_cast<as_object*>(func)));
	else
		m_env->set_member(rt_stringi(name), as_value(static_cast<as_object*>(func)));
}

// ---- The opcode table

const avm1_interpreter::action_entry* avm1_interpreter::opcode_table()
{
	struct row
	{
		uint8_t m_code;
		handler m_handler;
		int8_t m_operands;
	};
	// Each row calls its action through a plain function (the action inlined into it), which costs one
	// indirect call where a member pointer costs a test and an adjustment more.
	static const row k_rows[] = {
		{0x00, thunk<&avm1_interpreter::action_end>, 0},
		{0x04, thunk<&avm1_interpreter::action_next_frame>, 0},
		{0x05, thunk<&avm1_interpreter::action_prev_frame>, 0},
		{0x06, thunk<&avm1_interpreter::action_play>, 0},
		{0x07, thunk<&avm1_interpreter::action_stop>, 0},
		{0x08, thunk<&avm1_interpreter::not_implemented>, 0},
		{0x09, thunk<&avm1_interpreter::action_stop_sounds>, 0},
		{0x0A, thunk<&avm1_interpreter::action_add>, 2},
		{0x0B, thunk<&avm1_interpreter::action_subtract>, 2},
		{0x0C, thunk<&avm1_interpreter::action_multiply>, 2},
		{0x0D, thunk<&avm1_interpreter::action_divide>, 2},
		{0x0E, thunk<&avm1_interpreter::action_equals>, 2},
		{0x0F, thunk<&avm1_interpreter::action_less>, 2},
		{0x10, thunk<&avm1_interpreter::action_and>, 2},
		{0x11, thunk<&avm1_interpreter::action_or>, 2},
		{0x12, thunk<&avm1_interpreter::action_not>, 1},
		{0x13, thunk<&avm1_interpreter::action_string_equals>, 2},
		{0x14, thunk<&avm1_interpreter::action_string_length>, 1},
		{0x15, thunk<&avm1_interpreter::action_string_extract>, 3},
		{0x17, thunk<&avm1_interpreter::action_pop>, 0},
		{0x18, thunk<&avm1_interpreter::action_to_integer>, 1},
		{0x1C, thunk<&avm1_interpreter::action_get_variable>, 1},
		{0x1D, thunk<&avm1_interpreter::action_set_variable>, 2},
		{0x20, thunk<&avm1_interpreter::action_set_target2>, 1},
		{0x21, thunk<&avm1_interpreter::action_string_add>, 2},
		{0x22, thunk<&avm1_interpreter::action_get_property>, 2},
		{0x23, thunk<&avm1_interpreter::action_set_property>, 3},
		{0x24, thunk<&avm1_interpreter::action_clone_sprite>, 3},
		{0x25, thunk<&avm1_interpreter::action_remove_sprite>, 1},
		{0x26, thunk<&avm1_interpreter::action_trace>, 1},
		{0x27, thunk<&avm1_interpreter::action_start_drag>, 3},
		{0x28, thunk<&avm1_interpreter::action_end_drag>, 0},
		{0x29, thunk<&avm1_interpreter::action_string_less>, 2},
		{0x2A, thunk<&avm1_interpreter::action_throw>, 1},
		{0x2B, thunk<&avm1_interpreter::action_cast_op>, 2},
		{0x2C, thunk<&avm1_interpreter::not_implemented>, 0},
		{0x30, thunk<&avm1_interpreter::action_random_number>, 1},
		{0x31, thunk<&avm1_interpreter::not_implemented>, 0},
		{0x32, thunk<&avm1_interpreter::action_char_to_ascii>, 1},
		{0x33, thunk<&avm1_interpreter::action_ascii_to_char>, 1},
		{0x34, thunk<&avm1_interpreter::action_get_time>, 0},
		{0x35, thunk<&avm1_interpreter::not_implemented>, 0},
		{0x37, thunk<&avm1_interpreter::not_implemented>, 0},
		{0x3A, thunk<&avm1_interpreter::action_delete>, 2},
		{0x3B, thunk<&avm1_interpreter::action_delete2>, 1},
		{0x3C, thunk<&avm1_interpreter::action_define_local>, 2},
		{0x3D, thunk<&avm1_interpreter::action_call_function>, 2},
		{0x3E, thunk<&avm1_interpreter::action_return>, 1},
		{0x3F, thunk<&avm1_interpreter::action_modulo>, 2},
		{0x40, thunk<&avm1_interpreter::action_new_object>, 2},
		{0x41, thunk<&avm1_interpreter::action_define_local2>, 1},
		{0x42, thunk<&avm1_interpreter::action_init_array>, 1},
		{0x43, thunk<&avm1_interpreter::action_init_object>, 1},
		{0x44, thunk<&avm1_interpreter::action_type_of>, 1},
		{0x45, thunk<&avm1_interpreter::not_implemented>, 0},
		{0x46, thunk<&avm1_interpreter::action_enumerate>, 1},
		{0x47, thunk<&avm1_interpreter::action_add2>, 2},
		{0x48, thunk<&avm1_interpreter::action_less2>, 2},
		{0x49, thunk<&avm1_interpreter::action_equals>, 2},
		{0x4A, thunk<&avm1_interpreter::action_to_number>, 1},
		{0x4B, thunk<&avm1_interpreter::action_to_string>, 1},
		{0x4C, thunk<&avm1_interpreter::action_push_duplicate>, 1},
		{0x4D, thunk<&avm1_interpreter::action_stack_swap>, 2},
		{0x4E, thunk<&avm1_interpreter::action_get_member>, 2},
		{0x4F, thunk<&avm1_interpreter::action_set_member>, 3},
		{0x50, thunk<&avm1_interpreter::action_increment>, 1},
		{0x51, thunk<&avm1_interpreter::action_decrement>, 1},
		{0x52, thunk<&avm1_interpreter::action_call_method>, 3},
		{0x53, thunk<&avm1_interpreter::action_new_method>, 3},
		{0x54, thunk<&avm1_interpreter::action_instance_of>, 2},
		{0x55, thunk<&avm1_interpreter::action_enumerate2>, 1},
		{0x60, thunk<&avm1_interpreter::action_bit_and>, 2},
		{0x61, thunk<&avm1_interpreter::action_bit_or>, 2},
		{0x62, thunk<&avm1_interpreter::action_bit_xor>, 2},
		{0x63, thunk<&avm1_interpreter::action_bit_lshift>, 2},
		{0x64, thunk<&avm1_interpreter::action_bit_rshift>, 2},
		{0x65, thunk<&avm1_interpreter::action_bit_urshift>, 2},
		{0x66, thunk<&avm1_interpreter::action_equals>, 2},
		{0x67, thunk<&avm1_interpreter::action_greater>, 2},
		{0x68, thunk<&avm1_interpreter::action_string_greater>, 2},
		{0x69, thunk<&avm1_interpreter::action_extends>, 2},
		{0x81, thunk<&avm1_interpreter::action_goto_frame>, 0},
		{0x83, thunk<&avm1_interpreter::action_get_url>, 0},
		{0x87, thunk<&avm1_interpreter::action_store_register>, 1},
		{0x88, thunk<&avm1_interpreter::action_constant_pool>, 0},
		{0x8B, thunk<&avm1_interpreter::action_set_target>, 0},
		{0x8C, thunk<&avm1_interpreter::action_goto_label>, 0},
		{0x8D, thunk<&avm1_interpreter::action_wait_for_frame2>, 1},
		{0x8E, thunk<&avm1_interpreter::action_define_function2>, 0},
		{0x8F, thunk<&avm1_interpreter::action_try>, 0},
		{0x94, thunk<&avm1_interpreter::action_with>, 1},
		{0x96, thunk<&avm1_interpreter::action_push>, 0},
		{0x99, thunk<&avm1_interpreter::action_jump>, 0},
		{0x9A, thunk<&avm1_interpreter::action_get_url2>, 2},
		{0x9B, thunk<&avm1_interpreter::action_define_function>, 0},
		{0x9D, thunk<&avm1_interpreter::action_if>, 1},
		{0x9E, thunk<&avm1_interpreter::action_call>, 1},
		{0x9F, thunk<&avm1_interpreter::action_goto_frame2>, 1},
	};
	static action_entry s_table[256];
	static bool s_filled = false;
	if (!s_filled)
	{
		for (int code = 0; code < 256; ++code)
			s_table[code].m_handler = thunk<&avm1_interpreter::action_unknown>;
		for (const row& r : k_rows)
		{
			s_table[r.m_code].m_handler = r.m_handler;
			s_table[r.m_code].m_operands = r.m_operands;
		}
		s_filled = true;
	}
	return s_table;
}
} // namespace swf
