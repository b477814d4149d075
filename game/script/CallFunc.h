// CallFunc: one script call: the function name with up to 16 positional and 16 keyword arguments.
#ifndef GAME_SCRIPT_CALL_FUNC_H
#define GAME_SCRIPT_CALL_FUNC_H

#include "script/Token.h"

struct CallFunc
{
	static constexpr int MAX_ARGS = 16;

	const char* funcName = nullptr; // as written in the script, without a leading '_'
	int argc = 0;
	Token args[MAX_ARGS];
	int kwargc = 0;
	const char* kwargs_names[MAX_ARGS] = {};
	Token kwargs[MAX_ARGS];

	//! Appends a positional argument; false when all 16 are taken.
	bool AddArg(const Token& value);
	//! Appends a keyword argument; false when all 16 are taken.
	bool AddKwarg(const char* name, const Token& value);

	// Positional arguments, present when 0 <= idx < argc. No accessor looks at the token type:
	// callers that care fetch the token and test it.
	bool GetToken(int idx, Token& tok) const;
	float GetNumber(int idx, float bydefault = 0.0f) const;
	const char* GetString(int idx, const char* bydefault = nullptr) const;
	void* GetPtr(int idx, void* bydefault = nullptr) const;

	// Keyword arguments, matched by name without regard to case; the first match wins.
	bool GetToken(const char* name, Token& tok) const;
	float GetNumber(const char* name, float bydefault = 0.0f) const;
	const char* GetString(const char* name, const char* bydefault = nullptr) const;
	void* GetPtr(const char* name, void* bydefault = nullptr) const;

private:
	const Token* positional(int idx) const;
	const Token* keyword(const char* name) const;
};

#endif
