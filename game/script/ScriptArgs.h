// Typed reads of script-call arguments for the built-in functions: a text or a runner only when the token really is one.
#ifndef GAME_SCRIPT_SCRIPT_ARGS_H
#define GAME_SCRIPT_SCRIPT_ARGS_H

#include "script/CallFunc.h"

class Scriptable;

//! The position of an argument given only by keyword.
constexpr int NO_POSITION = -1;

//! The positional argument `idx` when it is present and a `STRING`, else the keyword `keyword`
//! (when given) when it is a `STRING`, else `bydefault`. The untyped accessors would read a
//! number's bits as a text pointer; a script may pass anything, so texts are checked here, and an
//! argument given as something else is said in the log, once for each function.
const char* ScriptTextArg(const CallFunc& func, int idx, const char* keyword, const char* bydefault);
//! As ScriptTextArg with the keyword looked up first, then the positional argument.
const char* ScriptTextKwArg(const CallFunc& func, const char* keyword, int idx, const char* bydefault);
//! The runner named by the positional argument `idx`, else by the keyword; null when neither
//! names a live runner.
Scriptable* ScriptRunnerArg(const CallFunc& func, int idx, const char* keyword);

#endif
