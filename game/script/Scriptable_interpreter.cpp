// Scriptable: the bytecode interpreter: operand stack, operators and comparisons as tables, calls bound by name on first run.
#include "script/Scriptable.h"

#include "core/Logs.h"
#include "io/LittleEndian.h"
#include "script/AutomatManager.h"
#include "script/Instruction.h"
#include "script/ScriptNumber.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
// Operation codes of the compiled code.
enum OpCode
{
	OP_FIRST_OPERATOR = 0,
	OP_LAST_OPERATOR = 12,
	OP_FIRST_COMPARISON = 20,
	OP_LAST_COMPARISON = 25,
	OP_CALL_BY_NAME = 30,
	OP_CALL_BOUND = 31,
	OP_PUSH_NUMBER = 40,
	OP_PUSH_STRING = 50,
	OP_PUSH_PARAM = 60
};

// --- Operators: a is the top of the stack, b the token below it ---------------------------

float opAdd(float a, float b) { return a + b; }
float opSub(float a, float b) { return a - b; }
float opMul(float a, float b) { return a * b; }
float opDiv(float a, float b) { return a / b; }
// A zero divisor (and the one quotient that overflows) gives 0 instead of a trap.
float opMod(float a, float b)
{
	const int x = ScriptToInt(a), y = ScriptToInt(b);
	if (y == 0 || (y == -1 && x == INT32_MIN))
		return 0.0f;
	return static_cast<float>(x % y);
}
float opNot(float a, float) { return ScriptToInt(a) == 0 ? 1.0f : 0.0f; }
float opAnd(float a, float b) { return ScriptToInt(a) != 0 && ScriptToInt(b) != 0 ? 1.0f : 0.0f; }
float opOr(float a, float b) { return ScriptToInt(a) != 0 || ScriptToInt(b) != 0 ? 1.0f : 0.0f; }
float opBitAnd(float a, float b) { return static_cast<float>(ScriptToInt(a) & ScriptToInt(b)); }
float opBitOr(float a, float b) { return static_cast<float>(ScriptToInt(a) | ScriptToInt(b)); }
float opBitXor(float a, float b) { return static_cast<float>(ScriptToInt(a) ^ ScriptToInt(b)); }
float opPlus(float a, float) { return a; }
float opNegate(float a, float) { return -a; }

struct OperatorRow
{
	bool unary;
	float (*apply)(float a, float b);
};

// Indexed by operation code 0 to 12.
const OperatorRow s_operators[] = {
	{false, opAdd},    {false, opSub},   {false, opMul},    {false, opDiv},    {false, opMod},
	{true, opNot},     {false, opAnd},   {false, opOr},     {false, opBitAnd}, {false, opBitOr},
	{false, opBitXor}, {true, opPlus},   {true, opNegate},
};

// --- Comparisons: the sign of a compared with b, then a test of that sign ------------------

bool isEqual(int order) { return order == 0; }
bool isNotEqual(int order) { return order != 0; }
bool isLess(int order) { return order < 0; }
bool isGreater(int order) { return order > 0; }
bool isLessOrEqual(int order) { return order <= 0; }
bool isGreaterOrEqual(int order) { return order >= 0; }

// Indexed by operation code 20 to 25.
bool (*const s_comparisons[])(int order) = {isEqual, isNotEqual, isLess, isGreater, isLessOrEqual, isGreaterOrEqual};

template <typename T>
int signOf(const T& a, const T& b)
{
	return a < b ? -1 : (b < a ? 1 : 0);
}

//! Handles order by the sign of the wrapped 32-bit difference of their low halves; handles that differ only
//! above 32 bits (a 64-bit build) fall back to their full order, so distinct handles never compare equal.
int handleOrder(std::uintptr_t a, std::uintptr_t b)
{
	const std::int32_t difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
	return difference != 0 ? signOf<std::int32_t>(difference, 0) : signOf(a, b);
}

//! The result of comparing a with b: tokens of different or unordered types give 0.0 for every
//! comparator, and so does a NaN (every IEEE comparison with it is false but for "differs").
float compare(const Token& a, const Token& b, int code)
{
	if (a.type != b.type)
		return 0.0f;
	int order = 0;
	switch (a.type)
	{
	case Token::NUMBER:
		if (a.number != a.number || b.number != b.number)
			return code == OP_FIRST_COMPARISON + 1 ? 1.0f : 0.0f;
		order = signOf(a.number, b.number);
		break;
	case Token::STRING:
		order = strcasecmp(a.str ? a.str : "", b.str ? b.str : "");
		break;
	case Token::PTR:
		order = handleOrder(reinterpret_cast<std::uintptr_t>(a.ptr), reinterpret_cast<std::uintptr_t>(b.ptr));
		break;
	default:
		return 0.0f;
	}
	return s_comparisons[code - OP_FIRST_COMPARISON](order) ? 1.0f : 0.0f;
}

//! Bounds-checked reading of one instruction's code.
class CodeReader
{
public:
	CodeReader(char* data, int length) : m_data(data), m_length(length > 0 && data ? length : 0) {}

	bool AtEnd() const { return m_pos >= m_length; }
	int Position() const { return m_pos; }
	bool Int(int& value)
	{
		if (m_length - m_pos < 4)
			return false;
		value = static_cast<int>(readLE32(reinterpret_cast<const zaz::u8*>(m_data + m_pos)));
		m_pos += 4;
		return true;
	}
	bool Float(float& value)
	{
		int bits = 0;
		if (!Int(bits))
			return false;
		std::memcpy(&value, &bits, sizeof(value));
		return true;
	}
	//! A counted text inside the code; it must end in its zero byte within the code.
	bool Text(char*& text)
	{
		int length = 0;
		if (!Int(length) || length < 1 || length > m_length - m_pos || m_data[m_pos + length - 1] != '\0')
			return false;
		text = m_data + m_pos;
		m_pos += length;
		return true;
	}
	//! Writes a 32-bit value at an earlier offset of the code.
	void Patch(int offset, int value)
	{
		writeLE32(reinterpret_cast<zaz::u8*>(m_data + offset), static_cast<zaz::u32>(value));
	}

private:
	char* m_data;
	int m_length;
	int m_pos = 0;
};

void logBadCode(int offset)
{
	char line[96];
	std::snprintf(line, sizeof(line), "Scriptable: malformed compiled code at byte %d; instruction stopped", offset);
	Logs::error(line);
}
} // namespace

// --- Operand stack ------------------------------------------------------------------------

Token Scriptable::PopToken()
{
	Token token;
	m_paramStack.Pop(token); // an empty stack gives an empty token
	return token;
}

void Scriptable::PushToken(const Token& token)
{
	// Reported once per full stack, not once per value: a runaway script pushes every frame.
	if (!m_paramStack.Push(token) && !m_stackOverflowReported)
	{
		Logs::error("Scriptable: operand stack full; values dropped");
		m_stackOverflowReported = true;
	}
}

// --- Execution ----------------------------------------------------------------------------

Token Scriptable::Execute(Instruction& instruction)
{
	return Execute(instruction.m_data.get(), instruction.m_instructionLength);
}

Token Scriptable::Execute(char* data, int length)
{
	CodeReader code(data, length);
	while (!code.AtEnd())
	{
		const int start = code.Position();
		int op = 0;
		bool ok = code.Int(op);
		if (ok && op >= OP_FIRST_OPERATOR && op <= OP_LAST_OPERATOR)
			ok = RunOperator(op);
		else if (ok && op >= OP_FIRST_COMPARISON && op <= OP_LAST_COMPARISON)
			ok = RunComparison(op);
		else if (ok && (op == OP_CALL_BY_NAME || op == OP_CALL_BOUND))
		{
			const int slotOffset = code.Position();
			int slot = 0, argc = 0;
			char* name = nullptr;
			ok = code.Int(slot) && code.Int(argc) && code.Text(name);
			if (ok && op == OP_CALL_BY_NAME)
			{
				// Bound once for every runner of the graph: the code is shared and rewritten in place.
				slot = Automat::FindFunction(name[0] == '_' ? name + 1 : name);
				if (slot >= 0)
				{
					code.Patch(slotOffset, slot);
					code.Patch(start, OP_CALL_BOUND);
				}
			}
			if (ok)
				HandleFunc(name, argc, slot);
		}
		else if (ok && op == OP_PUSH_NUMBER)
		{
			float value = 0.0f;
			ok = code.Float(value);
			if (ok)
				PushToken(Token::Number(value));
		}
		else if (ok && (op == OP_PUSH_STRING || op == OP_PUSH_PARAM))
		{
			char* text = nullptr;
			ok = code.Text(text);
			if (ok)
				PushToken(op == OP_PUSH_STRING ? Token::String(text) : Token::Param(text));
		}
		if (!ok)
		{
			logBadCode(start);
			break;
		}
	}
	Token value = m_paramStack.IsEmpty() ? Token::Number(0.0f) : PopToken();
	m_paramStack.Clear();
	m_stackOverflowReported = false;
	return value;
}

bool Scriptable::RunOperator(int code)
{
	const OperatorRow& row = s_operators[code - OP_FIRST_OPERATOR];
	const Token a = PopToken();
	const Token b = row.unary ? Token() : PopToken();
	PushToken(Token::Number(row.apply(a.number, b.number)));
	return true;
}

bool Scriptable::RunComparison(int code)
{
	const Token a = PopToken();
	const Token b = PopToken();
	PushToken(Token::Number(compare(a, b, code)));
	return true;
}

// --- Calls --------------------------------------------------------------------------------

void Scriptable::HandleFunc(const char* funcName, int allargc, int fnIdx)
{
	Scriptable* target = this;
	if (funcName[0] == '_')
	{
		// A method call: the object is the top token. A handle that is not a live runner calls
		// nothing, though the arguments are still taken off the stack.
		target = FromHandle(PopToken().ptr);
		++funcName;
		--allargc;
	}

	CallFunc call;
	call.funcName = funcName;
	for (int i = 0; i < allargc && !m_paramStack.IsEmpty(); ++i)
	{
		const Token arg = PopToken();
		if (arg.type == Token::PARAM)
			call.AddKwarg(arg.str, PopToken());
		else
			call.AddArg(arg);
	}
	if (!target || fnIdx < 0 || fnIdx >= MAX_GLOBAL_FUNCTIONS)
		return;
	const int local = target->m_globalFunctionIdx[fnIdx];
	if (local == NO_FUNCTION)
		return;

	const int depth = target->m_paramStack.Count();
	target->FunctionCall(call, local);
	if (target != this)
	{
		// The other runner's results come back on this stack, in the order it pushed them.
		for (int i = depth; i < target->m_paramStack.Count(); ++i)
			PushToken(target->m_paramStack.elems[i]);
		target->m_paramStack.elemCount = depth < target->m_paramStack.Count() ? depth : target->m_paramStack.Count();
	}
}
