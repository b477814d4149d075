// The built-in script functions: registers and variables in slot order, text buffers with safe formatting, timers, random numbers, state names.
#include "ScriptTestSupport.h"

#include "core/Random.h"

#include <cstring>

namespace
{
// Calls built-in script functions by name on one runner and checks either the tokens they push or
// the runner's own fields. Most calls go through callFunction, which removes the pushed tokens
// from the stack again, so the calls in a test share registers, variables, text buffers and timers
// but no leftover operands. The resource map is loaded before each test body.
class ScriptBuiltins : public ScriptData
{
protected:
	void SetUp() override { map(); }
	std::vector<Token> call(const char* name, std::vector<Token> args, std::vector<std::pair<const char*, Token>> kwargs = {})
	{
		return callFunction(runner, name, std::move(args), std::move(kwargs));
	}
	// Anything but a single pushed number becomes NaN, which equals nothing, so a comparison with
	// it fails.
	float number(const char* name, std::vector<Token> args, std::vector<std::pair<const char*, Token>> kwargs = {})
	{
		return numberResult(call(name, std::move(args), std::move(kwargs)));
	}
	// The marker text tells a call that pushed no text apart from a buffer that is empty.
	std::string text(int buffer)
	{
		const std::vector<Token> pushed = call("GetStr", {Token::Number(static_cast<float>(buffer))});
		return pushed.size() == 1 && pushed[0].IsString() ? pushed[0].str : "<none>";
	}

	// As a member of the derived fixture it is destroyed before the base destructor takes down the
	// automaton manager, the order ScriptData demands.
	Scriptable runner;
};

Token N(float v)
{
	return Token::Number(v);
}
Token S(const char* s)
{
	return Token::String(s);
}
} // namespace

TEST_F(ScriptBuiltins, SetGetIncDecOnRegistersAndVariables)
{
	call("Set", {N(3), N(10)});
	call("Set", {S("Speed"), N(1.5f)});
	call("Set", {S("trick"), S("kickflip")});
	// The register index is truncated, so 3.9 reads register 3.
	EXPECT_EQ(number("Get", {N(3.9f)}), 10.0f);
	EXPECT_EQ(number("Get", {S("SPEED")}), 1.5f);
	EXPECT_TRUE(runner.m_IsGetValue);
	call("Inc", {N(3)});
	call("Inc", {S("speed"), N(2.7f)}); // by int(2.7)
	call("Dec", {N(3), N(4)});
	call("Inc", {S("trick")});          // a text is left alone
	call("Inc", {S("missing")});        // no variable is made
	// 10 + 1 - 4 = 7: Inc without an amount adds one.
	EXPECT_EQ(number("Get", {N(3)}), 7.0f);
	EXPECT_EQ(number("Get", {S("speed")}), 3.5f);
	EXPECT_STREQ(call("Get", {S("trick")}).at(0).str, "kickflip");
	EXPECT_TRUE(call("Get", {S("missing")}).empty());
	EXPECT_FALSE(runner.m_IsGetValue);
	EXPECT_EQ(run(runner, Code().text("missing").call("Get", 1)).number, 0.0f); // nothing pushed: 0.0
	// Out-of-range registers and targets of other types change nothing.
	call("Set", {N(16), N(1)});
	call("Set", {N(-1), N(1)});
	call("Set", {N(3)});
	EXPECT_EQ(number("Get", {N(3)}), 7.0f);
	EXPECT_TRUE(call("Get", {N(16)}).empty());
}

TEST_F(ScriptBuiltins, VariablesTakeTheLowestFreeSlotAndUnsetFreesInSlotOrder)
{
	const char* names[] = {"v0", "v1", "v2", "v3", "v4", "v5"};
	for (const char* name : names)
		call("Set", {S(name), N(1)});
	call("Unset", {S("V1")});
	call("Unset", {S("v0")});
	call("Unset", {S("v2")});
	call("Unset", {S("v4")});
	// Slots 0, 1, 2 and 4 are free now; the remaining variables keep their places and are not
	// moved down.
	EXPECT_STREQ(runner.m_variableNames[3], "v3");
	EXPECT_STREQ(runner.m_variableNames[5], "v5");
	call("Unset", {}); // the variable in the lowest occupied slot: 3
	EXPECT_EQ(runner.m_variableNames[3], nullptr);
	EXPECT_STREQ(runner.m_variableNames[5], "v5");
	call("Set", {S("fresh"), N(2)});
	// Slots 0 to 4 are all free at this point, and the lowest is taken.
	EXPECT_STREQ(runner.m_variableNames[0], "fresh");
	call("Set", {N(2), N(5)});
	// A number as target clears a register, where a text would remove a variable.
	call("Unset", {N(2)});
	EXPECT_EQ(runner.m_registers[2].type, Token::INVALID);
}

TEST_F(ScriptBuiltins, AFullVariableTableCreatesNoMore)
{
	static char names[Scriptable::MAX_VARIABLES + 1][8];
	// Runs one past the table size on purpose: n0 to n63 fill the 64 slots and n64 finds none.
	for (int i = 0; i <= Scriptable::MAX_VARIABLES; ++i)
	{
		std::snprintf(names[i], sizeof(names[i]), "n%d", i);
		call("Set", {S(names[i]), N(static_cast<float>(i))});
	}
	EXPECT_EQ(number("Get", {S("n63")}), 63.0f);
	EXPECT_TRUE(call("Get", {S("n64")}).empty());
	// A missing variable reads as 1 here, not 0, so callers must look at m_IsGetValue to tell it
	// from a stored 1.
	EXPECT_EQ(runner.GetAutomatVariable("n64"), 1.0f);
	EXPECT_FALSE(runner.m_IsGetValue);
}

TEST_F(ScriptBuiltins, VariablesFromCode)
{
	runner.SetAutomatVariable("combo", 3);
	EXPECT_EQ(runner.GetAutomatVariable("COMBO"), 3.0f);
	EXPECT_TRUE(runner.m_IsGetValue);
	EXPECT_EQ(runner.GetNumber("combo"), 3.0f);
	// Unlike GetAutomatVariable, this accessor gives 0 for a missing variable.
	EXPECT_EQ(runner.GetNumber("none"), 0.0f);
	EXPECT_EQ(runner.GetString("none"), nullptr);
	EXPECT_EQ(runner.GetPtr("none"), nullptr);
	EXPECT_EQ(runner.GetVariable("none").type, Token::INVALID);
}

TEST_F(ScriptBuiltins, SetStrFormatsOnlyTheValuesGiven)
{
	call("SetStr", {N(0), S("%s scored %d points (%05.1f%%)"), S("Tony"), N(1234.9f), N(42)});
	// %d truncates 1234.9 to 1234, and %05.1f pads 42 with zeros to five characters, 042.0.
	EXPECT_EQ(text(0), "Tony scored 1234 points (042.0%)");
	call("SetStr", {N(1), S("%s %s %n %p %*d"), S("only")});
	// The second %s has no value and becomes empty, which leaves two spaces in a row; %n, %p and
	// %*d are copied as plain text.
	EXPECT_EQ(text(1), "only  %n %p %*d");
	call("SetStr", {N(2), S("%x|%s|%d"), N(255), N(7), S("text")});
	// Each value is converted to suit its specifier: 7 under %s prints as 7, and a text under %d
	// prints as 0.
	EXPECT_EQ(text(2), "ff|7|0");
	call("SetStr", {N(3), S("%s"), S(std::string(300, 'a').c_str())});
	EXPECT_EQ(text(3), std::string(127, 'a'));
	// The two fields ask for 198 characters; the result is cut to 127.
	call("SetStr", {N(4), S("%99d%99d"), N(1), N(2)});
	EXPECT_EQ(text(4).size(), 127u);
	// A buffer formatted from itself.
	call("SetStr", {N(5), S("ab")});
	const Token self = call("GetStr", {N(5)}).at(0);
	call("SetStr", {N(5), S("%s%s"), self, self});
	EXPECT_EQ(text(5), "abab");
	// Bad buffer indices and a format that is no text do nothing.
	call("SetStr", {N(32), S("x")});
	call("SetStr", {N(6), N(1)});
	EXPECT_EQ(text(6), "");
	EXPECT_TRUE(call("GetStr", {N(-1)}).empty());
	EXPECT_EQ(text(0), "Tony scored 1234 points (042.0%)");
}

TEST_F(ScriptBuiltins, TimersRunAtTheirSpeed)
{
	call("TimerSet", {N(1), N(100)});
	call("TimerSetUpdateRate", {}, {{"index", N(1)}, {"speed", N(0.5f)}});
	runner.Update(40);
	// Timer 1 runs at half speed: 100 + 40 * 0.5 = 120.
	EXPECT_EQ(number("TimerGet", {N(1)}), 120.0f);
	// Without an index timer 0 is read, which ran at full speed from zero.
	EXPECT_EQ(number("TimerGet", {}), 40.0f);
	EXPECT_EQ(number("TimerGet", {}, {{"index", N(1)}}), 120.0f);
	EXPECT_TRUE(call("TimerGet", {N(2)}).empty());
	call("TimerSet", {N(7), N(1)});
}

TEST_F(ScriptBuiltins, RandFollowsTheSharedGenerator)
{
	// The seed is static and shared, so it is reset before each sequence whose values are
	// predicted.
	Random::s_seed = 0;
	EXPECT_EQ(number("Rand", {N(5), N(5)}), 5.0f);
	EXPECT_EQ(Random::s_seed, 0); // not advanced
	// Expected values computed step by step: seed = (seed * 59051 + 177149) mod 14348907 in
	// wrapping 32-bit arithmetic, result = min + |seed mod (max - min)|.
	std::int32_t seed = 0;
	for (int i = 0; i < 200; ++i)
	{
		// The product wraps as unsigned, but the remainder is taken as signed, so the seed can be
		// negative; hence the abs below. The first step gives 177149, and 177149 % 30 = 29 makes
		// the result 19.
		seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(seed) * 59051u + 177149u) % 14348907;
		const int expected = -10 + std::abs(seed % 30);
		ASSERT_EQ(number("Rand", {N(-10), N(20)}), static_cast<float>(expected)) << i;
	}
	Random::s_seed = 0;
	EXPECT_EQ(number("Rand", {}), 177149.0f); // 0 .. 2147483647 by default
	// A range of one value always gives min, yet this draw still advances the seed, which makes
	// the next one the third.
	EXPECT_EQ(number("Rand", {}, {{"min", N(3)}, {"max", N(4)}}), 3.0f);
	// The widest range does not fit 32 bits (a wrapped difference of -1 would give min every time): the
	// third number of the sequence, -11562267, lands 11562267 above min.
	EXPECT_EQ(number("Rand", {N(-2147483648.0f), N(2147483647.0f)}), static_cast<float>(-2147483648LL + 11562267));
}

TEST_F(ScriptBuiltins, StateNamesWithoutAStateAreEmpty)
{
	EXPECT_STREQ(call("GetStateName", {}).at(0).str, "");
	EXPECT_EQ(number("IsInState", {Token::Ptr(&runner), S("entry")}), 0.0f);
	runner.m_lastStateName = "Grind";
	// Without a state name the answer is 0, even though a last state name is set.
	EXPECT_EQ(number("IsInState", {Token::Ptr(&runner)}), 0.0f);
	EXPECT_EQ(number("IsInState", {}, {{"who", Token::Ptr(&runner)}, {"state", S("GRIND")}}), 1.0f);
	// A number is no runner handle, so the matching state name does not help.
	EXPECT_EQ(number("IsInState", {N(1), S("grind")}), 0.0f);
	EXPECT_EQ(call("GetThis", {}).at(0).ptr, &runner);
	EXPECT_TRUE(call("Print", {S("%s%s%s"), N(1)}).empty());
}

TEST_F(ScriptBuiltins, CallScriptFnFindsBuiltInsByName)
{
	CallFunc set;
	set.funcName = "SET";
	set.AddArg(N(0));
	set.AddArg(N(8));
	EXPECT_TRUE(runner.CallScriptFn(set));
	// Shows that the call really ran, found despite the upper-case name.
	EXPECT_EQ(runner.m_registers[0].number, 8.0f);
	CallFunc dummy;
	dummy.funcName = "Scriptabledummy_fn";
	EXPECT_FALSE(runner.CallScriptFn(dummy));
	dummy.funcName = "GetWorld";
	EXPECT_FALSE(runner.CallScriptFn(dummy));
	EXPECT_EQ(runner.GetType(), -2);
}
