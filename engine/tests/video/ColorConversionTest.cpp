// Colour conversion: single-pixel results of every row conversion, the block conversions' row steps and
// flips, the format-pair table and the 16-bit resize.
#include "CColorConverter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
using video::CColorConverter;

// Describes one pixel as raw bytes. The length of expected also sizes the output buffer, so it
// must be a whole destination pixel, or the conversion would write past the end.
struct RowCase
{
	const char* name;
	void (*convert)(const void*, s32, void*);
	std::vector<u8> source;
	std::vector<u8> expected;
};

// Low byte first, the way a 16-bit pixel lies in memory on a little-endian machine: 0xFC21 becomes
// 0x21, 0xFC. The 32-bit version below does the same with four bytes.
std::vector<u8> bytesOf16(u16 v) { return {static_cast<u8>(v), static_cast<u8>(v >> 8)}; }
std::vector<u8> bytesOf32(u32 v)
{
	return {static_cast<u8>(v), static_cast<u8>(v >> 8), static_cast<u8>(v >> 16), static_cast<u8>(v >> 24)};
}

TEST(ColorConversion, RowConversionsGiveTheStatedPixel)
{
	// The 16-bit values are chosen by their bit fields. 0xFC21 is alpha 1, red 31, green 1, blue
	// 1; shifted left by 3 the channels are 0xF8, 0x08 and 0x08. Expanding instead repeats the top
	// bits below, so that 31 becomes 0xFF. Going from 0xFFFF to R5G6B5, green gains a low bit that
	// stays 0, hence 0xFFDF.
	const RowCase cases[] = {
	    {"A1R5G5B5 to R8G8B8 is blue first, shifted", CColorConverter::convert_A1R5G5B5toR8G8B8, bytesOf16(0xFC21),
	     {0x08, 0x08, 0xF8}},
	    {"A1R5G5B5 to B8G8R8 is red first, shifted", CColorConverter::convert_A1R5G5B5toB8G8R8, bytesOf16(0xFC21),
	     {0xF8, 0x08, 0x08}},
	    {"A1R5G5B5 to A8R8G8B8 expands", CColorConverter::convert_A1R5G5B5toA8R8G8B8, bytesOf16(0xFC1F),
	     bytesOf32(0xFFFF00FF)},
	    {"A1R5G5B5 without alpha bit gives alpha 0", CColorConverter::convert_A1R5G5B5toA8R8G8B8, bytesOf16(0x7C00),
	     bytesOf32(0x00FF0000)},
	    {"A1R5G5B5 to R5G6B5", CColorConverter::convert_A1R5G5B5toR5G6B5, bytesOf16(0xFFFF), bytesOf16(0xFFDF)},
	    {"A8R8G8B8 to R8G8B8 is red first", CColorConverter::convert_A8R8G8B8toR8G8B8, bytesOf32(0x80102030),
	     {0x10, 0x20, 0x30}},
	    {"A8R8G8B8 to B8G8R8 is blue first", CColorConverter::convert_A8R8G8B8toB8G8R8, bytesOf32(0x80102030),
	     {0x30, 0x20, 0x10}},
	    {"A8R8G8B8 to A1R5G5B5 keeps alpha's top bit", CColorConverter::convert_A8R8G8B8toA1R5G5B5,
	     bytesOf32(0x7FFFFFFF), bytesOf16(0x7FFF)},
	    {"A8R8G8B8 to R5G6B5", CColorConverter::convert_A8R8G8B8toR5G6B5, bytesOf32(0xFF00FC00), bytesOf16(0x07E0)},
	    {"A8R8G8B8 to R3G3B2", CColorConverter::convert_A8R8G8B8toR3G3B2, bytesOf32(0xFFE0E0C0), {0xFF}},
	    {"A8R8G8B8 to R8G8B8A8 rotates", CColorConverter::convert_A8R8G8B8toR8G8B8A8, bytesOf32(0x80102030),
	     bytesOf32(0x10203080)},
	    {"R8G8B8 to A8R8G8B8", CColorConverter::convert_R8G8B8toA8R8G8B8, {10, 20, 30}, bytesOf32(0xFF0A141E)},
	    {"R8G8B8 to A1R5G5B5", CColorConverter::convert_R8G8B8toA1R5G5B5, {0xFF, 0, 0x08}, bytesOf16(0xFC01)},
	    {"R8G8B8 to R5G6B5", CColorConverter::convert_R8G8B8toR5G6B5, {0, 0xFF, 0}, bytesOf16(0x07E0)},
	    {"R5G6B5 to R8G8B8 is red first", CColorConverter::convert_R5G6B5toR8G8B8, bytesOf16(0xF81F),
	     {0xF8, 0x00, 0xF8}},
	    {"R5G6B5 to B8G8R8 is blue first", CColorConverter::convert_R5G6B5toB8G8R8, bytesOf16(0xF800),
	     {0x00, 0x00, 0xF8}},
	    {"R5G6B5 to A8R8G8B8 shifts", CColorConverter::convert_R5G6B5toA8R8G8B8, bytesOf16(0xFFFF),
	     bytesOf32(0xFFF8FCF8)},
	    {"R5G6B5 to A1R5G5B5 drops green's low bit", CColorConverter::convert_R5G6B5toA1R5G5B5, bytesOf16(0xFFFF),
	     bytesOf16(0xFFFF)},
	};
	for (const RowCase& c : cases)
	{
		// The filler makes a byte that the conversion failed to write stand out in the comparison.
		std::vector<u8> out(c.expected.size(), 0xCD);
		c.convert(c.source.data(), 1, out.data());
		EXPECT_EQ(out, c.expected) << c.name;
	}
}

TEST(ColorConversion, OneBitRowsSkipTheirPartByteAndPadding)
{
	// Two rows of 3 pixels: one data byte and one padding byte each; the second row is read too.
	const u8 in[] = {0xA0, 0xEE, 0x40, 0xEE};
	u16 out[6];
	// 0xA0 starts with the bits 1, 0, 1 and 0x40 with 0, 1, 0; a set bit gives white and a clear
	// one black, both with the alpha bit. Taking the padding byte 0xEE for a row would give three
	// white pixels, since its top bits are 1, 1, 1.
	CColorConverter::convert1BitTo16Bit(in, out, 3, 2, 1);
	const u16 expected[] = {0xFFFF, 0x8000, 0xFFFF, 0x8000, 0xFFFF, 0x8000};
	EXPECT_EQ(0, memcmp(out, expected, sizeof(out)));
}

TEST(ColorConversion, FourBitRowsUseTwoBytesForThreePixelsAndSetAlpha)
{
	// Entries 1, 2 and 3 are red, green and blue, and the rest are zero. None has alpha, so the
	// top bit in every expected pixel comes from the conversion.
	const s32 palette[16] = {0, static_cast<s32>(0x00FF0000), 0x0000FF00, 0x000000FF};
	// The high half of a byte is the first pixel: the rows read 1, 2, 3 and 2, 1, 0, and the last
	// half byte, F, belongs to no pixel. After the flip the output starts with green, red, black.
	const u8 in[] = {0x12, 0x3F, 0x21, 0x0F};
	u16 out[6];
	CColorConverter::convert4BitTo16Bit(in, out, 3, 2, palette, 0, true);
	// Flipped: the second source row is the first destination row.
	const u16 expected[] = {0x83E0, 0xFC00, 0x8000, 0xFC00, 0x83E0, 0x801F};
	EXPECT_EQ(0, memcmp(out, expected, sizeof(out)));
}

TEST(ColorConversion, TwentyFourBitRowsSwapWithTheOrderFlag)
{
	const u8 in[] = {1, 2, 3, 0xEE};
	u8 out[3];
	// The last flag exchanges the first and third byte of each pixel; the one before it would flip
	// the rows. The padding byte 0xEE must not reach the output.
	CColorConverter::convert24BitTo24Bit(in, out, 1, 1, 1, false, true);
	EXPECT_EQ(out[0], 3);
	EXPECT_EQ(out[1], 2);
	EXPECT_EQ(out[2], 1);
}

TEST(ColorConversion, ThirtyTwoBitBlocksCountPaddingInWordsAndFlip)
{
	const s32 in[] = {1, 2, 99, 3, 4, 99};
	s32 out[4];
	// A source row takes three words: two pixels and the padding word 99. The flip begins with the
	// second row, so the output is 3, 4 and then 1, 2; a padding of one byte instead would start
	// that row in the middle of a word.
	CColorConverter::convert32BitTo32Bit(in, out, 2, 2, 1, true);
	const s32 expected[] = {3, 4, 1, 2};
	EXPECT_EQ(0, memcmp(out, expected, sizeof(out)));
}

TEST(ColorConversion, ThreeToFourBytesAddOpaqueAlpha)
{
	const u8 in[] = {1, 2, 3};
	u8 out[4];
	CColorConverter::convert_R8G8B8toR8G8B8A8(in, out, 1, 1, 0, false, true);
	EXPECT_EQ(std::vector<u8>(out, out + 4), (std::vector<u8>{3, 2, 1, 0xFF}));
	const u32 word = 0x11223344;
	u32 reversed;
	// This overload, which takes a width and a height, reverses all four bytes. The row conversion
	// of the same name moves alpha to the low end and keeps the order of the rest, 0x80102030 to
	// 0x10203080, so the two cannot stand in for each other.
	CColorConverter::convert_A8R8G8B8toR8G8B8A8(&word, &reversed, 1, 1);
	EXPECT_EQ(reversed, 0x44332211u);
}

TEST(ColorConversion, ViaFormatFollowsThePairTable)
{
	const u16 white = 0xFFFF;
	u8 rgb[3];
	// The full channel value 31 becomes 31 * 8 = 248 and not 255, as this pair shifts and does not
	// expand.
	CColorConverter::convert_viaFormat(&white, video::ECF_A1R5G5B5, 1, rgb, video::ECF_R8G8B8);
	EXPECT_EQ(std::vector<u8>(rgb, rgb + 3), (std::vector<u8>{248, 248, 248}));
	const u16 red = 0xF800;
	CColorConverter::convert_viaFormat(&red, video::ECF_R5G6B5, 1, rgb, video::ECF_R8G8B8);
	EXPECT_EQ(std::vector<u8>(rgb, rgb + 3), (std::vector<u8>{248, 0, 0}));
	const u32 argb = 0x80102030;
	u32 rgba = 0;
	CColorConverter::convert_viaFormat(&argb, video::ECF_A8R8G8B8, 1, &rgba, video::ECF_R8G8B8A8);
	EXPECT_EQ(rgba, 0x10203080u);

	// Pairs without a conversion leave the destination alone.
	u32 untouched = 0xDEADBEEF;
	const u8 alpha = 0x7F;
	CColorConverter::convert_viaFormat(&alpha, video::ECF_A8, 1, &untouched, video::ECF_A8R8G8B8);
	CColorConverter::convert_viaFormat(&rgba, video::ECF_R8G8B8A8, 1, &untouched, video::ECF_A8R8G8B8);
	CColorConverter::convert_viaFormat(&argb, video::ECF_A8R8G8B8, 1, &untouched, video::ECF_A8);
	EXPECT_EQ(untouched, 0xDEADBEEFu);
}

//! Two pixels per source format: a full channel beside a near-empty one, then middle values that show
//! how each pair widens or narrows a channel (shifted or expanded, green's sixth bit).
std::vector<u8> twoPixelsOf(video::ECOLOR_FORMAT format)
{
	// Each case supplies exactly two pixels: four bytes for the 16-bit formats, six for R8G8B8 and
	// eight for A8R8G8B8.
	switch (format)
	{
	case video::ECF_A1R5G5B5:
		return {0x21, 0xFC, 0x10, 0x42}; // 0xFC21, 0x4210
	case video::ECF_R5G6B5:
		return {0xFF, 0xFF, 0x30, 0x84}; // 0xFFFF, 0x8430
	case video::ECF_R8G8B8:
		return {0xFF, 0x80, 0x08, 0x12, 0x34, 0x56};
	case video::ECF_A8R8G8B8:
		return {0x08, 0x40, 0xFF, 0x80, 0x56, 0x34, 0x12, 0x7F}; // 0x80FF4008, 0x7F123456
	default:
		// Reached by the source formats whose pairs write nothing, so the values do not matter;
		// eight bytes are enough for two pixels of four bytes.
		return {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
	}
}

TEST(ColorConversion, ViaFormatConvertsEveryPairBitExactly)
{
	using namespace video;
	// R8G8B8 bytes are listed red first, the packed formats low byte first. The middle value shows
	// how a pair widens: 0x4210 holds 16 in each channel, which is 0x84 in A8R8G8B8, where it is
	// expanded, but 0x80 in R8G8B8, where it is shifted. From 0x8430, green 33 loses its lowest
	// bit on the way to A1R5G5B5 and becomes 16.
	const struct
	{
		ECOLOR_FORMAT source;
		ECOLOR_FORMAT destination;
		std::vector<u8> expected; // empty: the pair writes nothing
	} cases[] = {
	    {ECF_A1R5G5B5, ECF_A1R5G5B5, {0x21, 0xFC, 0x10, 0x42}},
	    {ECF_A1R5G5B5, ECF_R5G6B5, {0x41, 0xF8, 0x10, 0x84}},
	    {ECF_A1R5G5B5, ECF_R8G8B8, {0xF8, 0x08, 0x08, 0x80, 0x80, 0x80}},
	    {ECF_A1R5G5B5, ECF_A8R8G8B8, {0x08, 0x08, 0xFF, 0xFF, 0x84, 0x84, 0x84, 0x00}},
	    {ECF_A1R5G5B5, ECF_R8G8B8A8, {}},
	    {ECF_R5G6B5, ECF_A1R5G5B5, {0xFF, 0xFF, 0x10, 0xC2}},
	    {ECF_R5G6B5, ECF_R5G6B5, {0xFF, 0xFF, 0x30, 0x84}},
	    {ECF_R5G6B5, ECF_R8G8B8, {0xF8, 0xFC, 0xF8, 0x80, 0x84, 0x80}},
	    {ECF_R5G6B5, ECF_A8R8G8B8, {0xF8, 0xFC, 0xF8, 0xFF, 0x80, 0x84, 0x80, 0xFF}},
	    {ECF_R5G6B5, ECF_R8G8B8A8, {}},
	    {ECF_R8G8B8, ECF_A1R5G5B5, {0x01, 0xFE, 0xCA, 0x88}},
	    {ECF_R8G8B8, ECF_R5G6B5, {0x01, 0xFC, 0xAA, 0x11}},
	    {ECF_R8G8B8, ECF_R8G8B8, {0xFF, 0x80, 0x08, 0x12, 0x34, 0x56}},
	    {ECF_R8G8B8, ECF_A8R8G8B8, {0x08, 0x80, 0xFF, 0xFF, 0x56, 0x34, 0x12, 0xFF}},
	    {ECF_R8G8B8, ECF_R8G8B8A8, {}},
	    {ECF_A8R8G8B8, ECF_A1R5G5B5, {0x01, 0xFD, 0xCA, 0x08}},
	    {ECF_A8R8G8B8, ECF_R5G6B5, {0x01, 0xFA, 0xAA, 0x11}},
	    {ECF_A8R8G8B8, ECF_R8G8B8, {0xFF, 0x40, 0x08, 0x12, 0x34, 0x56}},
	    {ECF_A8R8G8B8, ECF_A8R8G8B8, {0x08, 0x40, 0xFF, 0x80, 0x56, 0x34, 0x12, 0x7F}},
	    {ECF_A8R8G8B8, ECF_R8G8B8A8, {0x80, 0x08, 0x40, 0xFF, 0x7F, 0x56, 0x34, 0x12}},
	    {ECF_R8G8B8A8, ECF_A8R8G8B8, {}},
	    {ECF_A8, ECF_R8G8B8, {}},
	    {ECF_A8R8G8B8, ECF_A8, {}},
	};
	for (const auto& c : cases)
	{
		const std::vector<u8> source = twoPixelsOf(c.source);
		std::vector<u8> out(8, 0xCD);
		CColorConverter::convert_viaFormat(source.data(), c.source, 2, out.data(), c.destination);
		std::vector<u8> expected = c.expected;
		// For a pair without a conversion the empty list grows to eight filler bytes, so the same
		// comparison also proves that nothing was written.
		expected.resize(8, 0xCD); // bytes past the two pixels stay untouched
		EXPECT_EQ(out, expected) << "from format " << c.source << " to " << c.destination;
	}
}

TEST(ColorConversion, SixteenBitResizeSamplesNearestAndMovesTheAlphaBitToTheTopBit)
{
	const u16 in[] = {0xFC00, 0x001F, 0x03E0, 0x7FFF};
	u32 out[4 * 2];
	// The target size comes before the source size: 2 by 2 pixels become 4 by 2. Each source
	// column is used twice, so outputs 0 and 1 show the red pixel, 2 the blue, 4 the green and 7
	// the white. Alpha is not widened; a set bit gives 0x80 and a clear one 0.
	CColorConverter::convert16bitToA8R8G8B8andResize(in, out, 4, 2, 2, 2);
	EXPECT_EQ(out[0], 0x80F80000u);
	EXPECT_EQ(out[1], 0x80F80000u);
	EXPECT_EQ(out[2], 0x000000F8u);
	EXPECT_EQ(out[4], 0x0000F800u);
	EXPECT_EQ(out[7], 0x00F8F8F8u);

	u32 untouched = 7;
	// A target width of 0, and below it a source width of 0, must return before anything is
	// written.
	CColorConverter::convert16bitToA8R8G8B8andResize(in, &untouched, 0, 2, 2, 2);
	EXPECT_EQ(untouched, 7u);
	CColorConverter::convert16bitToA8R8G8B8andResize(in, &untouched, 1, 1, 0, 2);
	EXPECT_EQ(untouched, 7u);
}

// Source rows come from a float sum of steps: nine steps of 4 / 12 add up to just below 3, so target row 9
// takes source row 2 where the exact 9 x 4 / 12 would name row 3.
TEST(ColorConversion, SixteenBitResizeTakesRowsFromTheSummedFloatPosition)
{
	const u16 in[] = {0x8000, 0x8001, 0x8002, 0x8003}; // one column, blue 0 to 3 by row
	u32 out[12];
	CColorConverter::convert16bitToA8R8G8B8andResize(in, out, 1, 12, 1, 4);
	// Blue is the row number shifted left by 3, so the low byte names the source row that was
	// used. Row 8 stands at 8 * 4 / 12 = 2.67 and takes row 2.
	EXPECT_EQ(out[8] & 0xFF, 2u << 3);
	// The row that depends on the summing: a position worked out by multiplying the step by 9
	// would reach 3 and change this pixel.
	EXPECT_EQ(out[9] & 0xFF, 2u << 3);
	EXPECT_EQ(out[10] & 0xFF, 3u << 3);
	EXPECT_EQ(out[11] & 0xFF, 3u << 3);
}

// Large up- and down-scales sample only inside the source.
TEST(ColorConversion, SixteenBitResizeOfLargeScalesStaysInsideTheSource)
{
	struct Case
	{
		s32 sourceWidth, sourceHeight, width, height;
		s32 lastX, lastY; // the source pixel the bottom-right target pixel samples, by hand
	};
	// In a long upscale the last position comes very close to the edge: 8193 * 3 / 8194 = 2.9996
	// has to stay in column 2, as column 3 does not exist. The last two cases do the same for
	// large downscales, where one step skips thousands of pixels.
	const Case cases[] = {
		{1, 1, 8194, 1, 0, 0},
		{3, 1, 8194, 2, 2, 0},
		{1, 2, 3, 8194, 0, 1},
		{8194, 1, 3, 1, 5462, 0},  // 2 * 8194 / 3 = 5462.7
		{5, 8191, 2, 3, 2, 5460}, // 1 * 5 / 2 = 2.5, 2 * 8191 / 3 = 5460.7
	};
	for (const Case& c : cases)
	{
		// Only that source pixel is set (opaque red).
		std::vector<u16> in(static_cast<size_t>(c.sourceWidth) * c.sourceHeight, 0x0000);
		in[static_cast<size_t>(c.lastY) * c.sourceWidth + c.lastX] = 0xFC00;
		// The filler 7 matches neither expected value, so a first or last pixel that was never
		// written fails the checks.
		std::vector<u32> out(static_cast<size_t>(c.width) * c.height, 7);
		CColorConverter::convert16bitToA8R8G8B8andResize(in.data(), out.data(), c.width, c.height,
		                                                 c.sourceWidth, c.sourceHeight);
		EXPECT_EQ(out.back(), 0x80F80000u) << c.sourceWidth << "x" << c.sourceHeight << " to " << c.width;
		// The first target pixel samples source pixel 0, which is red only when the source is that
		// single pixel; otherwise it is one of the zeros.
		EXPECT_EQ(out.front(), in.size() == 1 ? 0x80F80000u : 0u) << c.sourceWidth << " to " << c.width;
	}
}
} // namespace
} // namespace test
} // namespace zaz
