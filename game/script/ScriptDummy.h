// ScriptDummy: root of every script runner: a virtual destructor and a function call that does nothing.
#ifndef GAME_SCRIPT_SCRIPT_DUMMY_H
#define GAME_SCRIPT_SCRIPT_DUMMY_H

struct CallFunc;

class ScriptDummy
{
public:
	virtual ~ScriptDummy() = default;
	//! Calls the function of local index `i`; below every table nothing is called.
	virtual void FunctionCall(const CallFunc&, int) {}
};

#endif
