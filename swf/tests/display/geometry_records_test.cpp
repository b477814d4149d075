// MATRIX, CXFORM, CXFORMWITHALPHA, RECT, RGB and RGBA records written by the fixture writer read back
// with the same values and leave the stream at the same bit.
#include "base/rt_file.h"
#include "base/stream.h"
#include "display/cxform.h"
#include "display/matrix.h"
#include "display/rect.h"
#include "display/rgba.h"

#include "fixtures/BitWriter.h"
#include "fixtures/ByteWriter.h"
#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>

#include <vector>

using fixtures::BitWriter;
using fixtures::SwfCxform;
using fixtures::SwfMatrix;
using fixtures::SwfWriter;

namespace
{
// Written after every record without alignment: reading it back proves the reader stopped on the
// record's last bit.
const uint32_t k_sentinel = 0x5;
// The pattern is 101 with zeros after it, so a reader that stops one bit too late sees 010.
const int k_sentinel_bits = 3;

// Keeps a byte buffer together with the file and stream that read it. The members are built in
// declaration order and each takes a pointer to the one before, so bytes, file and in must stay in
// this order, and an object must not be copied while its stream is in use.
struct stream_over
{
	explicit stream_over(std::vector<uint8_t> data)
		: bytes(std::move(data))
		, file(swf::rt_file::memory_buffer, int(bytes.size()), bytes.data())
		, in(&file)
	{
	}
	std::vector<uint8_t> bytes;
	swf::rt_file file;
	swf::stream in;
};

// The arguments run row by row, as the matrix is stored: a, b, tx, then c, d, ty.
void expect_matrix(const swf::matrix& m, float a, float b, float tx, float c, float d, float ty)
{
	EXPECT_FLOAT_EQ(m.m_[0][0], a);
	EXPECT_FLOAT_EQ(m.m_[0][1], b);
	EXPECT_FLOAT_EQ(m.m_[0][2], tx);
	EXPECT_FLOAT_EQ(m.m_[1][0], c);
	EXPECT_FLOAT_EQ(m.m_[1][1], d);
	EXPECT_FLOAT_EQ(m.m_[1][2], ty);
}

} // namespace

TEST(GeometryRecords, MatrixTable)
{
	struct matrix_case
	{
		const char* name;
		SwfMatrix written;
		// Total record width written out field by field. It checks the writer on its own, apart
		// from whether the reader stops at the right place.
		int expected_bits;
		float a, b, tx, c, d, ty;
	};
	SwfMatrix identity;
	SwfMatrix translated;
	// The lowest value 17 signed bits can hold; 65535 on the next line is the highest.
	translated.translateX = -65536; // 17-bit signed fields
	translated.translateY = 65535;
	SwfMatrix scaled;
	scaled.hasScale = true;
	// 2.0 is 131072 in 16.16, which takes 18 bits plus a sign. Both scales share that width of 19,
	// although -0.5 alone would need less.
	scaled.scaleX = 2.0;
	scaled.scaleY = -0.5;
	SwfMatrix rotated;
	rotated.hasRotate = true;
	// rotateSkew0 is expected back in c and rotateSkew1 in b. Giving them opposite signs makes a
	// swap visible.
	rotated.rotateSkew0 = 1.0;
	rotated.rotateSkew1 = -1.0;
	rotated.translateX = 20;
	rotated.translateY = -20;
	SwfMatrix full = scaled;
	full.hasRotate = true;
	full.rotateSkew0 = 0.25;
	full.rotateSkew1 = 0.75;
	full.translateX = 1000;
	full.translateY = 2000;
	const matrix_case cases[] = {
		{"identity", identity, 7, 1, 0, 0, 0, 1, 0},
		{"17-bit translation", translated, 1 + 1 + 5 + 17 + 17, 1, 0, -65536, 0, 1, 65535},
		{"scale", scaled, 1 + 5 + 19 + 19 + 1 + 5, 2, 0, 0, 0, -0.5f, 0},
		{"rotate", rotated, 1 + 1 + 5 + 18 + 18 + 5 + 6 + 6, 1, -1, 20, 1, 1, -20},
		{"scale, rotate, translate", full, 1 + 5 + 19 + 19 + 1 + 5 + 17 + 17 + 5 + 12 + 12, 2, 0.75f, 1000, 0.25f, -0.5f, 2000},
	};
	for (const matrix_case& c : cases)
	{
		SCOPED_TRACE(c.name);
		BitWriter bits;
		SwfWriter::matrix(bits, c.written);
		// The 32 zero bits behind the sentinel give a reader that runs too far real data to read,
		// so it fails on the sentinel's value.
		bits.ub(k_sentinel, k_sentinel_bits).ub(0, 32);
		stream_over s(bits.bytes());
		swf::matrix m;
		m.m_[0][2] = 99.0f; // every entry restarts from the identity
		m.read(&s.in);
		expect_matrix(m, c.a, c.b, c.tx, c.c, c.d, c.ty);
		// Skip to the record's last bit by re-reading the bit count; the sentinel follows it.
		stream_over t(bits.bytes());
		// One read takes at most 32 bits, so longer records go in pieces: the full matrix of 113
		// bits is skipped as 32 + 32 + 32 + 17.
		for (int left = c.expected_bits; left > 0; left -= 32)
			t.in.read_uint(left < 32 ? left : 32);
		EXPECT_EQ(t.in.read_uint(k_sentinel_bits), k_sentinel) << "record width";
		EXPECT_EQ(s.in.read_uint(k_sentinel_bits), k_sentinel) << "reader stopped elsewhere";
	}
}

// Multipliers are 8.8 fixed point (128 reads back as 0.5) while the added terms are plain
// integers. In the cases without alpha the fourth channel must keep 1 and 0, even though mult_only
// and both carry values for it.
TEST(GeometryRecords, ColourTransformTable)
{
	struct cxform_case
	{
		const char* name;
		bool with_alpha;
		SwfCxform written;
		float mult[4];
		float add[4];
	};
	SwfCxform mult_only;
	mult_only.hasMult = true;
	mult_only.mult[0] = 256;
	mult_only.mult[1] = 128;
	mult_only.mult[2] = 0;
	mult_only.mult[3] = 64;
	SwfCxform both = mult_only;
	both.hasAdd = true;
	both.add[0] = -255;
	both.add[1] = 10;
	both.add[2] = 255;
	both.add[3] = -100;
	SwfCxform none;
	const cxform_case cases[] = {
		{"multipliers without alpha", false, mult_only, {1.0f, 0.5f, 0.0f, 1.0f}, {0, 0, 0, 0}},
		{"both without alpha", false, both, {1.0f, 0.5f, 0.0f, 1.0f}, {-255, 10, 255, 0}},
		{"multipliers with alpha", true, mult_only, {1.0f, 0.5f, 0.0f, 0.25f}, {0, 0, 0, 0}},
		{"both with alpha", true, both, {1.0f, 0.5f, 0.0f, 0.25f}, {-255, 10, 255, -100}},
		{"nothing", true, none, {1, 1, 1, 1}, {0, 0, 0, 0}},
	};
	for (const cxform_case& c : cases)
	{
		SCOPED_TRACE(c.name);
		BitWriter bits;
		if (c.with_alpha)
			SwfWriter::cxformWithAlpha(bits, c.written);
		else
			SwfWriter::cxform(bits, c.written);
		bits.ub(k_sentinel, k_sentinel_bits).ub(0, 32);
		stream_over s(bits.bytes());
		swf::cxform cx;
		// Reader and writer are chosen by the same flag, since the record itself does not say
		// whether it has an alpha term.
		if (c.with_alpha)
			cx.read_rgba(&s.in);
		else
			cx.read_rgb(&s.in);
		for (int channel = 0; channel < 4; ++channel)
		{
			EXPECT_FLOAT_EQ(cx.m_[channel][0], c.mult[channel]) << "channel " << channel;
			EXPECT_FLOAT_EQ(cx.m_[channel][1], c.add[channel]) << "channel " << channel;
		}
		EXPECT_EQ(s.in.read_uint(k_sentinel_bits), k_sentinel);
	}
}

TEST(GeometryRecords, RectanglesReadBackAndStopOnTheirLastBit)
{
	const fixtures::SwfRect rects[] = {{0, 9600, 0, 6400, -1}, {-20, 20, -40, 40, -1}, {0, 0, 0, 0, 0}, {-1, 1, 5, 7, 31}};
	for (const fixtures::SwfRect& r : rects)
	{
		BitWriter bits;
		SwfWriter::rect(bits, r);
		bits.ub(k_sentinel, k_sentinel_bits).ub(0, 32);
		stream_over s(bits.bytes());
		swf::rect read;
		read.read(&s.in);
		// Exact comparison is fine, because whole numbers of this size have an exact float value.
		EXPECT_EQ(read.m_x_min, float(r.xMin));
		EXPECT_EQ(read.m_x_max, float(r.xMax));
		EXPECT_EQ(read.m_y_min, float(r.yMin));
		EXPECT_EQ(read.m_y_max, float(r.yMax));
		EXPECT_EQ(s.in.read_uint(k_sentinel_bits), k_sentinel);
	}
}

// The four records lie back to back in one stream, so the reads must follow the order of the
// writes, and a wrong size in one spoils those after it.
TEST(GeometryRecords, ColoursByTagType)
{
	fixtures::ByteWriter bytes;
	SwfWriter::rgb(bytes, 10, 20, 30);
	SwfWriter::rgba(bytes, 40, 50, 60, 70);
	SwfWriter::rgb(bytes, 1, 2, 3);
	SwfWriter::rgba(bytes, 4, 5, 6, 7);
	stream_over s(bytes.take());
	swf::rgba c;
	// Starts at 0, so the 255 checked below must have been put there by read_rgb.
	c.m_a = 0;
	c.read_rgb(&s.in);
	// Red is the highest of the three bytes: 10, 20, 30 pack to 0x0A141E, with the alpha left out.
	EXPECT_EQ(c.get(), 0x0A141Eu);
	EXPECT_EQ(c.m_a, 255);
	c.read_rgba(&s.in);
	EXPECT_EQ(c.get(), 0x28323Cu);
	EXPECT_EQ(c.m_a, 70);
	c.read(&s.in, 22); // DefineShape2 carries RGB
	EXPECT_EQ(c.get(), 0x010203u);
	EXPECT_EQ(c.m_a, 255);
	c.read(&s.in, 32); // DefineShape3 carries RGBA
	EXPECT_EQ(c.get(), 0x040506u);
	EXPECT_EQ(c.m_a, 7);
}

// Reads each proper prefix of a record, the empty one included, and compares it with the same
// prefix followed by real zero bytes. Both must give the same matrix, whichever field the cut
// falls in.
TEST(GeometryRecords, TruncatedRecordsReadZerosPastTheEnd)
{
	SwfMatrix full;
	full.hasScale = true;
	full.scaleX = -3.25;
	full.hasRotate = true;
	full.rotateSkew1 = 0.5;
	full.translateX = -70000;
	full.translateY = 12;
	BitWriter bits;
	SwfWriter::matrix(bits, full);
	const std::vector<uint8_t> record = bits.bytes();
	for (size_t length = 0; length < record.size(); ++length)
	{
		std::vector<uint8_t> prefix(record.begin(), record.begin() + length);
		std::vector<uint8_t> padded = prefix;
		padded.resize(record.size() + 8, 0);
		stream_over cut(prefix);
		stream_over zeros(padded);
		swf::matrix from_cut;
		swf::matrix from_zeros;
		from_cut.read(&cut.in);
		from_zeros.read(&zeros.in);
		for (int row = 0; row < 2; ++row)
			for (int column = 0; column < 3; ++column)
				EXPECT_EQ(float(from_cut.m_[row][column]), float(from_zeros.m_[row][column])) << "length " << length;
	}
	// The widest fields a corrupt record can claim (31-bit coordinates, 15-bit colour terms) stay finite.
	stream_over ones(std::vector<uint8_t>(16, 0xFF));
	swf::rect r;
	r.read(&ones.in);
	// With every bit set the width is 31 and each field is all ones, which is -1 when signed. The
	// record needs 5 + 4 x 31 = 129 bits and only 128 are there, so the check uses the first
	// coordinate, which lies fully inside.
	EXPECT_EQ(r.m_x_min, -1.0f);
	swf::cxform cx;
	stream_over more_ones(std::vector<uint8_t>(16, 0xFF));
	cx.read_rgba(&more_ones.in);
	// The alpha's added term is the last field. It ends at bit 2 + 4 + 8 x 15 = 126 and so still
	// lies within the 16 bytes.
	EXPECT_FLOAT_EQ(cx.m_[3][1], -1.0f);
}
