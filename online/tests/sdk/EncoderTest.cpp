// Request encoding: character counts in both SDK copies, the bit layout, and decoding back every byte value.
#include "KestraOvrinApi.h"
#include "SSEncDec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

namespace
{
std::string encodeGame(const std::string& text)
{
	// The encoder hands over an array that the caller must free with delete[]; the string is
	// copied out before the pointer releases it.
	std::unique_ptr<char[]> blob(SSEncDec_String2Blob(text.c_str()));
	return blob.get();
}

std::string encodeKestra(const std::string& text)
{
	std::unique_ptr<char[]> blob(kestra::SSEncDec_String2Blob(text.c_str()));
	return blob.get();
}
} // namespace

TEST(Encoder, CharacterCountsFollowTheByteCountInBothCopies)
{
	struct Case
	{
		size_t bytes;
		size_t gameChars;
		size_t kestraChars;
	};
	// A character carries 6 bits, so n bytes need 8n/6 characters rounded up: 4 bytes are 32 bits
	// and take 6. The game copy adds one more when the byte count is a non-zero multiple of 3, so
	// 3 bytes give 5 and 300 give 401, while empty text stays empty in both.
	const Case cases[] = {{0, 0, 0}, {1, 2, 2}, {2, 3, 3}, {3, 5, 4}, {4, 6, 6}, {5, 7, 7}, {6, 9, 8}, {300, 401, 400}};
	for (const Case& c : cases)
	{
		std::string text(c.bytes, 'x');
		EXPECT_EQ(encodeGame(text).size(), c.gameChars) << c.bytes << " bytes";
		EXPECT_EQ(encodeKestra(text).size(), c.kestraChars) << c.bytes << " bytes";
	}
}

TEST(Encoder, BitsAreTakenLowestFirst)
{
	// 0xC5 = 11 000101: the low six bits first (5), then the top two (3).
	std::string one = encodeKestra("\xC5");
	ASSERT_EQ(one.size(), 2u);
	EXPECT_EQ(one[0], SSEncDec_GetCharFromKeyByIndex(5));
	EXPECT_EQ(one[1], SSEncDec_GetCharFromKeyByIndex(3));
	// The game copy's extra character after a whole group is the one for value 0.
	EXPECT_EQ(encodeGame("abc").back(), SSEncDec_GetCharFromKeyByIndex(0));
	EXPECT_EQ(encodeGame("abc").substr(0, 4), encodeKestra("abc"));
}

TEST(Encoder, DecodingReturnsEveryByteValueInBothCopies)
{
	unsigned char all[256];
	for (int i = 0; i < 256; ++i)
		all[i] = static_cast<unsigned char>(i);
	// The lengths are 1, 86, 171 and 256, which leave 1, 2, 0 and 1 bytes after whole groups of
	// three. At 171 the game blob carries its extra character, and the decoded length must not
	// grow because of it.
	for (int length = 1; length <= 256; length += 85)
	{
		std::unique_ptr<char[]> game(SSEncDec_ByteArray2Blob(all, length));
		std::unique_ptr<char[]> ui(kestra::SSEncDec_ByteArray2Blob(all, length));
		// The same decoder reads both blobs, so the two copies' encodings must stay compatible
		// with it.
		for (const char* blob : {game.get(), ui.get()})
		{
			unsigned char* decoded = nullptr;
			ASSERT_EQ(SSEncDec_Blob2ByteArray(&decoded, blob), length);
			std::unique_ptr<unsigned char[]> owned(decoded);
			EXPECT_EQ(0, std::memcmp(decoded, all, size_t(length)));
		}
	}
}

TEST(Encoder, AlphabetIsSixtyFourDistinctUrlSafeCharacters)
{
	for (int value = 0; value < 64; ++value)
	{
		char c = SSEncDec_GetCharFromKeyByIndex(value);
		// The round trip also proves the characters distinct: two values sharing one character
		// could not both map back to themselves.
		EXPECT_EQ(SSEncDec_GetKeyFromChar(c), value);
		EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << c;
	}
	EXPECT_EQ(SSEncDec_GetKeyFromChar('%'), -1);
	// One bad character rejects the whole blob; the valid "ab" before it is not returned as
	// partial text.
	EXPECT_EQ(SSEncDec_Blob2String("ab%"), nullptr);
}
