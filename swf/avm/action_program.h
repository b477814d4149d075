// A section of action bytes decoded once into a list of instructions: each action's kind, position,
// payload bounds, push items and resolved branch, so that a loop turn reads no bytes and checks no header.
#ifndef SWF_AVM_ACTION_PROGRAM_H
#define SWF_AVM_ACTION_PROGRAM_H

#include "avm/action_buffer.h"
#include "base/array.h"

#include <cstdint>

namespace swf
{
class action_program
{
public:
	//! How an instruction runs: a kind of its own where its common case needs no call, else GENERAL, the
	//! action's handler. Each kind that is not GENERAL falls back on the handler for the uncommon cases.
	enum kind
	{
		GENERAL,
		PUSH,
		//! A push of one item: a register, a constant of the pool in force, or a plain value.
		PUSH_REGISTER,
		PUSH_CONSTANT,
		PUSH_VALUE,
		ADD,
		SUBTRACT,
		MULTIPLY,
		LESS,
		GREATER,
		EQUALS,
		INCREMENT,
		DECREMENT,
		STORE_REGISTER,
		POP,
		IF,
		JUMP,
		//! GetVariable (a plain value of a name the cache knows) and SetVariable: else their handlers,
		//! called straight.
		GET_VARIABLE,
		SET_VARIABLE,
		//! Modulo of two plain numbers; Not of a plain value.
		MODULO,
		NOT,
		//! GetMember (a plain value of an object's own member the cache knows) and SetMember: else their
		//! handlers, called straight.
		GET_MEMBER,
		SET_MEMBER,
		//! Fused shapes, each on its first action's instruction, run as one when every action of the shape
		//! takes its common case and the budget has room for all of them; else the first action runs alone.
		//! `Push register r; Increment or Decrement; StoreRegister r; Pop` (r++ of a number in a register),
		//! with the Jump after it when one follows (the step at the end of a loop's body).
		STEP_REGISTER,
		//! A push of one plain number and the arithmetic or Modulo after it, the number an operand.
		ADD_NUMBER,
		SUBTRACT_NUMBER,
		MULTIPLY_NUMBER,
		MODULO_NUMBER,
		//! A push whose last two items are registers or plain numbers, and the comparison after it (with
		//! the If, or Not and If, that pair with it: a loop's test of its counter), or the arithmetic or
		//! Modulo after it: the two are read where they lie, the items before them pushed.
		PUSHED_TEST,
		PUSHED_ARITHMETIC,
		//! A push whose last two items are a register and a constant, and the GetMember after it: the
		//! register's member of that name read where the register lies, the items before them pushed.
		PUSHED_MEMBER,
		//! A push of one item and the Add2 after it: the item's text appended to a text on the stack.
		JOIN_PUSHED,
		//! Past the last whole action: the end of the section, or a header that runs past it.
		STOP
	};

	struct instruction
	{
		uint8_t m_kind = STOP;
		uint8_t m_code = 0;
		//! STORE_REGISTER and PUSH_REGISTER: the register.
		uint8_t m_register = 0;
		//! A comparison or NOT followed by IF, or STORE_REGISTER followed by POP: the second one's common
		//! case follows from the first one's, so both run at once when the budget has room for both. A
		//! comparison followed by a NOT that pairs with IF (a top-tested loop's test) runs all three at once.
		//! ADD, SUBTRACT, MULTIPLY and MODULO followed by STORE_REGISTER and POP: the three run at once.
		//! STEP_REGISTER: a Jump follows the Pop, and runs with the step.
		bool m_pairs_with_next = false;
		int m_pc = 0;
		//! The position after the action (the end of its payload).
		int m_next_pc = 0;
		//! IF and JUMP: the instruction at the destination. PUSH_CONSTANT: the index in the pool. GET_MEMBER
		//! and SET_MEMBER: their count before this one in the section, which picks a run's member site.
		int m_target = 0;
		//! The push kinds: the action's items.
		const action_buffer::push_action* m_push = nullptr;
		//! The fused arithmetic kinds: the number pushed. STEP_REGISTER: 1 or -1.
		double m_number = 0;
	};

	//! Decodes the actions from start to stop, which lie inside the buffer's bytes.
	action_program(const action_buffer& buffer, int start, int stop);

	const instruction* instructions() const { return m_instructions.data(); }
	//! The instruction that starts at pc, or -1 when no decoded action starts there (a branch into the
	//! middle of an action, or outside the section).
	int index_of(int pc) const;

private:
	void decode(const action_buffer& buffer, int start, int stop);
	//! IF and JUMP whose destination is an instruction of the section get it as their target; the others
	//! (destinations outside or between actions) keep their handler, which reports them.
	void resolve_branches(int start, int stop);
	//! Gives one-item pushes their own kind.
	static void choose_push_kind(instruction* ins);
	void pair_instructions();
	//! Gives the first instruction of each fused shape its kind.
	void fuse_instructions();
	//! The fused kind of a one-item push and the instructions after it, or its own kind.
	static kind fused_push_kind(const instruction* ins);
	//! The last two items of a whole push of two items or more whose items before them are registers,
	//! constants or plain values (which a fused push builds itself); else null.
	static const action_buffer::push_item* last_two_items(const action_buffer::push_action& action);
	//! Whether the push's last two items are registers or plain numbers (see last_two_items).
	static bool ends_with_two_numbers_or_registers(const action_buffer::push_action& action);
	//! Whether the push's last two items are a register and a constant (see last_two_items).
	static bool ends_with_register_and_constant(const action_buffer::push_action& action);

	array<instruction> m_instructions; // by position; the last one is STOP
	int m_member_actions = 0; // GET_MEMBER and SET_MEMBER instructions so far
};
} // namespace swf

#endif
