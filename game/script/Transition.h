// Transition: an edge of a state graph: its target state and the condition that takes it.
#ifndef GAME_SCRIPT_TRANSITION_H
#define GAME_SCRIPT_TRANSITION_H

#include "script/Instruction.h"

struct AutomatState;

struct Transition
{
	AutomatState* m_target = nullptr; // a state of the same graph
	Instruction m_condition;
};

#endif
