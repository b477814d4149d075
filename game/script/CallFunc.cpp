// CallFunc: argument storage and the positional and keyword accessors of a script call.
#include "script/CallFunc.h"

#include <strings.h>

bool CallFunc::AddArg(const Token& value)
{
	// A refused argument leaves the call unchanged; the earlier ones keep their positions.
	if (argc >= MAX_ARGS)
		return false;
	args[argc++] = value;
	return true;
}

bool CallFunc::AddKwarg(const char* name, const Token& value)
{
	if (kwargc >= MAX_ARGS)
		return false;
	// Name and value share one index, so the count moves only after the name is stored. A repeated
	// name takes another slot, but lookup by name stops at the earlier one.
	kwargs_names[kwargc] = name;
	kwargs[kwargc++] = value;
	return true;
}

const Token* CallFunc::positional(int idx) const
{
	// With argc 3, indices 0 to 2 give a pointer into args; 3 and NO_POSITION give null.
	return idx >= 0 && idx < argc ? &args[idx] : nullptr;
}

const Token* CallFunc::keyword(const char* name) const
{
	if (!name)
		return nullptr;
	for (int i = 0; i < kwargc; ++i)
	{
		if (kwargs_names[i] && strcasecmp(kwargs_names[i], name) == 0)
			return &kwargs[i];
	}
	return nullptr;
}

// An absent argument changes only the type of `tok`, as callers that reuse a token expect.
static bool copyToken(const Token* found, Token& tok)
{
	if (!found)
	{
		tok.type = Token::INVALID;
		return false;
	}
	tok = *found;
	return true;
}

bool CallFunc::GetToken(int idx, Token& tok) const
{
	return copyToken(positional(idx), tok);
}

float CallFunc::GetNumber(int idx, float bydefault) const
{
	const Token* t = positional(idx);
	// The default stands in only for an absent argument. With argc 2, GetNumber(2, 1.0f) gives 1;
	// with argc 3 it gives the number member of args[2], whatever its type.
	return t ? t->number : bydefault;
}

const char* CallFunc::GetString(int idx, const char* bydefault) const
{
	const Token* t = positional(idx);
	return t ? t->str : bydefault;
}

void* CallFunc::GetPtr(int idx, void* bydefault) const
{
	const Token* t = positional(idx);
	return t ? t->ptr : bydefault;
}

bool CallFunc::GetToken(const char* name, Token& tok) const
{
	// A null name counts as absent, so tok becomes INVALID.
	return copyToken(keyword(name), tok);
}

float CallFunc::GetNumber(const char* name, float bydefault) const
{
	const Token* t = keyword(name);
	return t ? t->number : bydefault;
}

const char* CallFunc::GetString(const char* name, const char* bydefault) const
{
	const Token* t = keyword(name);
	// A keyword that is present with a null text returns null, not the default.
	return t ? t->str : bydefault;
}

void* CallFunc::GetPtr(const char* name, void* bydefault) const
{
	const Token* t = keyword(name);
	return t ? t->ptr : bydefault;
}
