// The interpreter's operators and comparisons: operand order, integer rules, case-insensitive texts, mixed types, bad stacks.
#include "ScriptTestSupport.h"

#include <cmath>
#include <cstring>

namespace
{
class ScriptOperators : public ScriptData
{
protected:
	//! b is pushed first, a second: a is the top of the stack.
	float binary(float b, float a, int code) { return run(runner, Code().number(b).number(a).op(code)).number; }
	float unary(float a, int code) { return run(runner, Code().number(a).op(code)).number; }

	Scriptable runner;
};
} // namespace

TEST_F(ScriptOperators, ComputeWithTheTopOfTheStackAsFirstOperand)
{
	const struct
	{
		float below, top;
		int code;
		float result;
	} cases[] = {
		{7, 2, GraphWriter::ADD, 9},        {7, 2, GraphWriter::SUB, -5},      {7, 2, GraphWriter::MUL, 14},
		{8, 2, GraphWriter::DIV, 0.25f},    {3, 7.9f, GraphWriter::MOD, 1},    {-3, -7.9f, GraphWriter::MOD, -1},
		{0, 5, GraphWriter::AND, 0},        {1, 5, GraphWriter::AND, 1},       {0.5f, 0, GraphWriter::OR, 0},
		{0, -2, GraphWriter::OR, 1},        {6, 3, GraphWriter::BIT_AND, 2},   {6, 3, GraphWriter::BIT_OR, 7},
		{6, 3, GraphWriter::BIT_XOR, 5},    {2.5f, 1.5f, GraphWriter::BIT_OR, 3},
	};
	for (const auto& c : cases)
		EXPECT_EQ(binary(c.below, c.top, c.code), c.result) << "code " << c.code << " " << c.below << " " << c.top;
}

TEST_F(ScriptOperators, UnaryOperatorsTakeOnlyTheTop)
{
	EXPECT_EQ(unary(0.4f, GraphWriter::NOT), 1.0f); // int(0.4) is 0
	EXPECT_EQ(unary(-1, GraphWriter::NOT), 0.0f);
	EXPECT_EQ(unary(3.5f, GraphWriter::PLUS), 3.5f);
	EXPECT_EQ(unary(3.5f, GraphWriter::NEGATE), -3.5f);
	// The token below a unary operand is untouched: 10 + -(4) = 6.
	EXPECT_EQ(run(runner, Code().number(10).number(4).op(GraphWriter::NEGATE).op(GraphWriter::ADD)).number, 6.0f);
}

TEST_F(ScriptOperators, RemainderByZeroGivesZeroInsteadOfATrap)
{
	EXPECT_EQ(binary(0, 5, GraphWriter::MOD), 0.0f);
	EXPECT_EQ(binary(0.9f, 5, GraphWriter::MOD), 0.0f);          // int(0.9) is 0
	EXPECT_EQ(binary(-1, -2147483648.0f, GraphWriter::MOD), 0.0f); // the quotient overflows
	EXPECT_TRUE(std::isinf(binary(0, 1, GraphWriter::DIV)));       // float division stays IEEE
}

TEST_F(ScriptOperators, ComparisonsOfNumbersTextsAndMixedTypes)
{
	const int codes[] = {GraphWriter::EQ, GraphWriter::NE, GraphWriter::LT, GraphWriter::GT, GraphWriter::LE, GraphWriter::GE};
	// For each pair (below, top): the results of a = b, a != b, a < b, a > b, a <= b, a >= b,
	// with a the top token.
	const struct
	{
		Code below, top;
		float results[6];
	} cases[] = {
		{Code().number(7), Code().number(2), {0, 1, 1, 0, 1, 0}},
		{Code().number(2), Code().number(2), {1, 0, 0, 0, 1, 1}},
		{Code().text("Kickflip"), Code().text("KICKFLIP"), {1, 0, 0, 0, 1, 1}},
		{Code().text("b"), Code().text("A"), {0, 1, 1, 0, 1, 0}},
		{Code().text("2"), Code().number(2), {0, 0, 0, 0, 0, 0}},
		{Code().number(2), Code().text("2"), {0, 0, 0, 0, 0, 0}},
	};
	for (const auto& c : cases)
	{
		for (int i = 0; i < 6; ++i)
		{
			Code code;
			code.raw(c.below.bytes()).raw(c.top.bytes()).op(codes[i]);
			EXPECT_EQ(run(runner, code).number, c.results[i]) << "comparator " << codes[i];
		}
	}
}

TEST_F(ScriptOperators, HandlesCompareByIdentityAndOrder)
{
	Scriptable other;
	EXPECT_EQ(run(runner, Code().call("GetThis", 0).call("GetThis", 0).op(GraphWriter::EQ)).number, 1.0f);
	// Operands already on the stack stay below the code's own: b = other, a = this runner.
	const std::uint32_t a = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&runner));
	const std::uint32_t b = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(&other));
	const float less = static_cast<std::int32_t>(a - b) < 0 ? 1.0f : 0.0f;
	runner.PushPtr(&other);
	EXPECT_EQ(run(runner, Code().call("GetThis", 0).op(GraphWriter::NE)).number, 1.0f);
	runner.PushPtr(&other);
	EXPECT_EQ(run(runner, Code().call("GetThis", 0).op(GraphWriter::LT)).number, less);
	// Order is the sign of the wrapped 32-bit difference: 0x90000010 - 0x10 is negative, so a < b.
	void* const low = reinterpret_cast<void*>(std::uintptr_t{0x10});
	void* const high = reinterpret_cast<void*>(std::uintptr_t{0x90000010u});
	const struct
	{
		int op;
		float result;
	} rows[] = {{GraphWriter::LT, 1.0f}, {GraphWriter::GT, 0.0f}, {GraphWriter::LE, 1.0f}, {GraphWriter::EQ, 0.0f}};
	for (const auto& row : rows)
	{
		runner.PushPtr(low);
		runner.PushPtr(high);
		EXPECT_EQ(run(runner, Code().op(row.op)).number, row.result) << row.op;
	}
}

TEST_F(ScriptOperators, ValueIsTheTopTokenAndTheStackIsEmptiedAfterwards)
{
	EXPECT_EQ(run(runner, Code().number(1).number(2).number(3)).number, 3.0f);
	EXPECT_EQ(runner.m_paramStack.Count(), 0);
	const Token empty = run(runner, Code());
	EXPECT_EQ(empty.type, Token::NUMBER);
	EXPECT_EQ(empty.number, 0.0f);
	// A text value points into the code itself.
	std::vector<char> text = codeBytes(Code().text("ollie"));
	const Token value = runner.Execute(text.data(), static_cast<int>(text.size()));
	EXPECT_EQ(value.type, Token::STRING);
	EXPECT_EQ(value.str, text.data() + 8);
	// Unknown operation codes are skipped.
	EXPECT_EQ(run(runner, Code().number(4).op(99)).number, 4.0f);
}

TEST_F(ScriptOperators, OperatorsOnAnEmptyStackReadZeroes)
{
	EXPECT_EQ(run(runner, Code().op(GraphWriter::ADD)).number, 0.0f);
	EXPECT_EQ(run(runner, Code().number(3).op(GraphWriter::SUB)).number, 3.0f);
	EXPECT_EQ(run(runner, Code().op(GraphWriter::EQ)).number, 0.0f); // two empty tokens are no pair
}

TEST_F(ScriptOperators, AFullOperandStackDropsFurtherValues)
{
	Code code;
	for (int i = 0; i < Scriptable::MAX_PARAMS + 10; ++i)
		code.number(static_cast<float>(i));
	EXPECT_EQ(run(runner, code).number, static_cast<float>(Scriptable::MAX_PARAMS - 1));
	EXPECT_EQ(runner.m_paramStack.Count(), 0);
}

TEST_F(ScriptOperators, MalformedCodeStopsAtTheBadOperation)
{
	const struct
	{
		const char* what;
		Code code;
	} cases[] = {
		{"cut operation code", Code().number(5).raw({30, 0})},
		{"cut number", Code().number(5).raw({40, 0, 0, 0, 1, 2})},
		{"text past the end", Code().number(5).raw({50, 0, 0, 0, 100, 0, 0, 0, 'a', 0})},
		{"text without zero", Code().number(5).raw({50, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'})},
		{"empty text count", Code().number(5).raw({60, 0, 0, 0, 0, 0, 0, 0})},
		{"negative text count", Code().number(5).raw({50, 0, 0, 0, 0xff, 0xff, 0xff, 0xff})},
		{"call name without zero", Code().number(5).raw({30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'x'})},
	};
	for (const auto& c : cases)
		EXPECT_EQ(run(runner, c.code).number, 5.0f) << c.what;
	EXPECT_EQ(runner.Execute(nullptr, 10).number, 0.0f);
}
