// Filter lists read from hand-built records, and the filter engine's raster arithmetic: the separable
// blur, the glow and drop-shadow passes.
#include "base/rt_file.h"
#include "base/stream.h"
#include "display/effect.h"
#include "menu/filter_engine.h"

#include "fixtures/ByteWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
//! One long tag (code 70) holding the list and then a marker byte; what the reader made and how many
//! bytes of the tag it took.
struct read_result
{
	swf::effect effect;
	// Counts from the first byte after the tag header, so the six header bytes are not part of it.
	int consumed = 0;
};

// Wraps the list in a tag, opens it as the player would meet it and lets read_filter_list fill
// out->effect. The marker lies inside the declared length, so a reader that goes one byte too far
// shows up as a larger consumed value and not as a failed read.
void read_list(const std::vector<uint8_t>& list, read_result* out)
{
	fixtures::ByteWriter tag;
	// Low six bits of 0x3F select the long header form, in which the real length follows as 32
	// bits. That length counts the marker as well as the list.
	tag.u16le(uint16_t(70 << 6 | 0x3F)).u32le(uint32_t(list.size() + 1)).bytes(list).u8(0xEE);
	std::vector<uint8_t> bytes = tag.take();
	swf::rt_file file(swf::rt_file::memory_buffer, int(bytes.size()), bytes.data());
	swf::stream in(&file);
	in.open_tag();
	const int start = in.get_position();
	swf::read_filter_list(&in, out->effect);
	// Taken before close_tag, so that only the list reader's own movement is counted.
	out->consumed = in.get_position() - start;
	in.close_tag();
}

// Signed 16.16 fixed point, rounded to nearest: 0.5 becomes 32768 and 2.5 becomes 163840. Going
// through int32_t keeps the two's complement bits of a negative value.
uint32_t fixed(double value)
{
	return uint32_t(int32_t(std::lround(value * 65536.0)));
}

// Nothing in an entry tells how long its payload is. The reader has to know the size of each kind,
// which is why the payload builders below must be exact to the byte.
std::vector<uint8_t> entry(uint8_t id, const std::vector<uint8_t>& payload)
{
	fixtures::ByteWriter w;
	w.u8(id).bytes(payload);
	return w.take();
}

// The count is a single byte in front of the entries, so a list built here can hold at most 255 of
// them.
std::vector<uint8_t> list_of(const std::vector<std::vector<uint8_t>>& entries)
{
	std::vector<uint8_t> out{uint8_t(entries.size())};
	for (const std::vector<uint8_t>& e : entries)
		out.insert(out.end(), e.begin(), e.end());
	return out;
}

// 23 bytes of payload: four of colour, four 16.16 numbers (blur x, blur y, angle, distance) and
// three closing bytes. With the id that makes the 24 of the table below.
std::vector<uint8_t> drop_shadow_entry()
{
	fixtures::ByteWriter w;
	w.u8(0x11).u8(0x22).u8(0x33).u8(0x44).u32le(fixed(4)).u32le(fixed(6)).u32le(fixed(0.5)).u32le(fixed(3));
	// As the field test expects them: 0x00 gives sub_strength 0, 0x01 gives strength 1 with the
	// three flags clear, and 0x21 ends up in mode unchanged.
	w.u8(0x00).u8(0x01).u8(0x21);
	return entry(0, w.take());
}

// The pass count sits in the upper five bits of the last byte: 3 passes give 3 << 3 | 5 = 0x1D.
// The low bits are set on purpose, so that a reader which forgets to shift them out gets a wrong
// count.
std::vector<uint8_t> blur_entry(double x, double y, int passes)
{
	fixtures::ByteWriter w;
	w.u32le(fixed(x)).u32le(fixed(y)).u8(uint8_t(passes << 3 | 0x05));
	return entry(1, w.take());
}

// 15 bytes of payload, every colour byte different so that swapped channels are noticed.
std::vector<uint8_t> glow_entry()
{
	fixtures::ByteWriter w;
	w.u8(0xA0).u8(0xB0).u8(0xC0).u8(0xD0).u32le(fixed(2.5)).u32le(fixed(1)).u8(0xC0).u8(0xE5).u8(0x07);
	return entry(2, w.take());
}

//! Gradient glow (4) or bevel (7) with n colours.
std::vector<uint8_t> gradient_entry(uint8_t id, int n)
{
	// Each colour costs five bytes on top of 19 fixed ones. With the count and the id, two colours
	// make 1 + 1 + 10 + 19 = 31 bytes and none make 21.
	fixtures::ByteWriter w;
	w.u8(uint8_t(n)).zeros(size_t(5 * n + 19));
	return entry(id, w.take());
}

std::vector<uint8_t> convolution_entry(int columns, int rows)
{
	// Two size bytes, 8 fixed bytes, four bytes per matrix cell and 5 closing bytes: 2 x 3 cells
	// give 2 + 8 + 24 + 5 = 39.
	fixtures::ByteWriter w;
	w.u8(uint8_t(columns)).u8(uint8_t(rows)).zeros(size_t(8 + 4 * columns * rows + 5));
	return entry(5, w.take());
}

// Kinds that are not kept still have to be skipped exactly. Several cases therefore put a blur or
// glow behind them: a skip that is off by a byte would take the wrong byte for the next id.
TEST(FilterLists, EveryKindIsReadToItsEndAndOnlyThreeAreKept)
{
	struct list_case
	{
		const char* what;
		std::vector<uint8_t> list;
		// The leading 1 in each sum is the list's count byte; what follows is id plus payload for
		// each entry.
		int consumed;
		std::vector<int> ids;
	} const cases[] = {
		{"no entries", {0}, 1, {}},
		{"drop shadow", list_of({drop_shadow_entry()}), 1 + 24, {swf::filter::DROP_SHADOW}},
		{"blur", list_of({blur_entry(2, 3, 3)}), 1 + 10, {swf::filter::BLUR}},
		{"glow", list_of({glow_entry()}), 1 + 16, {swf::filter::GLOW}},
		{"bevel then blur", list_of({entry(3, std::vector<uint8_t>(27, 0x7F)), blur_entry(1, 1, 1)}), 1 + 28 + 10,
		 {swf::filter::BLUR}},
		{"gradient glow of two colours", list_of({gradient_entry(4, 2)}), 1 + 1 + 30, {}},
		{"gradient bevel of no colours", list_of({gradient_entry(7, 0)}), 1 + 21 - 1 + 1, {}},
		{"convolution 2 x 3", list_of({convolution_entry(2, 3), blur_entry(1, 1, 1)}), 1 + 1 + 39 + 10,
		 {swf::filter::BLUR}},
		{"colour matrix", list_of({entry(6, std::vector<uint8_t>(80, 0x3F)), glow_entry()}), 1 + 81 + 16,
		 {swf::filter::GLOW}},
		{"an id above 7 reads no payload: the next byte is the next id",
		 list_of({blur_entry(1, 1, 1), entry(9, {}), blur_entry(2, 2, 2)}),
		 1 + 10 + 1 + 10, {swf::filter::BLUR, swf::filter::BLUR}},
		// Trusted to its count: the cut blur and a second entry are read from the zeros past the tag's end.
		{"a blur cut by the tag's end", {2, 1, 0, 0, 1}, 6, {swf::filter::BLUR, swf::filter::DROP_SHADOW}},
	};
	for (const list_case& c : cases)
	{
		SCOPED_TRACE(c.what);
		read_result r;
		read_list(c.list, &r);
		// In the cut case the tag holds five list bytes and the marker. A result of 6 means the
		// position stays at the tag's end, and the second entry's id, read as zero, is what makes
		// it a drop shadow.
		EXPECT_EQ(r.consumed, c.consumed);
		std::vector<int> ids;
		for (int i = 0; i < r.effect.m_filters.size(); ++i)
			ids.push_back(r.effect.m_filters[i].m_id);
		EXPECT_EQ(ids, c.ids);
	}
}

TEST(FilterLists, ShadowAndGlowFieldsComeFromTheirBytes)
{
	read_result r;
	read_list(list_of({drop_shadow_entry(), glow_entry(), blur_entry(2, 3, 3)}), &r);
	// Has to stop the test on failure, because the lines below index entries 0 to 2.
	ASSERT_EQ(r.effect.m_filters.size(), 3);
	const swf::filter& shadow = r.effect.m_filters[0];
	EXPECT_EQ(std::vector<int>({shadow.drop_shadow_color.m_r, shadow.drop_shadow_color.m_g, shadow.drop_shadow_color.m_b,
	                            shadow.drop_shadow_color.m_a}),
	          std::vector<int>({0x33, 0x22, 0x11, 0x44}))
		<< "blue first";
	EXPECT_EQ(shadow.blur_x, 4.0f);
	EXPECT_EQ(shadow.blur_y, 6.0f);
	EXPECT_EQ(shadow.angle, 0.5f);
	EXPECT_EQ(shadow.distance, 3.0f);
	EXPECT_EQ(shadow.sub_strength, 0.0f);
	EXPECT_EQ(shadow.strength, 1.0f);
	EXPECT_FALSE(shadow.inner || shadow.knockout || shadow.composite_source);
	EXPECT_EQ(shadow.mode, 0x21) << "the flags byte whole";

	const swf::filter& glow = r.effect.m_filters[1];
	EXPECT_EQ(glow.glow_color.m_r, 0xC0);
	EXPECT_EQ(glow.glow_color.m_b, 0xA0);
	EXPECT_EQ(glow.blur_x, 2.5f);
	// The byte 0xC0 taken as a signed number: 192 - 256 = -64.
	EXPECT_EQ(glow.sub_strength, -64.0f);
	EXPECT_TRUE(glow.inner && glow.knockout && glow.composite_source);
	// Comes from the same byte as the three flags above: 0xE5 is 1110 0101, the top three bits
	// being the flags and the low five the strength 5.
	EXPECT_EQ(glow.strength, 5.0f);
	EXPECT_EQ(glow.passes, 1) << "whatever the flags byte says";

	EXPECT_EQ(r.effect.m_filters[2].passes, 3);
	EXPECT_EQ(r.effect.m_filters[2].blur_y, 3.0f);
}

// ---- the raster arithmetic

const int k_size = 16;

//! The normalised Gaussian of the documented formula, in double precision.
std::vector<double> weights(int radius)
{
	// The radius must be at least 1, since a radius of 0 would make sigma 0 and divide by it
	// below.
	const double sigma = radius * 0.5;
	std::vector<double> w;
	double sum = 0.0;
	for (int x = -radius; x <= radius; ++x)
	{
		// The weight for offset x lands at index x + radius. The leading factor cancels out in the
		// normalisation; radius 1 gives about 0.107, 0.787, 0.107.
		w.push_back(0.3989423 / sigma * std::exp(-double(x * x) / (2.0 * sigma * sigma)));
		sum += w.back();
	}
	for (double& v : w)
		v /= sum;
	return w;
}

// A 16 x 16 raster of one byte per pixel, lit only at (8, 8), far enough from the edges for the
// small radii used here. The params point into the object's own vectors, so a copy would still
// refer to the original's buffers.
struct single_pixel
{
	single_pixel()
	{
		source[8 * k_size + 8] = 255;
		p.src.pixels = source.data();
		p.dst.pixels = target.data();
		p.src.width = p.dst.width = k_size;
		p.src.height = p.dst.height = k_size;
		p.src.pitch = p.dst.pitch = k_size;
	}
	// Reads through p.dst and not through target, because apply may leave the result in the other
	// buffer.
	int at(int x, int y) const { return p.dst.pixels[y * p.dst.pitch + x]; }
	std::vector<uint8_t> source = std::vector<uint8_t>(k_size * k_size, 0);
	std::vector<uint8_t> target = std::vector<uint8_t>(k_size * k_size, 0);
	swf::filter_engine::params p;
};

TEST(FilterEngine, TheBlurOfOnePixelIsTheProductOfTwoTruncatedPasses)
{
	single_pixel raster;
	swf::filter blur;
	blur.m_id = swf::filter::BLUR;
	blur.blur_x = 2.0f;
	blur.blur_y = 3.0f;
	raster.p.m_filter = &blur;
	swf::filter_engine::apply(raster.p);
	EXPECT_EQ(raster.p.dst.pixels, raster.source.data()) << "after two passes the result is in the source's buffer";
	const std::vector<double> h = weights(2);
	const std::vector<double> v = weights(3);
	for (int y = 0; y < k_size; ++y)
		for (int x = 0; x < k_size; ++x)
		{
			// At the centre the horizontal pass gives int(0.403 x 255) = 102 and the vertical one
			// int(0.271 x 102) = 27. Truncating after each pass matters, so the expectation does
			// the same in the same order.
			const int dx = x - 8;
			const int dy = y - 8;
			int expected = 0;
			if (std::abs(dx) <= 2 && std::abs(dy) <= 3)
				expected = int(v[size_t(dy + 3)] * int(h[size_t(dx + 2)] * 255.0));
			// Truncation can turn a tiny rounding difference into a whole level, hence the
			// tolerance of 1.
			EXPECT_NEAR(raster.at(x, y), expected, 1) << x << ", " << y;
		}
	EXPECT_GT(raster.at(8, 8), 0);
	EXPECT_GT(raster.at(8, 8), raster.at(9, 8));
	EXPECT_GT(raster.at(9, 8), raster.at(8, 10)) << "the wider vertical kernel spreads more thinly";
}

TEST(FilterEngine, NoBlurLeavesTheSourceAndGlowClearsAndShadowCopies)
{
	single_pixel none;
	// No blur size is set, so this case rests on the defaults of a new filter.
	swf::filter blur;
	blur.m_id = swf::filter::BLUR;
	none.p.m_filter = &blur;
	swf::filter_engine::apply(none.p);
	EXPECT_EQ(none.p.dst.pixels, none.source.data());
	EXPECT_EQ(none.at(8, 8), 255);

	single_pixel glowing;
	swf::filter glow;
	glow.m_id = swf::filter::GLOW;
	glowing.p.m_filter = &glow;
	swf::filter_engine::apply(glowing.p);
	// It is the source buffer that must come out all zero, the lit pixel included.
	EXPECT_EQ(glowing.source, std::vector<uint8_t>(k_size * k_size, 0));

	single_pixel shadowed;
	swf::filter shadow;
	shadow.m_id = swf::filter::DROP_SHADOW;
	shadowed.p.m_filter = &shadow;
	swf::filter_engine::apply(shadowed.p);
	EXPECT_EQ(shadowed.target, shadowed.source);
}

TEST(FilterEngine, BlurSizesOutsideTheTableStayFiniteAndBounded)
{
	struct size_case
	{
		float size;
		int radius; // the pass's radius: cut to the table above, one below 1
	} const cases[] = {{0.7f, 1}, {200.0f, 127}};
	for (const size_case& c : cases)
	{
		SCOPED_TRACE(c.size);
		// With the pixel at 300, even a radius of 127 reaches only columns 173 to 427, so the
		// row's ends play no part.
		std::vector<uint8_t> row(600, 0);
		row[300] = 255;
		std::vector<uint8_t> out(600, 0);
		swf::filter blur;
		blur.m_id = swf::filter::BLUR;
		blur.blur_x = c.size;
		swf::filter_engine::params p;
		p.m_filter = &blur;
		p.src.pixels = row.data();
		p.dst.pixels = out.data();
		p.src.width = p.dst.width = 600;
		p.src.height = p.dst.height = 1;
		p.src.pitch = p.dst.pitch = 600;
		swf::filter_engine::apply_blur_h(p);
		// Radius 1 keeps int(0.787 x 255) = 200 at the centre. Radius 127 spreads so thinly that
		// int(1.68) = 1 is left, still enough to tell it from an empty row.
		EXPECT_EQ(out[300], int(weights(c.radius)[size_t(c.radius)] * 255.0));
		EXPECT_EQ(out[300 - c.radius - 1], 0) << "nothing beyond the radius";
	}
}

TEST(FilterEngine, AFourByteBlurMultipliesTheColoursByTheirAlpha)
{
	// One row of BGRA pixels: a half-covered pixel at column 4 and, left of it, an opaque-white pixel of
	// alpha 0 at column 3, which must add nothing to the colours.
	std::vector<uint8_t> row(9 * 4, 0);
	const uint8_t colour[4] = {200, 100, 50, 128};
	std::copy(colour, colour + 4, row.begin() + 16);
	// Fills only bytes 12 to 14; byte 15, the alpha of column 3, stays 0.
	std::fill(row.begin() + 12, row.begin() + 15, 255);
	std::vector<uint8_t> out(row.size(), 0);
	swf::filter blur;
	blur.m_id = swf::filter::BLUR;
	blur.blur_x = 1.0f;
	swf::filter_engine::params p;
	p.m_filter = &blur;
	// The last four values are width, height, pitch in bytes (9 x 4) and bytes per pixel.
	p.src = {row.data(), 0, 0, 9, 1, 36, 4};
	p.dst = {out.data(), 0, 0, 9, 1, 36, 4};
	swf::filter_engine::apply_blur_h(p);
	const std::vector<double> w = weights(1);
	for (int column : {3, 4, 5})
	{
		SCOPED_TRACE(column);
		// Column 3 takes the weight at index 2, column 4 the centre and column 5 index 0. For blue
		// at column 4 this means 0.787 x 128 / 255 x 200, truncated to 79.
		const double weight = w[size_t(4 - column + 1)];
		const uint8_t* pixel = out.data() + column * 4;
		for (int channel = 0; channel < 3; ++channel)
			EXPECT_NEAR(pixel[channel], int(weight * 128.0 / 255.0 * colour[channel]), 1) << "channel " << channel;
		EXPECT_NEAR(pixel[3], int(weight * 128.0), 1) << "the alpha is the plain weighted sum";
	}
}
} // namespace

namespace
{
// In the first case x is 3 - 1 = 2 and the width 10 + 3 + 2 = 15. A glow of 3 enlarges both sides
// by 5 yet moves the origin by only 1, while a plain blur of 1.4 adds one pixel and leaves the
// origin alone.
TEST(FilterEngine, PrepareMakesRoomForTheShadowGlowAndBlur)
{
	struct prepare_case
	{
		const char* what;
		int id;
		float blur_x, blur_y, distance, angle;
		int x, y, width, height;
	} const cases[] = {
		// 10 x 6 source. Shadow 3 pixels to the right; blur 2 x 5 adds 2 and 5 and moves the origin back by 1
		// and 2. Offsets are trunc(0.5 + offset): 2.7 pixels left give -2.2, so -2; 4 pixels straight up
		// (the float angle's sine a hair above -1) give -3.49..., so -3.
		{"shadow to the right", swf::filter::DROP_SHADOW, 2.0f, 5.0f, 3.0f, 0.0f, 2, -2, 15, 11},
		{"shadow to the left", swf::filter::DROP_SHADOW, 0.0f, 0.0f, 2.7f, 3.1415927f, -2, 0, 12, 6},
		{"shadow straight up", swf::filter::DROP_SHADOW, 0.0f, 0.0f, 4.0f, -1.5707964f, 0, -3, 10, 9},
		{"glow", swf::filter::GLOW, 3.0f, 3.0f, 0.0f, 0.0f, -1, -1, 15, 11},
		{"blur", swf::filter::BLUR, 1.4f, 0.0f, 0.0f, 0.0f, 0, 0, 11, 6},
	};
	for (const prepare_case& c : cases)
	{
		SCOPED_TRACE(c.what);
		swf::filter f;
		f.m_id = uint8_t(c.id);
		f.blur_x = c.blur_x;
		f.blur_y = c.blur_y;
		f.distance = c.distance;
		f.angle = c.angle;
		swf::filter_engine::params p;
		p.m_filter = &f;
		p.src.width = 10;
		p.src.height = 6;
		swf::filter_engine::prepare(p);
		EXPECT_EQ(std::vector<int>({p.dst.x, p.dst.y, p.dst.width, p.dst.height}),
		          std::vector<int>({c.x, c.y, c.width, c.height}));
	}
}

TEST(FilterEngine, TheShadowStampsTheColourUnderTheSourceAndCanCompositeIt)
{
	// A 2 x 1 BGRA source: an opaque blue pixel and a transparent one; the shadow 2.9 pixels right is
	// stamped 2 pixels right (the offset is truncated).
	std::vector<uint8_t> source = {255, 0, 0, 255, 0, 0, 0, 0};
	// Filled with 7 so that a pixel left untouched can be told from one written as zero.
	std::vector<uint8_t> target(6 * 4, 7);
	swf::filter shadow;
	shadow.m_id = swf::filter::DROP_SHADOW;
	shadow.distance = 2.9f;
	shadow.drop_shadow_color = swf::rgba(10, 20, 30, 200); // blue 10, green 20, red 30, alpha 200
	swf::filter_engine::params p;
	p.m_filter = &shadow;
	p.src = {source.data(), 0, 0, 2, 1, 8, 4};
	p.dst = {target.data(), 0, 0, 6, 1, 24, 4};
	swf::filter_engine::apply_shadow(p);
	// Bytes 8 to 11 are column 2: the opaque pixel of column 0 moved by the truncated distance.
	EXPECT_EQ(std::vector<uint8_t>(target.begin() + 8, target.begin() + 12), (std::vector<uint8_t>{10, 20, 30, 200}));
	EXPECT_EQ(std::vector<uint8_t>(target.begin() + 12, target.begin() + 16), (std::vector<uint8_t>{7, 7, 7, 7}))
		<< "a transparent source pixel leaves its shadow pixel alone";

	shadow.mode = 0x20; // composite source
	source[7] = 128;
	source[4] = 100; // half-covered blue 100 over the untouched target
	// Wipes the first stamp. The shadow falls on columns 2 and 3, so columns 0 and 1 now show the
	// composited source alone.
	std::fill(target.begin(), target.end(), 0);
	target[4] = 200;
	swf::filter_engine::apply_shadow(p);
	EXPECT_EQ(std::vector<uint8_t>(target.begin(), target.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
	// Byte by byte: source + target x (255 - 128) / 255, the target's blue 200 giving 99.
	EXPECT_EQ(std::vector<uint8_t>(target.begin() + 4, target.begin() + 8), (std::vector<uint8_t>{199, 0, 0, 128}));
}
} // namespace
