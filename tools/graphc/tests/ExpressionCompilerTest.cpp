// Expressions compiled and run on the game's interpreter: every operator and comparison of the bytecode with C's
// binding, texts, calls with positional and keyword arguments, method calls, and errors at their column.
#include "graphc/ExpressionCompiler.h"
#include "script/ScriptFunction.h"
#include "script/ScriptTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using graphc::Diagnostic;
using graphc::ExpressionCompiler;

//! A runner whose "Record" keeps the arguments of its last call and answers their count.
class Recorder : public Scriptable
{
public:
	Recorder() { m_firstFunctionIdx = RegisterScriptTable(*this, s_functions); }
	void FunctionCall(const CallFunc& func, int i) override
	{
		if (!CallScriptTableRow(*this, s_functions, i - m_firstFunctionIdx, func))
			Scriptable::FunctionCall(func, i);
	}
	void script_dummy_fn(const CallFunc&) {}
	void script_Record(const CallFunc& func)
	{
		positional.clear();
		keywords.clear();
		for (int i = 0; i < func.argc; ++i)
			positional.push_back(func.args[i].IsString() ? func.args[i].str : std::to_string(func.args[i].number));
		for (int i = 0; i < func.kwargc; ++i)
			keywords.push_back(std::string(func.kwargs_names[i]) + "=" +
			                   (func.kwargs[i].IsString() ? func.kwargs[i].str : std::to_string(func.kwargs[i].number)));
		PushNumber(static_cast<float>(func.argc + func.kwargc));
	}
	static const ScriptFunction<Recorder> s_functions[2];
	int m_firstFunctionIdx;
	std::vector<std::string> positional, keywords;
};
const ScriptFunction<Recorder> Recorder::s_functions[2] = {{"Recorderdummy_fn", &Recorder::script_dummy_fn},
                                                           {"Record", &Recorder::script_Record}};

class Expressions : public ScriptData
{
protected:
	Code compile(const std::string& text)
	{
		Code code;
		Diagnostic error;
		EXPECT_TRUE(ExpressionCompiler::compile(text, {}, code, error)) << text << ": " << error.message;
		return code;
	}
	Token value(const std::string& text) { return run(runner, compile(text)); }
	//! The error of a text that must not compile.
	Diagnostic refused(const std::string& text)
	{
		Code code;
		Diagnostic error;
		EXPECT_FALSE(ExpressionCompiler::compile(text, {}, code, error)) << text;
		return error;
	}

	Recorder runner;
};
} // namespace

TEST_F(Expressions, EveryOperatorAndComparisonComputesWithTheLeftOperandFirst)
{
	const struct
	{
		const char* text;
		float result;
	} cases[] = {
		{"2 + 7", 9},       {"2 - 7", -5},      {"7 * 2", 14},       {"1 / 4", 0.25f},   {"7.9 % 3", 1},
		{"-7.9 % 3", -1},   {"!0.4", 1},        {"!-1", 0},          {"5 && 0", 0},      {"5 && 1", 1},
		{"0 || 0.5", 0},    {"-2 || 0", 1},     {"6 & 3", 2},        {"6 | 3", 7},       {"6 ^ 3", 5},
		{"+3.5", 3.5f},     {"-3.5", -3.5f},    {"1 < 2", 1},        {"2 < 1", 0},       {"2 > 1", 1},
		{"1 > 2", 0},       {"2 <= 2", 1},      {"3 <= 2", 0},       {"2 >= 3", 0},      {"3 >= 3", 1},
		{"4 == 4", 1},      {"4 != 4", 0},      {"4 != 5", 1},       {"\"Ollie\" == \"oLLIE\"", 1},
		{"\"ollie\" != \"kickflip\"", 1},       {"1 == \"1\"", 0},   {"1e3 / .5", 2000},
		// Binding as in C, and left to right within a level.
		{"1 + 2 * 3", 7},   {"(1 + 2) * 3", 9}, {"10 - 4 - 3", 3},   {"2 * 3 == 6 && 1 < 0", 0},
		{"1 | 2 ^ 3 & 5", 1 | (2 ^ (3 & 5))},   {"!1 + 1", 1},       {"- -2", 2},        {"8 / 2 / 2", 2},
		{"1 < 2 == 1", 1},  {"0 || 1 && 0", 0}, {"# a comment only after\n 5 # the value", 5},
	};
	for (const auto& c : cases)
		EXPECT_EQ(value(c.text).number, c.result) << c.text;
}

TEST_F(Expressions, OperandsAreEmittedRightFirstSoTheLeftOneIsOnTop)
{
	EXPECT_EQ(compile("2 - 7").bytes(), Code().number(7).number(2).op(GraphWriter::SUB).bytes());
	EXPECT_EQ(compile("-x()").bytes(), Code().call("x", 0).op(GraphWriter::NEGATE).bytes());
	EXPECT_EQ(compile("f(1, \"a\", k=2)").bytes(),
	          Code().number(2).param("k").text("a").number(1).call("f", 3).bytes());
	EXPECT_EQ(compile("g().h(3)").bytes(), Code().number(3).call("g", 0).call("_h", 2).bytes());
	EXPECT_EQ(compile("  Set(0, 1)  ").sourceText(), "  Set(0, 1)  ");
}

TEST_F(Expressions, TextsKeepTheirEscapes)
{
	// The text lives in the code, which must outlive the value.
	std::vector<char> code = codeBytes(compile("\"say \\\"hi\\\" \\\\ now\""));
	const Token t = runner.Execute(code.data(), static_cast<int>(code.size()));
	ASSERT_TRUE(t.IsString());
	EXPECT_STREQ(t.str, "say \"hi\" \\ now");
}

TEST_F(Expressions, CallsHandPositionalAndKeywordArgumentsInTheirOrder)
{
	EXPECT_EQ(value("Record(1, \"two\", 3, name=\"ollie\", blend=200)").number, 5.0f);
	EXPECT_EQ(runner.positional, (std::vector<std::string>{std::to_string(1.0f), "two", std::to_string(3.0f)}));
	EXPECT_EQ(runner.keywords, (std::vector<std::string>{"name=ollie", "blend=" + std::to_string(200.0f)}));
	// A call's value is an operand like any other, and a method call reaches the runner its target names.
	EXPECT_EQ(value("GetThis().Record(Record(), 4, x = 1 == 1) + Record(2 * 3)").number, 4.0f);
	EXPECT_EQ(runner.positional, (std::vector<std::string>{std::to_string(0.0f), std::to_string(4.0f)}));
	EXPECT_EQ(runner.keywords, (std::vector<std::string>{"x=" + std::to_string(1.0f)}));
	// Keyword names keep their case; "==" after a name is a comparison, not a keyword.
	value("Record(Rand(min = 5, max = 5) == 5)");
	EXPECT_EQ(runner.positional, (std::vector<std::string>{std::to_string(1.0f)}));
}

TEST_F(Expressions, NamesOfEveryCallAreCollected)
{
	Code code;
	Diagnostic error;
	std::set<std::string> names;
	ASSERT_TRUE(ExpressionCompiler::compile("A(B(), k=C()).D() && !E()", {}, code, error, &names));
	EXPECT_EQ(names, (std::set<std::string>{"A", "B", "C", "D", "E"}));
}

TEST_F(Expressions, BadExpressionsAreRefusedAtTheirLineAndColumn)
{
	const struct
	{
		const char* text;
		int line, column;
		const char* message;
	} cases[] = {
		{"", 1, 1, "empty expression"},
		{"  # only a comment", 1, 19, "empty expression"},
		{"1 +", 1, 4, "expression ends too early"},
		{"Jump(1,, 2)", 1, 8, "expected a value before ','"},
		{"IsLanded", 1, 1, "'IsLanded' is not a call: expected '(' after it"},
		{"Jump(1 2)", 1, 8, "expected ',' or ')' in the arguments of Jump"},
		{"(1 + 2", 1, 7, "expected ')'"},
		{"1 2", 1, 3, "unexpected '2' after the expression"},
		{"Set(0, 1) $", 1, 11, "unexpected character '$'"},
		{"PlayAnim(\"ollie)", 1, 10, "text without its closing quote"},
		{"PlayAnim(\"a\\q\")", 1, 12, "unknown escape '\\q'"},
		{"PlayAnim(loop=1, \"ollie\")", 1, 18, "a positional argument after a keyword argument"},
		{"3abc", 1, 1, "bad number"},
		{"GetThis().7", 1, 10, "unexpected '.7' after the expression"},
		{"GetThis().(", 1, 11, "expected a function name after '.'"},
		{"_Jump()", 1, 1, "a function name cannot begin with '_'"},
		{"1 +\n  * 2", 2, 3, "expected a value before '*'"},
	};
	for (const auto& c : cases)
	{
		const Diagnostic error = refused(c.text);
		EXPECT_EQ(error.at.line, c.line) << c.text;
		EXPECT_EQ(error.at.column, c.column) << c.text;
		EXPECT_EQ(error.message, c.message) << c.text;
	}
	// Seventeen arguments of one kind do not fit in a call.
	std::string many = "Record(";
	for (int i = 0; i < 17; ++i)
		many += (i ? ", " : "") + std::to_string(i);
	EXPECT_EQ(refused(many + ")").message, "more than 16 arguments of one kind");
	// Nesting the parser would recurse on without end, and code the interpreter's 64 stack places cannot hold.
	EXPECT_EQ(refused(std::string(5000, '(') + "1" + std::string(5000, ')')).message, "expression nested too deeply");
	EXPECT_EQ(refused(std::string(5000, '-') + "1").message, "expression nested too deeply");
	// The left operand goes on top of the right one: sums nested on the left take a place each.
	std::string fits = "0";
	for (int i = 1; i <= 63; ++i)
		fits = "(" + fits + ") + 1";
	EXPECT_EQ(value(fits).number, 63.0f);
	EXPECT_EQ(refused("(" + fits + ") + 1").message, "the expression needs more than 64 values on the stack at once");
	// Nested on the right they take two places however deep.
	std::string right = "0";
	for (int i = 1; i <= 80; ++i)
		right = "1 + (" + right + ")";
	EXPECT_EQ(value(right).number, 80.0f);
}
