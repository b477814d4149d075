// Decoding a section of actions into instructions.
#include "avm/action_program.h"

namespace swf
{
namespace
{
// Turns a range of action bytes into an array of instructions that ends with a STOP entry. The
// constructor makes four passes over it: decoding the bytes, turning branch destinations into
// array indexes, marking instructions that pair with their successor, and giving pushes a fused
// kind that covers the actions after them. Whatever does not fit a special case keeps the kind
// GENERAL or its plain kind. Fusing rewrites only the first instruction of a shape and removes
// nothing, so the indexes held by branches stay valid and a branch into the middle of a shape
// still finds plain instructions.
enum
{
	LONG_ACTION_FIRST = 0x80,
	ACTION_PUSH = 0x96,
	ACTION_STORE_REGISTER = 0x87,
	ACTION_ADD2 = 0x47,
	ACTION_IF = 0x9D,
	ACTION_JUMP = 0x99
};

//! The actions whose common case the instruction loop runs itself. Add2, Less2 and the equalities share
//! the number case of Add, Less and Equals.
struct kind_row
{
	uint8_t m_code;
	action_program::kind m_kind;
};
const kind_row k_kinds[] = {
	{0x0A, action_program::ADD},       {0x47, action_program::ADD},       {0x0B, action_program::SUBTRACT},
	{0x0C, action_program::MULTIPLY},  {0x0F, action_program::LESS},      {0x48, action_program::LESS},
	{0x67, action_program::GREATER},   {0x0E, action_program::EQUALS},    {0x49, action_program::EQUALS},
	{0x66, action_program::EQUALS},    {0x50, action_program::INCREMENT}, {0x51, action_program::DECREMENT},
	{0x17, action_program::POP},       {0x96, action_program::PUSH},      {0x87, action_program::STORE_REGISTER},
	{0x9D, action_program::IF},        {0x99, action_program::JUMP},      {0x1C, action_program::GET_VARIABLE},
	{0x1D, action_program::SET_VARIABLE},  {0x3F, action_program::MODULO},    {0x12, action_program::NOT},
	{0x4E, action_program::GET_MEMBER},    {0x4F, action_program::SET_MEMBER},
};

action_program::kind kind_of(int code)
{
	// A code without a row, known or not, becomes GENERAL; the instruction's m_code still tells
	// which action it was.
	for (const kind_row& row : k_kinds)
	{
		if (row.m_code == code)
			return row.m_kind;
	}
	return action_program::GENERAL;
}
} // namespace

action_program::action_program(const action_buffer& buffer, int start, int stop)
{
	// The order matters: a branch may fall back to GENERAL before pairs are sought, and fusing
	// reads the pair marks of later instructions.
	decode(buffer, start, stop);
	resolve_branches(start, stop);
	pair_instructions();
	fuse_instructions();
}

void action_program::decode(const action_buffer& buffer, int start, int stop)
{
	const unsigned char* const bytes = buffer.get_bytes();
	int pc = start;
	while (pc < stop)
	{
		const int code = bytes[pc];
		int next = pc + 1;
		if (code >= LONG_ACTION_FIRST)
		{
			// A header or payload past the section's end stops the decoding; the run reports it there.
			if (pc + 3 > stop)
				break;
			// A long action has a code byte and a two-byte little-endian length before its
			// payload. A Jump at 10 with length 2 has its payload at 13 and its next action at 15.
			next = pc + 3 + (bytes[pc + 1] | (bytes[pc + 2] << 8));
			if (next > stop)
				break;
		}
		instruction ins;
		ins.m_kind = uint8_t(kind_of(code));
		ins.m_code = uint8_t(code);
		ins.m_pc = pc;
		ins.m_next_pc = next;
		const int payload = pc + 3;
		const int payload_size = next - payload;
		switch (code)
		{
		case ACTION_PUSH:
			// The buffer's shared data owns the push action, so this pointer is good only as long
			// as that data lives.
			ins.m_push = &buffer.push_items_at(pc, payload, next);
			choose_push_kind(&ins);
			break;
		case ACTION_STORE_REGISTER:
			if (payload_size < 1)
				ins.m_kind = GENERAL;
			else
				ins.m_register = bytes[payload];
			break;
		case ACTION_IF:
		case ACTION_JUMP:
			// The destination's position for now; resolve_branches turns it into an instruction.
			if (payload_size < 2)
				ins.m_kind = GENERAL;
			else
				ins.m_target = next + int16_t(bytes[payload] | (bytes[payload + 1] << 8));
			break;
		}
		// Member actions have no branch target, so m_target holds their running number instead: 0
		// for the first in the section, then 1, and so on.
		if (ins.m_kind == GET_MEMBER || ins.m_kind == SET_MEMBER)
			ins.m_target = m_member_actions++;
		m_instructions.push_back(ins);
		pc = next;
	}
	// Its position is where decoding stopped, so a branch to the section's end resolves to this
	// entry when everything was decoded.
	instruction end;
	end.m_pc = end.m_next_pc = pc;
	m_instructions.push_back(end);
}

void action_program::resolve_branches(int start, int stop)
{
	for (int i = 0; i < m_instructions.size(); ++i)
	{
		instruction& ins = m_instructions[i];
		if (ins.m_kind != IF && ins.m_kind != JUMP)
			continue;
		const int destination = ins.m_target;
		// A destination equal to stop is allowed. One outside the section, inside another action
		// or past the point where decoding stopped gives -1, and the branch becomes GENERAL.
		const int target = destination < start || destination > stop ? -1 : index_of(destination);
		if (target < 0)
			ins.m_kind = GENERAL;
		else
			ins.m_target = target;
	}
}

void action_program::choose_push_kind(instruction* ins)
{
	typedef action_buffer::push_item push_item;
	const action_buffer::push_action& action = *ins->m_push;
	// A cut push has INT_MAX here, so it keeps the kind PUSH just as one with several items does.
	if (action.m_whole_count != 1)
		return;
	const push_item& item = action.m_items[0];
	switch (item.m_source)
	{
	case push_item::REGISTER:
		ins->m_kind = PUSH_REGISTER;
		ins->m_register = uint8_t(item.m_index);
		break;
	case push_item::CONSTANT:
		ins->m_kind = PUSH_CONSTANT;
		ins->m_target = item.m_index;
		break;
	case push_item::PLAIN_VALUE:
		ins->m_kind = PUSH_VALUE;
		break;
	// Text and reference values stay with the general PUSH.
	case push_item::VALUE:
		break;
	}
}

void action_program::pair_instructions()
{
	// The last instruction is STOP: every other one has a next.
	for (int i = 0; i + 1 < m_instructions.size(); ++i)
	{
		instruction& ins = m_instructions[i];
		const int next_kind = m_instructions[i + 1].m_kind;
		const bool tests = ins.m_kind == LESS || ins.m_kind == GREATER || ins.m_kind == EQUALS || ins.m_kind == NOT;
		const bool computes = ins.m_kind == ADD || ins.m_kind == SUBTRACT || ins.m_kind == MULTIPLY ||
		                      ins.m_kind == MODULO;
		// Reading two ahead stays in the array: a STORE_REGISTER is not the final STOP, so
		// something follows it.
		const bool stores = next_kind == STORE_REGISTER && m_instructions[i + 2].m_kind == POP;
		ins.m_pairs_with_next = (tests && next_kind == IF) || (ins.m_kind == STORE_REGISTER && next_kind == POP) ||
		                        (computes && stores);
	}
}

void action_program::fuse_instructions()
{
	// The last instruction is STOP, which no shape includes: a shape's reads past its first instruction stop
	// at the first one that does not match.
	for (int i = 0; i + 1 < m_instructions.size(); ++i)
	{
		instruction& ins = m_instructions[i];
		const kind fused = fused_push_kind(&ins);
		if (fused == ins.m_kind)
			continue;
		ins.m_kind = uint8_t(fused);
		if (fused == STEP_REGISTER)
		{
			// The shape is push register, Increment or Decrement, StoreRegister to the same
			// register, Pop. The Pop at i + 3 is not the STOP, so i + 4 exists; a Jump there, as
			// at the end of a counting loop, is marked as paired.
			ins.m_number = m_instructions[i + 1].m_kind == INCREMENT ? 1 : -1;
			ins.m_pairs_with_next = m_instructions[i + 4].m_kind == JUMP;
		}
		else if (fused == ADD_NUMBER || fused == SUBTRACT_NUMBER || fused == MULTIPLY_NUMBER ||
		         fused == MODULO_NUMBER)
		{
			ins.m_number = ins.m_push->m_items[0].m_value.to_number();
		}
	}
}

action_program::kind action_program::fused_push_kind(const instruction* ins)
{
	const kind own = kind(ins->m_kind);
	const int next = ins[1].m_kind;
	const bool steps = next == INCREMENT || next == DECREMENT;
	// The pair mark on the StoreRegister shows that a Pop follows it, so the stepped value is not
	// left on the stack.
	if (own == PUSH_REGISTER && steps && ins[2].m_kind == STORE_REGISTER && ins[2].m_pairs_with_next &&
	    ins[2].m_register == ins->m_register)
		return STEP_REGISTER;
	if (own == PUSH && next == GET_MEMBER && ends_with_register_and_constant(*ins->m_push))
		return PUSHED_MEMBER;
	if (own == PUSH && ends_with_two_numbers_or_registers(*ins->m_push))
	{
		if (next == LESS || next == GREATER || next == EQUALS)
			return PUSHED_TEST;
		const bool computes = next == ADD || next == SUBTRACT || next == MULTIPLY || next == MODULO;
		return computes ? PUSHED_ARITHMETIC : own;
	}
	const bool one_item = own == PUSH_REGISTER || own == PUSH_CONSTANT || own == PUSH_VALUE ||
	                      (own == PUSH && ins->m_push->m_whole_count == 1);
	// Tests the code, not the kind, because 0x0A shares the kind ADD but must not join. Register
	// and constant items leave m_value unset, so they pass the last test whatever they yield at
	// run time.
	if (one_item && ins[1].m_code == ACTION_ADD2 && !ins->m_push->m_items[0].m_value.is_number())
		return JOIN_PUSHED;
	if (own != PUSH_VALUE || !ins->m_push->m_items[0].m_value.is_number())
		return own;
	switch (next)
	{
	case ADD:
		return ADD_NUMBER;
	case SUBTRACT:
		return SUBTRACT_NUMBER;
	case MULTIPLY:
		return MULTIPLY_NUMBER;
	case MODULO:
		// A zero divisor gives undefined, which the Modulo's handler answers.
		return ins->m_push->m_items[0].m_value.to_number() != 0 ? MODULO_NUMBER : own;
	default:
		return own;
	}
}

const action_buffer::push_item* action_program::last_two_items(const action_buffer::push_action& action)
{
	const int count = action.m_whole_count;
	// The upper bound turns away cut pushes, whose count of INT_MAX exceeds the items kept.
	if (count < 2 || count > action.m_items.size())
		return nullptr;
	for (int i = 0; i < count - 2; ++i)
	{
		// The items before the last two must be registers, constants or plain values; one text or
		// reference value among them rules out the fused kinds.
		if (action.m_items[i].m_source == action_buffer::push_item::VALUE)
			return nullptr;
	}
	return &action.m_items[count - 2];
}

bool action_program::ends_with_two_numbers_or_registers(const action_buffer::push_action& action)
{
	typedef action_buffer::push_item push_item;
	const auto is_operand = [](const push_item& item) {
		const bool number = item.m_source == push_item::PLAIN_VALUE && item.m_value.is_number();
		return number || item.m_source == push_item::REGISTER;
	};
	const push_item* const last = last_two_items(action);
	return last != nullptr && is_operand(last[0]) && is_operand(last[1]);
}

bool action_program::ends_with_register_and_constant(const action_buffer::push_action& action)
{
	const action_buffer::push_item* const last = last_two_items(action);
	return last != nullptr && last[0].m_source == action_buffer::push_item::REGISTER &&
	       last[1].m_source == action_buffer::push_item::CONSTANT;
}

int action_program::index_of(int pc) const
{
	int low = 0;
	// Halving works because decoding adds instructions in rising position. With instructions at 0,
	// 5 and 6, a search for 3 looks at 5, then 0, and ends with -1.
	int high = m_instructions.size() - 1;
	while (low <= high)
	{
		const int middle = (low + high) / 2;
		const int at = m_instructions[middle].m_pc;
		if (at == pc)
			return middle;
		if (at < pc)
			low = middle + 1;
		else
			high = middle - 1;
	}
	return -1;
}
} // namespace swf
