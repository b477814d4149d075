// Typed reads of script-call arguments: texts and runners checked before use.
#include "script/ScriptArgs.h"

#include "script/Scriptable.h"

namespace
{
bool textToken(const CallFunc& func, int idx, const char* keyword, Token& tok)
{
	if (func.GetToken(idx, tok) && tok.IsString())
		return true;
	return keyword && func.GetToken(keyword, tok) && tok.IsString();
}
} // namespace

const char* ScriptTextArg(const CallFunc& func, int idx, const char* keyword, const char* bydefault)
{
	Token tok;
	return textToken(func, idx, keyword, tok) && tok.str ? tok.str : bydefault;
}

const char* ScriptTextKwArg(const CallFunc& func, const char* keyword, int idx, const char* bydefault)
{
	Token tok;
	if (func.GetToken(keyword, tok) && tok.IsString() && tok.str)
		return tok.str;
	return func.GetToken(idx, tok) && tok.IsString() && tok.str ? tok.str : bydefault;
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
