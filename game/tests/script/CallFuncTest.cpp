// Script call arguments: positional and keyword accessors, defaults, first keyword wins, untyped reads.
#include "script/CallFunc.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// Builds the call most tests here read: two positional arguments, a number then a text, and three
// keywords, two of which differ only in case and hold 80 and 10. Lookups by index or by name hand
// back the caller's default when nothing matches. The capacity test fills a call of its own
// instead.
CallFunc makeCall()
{
	CallFunc call;
	call.AddArg(Token::Number(2.5f));
	call.AddArg(Token::String("ollie"));
	call.AddKwarg("volume", Token::Number(80));
	call.AddKwarg("VOLUME", Token::Number(10));
	call.AddKwarg("name", Token::String("bgm1_ogg"));
	return call;
}
} // namespace

TEST(CallFuncArguments, PositionalPresentOrDefault)
{
	const CallFunc call = makeCall();
	EXPECT_EQ(call.GetNumber(0), 2.5f);
	EXPECT_STREQ(call.GetString(1), "ollie");
	EXPECT_EQ(call.GetNumber(-1, 5.0f), 5.0f);
	// argc is 2 here, so this is the first index past the end.
	EXPECT_EQ(call.GetNumber(call.argc, 5.0f), 5.0f);
	EXPECT_EQ(call.GetNumber(call.argc), 0.0f);
	EXPECT_EQ(call.GetString(7), nullptr);
	EXPECT_STREQ(call.GetString(7, "x"), "x");
	int object = 0;
	EXPECT_EQ(call.GetPtr(3, &object), &object);
}

TEST(CallFuncArguments, KeywordsIgnoreCaseAndTheFirstWins)
{
	const CallFunc call = makeCall();
	EXPECT_EQ(call.GetNumber("Volume"), 80.0f);
	EXPECT_STREQ(call.GetString("NAME"), "bgm1_ogg");
	EXPECT_EQ(call.GetNumber("pitch", 1.0f), 1.0f);
	EXPECT_EQ(call.GetString("pitch"), nullptr);
	// The idiom of the script functions: a positional argument wins over its keyword.
	EXPECT_EQ(call.GetNumber(0, call.GetNumber("volume", 100)), 2.5f);
	// Index 5 is absent, so the default counts, and that default is itself the keyword lookup: 80.
	EXPECT_EQ(call.GetNumber(5, call.GetNumber("volume", 100)), 80.0f);
	EXPECT_EQ(call.GetNumber(5, call.GetNumber("min", 100)), 100.0f);
}

TEST(CallFuncArguments, GetTokenOfAnAbsentArgumentSetsOnlyTheType)
{
	const CallFunc call = makeCall();
	Token tok = Token::Number(7);
	EXPECT_FALSE(call.GetToken(4, tok));
	EXPECT_EQ(tok.type, Token::INVALID);
	// The old payload survives a failed read, so a caller must check the result or the type before
	// using the number.
	EXPECT_EQ(tok.number, 7.0f);
	tok = Token::Number(7);
	EXPECT_FALSE(call.GetToken("missing", tok));
	EXPECT_EQ(tok.type, Token::INVALID);
	EXPECT_EQ(tok.number, 7.0f);
	EXPECT_TRUE(call.GetToken(1, tok));
	EXPECT_EQ(tok.type, Token::STRING);
	EXPECT_TRUE(call.GetToken("volume", tok));
	EXPECT_EQ(tok.number, 80.0f);
}

TEST(CallFuncArguments, AccessorsReadThePayloadWhateverItsType)
{
	const CallFunc call = makeCall();
	float bits = 0;
	std::memcpy(&bits, &call.args[1].str, sizeof(bits)); // the low half of the text pointer
	// Bytes are compared because pointer bits read as a float may form a NaN, which is unequal
	// even to itself.
	EXPECT_EQ(std::memcmp(&bits, &call.args[1].number, sizeof(bits)), 0);
	const float read = call.GetNumber(1);
	EXPECT_EQ(std::memcmp(&read, &bits, sizeof(bits)), 0);
}

TEST(CallFuncArguments, HoldsSixteenOfEachAndRefusesMore)
{
	CallFunc call;
	for (int i = 0; i < CallFunc::MAX_ARGS; ++i)
	{
		EXPECT_TRUE(call.AddArg(Token::Number(static_cast<float>(i))));
		// Equal keywords are not merged; each repeat takes up a slot.
		EXPECT_TRUE(call.AddKwarg("k", Token::Number(static_cast<float>(i))));
	}
	EXPECT_FALSE(call.AddArg(Token::Number(99)));
	EXPECT_FALSE(call.AddKwarg("k", Token::Number(99)));
	EXPECT_EQ(call.argc, CallFunc::MAX_ARGS);
	EXPECT_EQ(call.kwargc, CallFunc::MAX_ARGS);
	EXPECT_EQ(call.GetNumber(15), 15.0f);
	const CallFunc empty;
	EXPECT_EQ(empty.args[0].type, Token::INVALID);
	EXPECT_EQ(empty.kwargs[15].type, Token::INVALID);
}
