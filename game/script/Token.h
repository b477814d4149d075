// Token: one script value: a type tag and one payload (number, text, object or keyword name).
#ifndef GAME_SCRIPT_TOKEN_H
#define GAME_SCRIPT_TOKEN_H

#include <cstdint>
#include <cstring>

struct Token
{
	//! Type tags; the compiled code and the interpreter rely on these values.
	enum Type
	{
		OPERATOR = 0,
		COMPARATOR = 1,
		FUNCTION = 2,
		NUMBER = 3,
		STRING = 4,
		PARAM = 5, // keyword name of a keyword argument
		PTR = 6,
		CHANGE_ANSWER = 7,
		INVALID = 8
	};

	int type = INVALID;
	// The payload is as wide as a pointer, so object handles survive a 64-bit build. It is always
	// written whole (zeroed first), so a number's unused high bytes are zero and its bits compare.
	union
	{
		float number;
		int integer;
		const char* str;
		void* ptr;
		const char* function;
		int op;
		int cmp;
		std::uint64_t bits;
	};

	Token() : bits(0) {}

	static Token Number(float value)
	{
		Token t(NUMBER);
		t.number = value;
		return t;
	}
	static Token String(const char* text)
	{
		Token t(STRING);
		t.str = text;
		return t;
	}
	static Token Param(const char* name)
	{
		Token t(PARAM);
		t.str = name;
		return t;
	}
	static Token Ptr(void* object)
	{
		Token t(PTR);
		t.ptr = object;
		return t;
	}

	bool IsNumber() const { return type == NUMBER; }
	bool IsString() const { return type == STRING; }
	bool IsPtr() const { return type == PTR; }
	//! The payload's bits: a condition holds when they are not all zero, and a decision state
	//! compares them (so -0.0 is true and differs from 0.0).
	std::uint64_t Bits() const { return bits; }

private:
	explicit Token(int t) : type(t), bits(0) {}
};

#endif
