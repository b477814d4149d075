// Player images: row layouts, mip halving, alpha equality and hash, TGA output read back by ImageMagick.
#include "base/image.h"
#include "base/jpeg_input.h"
#include "base/rt_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

using swf::image_alpha;
using swf::image_rgb;
using swf::image_rgba;

namespace
{
std::string imagemagick_convert()
{
	// The distribution's convert, not a wrapper that may stand before it on the path.
	return access("/usr/bin/convert", X_OK) == 0 ? "/usr/bin/convert" : "convert";
}

// Reads the whole file in binary mode, so no byte is translated. A file that can't be opened gives
// an empty string, which the caller's size check then reports.
std::string load(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream contents;
	contents << in.rdbuf();
	return contents.str();
}
} // namespace

// RGB rows are padded up to a multiple of four bytes: width 5 needs 15 and gets 16, width 7 needs
// 21 and gets 24. RGBA rows are multiples of four already, and alpha rows stay unpadded at one
// byte per pixel.
TEST(Image, RowLayoutsOfTheThreeKinds)
{
	struct layout_case
	{
		int width;
		int rgb_pitch;
	};
	for (const layout_case c : {layout_case{1, 4}, {4, 12}, {5, 16}, {7, 24}})
		EXPECT_EQ(image_rgb(c.width, 2).m_pitch, c.rgb_pitch) << c.width;
	EXPECT_EQ(image_rgba(5, 2).m_pitch, 20);
	EXPECT_EQ(image_alpha(5, 2).m_pitch, 5);
	std::unique_ptr<swf::image_base> made(swf::create_rgba(3, 3));
	EXPECT_EQ(made->m_type, swf::image_base::RGBA);
	// Row 2 starts two pitches of 12 bytes into the data.
	EXPECT_EQ(swf::scanline(made.get(), 2), made->m_data + 24);
}

TEST(Image, SizesWhoseBytesOverflowAnIntGiveAnEmptyImage)
{
	// 70000 x 70000 pixels of four bytes are 19.6 billion bytes, far past the largest int. Such a
	// size, like a negative one, still gives an image object, but one with null data and zero
	// width and height.
	for (const auto& size : {std::make_pair(70000, 70000), std::make_pair(-1, 5), std::make_pair(5, -1)})
	{
		std::unique_ptr<image_rgba> image(swf::create_rgba(size.first, size.second));
		EXPECT_EQ(image->m_data, nullptr);
		EXPECT_EQ(image->m_width, 0);
		EXPECT_EQ(image->m_height, 0);
	}
	std::unique_ptr<image_rgb> fitting(swf::create_rgb(1001, 3));
	EXPECT_EQ(fitting->m_pitch, 3004);
	EXPECT_NE(fitting->m_data, nullptr);
}

TEST(Image, HalvingAveragesEachTwoByTwoBlock)
{
	image_rgb image(4, 2);
	// The first block's reds are 10, 11, 12 and 14: their sum 47 over 4 gives 11. The second
	// block's are 200, 100, 0 and 1: 301 over 4 gives 75.
	const unsigned char rows[2][12] = {
		{10, 20, 30, 11, 21, 31, 200, 0, 255, 100, 1, 255},
		{12, 22, 32, 14, 25, 33, 0, 0, 255, 1, 0, 254},
	};
	std::memcpy(swf::scanline(&image, 0), rows[0], 12);
	std::memcpy(swf::scanline(&image, 1), rows[1], 12);
	swf::make_next_miplevel(&image);
	EXPECT_EQ(image.m_width, 2);
	EXPECT_EQ(image.m_height, 1);
	EXPECT_EQ(image.m_pitch, 8);
	// Only six bytes are compared, as the last two of the 8-byte row are padding.
	const unsigned char expected[6] = {11, 22, 31, 75, 0, 254}; // truncated means
	EXPECT_EQ(std::memcmp(image.m_data, expected, 6), 0);

	image_rgba rgba(2, 2);
	rgba.set_pixel(0, 0, 0, 0, 0, 255);
	rgba.set_pixel(1, 0, 255, 0, 0, 255);
	rgba.set_pixel(0, 1, 0, 255, 0, 0);
	rgba.set_pixel(1, 1, 0, 0, 255, 1);
	swf::make_next_miplevel(&rgba);
	// One 255 among four values gives 63; the alphas 255, 255, 0 and 1 add up to 511 and give 127.
	const unsigned char mean[4] = {63, 63, 63, 127};
	EXPECT_EQ(std::memcmp(rgba.m_data, mean, 4), 0);
	EXPECT_EQ(rgba.m_pitch, 4);
}

// A side of 1 stays 1 and 3 becomes 1, while the bytes stay as they were: byte 5 still holds 5
// after the halving.
TEST(Image, OddSizesHalveTheirSizeButFilterNothing)
{
	image_rgba single(1, 1);
	single.set_pixel(0, 0, 1, 2, 3, 4);
	swf::make_next_miplevel(&single);
	EXPECT_EQ(single.m_width, 1);
	EXPECT_EQ(single.m_height, 1);
	EXPECT_EQ(single.m_data[2], 3);

	image_rgb odd(3, 4);
	for (int i = 0; i < odd.m_pitch * 4; ++i)
		odd.m_data[i] = static_cast<unsigned char>(i);
	swf::make_next_miplevel(&odd);
	EXPECT_EQ(odd.m_width, 1);
	EXPECT_EQ(odd.m_height, 2);
	EXPECT_EQ(odd.m_pitch, 4);
	EXPECT_EQ(odd.m_data[5], 5);
}

TEST(Image, AlphaImagesCompareAndHashTheirPixelsNotTheirPitch)
{
	image_alpha a(3, 2);
	image_alpha b(4, 2);
	// The pitch stays 4 when the width is narrowed, so bytes 3 and 7 become padding, which is
	// filled with differing values below.
	b.m_width = 3; // same pixels, one byte of padding per row
	for (int y = 0; y < 2; ++y)
		for (int x = 0; x < 3; ++x)
		{
			a.set_pixel(x, y, static_cast<uint8_t>(x + 10 * y));
			b.set_pixel(x, y, static_cast<uint8_t>(x + 10 * y));
		}
	b.m_data[3] = 99;
	b.m_data[7] = 42;
	EXPECT_TRUE(a == b);
	EXPECT_EQ(a.compute_hash(), b.compute_hash());
	b.set_pixel(2, 1, 0);
	EXPECT_FALSE(a == b);
	EXPECT_NE(a.compute_hash(), b.compute_hash());
	// Both have six pixels, but swapped sides make them unequal.
	EXPECT_FALSE(a == image_alpha(2, 3));

	// 5381, then width and height as four bytes each from the most significant, then the row bytes
	// from the last to the first.
	image_alpha one(1, 1);
	one.set_pixel(0, 0, 7);
	uint32_t h = 5381;
	for (uint32_t byte : {0u, 0u, 0u, 1u, 0u, 0u, 0u, 1u, 7u})
		h = (h * 33) ^ byte;
	EXPECT_EQ(one.compute_hash(), int(h));
}

TEST(Image, TgaHeaderAndSize)
{
	image_rgba image(2, 1);
	image.set_pixel(0, 0, 1, 2, 3, 4);
	image.set_pixel(1, 0, 5, 6, 7, 8);
	swf::rt_file out(swf::rt_file::memory_buffer);
	swf::write_tga(&out, &image);
	// 18 header bytes, then two pixels of four bytes each.
	EXPECT_EQ(out.get_position(), 18 + 8);
	out.set_position(0);
	unsigned char bytes[26];
	ASSERT_EQ(out.read_bytes(bytes, 26), 26);
	const unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 32, 0x28};
	EXPECT_EQ(std::memcmp(bytes, header, 18), 0);
	// Pixels are stored blue, green, red, alpha, so 1, 2, 3, 4 is written as 3, 2, 1, 4.
	const unsigned char pixels[8] = {3, 2, 1, 4, 7, 6, 5, 8};
	EXPECT_EQ(std::memcmp(bytes + 18, pixels, 8), 0);
}

TEST(Image, TgaReadBackByImageMagickHasIdenticalPixels)
{
	const int width = 7;
	const int height = 5;
	image_rgba image(width, height);
	for (int y = 0; y < height; ++y)
		for (int x = 0; x < width; ++x)
			image.set_pixel(x, y, uint8_t(x * 36), uint8_t(y * 60), uint8_t(255 - x * y * 7), uint8_t(40 + x * 20 + y));

	const std::string base = "tga_readback_" + std::to_string(getpid());
	const std::string tga = base + ".tga";
	const std::string raw = base + ".rgba";
	{
		// The inner block destroys the file object before the external command opens the same
		// path.
		swf::rt_file out(tga.c_str(), "wb");
		ASSERT_EQ(out.get_error(), swf::RT_FILE_NO_ERROR);
		swf::write_tga(&out, &image);
	}
	const std::string command = imagemagick_convert() + " " + tga + " -depth 8 rgba:" + raw;
	ASSERT_EQ(std::system(command.c_str()), 0) << command;
	const std::string pixels = load(raw);
	std::remove(tga.c_str());
	std::remove(raw.c_str());
	ASSERT_EQ(pixels.size(), size_t(width * height * 4));
	// One comparison covers all rows because RGBA rows have no padding between them.
	EXPECT_EQ(std::memcmp(pixels.data(), image.m_data, pixels.size()), 0);
}

namespace
{
//! A decoder that produces a known pattern, standing in for one that this system does not build.
class pattern_decoder : public swf::jpeg::input
{
public:
	void set_input(swf::rt_file*) override {}
	void discard_partial_buffer() override {}
	bool start_image() override
	{
		++m_started;
		return true;
	}
	void finish_image() override { ++m_finished; }
	int get_height() const override { return 2; }
	int get_width() const override { return 3; }
	// Fills one row of three RGB pixels, nine bytes. The row counter only moves forward, so the
	// values show the order of the reads: row 0 holds 0 to 8, row 1 holds 10 to 18.
	void read_scanline(unsigned char* row) override
	{
		for (int i = 0; i < 9; ++i)
			row[i] = static_cast<unsigned char>(m_row * 10 + i);
		++m_row;
	}
	int m_row = 0;
	int m_started = 0;
	int m_finished = 0;
};
} // namespace

// Failure is a null pointer here, unlike the empty image object that the create functions return
// for an impossible size.
TEST(Image, JpegReadersReturnNoImageForDataThatIsNoImage)
{
	char bytes[] = "\xFF\xD8\xFF\xE0 not decoded";
	swf::rt_file file(swf::rt_file::memory_buffer, int(sizeof bytes), bytes);
	EXPECT_EQ(swf::read_jpeg(&file), nullptr);
	EXPECT_EQ(swf::read_swf_jpeg2(&file), nullptr);
	EXPECT_EQ(swf::read_swf_jpeg3(&file), nullptr);
	EXPECT_EQ(swf::read_jpeg("no/such/file.jpg"), nullptr);
}

TEST(Image, Jpeg2WithTablesReadsEveryRowIntoThePaddedLayout)
{
	// The decoder lives on the stack and its counters are read after the call, so the reader must
	// not delete it.
	pattern_decoder decoder;
	std::unique_ptr<image_rgb> image(swf::read_swf_jpeg2_with_tables(&decoder));
	ASSERT_NE(image, nullptr);
	EXPECT_EQ(image->m_width, 3);
	EXPECT_EQ(image->m_height, 2);
	EXPECT_EQ(decoder.m_started, 1);
	EXPECT_EQ(decoder.m_finished, 1);
	// The second row starts at the padded pitch of 12, not at byte 9, so a reader that packed its
	// rows tightly would fail here.
	EXPECT_EQ(swf::scanline(image.get(), 1)[0], 10);
	EXPECT_EQ(swf::scanline(image.get(), 1)[8], 18);
}
