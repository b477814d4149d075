// AutomatState: one state of a loaded graph: name, kind, entry code and transitions in priority order.
#ifndef GAME_SCRIPT_AUTOMAT_STATE_H
#define GAME_SCRIPT_AUTOMAT_STATE_H

#include "script/Instruction.h"
#include "script/Transition.h"

#include <memory>
#include <strings.h>

struct AutomatState
{
	//! Kind codes of the graph file.
	enum Kind
	{
		KIND_JUNCTION = 1,
		KIND_DECISION = 2
	};

	int m_fileID = -1; // resource id of the graph, telling apart states of different graphs
	std::unique_ptr<char[]> m_name;
	bool m_isJunctionState = false;
	bool m_isDecisionState = false;
	//! Run once on entry; for a decision state, each time its transitions are tested.
	int m_numInstructions = 0;
	std::unique_ptr<Instruction[]> m_instructions;
	int m_numTransitions = 0;
	std::unique_ptr<Transition[]> m_transitions;
	//! A walk from this state failed and the log said so: the graph is shared and the walk fails again on every
	//! update, so it is told once.
	bool m_failedWalkTold = false;

	const char* GetName() const { return m_name.get(); }
	//! Junction and decision states are passed through, never entered.
	bool IsPassThrough() const { return m_isJunctionState || m_isDecisionState; }
	//! Whether the state's name is `name`, ignoring case.
	bool IsNamed(const char* name) const { return m_name && name && strcasecmp(m_name.get(), name) == 0; }
};

#endif
