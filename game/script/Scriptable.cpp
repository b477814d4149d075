// Scriptable: construction, the automaton stack, state stepping and transition walks, named variables.
#include "script/Scriptable.h"

#include "core/Logs.h"
#include "data/FileManager.h"
#include "script/AutomatData.h"
#include "script/AutomatManager.h"
#include "script/AutomatState.h"
#include "script/ScriptNumber.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>
#include <vector>

const char* const Scriptable::RESTART_GRAPH = "Player.graphml";

namespace
{
//! Every live runner, so a script-given handle is checked before it is called.
std::vector<const Scriptable*>& liveRunners()
{
	static std::vector<const Scriptable*> runners;
	return runners;
}

int resourceId(const char* name)
{
	return name ? FileManager::GetId(name) : -1;
}

} // namespace

Scriptable::Scriptable()
{
	m_enterNames = m_namesBuffer[0];
	m_leaveNames = m_namesBuffer[1];
	m_lastEnterNames = m_namesBuffer[2];
	m_lastLeaveNames = m_namesBuffer[3];
	m_enterFiles = m_namesFiles[0];
	m_leaveFiles = m_namesFiles[1];
	m_lastEnterFiles = m_namesFiles[2];
	m_lastLeaveFiles = m_namesFiles[3];
	std::fill(std::begin(m_globalFunctionIdx), std::end(m_globalFunctionIdx), NO_FUNCTION);
	// Slot 0 goes in first, so slot 11 is handed out first.
	for (Automat& slot : m_allautomats)
		m_emptyAutomatStack.Push(&slot);
	liveRunners().push_back(this);
	m_firstFunctionIdx = RegisterScriptTable(*this, s_functions);
}

Scriptable::~Scriptable()
{
	UnloadAutomat();
	std::vector<const Scriptable*>& runners = liveRunners();
	runners.erase(std::remove(runners.begin(), runners.end(), this), runners.end());
}

Scriptable* Scriptable::FromHandle(const void* handle)
{
	if (!handle)
		return nullptr;
	for (const Scriptable* runner : liveRunners())
	{
		if (runner == handle)
			return const_cast<Scriptable*>(runner);
	}
	return nullptr;
}

int Scriptable::AddFunction(const char* name)
{
	const int global = Automat::RegisterFunction(name);
	const int local = m_numFunctions++;
	if (global >= 0 && global < MAX_GLOBAL_FUNCTIONS)
		m_globalFunctionIdx[global] = local;
	else
	{
		char line[160];
		std::snprintf(line, sizeof(line), "Scriptable: function '%s' cannot be bound (global index %d of at most %d)",
		              name ? name : "(null)", global, MAX_GLOBAL_FUNCTIONS);
		Logs::error(line);
	}
	return local;
}

// --- Automaton stack ----------------------------------------------------------------------

void Scriptable::LoadAutomat(int fileid, bool unload)
{
	if (!m_updateable)
		return;
	if (unload)
	{
		const Token ignore = GetVariable("IgnoreRunAutomat");
		if (ignore.IsNumber() && ignore.number != 0.0f)
			return;
	}
	if (unload)
		UnloadAutomat();
	Automat* slot = nullptr;
	if (!m_emptyAutomatStack.Pop(slot))
	{
		char line[96];
		std::snprintf(line, sizeof(line), "Scriptable: no free automaton slot for graph %d", fileid);
		Logs::error(line);
		return;
	}
	// A graph that cannot be loaded still takes its slot: the slot holds no state and rests at every step.
	if (!slot->Load(fileid))
	{
		char unknown[96];
		std::snprintf(unknown, sizeof(unknown), "Scriptable: graph %d cannot be loaded; its automaton stays empty", fileid);
		Logs::error(unknown);
	}
	m_automatStack.Push(slot);
}

void Scriptable::UnloadAutomat()
{
	Automat* top = nullptr;
	while (m_automatStack.Pop(top))
		m_emptyAutomatStack.Push(top);
}

Automat* Scriptable::GetCurrentAutomat()
{
	return m_automatStack.IsEmpty() ? nullptr : m_automatStack.Top();
}

// --- Stepping -----------------------------------------------------------------------------

void Scriptable::Update(int dt)
{
	if (!m_updateable)
		return;
	ResetEnterLeave();
	for (ScriptTimer& timer : m_timers)
		timer.time += static_cast<float>(dt) * timer.speed;
	m_stateTime += dt;

	for (int steps = 0; !m_automatStack.IsEmpty(); ++steps)
	{
		if (steps >= MAX_STEPS_PER_UPDATE)
		{
			Logs::error("Scriptable: automata keep replacing each other; update stopped");
			break;
		}
		Automat* top = m_automatStack.Top();
		const int result = RunAutomat(top);
		if (result == 1)
		{
			// Intended: wrong result: popping the top after an exit state started a graph would drop that new graph unrun.
			if (m_automatStack.Top() == top)
			{
				m_automatStack.Pop(top);
				m_emptyAutomatStack.Push(top);
			}
		}
		else if (result == 0)
		{
			if (m_newStartup < 0)
				break;
			LoadAutomat(m_newStartup, true);
			m_newStartup = -1;
			ResetEnterLeave();
			break;
		}
	}
}

// Returns 1 when the automaton reached "exit", -1 when another graph took the top of the stack
// (or replaced this one), 0 when it came to rest.
int Scriptable::RunAutomat(Automat* automat)
{
	for (;;)
	{
		if (automat->m_nextState)
		{
			const unsigned loads = automat->GetLoadCount();
			if (!EnterNextState(automat))
				return 0;
			if (automat->GetLoadCount() != loads)
				return -1;
		}
		if (automat->m_state && automat->m_state->IsNamed("exit"))
			return 1;
		if (GetCurrentAutomat() != automat)
			return -1;
		if (!automat->m_state)
			return 0;
		UpdateState(automat->m_state, STATE_UPDATE);
		automat->m_nextState = TestTransitions(automat->m_state, 0);
		if (!automat->m_nextState)
			return 0;
	}
}

// Runs the pending state's instructions, then makes it current. False when this update has
// entered too many states: the runner then restarts with the restart graph.
bool Scriptable::EnterNextState(Automat* automat)
{
	AutomatState* next = automat->m_nextState;
	const unsigned loads = automat->GetLoadCount();
	UpdateState(automat->m_state, STATE_DTOR);
	for (int i = 0; i < next->m_numInstructions; ++i)
		Execute(next->m_instructions[i]);
	// Intended: wrong result: a graph reloaded into this slot by an instruction starts at its own entry, not at the old next state.
	if (automat->GetLoadCount() != loads)
		return true;
	if (m_numEnter >= MAX_STATE_NAMES)
	{
		m_newStartup = resourceId(RESTART_GRAPH);
		return false;
	}
	RecordState(m_enterNames, m_enterFiles, m_numEnter, next);
	m_stateTime = 0;
	if (automat->m_state)
		RecordState(m_leaveNames, m_leaveFiles, m_numLeave, automat->m_state);
	automat->m_state = next;
	automat->m_nextState = nullptr;
	UpdateState(next, STATE_CTOR);
	return true;
}

void Scriptable::RecordState(const char** names, int* files, int& count, const AutomatState* state)
{
	if (count >= MAX_STATE_NAMES)
		return;
	names[count] = state->GetName();
	files[count] = state->m_fileID;
	++count;
}

AutomatState* Scriptable::TestTransitions(AutomatState* state, int depth)
{
	if (depth == 0)
	{
		m_junctionsLeft = MAX_JUNCTIONS_PER_WALK;
		m_walkStart = state;
	}
	if (depth > MAX_JUNCTION_DEPTH)
	{
		tellFailedJunctionWalk("deeper than", MAX_JUNCTION_DEPTH, state);
		return nullptr;
	}
	if (state->m_isDecisionState)
	{
		std::uint64_t decision = Token::Number(-1.0f).Bits();
		for (int i = 0; i < state->m_numInstructions; ++i)
			decision = Execute(state->m_instructions[i]).Bits();
		for (int t = 0; t < state->m_numTransitions; ++t)
		{
			Transition& transition = state->m_transitions[t];
			if (Execute(transition.m_condition).Bits() != decision)
				continue;
			if (AutomatState* reached = FollowTransition(transition.m_target, depth))
				return reached;
		}
		return nullptr;
	}
	for (int t = 0; t < state->m_numTransitions; ++t)
	{
		Transition& transition = state->m_transitions[t];
		if (Execute(transition.m_condition).Bits() == 0)
			continue;
		if (AutomatState* reached = FollowTransition(transition.m_target, depth))
			return reached;
	}
	return nullptr;
}

AutomatState* Scriptable::FollowTransition(AutomatState* target, int depth)
{
	if (!target->IsPassThrough())
		return target;
	// Intended: unsafe input: a walk tried every path through junctions of several transitions, so that a graph of a few dozen such junctions took exponential time and hung the game; past a bound on the junctions passed the rest of the walk fails.
	if (m_junctionsLeft == 0)
		return nullptr;
	if (--m_junctionsLeft == 0)
	{
		tellFailedJunctionWalk("through more than", MAX_JUNCTIONS_PER_WALK, target);
		return nullptr;
	}
	return TestTransitions(target, depth + 1);
}

void Scriptable::tellFailedJunctionWalk(const char* how, int limit, const AutomatState* state)
{
	// Once a graph and state: a walk fails down many paths, and again on every update while its state stays.
	if (m_walkStart->m_failedWalkTold)
		return;
	m_walkStart->m_failedWalkTold = true;
	char line[160];
	std::snprintf(line, sizeof(line), "Scriptable: junction walk %s %d at state '%s'; taken as failed", how, limit,
	              state->GetName());
	Logs::error(line);
}

void Scriptable::ResetEnterLeave()
{
	if (!m_updateable)
		return;
	std::swap(m_enterNames, m_lastEnterNames);
	std::swap(m_leaveNames, m_lastLeaveNames);
	std::swap(m_enterFiles, m_lastEnterFiles);
	std::swap(m_leaveFiles, m_lastLeaveFiles);
	if (m_numEnter > 0)
	{
		m_lastStateName = m_lastEnterNames[m_numEnter - 1];
		m_lastStateFile = m_lastEnterFiles[m_numEnter - 1];
	}
	m_lastNumEnter = m_numEnter;
	m_lastNumLeave = m_numLeave;
	m_numEnter = 0;
	m_numLeave = 0;
}

bool Scriptable::HasEnterState(const char* file, const char* state) const
{
	return ListContains(true, file, state);
}

bool Scriptable::HasLeftState(const char* file, const char* state) const
{
	return ListContains(false, file, state);
}

bool Scriptable::ListContains(bool entered, const char* file, const char* state) const
{
	const char* const* names = entered ? m_lastEnterNames : m_lastLeaveNames;
	const int* files = entered ? m_lastEnterFiles : m_lastLeaveFiles;
	const int count = entered ? m_lastNumEnter : m_lastNumLeave;
	const bool anyGraph = !file || !*file;
	const int fileId = anyGraph ? -1 : resourceId(file);
	if (!state)
		state = "";
	for (int i = 0; i < count; ++i)
	{
		if ((anyGraph || files[i] == fileId) && names[i] && strcasecmp(names[i], state) == 0)
			return true;
	}
	return false;
}

// --- Named variables ----------------------------------------------------------------------

int Scriptable::FindVariable(const char* name, bool allowCreation)
{
	if (!name)
		return -1;
	for (int i = 0; i < MAX_VARIABLES; ++i)
	{
		if (m_variableNames[i] && strcasecmp(m_variableNames[i], name) == 0)
			return i;
	}
	if (!allowCreation)
		return -1;
	for (int i = 0; i < MAX_VARIABLES; ++i)
	{
		if (!m_variableNames[i])
		{
			m_variableNames[i] = name;
			m_variables[i] = Token();
			return i;
		}
	}
	return -1;
}

Token* Scriptable::Register(float index)
{
	const int i = ScriptToInt(index);
	return i >= 0 && i < MAX_REGISTERS ? &m_registers[i] : nullptr;
}

char* Scriptable::TextBuffer(float index)
{
	const int i = ScriptToInt(index);
	return i >= 0 && i < NUM_STRINGS ? m_strings[i] : nullptr;
}

ScriptTimer* Scriptable::Timer(float index)
{
	const int i = ScriptToInt(index);
	return i >= 0 && i < NUM_TIMERS ? &m_timers[i] : nullptr;
}

void Scriptable::SetAutomatVariable(const char* name, int value)
{
	SetVariable(name, value);
}

float Scriptable::GetAutomatVariable(const char* name)
{
	const int slot = FindVariable(name, false);
	m_IsGetValue = slot >= 0;
	return slot >= 0 ? m_variables[slot].number : 1.0f;
}

Token Scriptable::GetVariable(const char* regName)
{
	const int slot = FindVariable(regName, false);
	return slot >= 0 ? m_variables[slot] : Token();
}

void Scriptable::SetVariable(const char* regName, float floatValue)
{
	const int slot = FindVariable(regName, true);
	if (slot >= 0)
		m_variables[slot] = Token::Number(floatValue);
}

void Scriptable::SetVariable(const char* regName, int value)
{
	SetVariable(regName, static_cast<float>(value));
}

float Scriptable::GetNumber(const char* regName)
{
	const int slot = FindVariable(regName, false);
	return slot >= 0 ? m_variables[slot].number : 0.0f;
}

const char* Scriptable::GetString(const char* regName)
{
	const int slot = FindVariable(regName, false);
	return slot >= 0 ? m_variables[slot].str : nullptr;
}

void* Scriptable::GetPtr(const char* regName)
{
	const int slot = FindVariable(regName, false);
	return slot >= 0 ? m_variables[slot].ptr : nullptr;
}

void Scriptable::PushNumber(float val)
{
	PushToken(Token::Number(val));
}

void Scriptable::PushString(const char* str)
{
	PushToken(Token::String(str));
}

void Scriptable::PushPtr(void* ptr)
{
	PushToken(Token::Ptr(ptr));
}
