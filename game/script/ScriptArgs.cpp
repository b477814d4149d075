// Typed reads of script-call arguments: texts and runners checked before use.
#include "script/ScriptArgs.h"

#include "core/Logs.h"
#include "script/Scriptable.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <strings.h>
#include <vector>

namespace
{
//! Functions told of so far; bounded, as a graph may call names in any case.
const size_t MAX_TOLD_FUNCTIONS = Scriptable::MAX_GLOBAL_FUNCTIONS;

bool textToken(const CallFunc& func, int idx, const char* keyword, Token& tok)
{
	if (func.GetToken(idx, tok) && tok.IsString())
		return true;
	return keyword && func.GetToken(keyword, tok) && tok.IsString();
}

bool givenAsOtherThanText(const CallFunc& func, int idx, const char* keyword)
{
	Token tok;
	if (func.GetToken(idx, tok) && !tok.IsString())
		return true;
	return keyword && func.GetToken(keyword, tok) && !tok.IsString();
}

//! Says once for each function that a script gave it something else where it takes a text: a graph calls it
//! again on every update.
void tellNotAText(const CallFunc& func)
{
	static std::vector<std::string> told;
	const char* name = func.funcName ? func.funcName : "";
	const auto same = [name](const std::string& t) { return strcasecmp(t.c_str(), name) == 0; };
	if (told.size() >= MAX_TOLD_FUNCTIONS || std::any_of(told.begin(), told.end(), same))
		return;
	told.push_back(name);
	char line[160];
	std::snprintf(line, sizeof(line), "Script function %.60s: an argument that should be a text is not one; taken as not given",
	              name);
	Logs::error(line);
}

const char* textOrDefault(const CallFunc& func, bool found, const Token& tok, int idx, const char* keyword,
                          const char* bydefault)
{
	if (found && tok.str)
		return tok.str;
	// Intended: crash: a number where a text is expected was read as a text pointer, and the script read memory at the
	// float's bits; it is taken as not given, and said.
	if (givenAsOtherThanText(func, idx, keyword))
		tellNotAText(func);
	return bydefault;
}
} // namespace

const char* ScriptTextArg(const CallFunc& func, int idx, const char* keyword, const char* bydefault)
{
	Token tok;
	const bool found = textToken(func, idx, keyword, tok);
	return textOrDefault(func, found, tok, idx, keyword, bydefault);
}

const char* ScriptTextKwArg(const CallFunc& func, const char* keyword, int idx, const char* bydefault)
{
	Token tok;
	const bool found = textToken(func, NO_POSITION, keyword, tok) || textToken(func, idx, nullptr, tok);
	return textOrDefault(func, found, tok, idx, keyword, bydefault);
}

Scriptable* ScriptRunnerArg(const CallFunc& func, int idx, const char* keyword)
{
	Token tok;
	if (func.GetToken(idx, tok))
		return Scriptable::FromHandle(tok.ptr);
	if (keyword && func.GetToken(keyword, tok))
		return Scriptable::FromHandle(tok.ptr);
	return nullptr;
}
