// Scriptable: the built-in script functions every runner has (storage, state questions, random numbers, graph starts).
#include "script/Scriptable.h"

#include "core/Logs.h"
#include "core/Random.h"
#include "data/FileManager.h"
#include "script/AutomatState.h"
#include "script/ScriptArgs.h"
#include "script/ScriptFormatter.h"
#include "script/ScriptNumber.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

// Gives scripts their basic built-ins: storage, timers, text formatting, state questions, random
// numbers and graph starts. The table ties each script name to a member function, and calls reach
// it either by index through FunctionCall or by name through CallScriptFn. Storage built-ins
// choose their place by the first argument's type: a number selects a register, a string a named
// variable. Results are not returned but pushed on the operand stack of the runner the function
// runs on; when that is another runner, HandleFunc moves them to the caller's stack.
const ScriptFunction<Scriptable> Scriptable::s_functions[20] = {
	{"Scriptabledummy_fn", &Scriptable::script_dummy_fn},
	{"RunAutomat", &Scriptable::script_RunAutomat},
	{"Print", &Scriptable::script_Print},
	{"GetThis", &Scriptable::script_GetThis},
	{"HasEnteredState", &Scriptable::script_HasEnteredState},
	{"HasLeftState", &Scriptable::script_HasLeftState},
	{"Set", &Scriptable::script_Set},
	{"Unset", &Scriptable::script_Unset},
	{"Get", &Scriptable::script_Get},
	{"Inc", &Scriptable::script_Inc},
	{"Dec", &Scriptable::script_Dec},
	{"SetStr", &Scriptable::script_SetStr},
	{"GetStr", &Scriptable::script_GetStr},
	{"TimerGet", &Scriptable::script_TimerGet},
	{"TimerSet", &Scriptable::script_TimerSet},
	{"TimerSetUpdateRate", &Scriptable::script_TimerSetUpdateRate},
	{"GetStateName", &Scriptable::script_GetStateName},
	{"IsInState", &Scriptable::script_IsInState},
	{"Rand", &Scriptable::script_Rand},
	{"GetStateTime", &Scriptable::script_GetStateTime},
};

namespace
{
constexpr int GRAPH_NAME_SIZE = 64;
const char* const GRAPH_SUFFIX = "_graphml";

//! The constant name of a graph: '.' turned into '_', "_graphml" appended when missing, so
//! "Intro.graphml" and "Intro" name the same graph. False when it does not fit in 64 bytes.
bool graphConstantName(const char* file, char (&name)[GRAPH_NAME_SIZE])
{
	const size_t length = std::strlen(file);
	// The limit counts the zero byte, so at most 63 characters pass here.
	if (length >= sizeof(name))
		return false;
	std::memcpy(name, file, length + 1);
	for (char* c = name; *c; ++c)
	{
		if (*c == '.')
			*c = '_';
	}
	// The suffix counts wherever it occurs in the name, not just at the end. "Intro.graphml" has
	// become "Intro_graphml" by now and is left as it is.
	if (std::strstr(name, GRAPH_SUFFIX))
		return true;
	// The suffix adds 8 characters, so a bare name may have up to 55: 55 + 8 = 63 leaves room for
	// the zero byte, 56 + 8 = 64 does not.
	if (length + std::strlen(GRAPH_SUFFIX) >= sizeof(name))
		return false;
	std::strcat(name, GRAPH_SUFFIX);
	return true;
}

//! Whether the restart argument asks for a restart: any token but a zero number (or an operator).
bool asksRestart(const Token& flag)
{
	if (flag.type == Token::NUMBER)
		return flag.number != 0.0f;
	return flag.type != Token::OPERATOR;
}

//! The number of "Inc" or "Dec": a `NUMBER` taken as int, else 1.
int stepAmount(const CallFunc& func)
{
	Token amount;
	return func.GetToken(1, amount) && amount.IsNumber() ? ScriptToInt(amount.number) : 1;
}
} // namespace

void Scriptable::FunctionCall(const CallFunc& func, int i)
{
	// Indices are local to the object, so the table's first row sits at m_firstFunctionIdx: with 5
	// there, index 11 is row 6, "Set". An index the table does not take goes on to the base class.
	if (!CallScriptTableRow(*this, s_functions, i - m_firstFunctionIdx, func))
		ScriptDummy::FunctionCall(func, i);
}

bool Scriptable::CallScriptFn(const CallFunc& func)
{
	if (!func.funcName)
		return false;
	// Starts at row 1, so the dummy in row 0 cannot be called by name.
	for (int row = 1; row < static_cast<int>(std::size(s_functions)); ++row)
	{
		if (strcasecmp(s_functions[row].m_name, func.funcName) == 0)
			return CallScriptTableRow(*this, s_functions, row, func);
	}
	return false;
}

// Either pushes a graph at once or, when a restart is asked for, just notes its id in m_newStartup
// and leaves the automaton stack alone. The latest request wins: a later restart overwrites the
// noted id, a later push clears it. A name that is too long ends the call before either, so a
// noted restart stays.
void Scriptable::script_RunAutomat(const CallFunc& func)
{
	const char* file = ScriptTextArg(func, 0, "file", "");
	char name[GRAPH_NAME_SIZE];
	char line[160];
	if (!graphConstantName(file, name))
	{
		std::snprintf(line, sizeof(line), "RunAutomat: graph name too long: %.60s...", file);
		Logs::error(line);
		return;
	}
	const int id = FileManager::GetId(name);
	Token restart;
	const bool restartAsked = func.GetToken(1, restart) && asksRestart(restart);
	if (id < 0)
	{
		// An unknown graph starts nothing; a push still cancels a restart, as a known one would.
		std::snprintf(line, sizeof(line), "RunAutomat: no graph named %s", name);
		Logs::error(line);
		if (!restartAsked)
			m_newStartup = -1;
		return;
	}
	if (restartAsked)
	{
		m_newStartup = id;
		return;
	}
	LoadAutomat(id, false);
	m_newStartup = -1;
}

void Scriptable::script_Print(const CallFunc&)
{
	// Scripts keep their traces; the shipped game prints nothing.
}

void Scriptable::script_GetThis(const CallFunc&)
{
	// The pushed handle is what a method call pops as its object and resolves through FromHandle.
	PushPtr(this);
}

void Scriptable::script_HasEnteredState(const CallFunc& func)
{
	const Scriptable* who = ScriptRunnerArg(func, 0, "who");
	const char* state = ScriptTextArg(func, 1, "state", "");
	const char* file = ScriptTextArg(func, 2, nullptr, "");
	// A number is pushed even when there is no such runner, so the calling expression still finds
	// its operand.
	PushNumber(who && who->HasEnterState(file, state) ? 1.0f : 0.0f);
}

void Scriptable::script_HasLeftState(const CallFunc& func)
{
	const Scriptable* who = ScriptRunnerArg(func, 0, nullptr);
	const char* state = ScriptTextArg(func, 1, nullptr, "");
	const char* file = ScriptTextArg(func, 2, nullptr, "");
	PushNumber(who && who->HasLeftState(file, state) ? 1.0f : 0.0f);
}

void Scriptable::script_Set(const CallFunc& func)
{
	Token target, value;
	if (!func.GetToken(0, target) || !func.GetToken(1, value))
		return;
	if (target.IsNumber())
	{
		// The whole token is replaced, so a register can change type with each "Set".
		if (Token* reg = Register(target.number))
			*reg = value;
	}
	else if (target.IsString())
	{
		// A new variable keeps the pointer to this name, so the text must outlive the variable.
		// With no slot free the value is dropped.
		const int slot = FindVariable(target.str, true);
		if (slot >= 0)
			m_variables[slot] = value;
	}
}

void Scriptable::script_Unset(const CallFunc& func)
{
	Token target;
	int slot = -1;
	if (!func.GetToken(0, target))
	{
		// Without an argument, the first variable in slot order is removed, one per call.
		for (int i = 0; i < MAX_VARIABLES && slot < 0; ++i)
			slot = m_variableNames[i] ? i : -1;
	}
	else if (target.IsNumber())
	{
		if (Token* reg = Register(target.number))
			reg->type = Token::INVALID;
		return;
	}
	else if (target.IsString())
		slot = FindVariable(target.str, false);
	if (slot >= 0)
	{
		// A null name is what marks the slot as free for the next new variable.
		m_variableNames[slot] = nullptr;
		m_variables[slot].type = Token::INVALID;
	}
}

void Scriptable::script_Get(const CallFunc& func)
{
	Token target;
	const Token* found = nullptr;
	if (func.GetToken(0, target) && target.IsNumber())
		found = Register(target.number);
	else if (target.IsString())
	{
		const int slot = FindVariable(target.str, false);
		found = slot >= 0 ? &m_variables[slot] : nullptr;
	}
	// Nothing is pushed for a missing variable, and an otherwise empty stack makes Execute return
	// 0.0. This flag tells that case from a stored 0.0.
	m_IsGetValue = found != nullptr;
	if (found)
		PushToken(*found);
}

void Scriptable::AddToHeldNumber(const CallFunc& func, int sign)
{
	Token target;
	Token* held = nullptr;
	if (func.GetToken(0, target) && target.IsNumber())
		held = Register(target.number);
	else if (target.IsString())
	{
		const int slot = FindVariable(target.str, false);
		held = slot >= 0 ? &m_variables[slot] : nullptr;
	}
	// Missing variables are not created and other types stay untouched. "Dec" by 3 on a held 10
	// adds -1 * 3 and leaves 7; nothing is pushed.
	if (held && held->IsNumber())
		held->number += static_cast<float>(sign * stepAmount(func));
}

void Scriptable::script_Inc(const CallFunc& func)
{
	AddToHeldNumber(func, 1);
}

void Scriptable::script_Dec(const CallFunc& func)
{
	AddToHeldNumber(func, -1);
}

void Scriptable::script_SetStr(const CallFunc& func)
{
	char* buffer = TextBuffer(func.GetNumber(0));
	if (!buffer)
		return;
	ScriptFormatter::Value values[CallFunc::MAX_ARGS];
	int count = 0;
	// Arguments 0 and 1 are the buffer index and the format, so the values start at 2.
	for (int idx = 2; idx < func.argc; ++idx)
	{
		const Token& arg = func.args[idx];
		// A non-null text marks a string value, hence "" for a null string. A token that is
		// neither string nor number is passed as the number 0.
		values[count].text = arg.IsString() ? (arg.str ? arg.str : "") : nullptr;
		values[count].number = arg.IsNumber() ? ScriptToInt(arg.number) : 0;
		++count;
	}
	// The values may point into this very buffer ("GetStr" of it), so format aside first.
	char text[STRING_SIZE];
	ScriptFormatter::Format(text, STRING_SIZE, ScriptTextArg(func, 1, nullptr, ""), values, count);
	std::memcpy(buffer, text, sizeof(text));
}

void Scriptable::script_GetStr(const CallFunc& func)
{
	if (char* buffer = TextBuffer(func.GetNumber(0, 0.0f)))
		PushString(buffer);
}

void Scriptable::script_TimerGet(const CallFunc& func)
{
	// A positional index wins over the keyword "index"; with neither, timer 0 is meant. An index
	// out of range pushes nothing.
	if (ScriptTimer* timer = Timer(func.GetNumber(0, func.GetNumber("index", 0.0f))))
		PushNumber(timer->time);
}

void Scriptable::script_TimerSet(const CallFunc& func)
{
	if (ScriptTimer* timer = Timer(func.GetNumber(0, func.GetNumber("index", 0.0f))))
		timer->time = func.GetNumber(1, func.GetNumber("time", 0.0f));
}

void Scriptable::script_TimerSetUpdateRate(const CallFunc& func)
{
	// Without a speed argument the rate goes back to 1.0.
	if (ScriptTimer* timer = Timer(func.GetNumber(0, func.GetNumber("index", 0.0f))))
		timer->speed = func.GetNumber(1, func.GetNumber("speed", 1.0f));
}

void Scriptable::script_GetStateName(const CallFunc&)
{
	// Before the first state is entered, or with no automaton, the name is empty.
	const Automat* top = GetCurrentAutomat();
	const char* name = top && top->m_state ? top->m_state->GetName() : nullptr;
	PushString(name ? name : "");
}

void Scriptable::script_IsInState(const CallFunc& func)
{
	const Scriptable* who = ScriptRunnerArg(func, 0, "who");
	const char* state = ScriptTextArg(func, 1, "state", nullptr);
	// Compares the recorded m_lastStateName, not the top automaton's state that "GetStateName"
	// reads. A missing state argument stays null and gives 0.0.
	const bool inState = who && who->m_lastStateName && state && strcasecmp(who->m_lastStateName, state) == 0;
	PushNumber(inState ? 1.0f : 0.0f);
}

void Scriptable::script_Rand(const CallFunc& func)
{
	const int min = ScriptToInt(func.GetNumber(0, func.GetNumber("min", 0.0f)));
	// As a float the default rounds up to 2147483648, one past the largest int, so it must go
	// through ScriptToInt; a plain cast would be undefined.
	const int max = ScriptToInt(func.GetNumber(1, func.GetNumber("max", 2147483647.0f)));
	// Scripts only have floats, so results above 16777216 lose their low bits: 16777217 arrives as
	// 16777216.
	PushNumber(static_cast<float>(Random::GetRandom(min, max)));
}

void Scriptable::script_GetStateTime(const CallFunc&)
{
	PushNumber(static_cast<float>(m_stateTime));
}
