// ActionScript 3 methods: reading a method record and body, setting up a call, and the interpreter of the
// few opcodes that constructing a document class, registering frame scripts and calling methods by name
// need.
#include "avm/as_3_function.h"

#include "avm/abc_def.h"
#include "avm/abc_reader.h"
#include "avm/as_environment.h"
#include "avm/call_method.h"
#include "avm/fn_call.h"
#include "avm/script_call_depth.h"
#include "base/log.h"
#include "display/character.h"
#include "player/player.h"

namespace swf
{
namespace
{
//! Only getlocal_0 to getlocal_3 read registers, so no call needs more than four, whatever local count
//! the body claims.
const int k_registers_read = 4;

// The fewest bytes of an option and of an exception record.
const int k_min_option_bytes = 2;
const int k_min_exception_bytes = 5;
} // namespace

//! The state of one call of execute.
struct as_3_function::frame
{
	// The three arrays are references to those passed to execute, so what one opcode pushes or
	// pops is what the next one finds.
	array<as_value>& registers;
	array<as_value>& stack;
	array<as_value>& scope;
	as_value* result;
	abc_def* abc;
	// Index in m_code of the next unread byte. When a handler starts it stands just past the
	// opcode, and the handler must move it past its own operands, or the loop would run an operand
	// byte as an opcode.
	int pc;
	// Kept for the log lines and for op_getlocal_n, which serves four opcodes and tells them apart
	// by it.
	int opcode;
};

// Each handler returns true to go on with the next opcode and false to end the method, be it a
// normal return or an error.
const as_3_function::opcode_row as_3_function::s_opcodes[] = {
	{0x24, &as_3_function::op_pushbyte},
	{0x2C, &as_3_function::op_pushstring},
	{0x2D, &as_3_function::op_pushint},
	{0x2F, &as_3_function::op_pushdouble},
	{0x30, &as_3_function::op_pushscope},
	{0x47, &as_3_function::op_returnvoid},
	{0x49, &as_3_function::op_constructsuper},
	{0x4F, &as_3_function::op_callpropvoid},
	{0x5D, &as_3_function::op_findproperty}, // findpropstrict
	{0x5E, &as_3_function::op_findproperty},
	{0x60, &as_3_function::op_getlex},
	{0x66, &as_3_function::op_getproperty},
	{0x68, &as_3_function::op_initproperty},
	{0xD0, &as_3_function::op_getlocal_n},
	{0xD1, &as_3_function::op_getlocal_n},
	{0xD2, &as_3_function::op_getlocal_n},
	{0xD3, &as_3_function::op_getlocal_n},
};

// Seven bits a byte, the lowest first, and a set high bit means that more follow. The bytes AC 02
// give 0x2C + (2 << 7) = 300 and a return of 2.
int read_vu30(int& value, const unsigned char* p, const unsigned char* end)
{
	uint32_t result = 0;
	for (int i = 0; i < 5; ++i)
	{
		if (p + i >= end)
			return 0;
		// The fifth byte's bits beyond 32 fall off the shift: it gives its low four bits only.
		result |= uint32_t(p[i] & 0x7F) << (7 * i);
		// The fifth byte ends the number even with its high bit set, so no more than five bytes
		// are taken.
		if ((p[i] & 0x80) == 0 || i == 4)
		{
			// Written on success only. The top bit may be set: FF FF FF FF 0F gives -1, so callers
			// must expect negative counts and indexes.
			value = static_cast<int>(result);
			return i + 1;
		}
	}
	return 0;
}

as_3_function::as_3_function(abc_def* block, int method_index, player* owner)
	: as_function(owner), m_abc(block), m_method_index(method_index)
{
	builtin_member("prototype", as_value(new as_object(owner)));
}

as_3_function::~as_3_function()
{
}

// The fields are read strictly in the order of the record, and the flags decide which optional
// parts follow. A field left out or moved would shift the reading of all that come after it.
void as_3_function::read(abc_reader& in)
{
	const uint32_t param_count = in.u30();
	m_return_type = in.s30();
	read_records(in, in.bound(param_count, 1), &m_param_type, [&](int32_t& type) { type = in.s30(); });
	m_name = in.s30();
	m_flags = uint8_t(in.u8());
	if (m_flags & HAS_OPTIONAL)
	{
		read_records(in, in.count(k_min_option_bytes), &m_options, [&](option_detail& option) {
			option.m_value = in.s30();
			option.m_kind = uint8_t(in.u8());
		});
	}
	// Parameter names serve debuggers only; one per parameter, as many as the record claims.
	if (m_flags & HAS_PARAM_NAMES)
		for (int i = 0, n = in.bound(param_count, 1); i < n && !in.exhausted(); ++i)
			in.u30();
}

void as_3_function::read_body(abc_reader& in)
{
	m_max_stack = in.s30();
	m_local_count = in.s30();
	m_init_scope_depth = in.s30();
	m_max_scope_depth = in.s30();
	// The code grows only with the bytes really there, whatever length it claims.
	const int code_length = in.count(1);
	// The code, exceptions and traits are emptied before they are filled, so a second body
	// replaces the first one.
	m_code.resize(0);
	in.bytes(&m_code, code_length);
	m_exception.resize(0);
	read_records(in, in.count(k_min_exception_bytes), &m_exception, [&](smart_ptr<except_info>& record) {
		record = new except_info();
		record->read(in, get_abc());
	});
	m_trait.resize(0);
	read_traits(in, get_abc(), &m_trait);
}

void as_3_function::operator()(const fn_call& fn)
{
	// The reference to the block is weak, so a method still held by a script can outlive the
	// block, whose pools the body needs.
	if (get_abc() == nullptr)
	{
		log_error("error: AVM2 method %d called after its block was freed\n", m_method_index);
		return;
	}
	const script_call_depth depth;
	// Tested before anything is set up for the call; a refused call leaves the result untouched.
	if (depth.refused())
		return;
	const call_hold hold(this);

	as_environment* env = fn.env;
	if (fn.this_ptr != nullptr && fn.this_ptr->get_environment() != nullptr)
		env = fn.this_ptr->get_environment();
	as_object* this_object = fn.this_ptr;
	// A call without an object runs on the target of the caller's environment, or on null when
	// there is no environment. An object with a redirect is replaced by the one it redirects to.
	if (this_object == nullptr)
		this_object = env != nullptr ? env->get_target() : nullptr;
	else if (fn.this_ptr->m_this_redirect != nullptr)
		this_object = fn.this_ptr->m_this_redirect.get_ptr();

	// Intended: unsafe input: registers are held to the four the getlocal opcodes read; a hostile local count allocated without bound.
	int register_count = m_local_count < k_registers_read ? m_local_count + 1 : k_registers_read;
	// Register 0 is written just below, so one must exist even when the body claims a negative
	// count. Otherwise 2 locals give 3 registers, and 1000 give 4.
	if (register_count < 1)
		register_count = 1;
	array<as_value> registers;
	registers.resize(register_count);
	registers[0] = as_value(this_object);
	array<as_value> stack;

	// The scope chain: the global object, then the event classes of the flash package.
	array<as_value> scope;
	as_object* global = get_global();
	scope.push_back(as_value(global));
	as_value events;
	if (global != nullptr && global->get_member("flash", &events) && events.to_object() != nullptr)
		events.to_object()->get_member("Events", &events);
	else
		events.set_undefined();
	// Pushed even when undefined, so a body starts with two scope entries. Lookups walk from the
	// last entry to the first, so the event classes are tried before the global object.
	scope.push_back(events);

	execute(registers, stack, scope, fn.result);
}

// Fetches an opcode byte, finds its row and lets the handler read its operands and work on the
// frame. Only op_returnvoid writes the result; a body that ends in another way leaves it as it
// was.
void as_3_function::execute(array<as_value>& registers, array<as_value>& stack, array<as_value>& scope,
                            as_value* result)
{
	frame f{registers, stack, scope, result, get_abc(), 0, 0};
	// The handlers use f.abc without a test of their own.
	if (f.abc == nullptr)
		return;
	while (f.pc < m_code.size())
	{
		f.opcode = m_code[f.pc++];
		handler run = nullptr;
		for (const opcode_row& row : s_opcodes)
			if (row.opcode == f.opcode)
				run = row.run;
		// An unknown opcode has to end the method: the length of its operands is unknown too, so
		// the next opcode can't be found.
		if (run == nullptr)
		{
			log_msg("TODO opcode 0x%02X\n", f.opcode);
			return;
		}
		if (!(this->*run)(f))
			return;
	}
}

bool as_3_function::read_operand(frame& f, int* out)
{
	// The end passed is the end of the code, so an operand cut short takes 0 bytes and f.pc stays
	// where it was.
	const int taken = read_vu30(*out, m_code.data() + f.pc, m_code.data() + m_code.size());
	if (taken == 0)
	{
		log_error("error: AVM2 method %d: operand of opcode 0x%02X runs past the end of the code\n", m_method_index,
		          f.opcode);
		return false;
	}
	f.pc += taken;
	return true;
}

// On an empty stack it logs, leaves out untouched and returns false, which the handlers pass on to
// end the method.
bool as_3_function::pop(frame& f, as_value* out)
{
	if (f.stack.empty())
	{
		log_error("error: AVM2 method %d: opcode 0x%02X pops an empty stack\n", m_method_index, f.opcode);
		return false;
	}
	*out = f.stack.back();
	f.stack.pop_back();
	return true;
}

// Null means that the operand was cut short or that the pool has no such name. Both are logged by
// then, so the handlers just return false.
const rt_string* as_3_function::operand_name(frame& f)
{
	int index = 0;
	if (!read_operand(f, &index))
		return nullptr;
	const rt_string* name = f.abc->get_multiname_name(index);
	if (name == nullptr)
		log_error("error: AVM2 method %d: multiname %d is outside the pool\n", m_method_index, index);
	return name;
}

// The operand is one raw byte, not a variable-length integer: 0xFE pushes -2, while read_operand
// would take its high bit as a sign of more bytes.
bool as_3_function::op_pushbyte(frame& f)
{
	if (f.pc >= m_code.size())
	{
		log_error("error: AVM2 method %d: pushbyte without its byte at the end of the code\n", m_method_index);
		return false;
	}
	// The byte is signed, as compilers emit pushbyte for -128 to 127.
	f.stack.push_back(as_value(int(int8_t(m_code[f.pc++]))));
	return true;
}

bool as_3_function::op_pushstring(frame& f)
{
	int index = 0;
	if (!read_operand(f, &index))
		return false;
	const rt_string* text = f.abc->get_string(index);
	if (text == nullptr)
	{
		log_error("error: AVM2 method %d: string %d is outside the pool\n", m_method_index, index);
		return false;
	}
	f.stack.push_back(as_value(*text));
	return true;
}

bool as_3_function::op_pushint(frame& f)
{
	return push_pool_number<int32_t>(f, &abc_def::get_integer, "integer");
}

bool as_3_function::op_pushdouble(frame& f)
{
	return push_pool_number<double>(f, &abc_def::get_double, "double");
}

// Shared by both number pools; get picks the pool and kind names it in the log. An integer goes on
// the stack as a double, which holds each 32-bit value exactly.
template <class T>
bool as_3_function::push_pool_number(frame& f, bool (abc_def::*get)(int, T*) const, const char* kind)
{
	int index = 0;
	T value = 0;
	if (!read_operand(f, &index))
		return false;
	if (!(f.abc->*get)(index, &value))
	{
		log_error("error: AVM2 method %d: %s %d is outside the pool\n", m_method_index, kind, index);
		return false;
	}
	f.stack.push_back(as_value(double(value)));
	return true;
}

// Moves the top of the stack to the end of the scope chain, where lookups start. No opcode of the
// table takes an entry off again, so the chain only grows during a call.
bool as_3_function::op_pushscope(frame& f)
{
	as_value top;
	if (!pop(f, &top))
		return false;
	f.scope.push_back(top);
	return true;
}

bool as_3_function::op_returnvoid(frame& f)
{
	if (f.result != nullptr)
		f.result->set_undefined();
	// False stops the loop; here it is the normal end, not an error.
	return false;
}

bool as_3_function::op_constructsuper(frame& f)
{
	int count = 0;
	if (!read_operand(f, &count))
		return false;
	// The arguments and the object; the super constructor is not called.
	as_value dropped;
	// One pop more than the count, for the object below the arguments: a count of 2 pops three
	// values. The operand is taken as unsigned in 64 bits, so that 0xFFFFFFFF is a huge count that
	// soon empties the stack and fails, not a loop that never runs.
	for (int64_t i = 0; i <= int64_t(uint32_t(count)); ++i)
		if (!pop(f, &dropped))
			return false;
	return true;
}

bool as_3_function::op_callpropvoid(frame& f)
{
	const rt_string* name = operand_name(f);
	int count = 0;
	if (name == nullptr || !read_operand(f, &count))
		return false;
	// The receiver lies below the arguments, so a call with 2 arguments needs at least 3 values.
	// Equality is refused too, since it leaves no receiver.
	if (count < 0 || count >= f.stack.size())
	{
		log_error("error: AVM2 method %d: callpropvoid of %d arguments on a stack of %d\n", m_method_index, count,
		          f.stack.size());
		return false;
	}
	const rt_stringi member(*name);
	// The call gets a stack of its own. With obj, a, b on the frame's stack, b is pushed first and
	// a last, so fn_call::arg finds argument 0 at the top index and argument 1 one below.
	as_environment env(get_player());
	// The top value first, so that the first argument (the deepest) ends on the top.
	for (int i = 0; i < count; ++i)
		env.push(f.stack[f.stack.size() - 1 - i]);
	f.stack.resize(f.stack.size() - count);
	as_value receiver_value;
	// Can't fail: the test above left at least one value under the arguments.
	pop(f, &receiver_value);
	const smart_ptr<as_object> receiver = receiver_value.to_object();
	as_value method;
	// A missing receiver or method skips the call without a log line, and the method goes on. What
	// the call returns is not pushed.
	if (receiver != nullptr && receiver->get_member(member, &method))
		call_method(method, &env, as_value(receiver.get_ptr()), count, env.get_top_index());
	return true;
}

// Pushes the object that has the name, not the member's value; the value read here only serves to
// test that the member exists.
bool as_3_function::op_findproperty(frame& f)
{
	const rt_string* name = operand_name(f);
	if (name == nullptr)
		return false;
	const rt_stringi member(*name);
	for (int i = f.scope.size() - 1; i >= 0; --i)
	{
		as_value found;
		if (f.scope[i].get_member(member, &found))
		{
			f.stack.push_back(as_value(f.scope[i].to_object()));
			return true;
		}
	}
	// A null object stands in for the holder, so the stack is as deep as after a successful
	// search.
	f.stack.push_back(as_value(static_cast<as_object*>(nullptr)));
	return true;
}

// The same search as op_findproperty, but it pushes the member's value, or undefined when no scope
// has the name.
bool as_3_function::op_getlex(frame& f)
{
	const rt_string* name = operand_name(f);
	if (name == nullptr)
		return false;
	const rt_stringi member(*name);
	for (int i = f.scope.size() - 1; i >= 0; --i)
	{
		as_value found;
		if (f.scope[i].get_member(member, &found))
		{
			f.stack.push_back(found);
			return true;
		}
	}
	f.stack.push_back(as_value());
	return true;
}

bool as_3_function::op_getproperty(frame& f)
{
	const rt_string* name = operand_name(f);
	if (name == nullptr)
		return false;
	as_value top;
	if (!pop(f, &top))
		return false;
	const smart_ptr<as_object> object = top.to_object();
	as_value member;
	// A receiver that is no object, or lacks the member, gives undefined and not an error; one
	// value is pushed in each case.
	if (object != nullptr && !object->get_member(rt_stringi(*name), &member))
		member.set_undefined();
	f.stack.push_back(member);
	return true;
}

bool as_3_function::op_initproperty(frame& f)
{
	const rt_string* name = operand_name(f);
	as_value value;
	as_value target;
	// The value lies above its target, so it comes off first.
	if (name == nullptr || !pop(f, &value) || !pop(f, &target))
		return false;
	const smart_ptr<as_object> object = target.to_object();
	if (object != nullptr)
		object->set_member(rt_stringi(*name), value);
	return true;
}

bool as_3_function::op_getlocal_n(frame& f)
{
	const int n = f.opcode - 0xD0;
	// The body may have fewer than four registers: a local count of 1 makes two, so getlocal_2
	// (0xD2) ends the method here.
	if (n >= f.registers.size())
	{
		log_error("error: AVM2 method %d: getlocal_%d, but the method has %d registers\n", m_method_index, n,
		          f.registers.size());
		return false;
	}
	f.stack.push_back(f.registers[n]);
	return true;
}
} // namespace swf
