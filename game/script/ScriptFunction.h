// ScriptFunction: one row {name, member function} of a script runner class's function table, and the row dispatch.
#ifndef GAME_SCRIPT_SCRIPT_FUNCTION_H
#define GAME_SCRIPT_SCRIPT_FUNCTION_H

struct CallFunc;

template <class T>
struct ScriptFunction
{
	const char* m_name;
	void (T::*m_func)(const CallFunc&);
};

//! Registers every row of a table with `runner` in order; returns the local index of the first.
template <class T, int N>
int RegisterScriptTable(T& runner, const ScriptFunction<T> (&table)[N])
{
	const int first = runner.AddFunction(table[0].m_name);
	for (int row = 1; row < N; ++row)
		runner.AddFunction(table[row].m_name);
	return first;
}

//! Calls the row `local` of a table on `runner`; false when the row is not in this table, so the
//! caller passes the call on to its base class.
template <class T, int N>
bool CallScriptTableRow(T& runner, const ScriptFunction<T> (&table)[N], int local, const CallFunc& func)
{
	if (local < 0 || local >= N)
		return false;
	void (T::*const member)(const CallFunc&) = table[local].m_func;
	(runner.*member)(func);
	return true;
}

#endif
