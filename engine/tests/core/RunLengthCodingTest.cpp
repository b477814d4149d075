// Run-length coding: packet layouts of the encoder, the decoder's bounds and lengths, and random round trips.
#include "rle.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace zaz
{
namespace core
{
namespace
{
typedef std::vector<u8> Bytes;

Bytes encoded(const Bytes& in)
{
	Bytes out(in.size() * 2 + 2);
	const s32 n = rle_encode(in.data(), static_cast<s32>(in.size()), out.data(), static_cast<s32>(out.size()));
	out.resize(n);
	return out;
}

Bytes repeated(u8 value, size_t count)
{
	return Bytes(count, value);
}

TEST(RunLengthCoding, EncoderPackets)
{
	Bytes noTriples;
	for (int i = 0; i < 200; ++i)
		noTriples.push_back(static_cast<u8>(i / 2));
	Bytes twoLiterals = {0x7F};
	twoLiterals.insert(twoLiterals.end(), noTriples.begin(), noTriples.begin() + 128);
	twoLiterals.push_back(0x47);
	twoLiterals.insert(twoLiterals.end(), noTriples.begin() + 128, noTriples.end());

	struct Case
	{
		Bytes in;
		Bytes out;
	};
	const Case cases[] = {
	    {{0x41, 0x41, 0x41, 0x41, 0x42}, {0x83, 0x41, 0x00, 0x42}},
	    {{0x41, 0x42, 0x43}, {0x02, 0x41, 0x42, 0x43}},
	    {{0x41, 0x42, 0x42}, {0x02, 0x41, 0x42, 0x42}},
	    {repeated(0x41, 130), {0xFF, 0x41, 0x01, 0x41, 0x41}},
	    {repeated(0x41, 256), {0xFF, 0x41, 0xFF, 0x41}},
	    {{0x01, 0x02, 0x02, 0x02, 0x03}, {0x00, 0x01, 0x82, 0x02, 0x00, 0x03}},
	    {noTriples, twoLiterals},
	    {{}, {}},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.out, encoded(c.in)) << "input of " << c.in.size() << " bytes";
}

TEST(RunLengthCoding, DecoderExpansions)
{
	struct Case
	{
		Bytes in;
		s32 outSize;
		s32 length;
		Bytes stored;
	};
	const Case cases[] = {
	    {{0x83, 0x41, 0x00, 0x42}, 8, 5, {0x41, 0x41, 0x41, 0x41, 0x42}},
	    {{0x85, 0x41}, 3, 6, {0x41, 0x41, 0x41}},   // longer than the output: only what fits is stored
	    {{0x80}, 8, 0, {}},                        // run header without its value byte
	    {{0x03, 0x41, 0x42}, 8, 2, {0x41, 0x42}},  // literal of four with two present
	    {{0x80, 0x41}, 8, 1, {0x41}},              // runs below three are accepted
	    {{0x81, 0x41}, 8, 2, {0x41, 0x41}},
	    {{0x00, 0x07, 0xFF, 0x09}, 0, 129, {}},     // no room at all
	};
	for (const Case& c : cases)
	{
		Bytes out(c.outSize + 4, 0xEE);
		EXPECT_EQ(c.length, rle_decode(c.in.data(), static_cast<s32>(c.in.size()), out.data(), c.outSize));
		EXPECT_EQ(c.stored, Bytes(out.begin(), out.begin() + c.stored.size()));
		for (size_t i = c.outSize; i < out.size(); ++i)
			EXPECT_EQ(0xEE, out[i]) << "written past the output at " << i;
	}
}

TEST(RunLengthCoding, EncoderReportsTheLengthItNeeded)
{
	const Bytes in = {0x41, 0x42, 0x43, 0x44, 0x44, 0x44, 0x44};
	const Bytes full = encoded(in);
	Bytes small(4, 0xEE);
	small.push_back(0xEE);
	EXPECT_EQ(static_cast<s32>(full.size()), rle_encode(in.data(), static_cast<s32>(in.size()), small.data(), 4));
	EXPECT_EQ(Bytes(full.begin(), full.begin() + 4), Bytes(small.begin(), small.begin() + 4));
	EXPECT_EQ(0xEE, small[4]);
}

TEST(RunLengthCoding, NullBuffersAreHarmless)
{
	u8 out[4];
	const u8 in[] = {0x81, 0x41};
	EXPECT_EQ(0, rle_decode(nullptr, 10, out, 4));
	EXPECT_EQ(2, rle_decode(in, 2, nullptr, 4));
	EXPECT_EQ(0, rle_encode(nullptr, 10, out, 4));
	EXPECT_EQ(3, rle_encode(in, 2, nullptr, 4));
}

//! Walks the packets: runs shorter than three never come out of the encoder.
bool hasOnlyEncoderPackets(const Bytes& packed)
{
	for (size_t p = 0; p < packed.size();)
	{
		const u8 h = packed[p];
		if (h >= 0x80 && h < 0x82)
			return false;
		p += h >= 0x80 ? 2 : h + 2;
	}
	return true;
}

TEST(RunLengthCoding, RandomBuffersRoundTrip)
{
	std::mt19937 random(31337);
	for (int round = 0; round < 300; ++round)
	{
		// Mixed runs and noise from a small alphabet, so that every packet kind and boundary occurs.
		Bytes in;
		const size_t size = random() % 2000;
		while (in.size() < size)
		{
			const u8 value = static_cast<u8>(random() % 4);
			const size_t run = (random() % 3 == 0) ? 1 + random() % 300 : 1;
			in.insert(in.end(), run, value);
		}
		const Bytes packed = encoded(in);
		EXPECT_TRUE(hasOnlyEncoderPackets(packed)) << "round " << round;
		Bytes out(in.size());
		ASSERT_EQ(static_cast<s32>(in.size()),
		          rle_decode(packed.data(), static_cast<s32>(packed.size()), out.data(), static_cast<s32>(out.size())));
		ASSERT_EQ(in, out) << "round " << round;
	}
}
} // namespace
} // namespace core
} // namespace zaz
