// The SWF bit stream: bit fields across bytes, signed fields, number encodings, strings, bounded tags and
// the rest of a tag read into a buffer.
#include "base/membuf.h"
#include "base/rt_file.h"
#include "base/rt_string.h"
#include "base/stream.h"
#include "base/work_meter.h"

#include "fixtures/BitWriter.h"
#include "fixtures/ByteWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using swf::rt_file;
using swf::stream;

namespace
{
//! A stream over a copy of the bytes, kept alive with it.
struct stream_over
{
	explicit stream_over(std::vector<uint8_t> data, int read_ahead_bytes = stream::k_default_read_ahead_bytes)
		: bytes(std::move(data))
		, file(rt_file::memory_buffer, int(bytes.size()), bytes.data())
		, in(&file, read_ahead_bytes)
	{
	}
	std::vector<uint8_t> bytes;
	rt_file file;
	stream in;
};
} // namespace

TEST(BitStream, BitFieldsTable)
{
	struct field_case
	{
		std::vector<uint8_t> bytes;
		std::vector<int> widths; // negative: a signed field of that width
		std::vector<int64_t> values;
	};
	const field_case cases[] = {
		{{0xA5}, {3, 5}, {5, 5}},
		{{0xAB, 0xCD}, {12, 4}, {0xABC, 0xD}},
		{{0xF0}, {-4, -4}, {-1, 0}},
		{{0x70}, {-4}, {7}},
		{{0x80, 0x00, 0x00, 0x01}, {1, 31}, {1, 1}},
		{{0xFF, 0xFF, 0xFF, 0xFF}, {32}, {0xFFFFFFFF}},
		{{0xFF, 0xFF, 0xFF, 0xFF}, {-32}, {-1}},
		{{0x12, 0x34, 0x56, 0x78, 0x9A}, {4, 32}, {0x1, 0x23456789}},
		{{0x55}, {0, -0, 8}, {0, 0, 0x55}}, // zero-width fields read nothing
	};
	for (const field_case& c : cases)
	{
		stream_over s(c.bytes);
		for (size_t k = 0; k < c.widths.size(); ++k)
		{
			const int width = c.widths[k];
			const int64_t value = width < 0 ? int64_t(s.in.read_sint(-width)) : int64_t(s.in.read_uint(width));
			EXPECT_EQ(value, c.values[k]) << "field " << k << " of width " << width;
		}
	}
}

TEST(BitStream, ByteAlignedReadsDropTheUnreadBits)
{
	stream_over s({0xA5, 0x42, 0x80, 0xA5, 0x3C});
	EXPECT_EQ(s.in.read_uint(3), 5u);
	EXPECT_EQ(s.in.read_u8(), 0x42);
	EXPECT_TRUE(s.in.read_bool());
	EXPECT_FALSE(s.in.read_bool());
	EXPECT_EQ(s.in.read_uint(3), 0u);
	// The dropped bits of a begun byte must not reach a field that starts after align().
	s.in.align();
	EXPECT_EQ(s.in.read_uint(2), 2u);
	s.in.align();
	EXPECT_EQ(s.in.read_uint(8), 0x3Cu);
}

TEST(BitStream, FieldsWrittenByTheFixtureWriterReadBack)
{
	fixtures::BitWriter bits;
	bits.ub(15, 5).sb(0, 15).sb(11000, 15).sb(-4000, 15).sb(8000, 15).fb(-0.5, 20).align();
	stream_over s(bits.bytes());
	const int width = int(s.in.read_uint(5));
	EXPECT_EQ(width, 15);
	EXPECT_EQ(s.in.read_sint(width), 0);
	EXPECT_EQ(s.in.read_sint(width), 11000);
	EXPECT_EQ(s.in.read_sint(width), -4000);
	EXPECT_EQ(s.in.read_sint(width), 8000);
	EXPECT_EQ(s.in.read_sint(20) / 65536.0, -0.5);
}

TEST(BitStream, NumberEncodingsTable)
{
	fixtures::ByteWriter w;
	w.u16le(0xFFFE).u16le(0x8001).u32le(0xDEADBEEF).s32le(-7);
	w.bytes(std::vector<uint8_t>{0x00, 0x80, 0x01, 0x00}); // 16.16: 1.5
	w.s32le(-98304);                                       // 16.16: -1.5
	w.u16le(0x3C00).u16le(0x4000).u16le(0xC000).u16le(0x0000).u16le(0x4200);
	w.f32le(3.25f).f64le(-2.0e100);
	stream_over s(w.take());
	EXPECT_EQ(s.in.read_u16(), 0xFFFE);
	EXPECT_EQ(s.in.read_s16(), -32767);
	EXPECT_EQ(s.in.read_u32(), 0xDEADBEEFu);
	EXPECT_EQ(s.in.read_s32(), -7);
	EXPECT_EQ(s.in.read_fixed(), 1.5f);
	EXPECT_EQ(s.in.read_fixed(), -1.5f);
	EXPECT_EQ(s.in.read_float16(), 0.5f); // exponent bias 16, not 15
	EXPECT_EQ(s.in.read_float16(), 1.0f);
	EXPECT_EQ(s.in.read_float16(), -1.0f);
	EXPECT_EQ(s.in.read_float16(), 0.0f);
	EXPECT_EQ(s.in.read_float16(), 1.5f);
	EXPECT_EQ(s.in.read_float(), 3.25f);
	EXPECT_EQ(s.in.read_double(), -2.0e100);
}

TEST(BitStream, VariableLengthIntegersTable)
{
	struct vu32_case
	{
		std::vector<uint8_t> bytes;
		uint32_t value;
		int length;
	};
	const vu32_case cases[] = {
		{{0x7F}, 127, 1},
		{{0x80, 0x01}, 128, 2},
		{{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 0xFFFFFFFF, 5},
		{{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 0xFFFFFFFF, 5}, // stops after the fifth byte
		{{0x80, 0x80, 0x01}, 1u << 14, 3},
	};
	for (const vu32_case& c : cases)
	{
		stream_over s(c.bytes);
		EXPECT_EQ(s.in.read_vu32(), c.value);
		EXPECT_EQ(s.in.get_position(), c.length);
	}
}

TEST(BitStream, StringsSkipZerosInCountedFormsAndStopAtTheEnd)
{
	fixtures::ByteWriter w;
	w.cstring("name").u8(3).text("a").u8(0).text("b").text("xy").u8(0).text("z").text("cut");
	stream_over s(w.take());
	swf::rt_string text("previous");
	s.in.read_string(&text);
	EXPECT_STREQ(text.c_str(), "name");
	s.in.read_string_with_length(&text);
	EXPECT_STREQ(text.c_str(), "ab");
	s.in.read_string_with_length(4, &text);
	EXPECT_STREQ(text.c_str(), "xyz");
	s.in.read_string(&text); // no terminator before the end of the file
	EXPECT_STREQ(text.c_str(), "cut");
	s.in.read_string_with_length(1000000, &text);
	EXPECT_STREQ(text.c_str(), "");
}

// A counted string of a megabyte (a hostile length in a script's constant pool) costs work in proportion to
// its length: grown a byte at a time, the text was copied at every 16 bytes, about 3 * 10^10 bytes here.
TEST(BitStream, ALongCountedStringCostsWorkInProportionToItsLength)
{
	const int length = 1 << 20;
	std::vector<uint8_t> bytes(size_t(length), 'q');
	bytes[size_t(length) / 2] = 0; // a zero inside is dropped, as in short strings
	stream_over s(bytes);
	swf::rt_string text;
	swf::work_meter::take();
	s.in.read_string_with_length(length, &text);
	const long long work = swf::work_meter::take();
	EXPECT_EQ(text.size(), length - 1);
	EXPECT_EQ(text.c_str()[length - 2], 'q');
	EXPECT_LT(work, 8LL * length);
}

// A string is read in runs of the read-ahead: one that straddles its edge and one cut by its tag's end
// must both come back whole, and the cut one must not take the next tag's bytes.
TEST(BitStream, StringsAcrossTheReadAheadAndCutByTheirTag)
{
	const std::string straddling = "a name longer than a short string, across the edge";
	const int start = 16384 - 20;
	fixtures::ByteWriter w;
	w.zeros(start).cstring(straddling);
	const int tag_at = start + int(straddling.size()) + 1;
	w.u16le((43 << 6) | 6).text("abcdef"); // no terminator inside the tag
	w.u16le((9 << 6) | 4).cstring("XYZ");
	stream_over s(w.take());
	swf::rt_string text;
	s.in.set_position(start);
	s.in.read_string(&text);
	EXPECT_EQ(std::string(text.c_str()), straddling);
	EXPECT_EQ(s.in.get_position(), tag_at);
	EXPECT_EQ(s.in.open_tag(), 43);
	s.in.read_string(&text);
	EXPECT_STREQ(text.c_str(), "abcdef");
	EXPECT_EQ(s.in.get_position(), tag_at + 2 + 6);
	s.in.close_tag();
	EXPECT_EQ(s.in.open_tag(), 9);
	s.in.read_string(&text);
	EXPECT_STREQ(text.c_str(), "XYZ");
}

TEST(BitStream, StringsInPlaceOfSeveralLengthsAndCutByTheirTag)
{
	// Each text in a tag of its own whose body is the text, its zero and one more byte; a cut tag ends before
	// the zero. In place a text must come whole with the stream just past its zero; a text whose zero lies
	// outside the tag must leave the stream where it was.
	const struct
	{
		int length;
		bool cut;
	} cases[] = {{0, false}, {1, false}, {5, false}, {15, false}, {16, false}, {17, false}, {40, false},
	             {0, true},  {5, true},  {15, true}, {16, true},  {17, true},  {40, true}};
	for (const auto& c : cases)
	{
		std::string text;
		for (int i = 0; i < c.length; ++i)
			text += char('a' + i % 26);
		const int body = c.cut ? c.length : c.length + 2;
		fixtures::ByteWriter w;
		w.u16le((43 << 6) | body).text(text);
		if (!c.cut)
			w.zeros(1).text("!");
		w.zeros(8);
		stream_over s(w.take());
		ASSERT_EQ(s.in.open_tag(), 43);
		const char* found = nullptr;
		const int length = s.in.read_string_in_place(&found);
		SCOPED_TRACE(testing::Message() << c.length << (c.cut ? " cut" : ""));
		if (c.cut)
		{
			EXPECT_EQ(length, -1);
			EXPECT_EQ(s.in.get_position(), 2);
			continue;
		}
		ASSERT_EQ(length, c.length);
		EXPECT_EQ(std::string(found, size_t(length)), text);
		EXPECT_EQ(s.in.get_position(), 2 + c.length + 1);
	}
}

TEST(BitStream, TagHeadersShortAndLong)
{
	fixtures::ByteWriter w;
	w.u16le(0x0040);                     // tag 1, empty body
	w.u16le(0x0FFE).zeros(62);           // tag 63, 62 bytes
	w.u16le(0x0FFF).u32le(5).zeros(5);   // tag 63, long form of 5 bytes
	w.u16le((26 << 6) | 10).zeros(10);   // tag 26, 10 bytes, left unread
	w.u16le(0);
	stream_over s(w.take());
	EXPECT_EQ(s.in.open_tag(), 1);
	EXPECT_EQ(s.in.get_tag_end_position(), 2);
	s.in.close_tag();
	EXPECT_EQ(s.in.open_tag(), 63);
	EXPECT_EQ(s.in.get_tag_end_position(), 4 + 62);
	s.in.close_tag();
	EXPECT_EQ(s.in.open_tag(), 63);
	EXPECT_EQ(s.in.get_tag_end_position(), 66 + 6 + 5);
	s.in.close_tag();
	EXPECT_EQ(s.in.open_tag(), 26);
	s.in.read_u8();
	s.in.close_tag();
	EXPECT_EQ(s.in.get_position(), 77 + 12);
	EXPECT_EQ(s.in.open_tag(), 0);
	s.in.close_tag();
	EXPECT_EQ(s.in.get_tag_depth(), 0);
}

TEST(BitStream, ReadsPastTheTagEndGiveZerosAndCloseTagFindsTheNextTag)
{
	fixtures::ByteWriter w;
	w.u16le((12 << 6) | 2).u8(0x11).u8(0x22); // tag 12 with two bytes
	w.u16le((9 << 6) | 3).u8(1).u8(2).u8(3);   // the next tag must not be read into
	stream_over s(w.take());
	EXPECT_EQ(s.in.open_tag(), 12);
	EXPECT_EQ(s.in.read_u32(), 0x2211u); // the two body bytes, then zeros
	EXPECT_EQ(s.in.read_uint(8), 0u);
	swf::rt_string text;
	s.in.read_string(&text);
	EXPECT_STREQ(text.c_str(), "");
	EXPECT_EQ(s.in.close_tag(), 4); // the position after the tag
	EXPECT_EQ(s.in.open_tag(), 9);
	EXPECT_EQ(s.in.read_u8(), 1);
}

// A field wider than 32 bits (a DefineText's glyph bits come from a byte) read when the bits held already
// cover it, at the tag's end: nothing from past the tag reaches it or the fields after it.
TEST(BitStream, AFieldWiderThan32BitsAtTheTagsEndTakesNothingFromPastIt)
{
	fixtures::ByteWriter w;
	w.u16le((12 << 6) | 8);
	for (int i = 0; i < 8; ++i)
		w.u8(0);
	for (int i = 0; i < 16; ++i)
		w.u8(0xFF);
	stream_over s(w.take());
	EXPECT_EQ(s.in.open_tag(), 12);
	EXPECT_EQ(s.in.read_uint(1), 0u);
	EXPECT_EQ(s.in.read_uint(200), 0u);
	EXPECT_EQ(s.in.read_uint(31), 0u);
	EXPECT_EQ(s.in.read_uint(8), 0u);
}

TEST(BitStream, NestedTagsAreBoundedByTheirParent)
{
	fixtures::ByteWriter w;
	w.u16le((39 << 6) | 6);                 // a sprite of 6 bytes
	w.u16le((1 << 6) | 30).u8(7).u8(8);     // a child claiming 30 bytes inside it
	w.u16le(0);
	w.u16le((2 << 6) | 0);                  // the next top-level tag
	stream_over s(w.take());
	EXPECT_EQ(s.in.open_tag(), 39);
	EXPECT_EQ(s.in.open_tag(), 1);
	EXPECT_EQ(s.in.get_tag_end_position(), 8);
	EXPECT_EQ(s.in.read_u16(), 0x0807);
	EXPECT_EQ(s.in.read_u16(), 0); // the sprite's end tag is beyond the child's bound
	EXPECT_EQ(s.in.close_tag(), 8); // the child ends with the sprite
	EXPECT_EQ(s.in.open_tag(), 0);
	EXPECT_EQ(s.in.close_tag(), 8);
	EXPECT_EQ(s.in.close_tag(), 8);
	EXPECT_EQ(s.in.open_tag(), 2);
}

TEST(BitStream, HugeTagLengthDoesNotWrapAndTheTagLoopEnds)
{
	fixtures::ByteWriter w;
	w.u16le(0x0FFF).u32le(0xFFFFFFF0u).u8(0xAA); // claims nearly 4 GiB
	stream_over s(w.take());
	EXPECT_EQ(s.in.open_tag(), 63);
	EXPECT_GT(s.in.get_tag_end_position(), s.in.get_position());
	s.in.close_tag();
	// A loop reading tags until tag 0 ends at the end of the data.
	int tags = 0;
	while (s.in.open_tag() != 0 && tags < 10)
	{
		s.in.close_tag();
		++tags;
	}
	EXPECT_EQ(tags, 0);
}

TEST(BitStream, ReadsPastTheEndOfTheFileGiveZeros)
{
	stream_over s({0x01});
	EXPECT_EQ(s.in.read_u32(), 1u);
	EXPECT_EQ(s.in.read_sint(7), 0);
	EXPECT_EQ(s.in.read_double(), 0.0);
	EXPECT_EQ(s.in.read_vu32(), 0u);
	s.in.set_position(0);
	EXPECT_EQ(s.in.read_u8(), 1);
}

// The stream reads its file ahead: positions, backward and forward seeks and large blocks must still see the
// file's own bytes wherever the read-ahead stands (a file far longer than the read-ahead).
TEST(BitStream, SeeksAndLargeBlocksAcrossTheReadAheadSeeTheFilesBytes)
{
	std::vector<uint8_t> bytes(100000);
	for (size_t i = 0; i < bytes.size(); ++i)
		bytes[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
	stream_over s(bytes);
	const std::vector<int> starts = {0, 3, 16383, 16384, 40000, 17, 99990, 50000, 1};
	for (int start : starts)
	{
		s.in.set_position(start);
		ASSERT_EQ(s.in.get_position(), start);
		EXPECT_EQ(s.in.read_u8(), bytes[start]) << "at " << start;
		EXPECT_EQ(s.in.get_position(), start + 1);
	}
	s.in.set_position(10);
	std::vector<uint8_t> block(60000);
	ASSERT_EQ(s.in.read_block(block.data(), int(block.size())), int(block.size()));
	EXPECT_TRUE(std::equal(block.begin(), block.end(), bytes.begin() + 10));
	EXPECT_EQ(s.in.get_position(), 60010);
	EXPECT_EQ(s.in.read_u16(), bytes[60010] | bytes[60011] << 8);
	s.in.set_position(99999);
	EXPECT_EQ(s.in.read_u16(), bytes[99999]) << "the byte past the end reads as zero";
}

TEST(BitStream, RestOfTagIsAppendedUpToTheLimitOrTheDataThatIsThere)
{
	struct rest_case
	{
		const char* what;
		uint32_t claimed; // the tag's length
		size_t present;   // body bytes in the file
		int limit;
		int expected;
	};
	const rest_case cases[] = {
		{"short tag, generous limit", 10, 10, 100, 10},
		{"limit below the tag", 5000, 5000, 3000, 3000},
		{"claim beyond the file, past the first piece", 3000000, 2500000, 1 << 30, 2500000},
		{"true claim of several pieces", 2200000, 2200000, 1 << 30, 2200000},
		{"empty tag", 0, 0, 100, 0},
	};
	for (const rest_case& c : cases)
	{
		fixtures::ByteWriter w;
		w.u16le((20 << 6) | 0x3F).u32le(c.claimed);
		std::vector<uint8_t> body(c.present);
		for (size_t i = 0; i < body.size(); ++i)
			body[i] = uint8_t(i * 7 + i / 251);
		w.bytes(body);
		stream_over s(w.take());
		ASSERT_EQ(s.in.open_tag(), 20) << c.what;
		swf::membuf out("ab", 2);
		EXPECT_EQ(s.in.read_rest_of_tag(&out, c.limit), c.expected) << c.what;
		ASSERT_EQ(out.size(), 2 + c.expected) << c.what;
		EXPECT_EQ(0, std::memcmp(out.data(), "ab", 2)) << c.what;
		EXPECT_TRUE(std::equal(body.begin(), body.begin() + c.expected, out.data() + 2)) << c.what;
	}
}

namespace
{
//! The most-significant-first bit at a bit offset, 0 past the end: the reading the stream must match.
uint32_t reference_bits(const std::vector<uint8_t>& bytes, int64_t first_bit, int count, int64_t end_byte)
{
	uint32_t value = 0;
	for (int i = 0; i < count; ++i)
	{
		const int64_t bit = first_bit + i;
		const int64_t byte = bit / 8;
		const uint32_t b = byte < end_byte ? (bytes[size_t(byte)] >> (7 - bit % 8)) & 1 : 0;
		value = (value << 1) | b;
	}
	return value;
}
} // namespace

TEST(BitStream, RunsOfFieldsMatchABitByBitReadingAcrossTheReadAheadAndTheTagEnd)
{
	// One tag of 40000 random bytes, then 200 more bytes outside it: fields of every width, byte reads and
	// realignments walk across the read-ahead's refills and run off the tag's end, where zeros come.
	uint32_t seed = 7;
	auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
	const int body = 40000;
	fixtures::ByteWriter file;
	file.u16le(uint16_t(3 << 6 | 0x3F)).u32le(body);
	for (int i = 0; i < body + 200; ++i)
		file.u8(uint8_t(next() >> 24));
	stream_over s(file.take());
	ASSERT_EQ(s.in.open_tag(), 3);
	const int64_t tag_end = 6 + body;
	int64_t bit = 6 * 8;
	while (bit < (tag_end + 8) * 8)
	{
		const uint32_t pick = next() >> 16;
		if (pick % 23 == 0)
		{
			// A byte read aligns first.
			bit = (bit + 7) / 8 * 8;
			ASSERT_EQ(uint32_t(s.in.read_u8()), reference_bits(s.bytes, bit, 8, tag_end)) << bit;
			bit += 8;
		}
		else if (pick % 29 == 0)
		{
			s.in.align();
			bit = (bit + 7) / 8 * 8;
		}
		else
		{
			const int width = 1 + int(pick % 32);
			if (bit / 8 < tag_end)
			{
				ASSERT_EQ(s.in.get_position(), (bit + 7) / 8) << bit;
			}
			ASSERT_EQ(s.in.read_uint(width), reference_bits(s.bytes, bit, width, tag_end)) << bit << " " << width;
			bit += width;
		}
	}
	s.in.close_tag();
	EXPECT_EQ(s.in.get_position(), tag_end);
	EXPECT_EQ(s.in.read_u8(), s.bytes[size_t(tag_end)]);
}

TEST(BitStream, TopLevelTagsAcrossTheReadAheadKeepTheirNumbersEndsAndBodies)
{
	// Thousands of tags, short and long headers with random numbers and lengths, so that headers and
	// bodies straddle every refill of the read-ahead; the loader reads none, some or too many bytes.
	struct written_tag
	{
		int number;
		int body_start;
		int end;
	};
	uint32_t seed = 11;
	auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
	fixtures::ByteWriter file;
	std::vector<written_tag> tags;
	int position = 0;
	for (int i = 0; i < 4000; ++i)
	{
		const int number = int(next() >> 22);     // 0 to 1023
		const int length = int((next() >> 16) % 90); // both sides of the short form's limit of 62
		const bool long_form = length >= 63 || (next() >> 31) != 0;
		if (long_form)
			file.u16le(uint16_t(number << 6 | 0x3F)).u32le(uint32_t(length));
		else
			file.u16le(uint16_t(number << 6 | length));
		const int body_start = position + (long_form ? 6 : 2);
		for (int b = 0; b < length; ++b)
			file.u8(uint8_t(next() >> 24));
		position = body_start + length;
		tags.push_back({number, body_start, position});
	}
	ASSERT_GT(position, 3 * 40000);
	// The default read-ahead and a larger one of no particular size, as a compressed body gets.
	for (const int read_ahead : {stream::k_default_read_ahead_bytes, 40000})
	{
		SCOPED_TRACE(read_ahead);
		stream_over s(file.data(), read_ahead);
		for (size_t i = 0; i < tags.size(); ++i)
		{
			const written_tag& t = tags[i];
			ASSERT_EQ(s.in.open_tag(), t.number) << "tag " << i;
			ASSERT_EQ(s.in.get_tag_end_position(), t.end) << "tag " << i;
			ASSERT_EQ(s.in.get_position(), t.body_start) << "tag " << i;
			switch (i % 3)
			{
			case 0:
				break;
			case 1:
				// A bit field and a byte, zeros where the body is shorter.
				EXPECT_EQ(s.in.read_uint(3), t.end > t.body_start ? uint32_t(s.bytes[size_t(t.body_start)] >> 5) : 0u) << i;
				EXPECT_EQ(s.in.read_u8(), t.end > t.body_start + 1 ? s.bytes[size_t(t.body_start + 1)] : 0) << i;
				break;
			case 2:
			{
				// Past the end of the tag: the next tag's header must not be read.
				std::vector<uint8_t> block(size_t(t.end - t.body_start) + 10, 0xCC);
				EXPECT_EQ(s.in.read_block(block.data(), int(block.size())), t.end - t.body_start) << i;
				EXPECT_TRUE(std::equal(block.begin(), block.end() - 10, s.bytes.begin() + t.body_start)) << i;
				EXPECT_TRUE(std::all_of(block.end() - 10, block.end(), [](uint8_t b) { return b == 0; })) << i;
				break;
			}
			}
			ASSERT_EQ(s.in.close_tag(), t.end) << "tag " << i;
			ASSERT_EQ(s.in.get_position(), t.end) << "tag " << i;
			ASSERT_EQ(s.in.get_tag_depth(), 0);
		}
	}
}

TEST(BitStream, ABlockCutByTheDataEndsInZeros)
{
	// Small blocks come through the read-ahead, large ones straight from the file: both zero what is not
	// there, whatever the caller's buffer held.
	for (const int wanted : {10, 40000})
	{
		const int present = wanted / 2;
		fixtures::ByteWriter w;
		w.u16le((20 << 6) | 0x3F).u32le(uint32_t(wanted));
		for (int i = 0; i < present; ++i)
			w.u8(uint8_t(i * 13 + 1));
		stream_over s(w.take());
		ASSERT_EQ(s.in.open_tag(), 20);
		std::vector<uint8_t> block(size_t(wanted), 0xCC);
		EXPECT_EQ(s.in.read_block(block.data(), wanted), present) << wanted;
		EXPECT_TRUE(std::equal(block.begin(), block.begin() + present, s.bytes.begin() + 6)) << wanted;
		EXPECT_TRUE(std::all_of(block.begin() + present, block.end(), [](uint8_t b) { return b == 0; })) << wanted;
	}
}

TEST(BitStream, RecordsReadInPlaceMatchTheStreamUpToAndPastTheTagEnd)
{
	// Short tags of random bytes, each read as a record in place: fields of random widths, some running
	// past the tag's end (zeros there), then fields read from the stream continue where the record ended.
	uint32_t seed = 5;
	auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
	fixtures::ByteWriter file;
	std::vector<std::pair<int64_t, int64_t>> bodies; // start and end of each tag's body
	int64_t position = 0;
	for (int i = 0; i < 3000; ++i)
	{
		const int length = int(next() >> 28); // 0 to 15 bytes
		file.u16le(uint16_t(26 << 6 | length));
		for (int b = 0; b < length; ++b)
			file.u8(uint8_t(next() >> 24));
		bodies.push_back({position + 2, position + 2 + length});
		position += 2 + length;
	}
	stream_over s(file.take());
	int in_place = 0;
	for (const auto& body : bodies)
	{
		ASSERT_EQ(s.in.open_tag(), 26);
		int64_t bit = body.first * 8;
		swf::bit_record record;
		if (s.in.begin_bit_record(16, &record))
		{
			++in_place;
			const int fields = 1 + int(next() >> 29);
			for (int f = 0; f < fields; ++f)
			{
				const int width = int(next() >> 27) % 17; // 0 to 16
				ASSERT_EQ(record.read_uint(width), reference_bits(s.bytes, bit, width, body.second)) << bit;
				bit += width;
			}
			s.in.end_bit_record(record);
			if (bit < body.second * 8)
				ASSERT_EQ(s.in.get_position(), (bit + 7) / 8) << bit;
			else
				ASSERT_EQ(s.in.get_position(), body.second) << bit;
		}
		const int width = 1 + int(next() >> 28);
		ASSERT_EQ(s.in.read_uint(width), reference_bits(s.bytes, bit, width, body.second)) << bit;
		s.in.close_tag();
		ASSERT_EQ(s.in.get_position(), body.second);
	}
	// Most records lie whole in the read-ahead; those near its end are read field by field.
	EXPECT_GT(in_place, 2900);
}

TEST(BitStream, TagsInsideSpritesAcrossTheReadAheadAreBoundedByTheirSprite)
{
	// Sprites of random tags, short and long headers, between top-level tags, so that inner headers and
	// ends straddle every refill; a sprite's last tag may claim more than the sprite holds and ends with it.
	struct inner_tag
	{
		int number;
		int body_start;
		int end; // where the reader must find it ending
	};
	struct sprite
	{
		int body_start;
		int end;
		std::vector<inner_tag> tags;
	};
	uint32_t seed = 29;
	auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
	fixtures::ByteWriter file;
	std::vector<sprite> sprites;
	int position = 0;
	for (int s = 0; s < 600; ++s)
	{
		fixtures::ByteWriter body;
		sprite written;
		written.body_start = position + 6;
		int inner_position = written.body_start;
		const int count = 1 + int(next() >> 28);
		for (int i = 0; i < count; ++i)
		{
			const int number = int(next() >> 22);
			const int length = int((next() >> 16) % 80);
			const int overrun = i + 1 == count && (next() >> 31) != 0 ? 1 + int(next() >> 20) : 0;
			const bool long_form = length + overrun >= 63 || (next() >> 31) != 0;
			if (long_form)
				body.u16le(uint16_t(number << 6 | 0x3F)).u32le(uint32_t(length + overrun));
			else
				body.u16le(uint16_t(number << 6 | (length + overrun)));
			const int inner_body = inner_position + (long_form ? 6 : 2);
			for (int b = 0; b < length; ++b)
				body.u8(uint8_t(next() >> 24));
			inner_position = inner_body + length;
			written.tags.push_back({number, inner_body, inner_position});
		}
		written.end = inner_position;
		const std::vector<uint8_t>& bytes = body.data();
		file.u16le(uint16_t(39 << 6 | 0x3F)).u32le(uint32_t(bytes.size())).bytes(bytes);
		file.u16le(uint16_t(2 << 6 | 1)).u8(uint8_t(s)); // a top-level tag after each sprite
		position = written.end + 3;
		sprites.push_back(written);
	}
	ASSERT_GT(position, 3 * 40000);
	for (const int read_ahead : {stream::k_default_read_ahead_bytes, 40000})
	{
		SCOPED_TRACE(read_ahead);
		stream_over s(file.data(), read_ahead);
		for (size_t i = 0; i < sprites.size(); ++i)
		{
			const sprite& sp = sprites[i];
			ASSERT_EQ(s.in.open_tag(), 39) << "sprite " << i;
			ASSERT_EQ(s.in.get_tag_end_position(), sp.end) << "sprite " << i;
			for (const inner_tag& t : sp.tags)
			{
				ASSERT_EQ(s.in.open_tag(), t.number) << "sprite " << i;
				ASSERT_EQ(s.in.get_tag_depth(), 2);
				ASSERT_EQ(s.in.get_position(), t.body_start) << "sprite " << i;
				ASSERT_EQ(s.in.get_tag_end_position(), t.end) << "sprite " << i;
				// One byte past the body reads zero: neither the next tag nor the sprite's neighbour.
				std::vector<uint8_t> block(size_t(t.end - t.body_start) + 1, 0xCC);
				EXPECT_EQ(s.in.read_block(block.data(), int(block.size())), t.end - t.body_start) << "sprite " << i;
				EXPECT_TRUE(std::equal(block.begin(), block.end() - 1, s.bytes.begin() + t.body_start)) << i;
				EXPECT_EQ(block.back(), 0) << "sprite " << i;
				ASSERT_EQ(s.in.close_tag(), t.end) << "sprite " << i;
				ASSERT_EQ(s.in.get_tag_depth(), 1);
			}
			ASSERT_EQ(s.in.close_tag(), sp.end) << "sprite " << i;
			ASSERT_EQ(s.in.get_tag_depth(), 0);
			ASSERT_EQ(s.in.open_tag(), 2);
			EXPECT_EQ(s.in.read_u8(), int(i & 0xFF));
			ASSERT_EQ(s.in.close_tag(), sp.end + 3);
		}
	}
}
