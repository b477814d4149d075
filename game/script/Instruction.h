// Instruction: one piece of compiled script code with its source text, as a state graph stores it.
#ifndef GAME_SCRIPT_INSTRUCTION_H
#define GAME_SCRIPT_INSTRUCTION_H

#include <memory>

struct Instruction
{
	int m_instructionLength = 0;
	//! The compiled code; writable, since the interpreter binds call sites in place on their first
	//! run and every runner of the graph sees the binding.
	std::unique_ptr<char[]> m_data;
	//! The source text, kept for inspection only.
	std::unique_ptr<char[]> m_txtInstruction;
};

#endif
