// Scriptable: the script runner a game object inherits: automaton stack, bytecode interpreter, registers, variables and timers.
#ifndef GAME_SCRIPT_SCRIPTABLE_H
#define GAME_SCRIPT_SCRIPTABLE_H

#include "script/Automat.h"
#include "script/CallFunc.h"
#include "script/MiniStack.h"
#include "script/ScriptDummy.h"
#include "script/ScriptFunction.h"
#include "script/ScriptTimer.h"
#include "script/Token.h"

struct AutomatState;
struct Instruction;

class Scriptable : public ScriptDummy
{
public:
	enum UpdateMode
	{
		STATE_UPDATE = 0,
		STATE_CTOR = 1,
		STATE_DTOR = 2
	};

	// Fixed capacities: a runner is one block that never allocates while it steps.
	static constexpr int MAX_AUTOMATS = 12;
	static constexpr int MAX_PARAMS = 64;
	static constexpr int MAX_REGISTERS = 16;
	static constexpr int MAX_VARIABLES = 64;
	static constexpr int MAX_STATE_NAMES = 64; // state entries per update, and per list
	static constexpr int MAX_GLOBAL_FUNCTIONS = 256;
	static constexpr int NUM_TIMERS = 2;
	static constexpr int NUM_STRINGS = 32;
	static constexpr int STRING_SIZE = 128;
	//! Junction and decision states followed in one transition walk; deeper means a cycle.
	static constexpr int MAX_JUNCTION_DEPTH = 64;
	//! Junction and decision states one transition walk passes through, down every path it tries.
	static constexpr int MAX_JUNCTIONS_PER_WALK = 16 * MAX_JUNCTION_DEPTH;
	//! Automaton steps in one update: every step either ends, starts or exits a graph, so more
	//! than this means graphs that keep replacing each other.
	static constexpr int MAX_STEPS_PER_UPDATE = 4 * MAX_STATE_NAMES;
	static constexpr int NO_FUNCTION = -1;
	//! The graph every runner restarts with after a runaway transition loop.
	static const char* const RESTART_GRAPH;

	Scriptable();
	~Scriptable() override;
	Scriptable(const Scriptable&) = delete;
	Scriptable& operator=(const Scriptable&) = delete;

	//! The runner a `PTR` payload names, or null when it is not a live runner: a script may hand
	//! any token where a runner is expected.
	static Scriptable* FromHandle(const void* handle);

	// --- Automata ---------------------------------------------------------------------------
	//! Maps `name` to this object's next local function index and returns it.
	int AddFunction(const char* name);
	//! Starts a graph on top of the automaton stack (with `unload`, in place of all of them).
	//! Nothing when the runner is not updateable, when `unload` is set and the variable
	//! "IgnoreRunAutomat" holds a non-zero number, or (with a log line) when no slot is free or the
	//! graph cannot be loaded.
	void LoadAutomat(int fileid, bool unload);
	//! Moves every running automaton to the free slots, top first.
	void UnloadAutomat();
	//! One step of the runner, `dt` in milliseconds.
	void Update(int dt);
	//! Top of the automaton stack, or null.
	Automat* GetCurrentAutomat();
	void SetUpdateable(bool val) { m_updateable = val; }

	// --- Interpreter ------------------------------------------------------------------------
	//! Runs compiled code and returns the value left on top of the operand stack (a `NUMBER` 0.0
	//! when none); the operand stack is empty afterwards. Malformed code stops with a log line.
	Token Execute(char* data, int length);
	Token Execute(Instruction& instruction);

	// How script functions return values.
	void PushNumber(float val);
	void PushString(const char* str);
	void PushPtr(void* ptr);

	// --- Named variables (the name is kept by pointer) ------------------------------------------
	void SetAutomatVariable(const char* name, int value);
	//! 1.0 when there is no such variable; sets m_IsGetValue as the function "Get" does.
	float GetAutomatVariable(const char* name);
	Token GetVariable(const char* regName);
	void SetVariable(const char* regName, float floatValue);
	void SetVariable(const char* regName, int value);
	float GetNumber(const char* regName);
	const char* GetString(const char* regName);
	void* GetPtr(const char* regName);

	//! Whether a state of that name (and of the graph `file`, when given) was entered, or left,
	//! in this runner's previous update.
	bool HasEnterState(const char* file, const char* state) const;
	bool HasLeftState(const char* file, const char* state) const;

	// --- Virtual operations -------------------------------------------------------------------
	void FunctionCall(const CallFunc& func, int i) override;
	//! Calls the built-in function named by `func.funcName`; false for any other name.
	virtual bool CallScriptFn(const CallFunc& func);
	//! Hook around state changes; does nothing here.
	virtual void UpdateState(AutomatState*, UpdateMode) {}
	virtual int GetType() { return -2; }

	// --- Script functions of this class (rows 0 to 19) -------------------------------------------
	void script_dummy_fn(const CallFunc&) {}
	void script_RunAutomat(const CallFunc& func);
	void script_Print(const CallFunc& func);
	void script_GetThis(const CallFunc& func);
	void script_HasEnteredState(const CallFunc& func);
	void script_HasLeftState(const CallFunc& func);
	void script_Set(const CallFunc& func);
	void script_Unset(const CallFunc& func);
	void script_Get(const CallFunc& func);
	void script_Inc(const CallFunc& func);
	void script_Dec(const CallFunc& func);
	void script_SetStr(const CallFunc& func);
	void script_GetStr(const CallFunc& func);
	void script_TimerGet(const CallFunc& func);
	void script_TimerSet(const CallFunc& func);
	void script_TimerSetUpdateRate(const CallFunc& func);
	void script_GetStateName(const CallFunc& func);
	void script_IsInState(const CallFunc& func);
	void script_Rand(const CallFunc& func);
	void script_GetStateTime(const CallFunc& func);
	static const ScriptFunction<Scriptable> s_functions[20];

	// --- Script-visible state -----------------------------------------------------------------
	int m_numFunctions = 0;
	int m_firstFunctionIdx = 0;
	bool m_IsGetValue = false;

	// State names entered and left in this update and in the previous one, with their graphs'
	// resource ids; they point into the rows of m_namesBuffer and m_namesFiles.
	const char** m_enterNames;
	const char** m_leaveNames;
	const char** m_lastEnterNames;
	const char** m_lastLeaveNames;
	const char* m_lastStateName = nullptr;
	int* m_enterFiles;
	int* m_leaveFiles;
	int* m_lastEnterFiles;
	int* m_lastLeaveFiles;
	int m_lastStateFile = 0;
	int m_numEnter = 0;
	int m_numLeave = 0;
	int m_lastNumEnter = 0;
	int m_lastNumLeave = 0;

	Automat m_allautomats[MAX_AUTOMATS];
	MiniStack<Automat*, MAX_AUTOMATS> m_automatStack;
	MiniStack<Automat*, MAX_AUTOMATS> m_emptyAutomatStack;
	MiniStack<Token, MAX_PARAMS> m_paramStack;
	Token m_registers[MAX_REGISTERS];
	const char* m_variableNames[MAX_VARIABLES] = {};
	Token m_variables[MAX_VARIABLES];
	const char* m_namesBuffer[4][MAX_STATE_NAMES] = {};
	int m_namesFiles[4][MAX_STATE_NAMES] = {};
	bool m_updateable = true;
	ScriptTimer m_timers[NUM_TIMERS];
	char m_strings[NUM_STRINGS][STRING_SIZE] = {};
	int m_stateTime = 0;
	int m_newStartup = -1;
	//! The transition walk under way: how many more junctions it may pass through, and the state it started from.
	int m_junctionsLeft = 0;
	AutomatState* m_walkStart = nullptr;
	//! Local function index per global index; NO_FUNCTION where this object has none.
	int m_globalFunctionIdx[MAX_GLOBAL_FUNCTIONS];

protected:
	//! Slot of the named variable (ignoring case); with `allowCreation`, the first free slot takes
	//! the name when it is missing. -1 when not found or no slot is free.
	int FindVariable(const char* name, bool allowCreation);
	//! The register of a script-given index, or null when it is out of range.
	Token* Register(float index);
	//! The text buffer of a script-given index, or null when it is out of range.
	char* TextBuffer(float index);
	ScriptTimer* Timer(float index);
	//! "Inc" (sign 1) and "Dec" (sign -1): a number held in a register or an existing variable.
	void AddToHeldNumber(const CallFunc& func, int sign);

private:
	// Stepping (Scriptable.cpp).
	int RunAutomat(Automat* automat);
	bool EnterNextState(Automat* automat);
	AutomatState* TestTransitions(AutomatState* state, int depth);
	AutomatState* FollowTransition(AutomatState* target, int depth);
	void tellFailedJunctionWalk(const char* how, int limit, const AutomatState* state);
	void ResetEnterLeave();
	bool ListContains(bool entered, const char* file, const char* state) const;
	void RecordState(const char** names, int* files, int& count, const AutomatState* state);

	// Interpreter (Scriptable_interpreter.cpp).
	bool RunOperator(int code);
	bool RunComparison(int code);
	void HandleFunc(const char* funcName, int allargc, int fnIdx);
	Token PopToken();
	void PushToken(const Token& token);

	bool m_stackOverflowReported = false;
};

#endif
