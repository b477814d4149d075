// Bitmap tags: the pixels of the lossless formats, empty bitmaps for JPEG tags, damaged data and hostile sizes, the
// native image tag's bytes handed to the renderer, and the texture hook applied on export.
#include "movie_test_support.h"

#include "base/image.h"
#include "base/membuf.h"
#include "display/bitmap_info.h"
#include "display/character.h"
#include "display/cxform.h"
#include "display/matrix.h"
#include "display/rect.h"
#include "display/render_handler.h"
#include "player/bitmap_character.h"
#include "player/bitmap_tags.h"
#include "player/movie_definition_sub.h"

#include "fixtures/SwfWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using fixtures::SwfLossless;
using fixtures::SwfWriter;
using movie_test::load_movie;
using movie_test::log_capture;

namespace
{
//! Keeps the pixels and the native data the loader hands over.
class capturing_renderer : public swf::render_handler
{
public:
	// Installs itself as the global render handler while it lives, so it has to be declared before
	// the movie is loaded: the loader turns images into bitmap_info objects through it. The
	// destructor leaves no handler installed.
	capturing_renderer() { swf::set_render_handler(this); }
	~capturing_renderer() override { swf::set_render_handler(nullptr); }

	void begin_display_callback() override {}
	void end_display_callback() override {}
	swf::bitmap_info* create_bitmap_info_rgb(swf::image_rgb* image) override { return keep(image, 3); }
	swf::bitmap_info* create_bitmap_info_rgba(swf::image_rgba* image) override { return keep(image, 4); }
	swf::bitmap_info* create_bitmap_info_alpha(int width, int height, unsigned char*) override
	{
		// Leaves pixels untouched, so an empty vector tells a test that no RGB, RGBA or native
		// image was made.
		return new swf::bitmap_info(width, height); // the empty bitmap's size
	}
	swf::bitmap_info* create_bitmap_info_native(int width, int height, swf::membuf* data) override
	{
		pixels.assign(data->data(), data->data() + data->size());
		return new swf::bitmap_info(width, height);
	}

	void draw_bitmap(const swf::matrix& m, swf::bitmap_info* bitmap, const swf::rect& coords, const swf::rect& uv,
	                 const swf::rgba& color) override
	{
		// The call is recorded as text, so one comparison checks shift, extent, texture range and
		// colour together.
		drawn = bitmap;
		draw = "tx=" + std::to_string(int(m.m_[0][2])) + " coords=" + std::to_string(int(coords.m_x_max)) + "x" +
		       std::to_string(int(coords.m_y_max)) + " uv=" + std::to_string(int(uv.m_x_max)) + "x" +
		       std::to_string(int(uv.m_y_max)) + " color=" + std::to_string(color.m_r) + "," + std::to_string(color.m_g) +
		       "," + std::to_string(color.m_b) + "," + std::to_string(color.m_a);
	}

	std::vector<uint8_t> pixels; // rows without padding
	swf::bitmap_info* drawn = nullptr;
	std::string draw;

private:
	// Copies row by row because a scanline may be longer than width x bytes_per_pixel; a 3 pixel
	// wide RGB image gives 9 bytes a row. The vector is cleared first and so holds just the last
	// image made.
	swf::bitmap_info* keep(swf::image_base* image, int bytes_per_pixel)
	{
		pixels.clear();
		for (int y = 0; y < image->m_height; ++y)
			pixels.insert(pixels.end(), swf::scanline(image, y), swf::scanline(image, y) + image->m_width * bytes_per_pixel);
		return new swf::bitmap_info(image->m_width, image->m_height);
	}
};

swf::smart_ptr<swf::movie_def_impl> movie_with(SwfWriter& writer)
{
	return load_movie(writer.end().fws());
}

// The id stays at the SwfLossless default, which the tests look up as character 1; a test with
// several bitmaps sets it. table is the number of colour table entries, used with format 3 and 0
// for the other formats.
SwfLossless lossless(uint8_t format, uint16_t width, uint16_t height, int table, std::vector<uint8_t> data)
{
	SwfLossless bitmap;
	bitmap.format = format;
	bitmap.width = width;
	bitmap.height = height;
	bitmap.colorTableSize = table;
	bitmap.data = std::move(data);
	return bitmap;
}

SwfWriter stage()
{
	return SwfWriter(8, {0, 2000, 0, 2000}, 12.0, 1);
}
} // namespace

TEST(BitmapTags, LosslessFormatsDeliverExactPixels)
{
	struct pixels_case
	{
		const char* what;
		uint16_t tag;
		SwfLossless bitmap;
		std::vector<uint8_t> expected;
	};
	// Premultiplied colours are divided by their alpha, rounding down: 0x40 under alpha 0x80 gives
	// 64 x 255 / 128 = 127. Alpha 0 gives all zeros, and 32 x 255 / 16 = 510 clamps to 255. Rows
	// are padded to four bytes, so a lone 16-bit pixel is followed by two filler bytes and a lone
	// index by three.
	const pixels_case cases[] = {
		{"15-bit RGB", 20, lossless(4, 1, 1, 0, {0x1F, 0x7C, 0, 0}), {0x78, 0x80, 0xF8}},
		{"15-bit RGBA", 36, lossless(4, 1, 1, 0, {0x1F, 0x7C, 0, 0}), {0x78, 0x80, 0xF8, 0xFF}},
		{"32-bit premultiplied", 36, lossless(5, 2, 1, 0, {0x80, 0x40, 0x20, 0x10, 0x00, 0x40, 0x20, 0x10}),
		 {127, 63, 31, 128, 0, 0, 0, 0}},
		{"32-bit colour above its alpha clamps", 36, lossless(5, 1, 1, 0, {0x10, 0xFF, 0x20, 0x08}), {255, 255, 127, 0x10}},
		{"32-bit into RGB skips the first byte", 20, lossless(5, 1, 1, 0, {0x99, 1, 2, 3}), {1, 2, 3}},
		// 3 pixels wide: rows of 4 index bytes; index 5 is beyond the 2-entry table.
		{"colour-mapped RGB", 20, lossless(3, 3, 2, 2, {10, 11, 12, 20, 21, 22, 0, 1, 0, 9, 1, 1, 5, 9}),
		 {10, 11, 12, 20, 21, 22, 10, 11, 12, 20, 21, 22, 20, 21, 22, 0, 0, 0}},
		{"colour-mapped RGBA", 36, lossless(3, 1, 1, 1, {1, 2, 3, 4, 0, 7, 7, 7}), {1, 2, 3, 4}},
	};
	for (const pixels_case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Made anew for each case, so no pixels carry over, and ahead of the movie, so that it is
		// still installed when the movie handle is released.
		capturing_renderer renderer;
		log_capture log;
		SwfWriter writer = stage();
		writer.defineBitsLossless(c.bitmap, c.tag);
		swf::smart_ptr<swf::movie_def_impl> movie = movie_with(writer);
		swf::bitmap_character_def* bitmap = movie->get_bitmap_character(1);
		ASSERT_NE(bitmap, nullptr);
		EXPECT_EQ(renderer.pixels, c.expected);
		EXPECT_EQ(bitmap->get_bitmap_info()->get_width(), c.bitmap.width);
		EXPECT_EQ(movie->get_bitmap_info_count(), 1);
		// The message after << is built only when the check fails, so front() is not called on an
		// empty list.
		EXPECT_TRUE(log.lines().empty()) << log.lines().front();
	}
}

TEST(BitmapTags, EmptyAndRefusedBitmapsKeepTheirIds)
{
	// 65535 x 65535 x 4 is 17,179,344,900 bytes. In a signed 32-bit int that would wrap to
	// -524,284 and slip under an upper limit, so the size has to be worked out in a wider type.
	SwfLossless huge = lossless(5, 65535, 65535, 0, {0, 0, 0, 0});
	huge.id = 6;
	SwfLossless short_data = lossless(5, 1000, 1000, 0, {1, 2, 3, 4});
	short_data.id = 7;
	SwfLossless unknown_format = lossless(6, 10, 10, 0, {1, 2, 3, 4});
	unknown_format.id = 8;
	capturing_renderer renderer;
	log_capture log;
	SwfWriter writer = stage();
	// Id 2, format 5, width 1 and height 1, low bytes first. The width of 1 tells this bitmap from
	// the 2 wide empty texture it is expected to get, and it is left empty without a log line.
	writer.tag(20, {2, 0, 5, 1, 0, 1, 0}) // the 7 header bytes only
		.defineBitsJpeg(6, 3)
		.defineBitsJpeg(21, 4)
		.defineBitsJpeg(35, 5)
		.tag(8, {1, 2, 3})
		.defineBitsLossless(huge, 36)
		.defineBitsLossless(short_data, 20)
		.defineBitsLossless(unknown_format, 36);
	swf::smart_ptr<swf::movie_def_impl> movie = movie_with(writer);
	for (int id = 2; id <= 8; ++id)
	{
		ASSERT_NE(movie->get_bitmap_character(id), nullptr) << id;
		// With a renderer installed they get its empty texture: 2 x 2 alpha, one opaque texel.
		EXPECT_EQ(movie->get_bitmap_character(id)->get_bitmap_info()->get_width(), 2) << id;
	}
	EXPECT_TRUE(renderer.pixels.empty());
	// One line for each JPEG tag, none for the tables.
	EXPECT_EQ(log.lines().size(), 7u);
	// The seven lines are two for tags 6 and 21, one for tag 35, one each for bitmaps 6 and 8, and
	// two for bitmap 7: its claim is refused and its missing data reported. Lines keep their
	// newline, so this count compares whole texts.
	EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "swf is not linked to jpeglib -- can't load jpeg image data!\n"), 2);
	EXPECT_TRUE(log.contains("swf is not linked to jpeglib/zlib -- can't load jpeg/zipped image data!\n"));
	EXPECT_TRUE(log.contains("bitmap 6 of 65535 x 65535 pixels is too large"));
	// Four bytes deflated cannot inflate to four million: refused before inflating.
	EXPECT_TRUE(log.contains("4000000 bytes cannot come of the"));
	EXPECT_TRUE(log.contains("bitmap 7 of 1000 x 1000 pixels has 0 of its 4000000 bytes of data"));
	EXPECT_TRUE(log.contains("bitmap 8 has the unknown lossless format 6"));
}

// A lossless bitmap declaring 65,536,000 bytes (just under the most an image holds) with a few hundred bytes
// of data: refused at once, not inflated a byte at a time to the size it claims.
TEST(BitmapTags, ALosslessSizeItsDataCannotProduceIsRefusedBeforeInflating)
{
	// 4096 x 4000 x 4 is 65,536,000. Deflate expands at most about 1032 to 1, so what 64 KiB of
	// zeros pack into can yield nowhere near that, and the compressed length alone is enough to
	// tell.
	SwfLossless claim = lossless(5, 4096, 4000, 0, std::vector<uint8_t>(64 * 1024, 0));
	claim.id = 9;
	capturing_renderer renderer;
	log_capture log;
	SwfWriter writer = stage();
	writer.defineBitsLossless(claim, 36);
	swf::smart_ptr<swf::movie_def_impl> movie = movie_with(writer);
	ASSERT_NE(movie->get_bitmap_character(9), nullptr);
	EXPECT_EQ(movie->get_bitmap_character(9)->get_bitmap_info()->get_width(), 2) << "the empty bitmap";
	EXPECT_TRUE(log.contains("65536000 bytes cannot come of the"));
	EXPECT_TRUE(renderer.pixels.empty());
}

// 4200 x 4200 pixels whose data really inflates to the 70,560,000 bytes they claim: past the most one image
// holds, so the bitmap is left empty without a byte inflated or an image made.
TEST(BitmapTags, ABitmapLargerThanAnImageHoldsIsLeftEmpty)
{
	SwfLossless big = lossless(5, 4200, 4200, 0, std::vector<uint8_t>(size_t(4200) * 4200 * 4, 0x7F));
	big.id = 10;
	capturing_renderer renderer;
	log_capture log;
	SwfWriter writer = stage();
	writer.defineBitsLossless(big, 36);
	swf::smart_ptr<swf::movie_def_impl> movie = movie_with(writer);
	ASSERT_NE(movie->get_bitmap_character(10), nullptr);
	EXPECT_EQ(movie->get_bitmap_character(10)->get_bitmap_info()->get_width(), 2) << "the empty bitmap";
	EXPECT_TRUE(log.contains("bitmap 10 of 4200 x 4200 pixels is too large"));
	EXPECT_TRUE(renderer.pixels.empty());
}

// A movie's bitmaps share one allowance of memory: with 100,000 bytes, two 100 x 100 RGBA bitmaps (40,000
// bytes each) are made and the third is left empty without its data inflated.
TEST(BitmapTags, AMoviesBitmapsStayWithinItsBitmapMemory)
{
	// The limit is a static setting and not part of one loaded movie, so the old value is read
	// before it is changed and written back at the end.
	const int64_t saved = swf::movie_definition_sub::bitmap_memory_limit();
	swf::movie_definition_sub::set_bitmap_memory_limit(100000);
	capturing_renderer renderer;
	log_capture log;
	SwfWriter writer = stage();
	// The allowance is spent in tag order, so a bitmap's place in the file decides whether it goes
	// empty: ids 11 and 12 use 80,000 bytes and id 13 would bring it to 120,000.
	for (uint16_t id = 11; id <= 13; ++id)
	{
		SwfLossless square = lossless(5, 100, 100, 0, std::vector<uint8_t>(40000, uint8_t(id)));
		square.id = id;
		writer.defineBitsLossless(square, 36);
	}
	swf::smart_ptr<swf::movie_def_impl> movie = movie_with(writer);
	for (int id = 11; id <= 13; ++id)
	{
		ASSERT_NE(movie->get_bitmap_character(id), nullptr) << id;
		EXPECT_EQ(movie->get_bitmap_character(id)->get_bitmap_info()->get_width(), id < 13 ? 100 : 2) << id;
	}
	EXPECT_TRUE(log.contains("bitmap 13 of 100 x 100 pixels passes the movie's bitmap memory"));
	swf::movie_definition_sub::set_bitmap_memory_limit(saved);
}

TEST(BitmapTags, NativeImageHandsItsBytesToTheRenderer)
{
	// The values 1, 8, 15 up to 106 all differ, so swapped, missing or still compressed bytes
	// would show in the comparison.
	std::vector<uint8_t> data(16);
	for (size_t i = 0; i < data.size(); ++i)
		data[i] = static_cast<uint8_t>(i * 7 + 1);
	for (bool compressed : {false, true})
	{
		SCOPED_TRACE(compressed ? "compressed" : "raw");
		capturing_renderer renderer;
		SwfWriter writer = stage();
		// Both runs compare with the same data, so the compressed form has to reach the renderer
		// inflated. The label after the image is found only if the loader goes on exactly at the
		// next tag.
		writer.nativeImage(12, 2, 2, compressed, data).frameLabel("after");
		swf::smart_ptr<swf::movie_def_impl> movie = movie_with(writer);
		EXPECT_EQ(renderer.pixels, data);
		ASSERT_NE(movie->get_bitmap_character(12), nullptr);
		EXPECT_EQ(movie->get_bitmap_character(12)->get_bitmap_info()->get_height(), 2);
		EXPECT_TRUE(movie->get_labeled_frame("after", nullptr));
	}
}

TEST(BitmapTags, NativeImageWithALyingSizeIsSkipped)
{
	const std::vector<uint8_t> data(16, 0xAB);
	// claimed is the size written into the tag, whatever the data holds. 1 << 31 is one past the
	// largest 32-bit int, hence the 64-bit type; 17 is one more than the 16 bytes present, the
	// smallest overstatement.
	struct lie
	{
		bool compressed;
		int64_t claimed;
		const char* log_part;
	};
	for (const lie& c : {lie{false, int64_t(1) << 31, "claims 2147483648 bytes"},
	                     lie{true, int64_t(1) << 31, "claims 2147483648 bytes"}, lie{false, 17, "has 16 of the 17 bytes"},
	                     lie{true, 17, "has 16 of the 17 bytes"}})
	{
		capturing_renderer renderer;
		log_capture log;
		SwfWriter writer = stage();
		writer.nativeImage(12, 2, 2, c.compressed, data, c.claimed);
		swf::smart_ptr<swf::movie_def_impl> movie = movie_with(writer);
		// A refused lossless bitmap keeps its id with an empty texture; a refused native image
		// leaves its id undefined.
		EXPECT_EQ(movie->get_bitmap_character(12), nullptr);
		EXPECT_TRUE(renderer.pixels.empty());
		EXPECT_TRUE(log.contains(c.log_part)) << c.claimed;
	}
}

TEST(BitmapTags, BoundsAreThePixelSizeInTwipsAndDrawingUsesThem)
{
	// Built without a movie, so the bounds can come only from the 10 x 5 pixels: at 20 twips a
	// pixel, 200 x 100.
	swf::smart_ptr<swf::bitmap_character> bitmap(new swf::bitmap_character(nullptr, new swf::bitmap_info(10, 5)));
	swf::rect bound;
	bitmap->get_bound(&bound);
	EXPECT_EQ(bound.m_x_max, 200.0f);
	EXPECT_EQ(bound.m_y_max, 100.0f);
	EXPECT_TRUE(bitmap->point_test_local(199.0f, 99.0f));
	EXPECT_FALSE(bitmap->point_test_local(201.0f, 50.0f));

	capturing_renderer renderer;
	swf::smart_ptr<swf::character> instance(bitmap->create_character_instance(nullptr, 1));
	swf::matrix moved;
	moved.m_[0][2] = 40.0f;
	instance->set_matrix(moved);
	swf::cxform no_red;
	// Row 0 is red and column 0 its multiplier, so white is drawn as 0,255,255,255 with alpha
	// kept.
	no_red.m_[0][0] = 0.0f;
	instance->set_cxform(no_red);
	instance->display();
	EXPECT_EQ(renderer.drawn, bitmap->get_bitmap_info());
	EXPECT_EQ(renderer.draw, "tx=40 coords=200x100 uv=1x1 color=0,255,255,255");
}

namespace
{
// The hook is a plain function pointer without user data, so what it was asked and what it answers
// live at file scope, and each case sets both anew.
std::vector<std::string> s_hook_requests;
zaz::video::ITexture* s_hook_texture = nullptr;

// Called while a movie loads, with the export name as written and the size in pixels. Returning
// null declines, and the bitmap is left without a host texture.
zaz::video::ITexture* texture_hook(const char* name, int width, int height)
{
	s_hook_requests.push_back(std::string(name) + " " + std::to_string(width) + "x" + std::to_string(height));
	return s_hook_texture;
}
} // namespace

TEST(BitmapTags, ExportedBitmapsMayTakeAHostTexture)
{
	SwfWriter writer = stage();
	writer.defineBitsLossless(lossless(5, 2, 3, 0, std::vector<uint8_t>(24)), 36).exportAssets({{1, "Logo"}});
	const std::vector<uint8_t> file = writer.end().fws();
	capturing_renderer renderer; // its bitmaps know their size, as a stand-in does not
	// Only the address is used, as a non-null pointer the test can recognise; no texture object
	// lies behind it.
	int texture_object = 0;
	zaz::video::ITexture* const host_texture = reinterpret_cast<zaz::video::ITexture*>(&texture_object);

	struct hook_case
	{
		bool installed;
		zaz::video::ITexture* returned;
	};
	for (const hook_case& c : {hook_case{false, nullptr}, hook_case{true, nullptr}, hook_case{true, host_texture}})
	{
		s_hook_requests.clear();
		s_hook_texture = c.returned;
		swf::register_texture_loader_callback(c.installed ? &texture_hook : nullptr);
		swf::smart_ptr<swf::movie_def_impl> movie = load_movie(file);
		swf::register_texture_loader_callback(nullptr);
		EXPECT_EQ(s_hook_requests, c.installed ? std::vector<std::string>{"Logo 2x3"} : std::vector<std::string>{});
		EXPECT_EQ(movie->get_bitmap_character(1)->get_bitmap_info()->get_texture(), c.returned);
		// Exported as Logo and found as logo: the lookup ignores case.
		EXPECT_EQ(movie->get_exported_resource("logo"), movie->get_bitmap_character(1));
	}
}

namespace
{
std::vector<uint8_t> read_whole(const std::string& path)
{
	std::vector<uint8_t> bytes;
	FILE* in = std::fopen(path.c_str(), "rb");
	if (in == nullptr)
		return bytes;
	unsigned char buffer[4096];
	size_t got;
	while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0)
		bytes.insert(bytes.end(), buffer, buffer + got);
	std::fclose(in);
	return bytes;
}

//! A 16 x 8 picture made into a JPEG file by cjpeg.
std::vector<uint8_t> cjpeg_picture()
{
	// mkdtemp writes the name it made into this array, so it has to be writable and end in XXXXXX.
	char folder[] = "/tmp/swf_jpeg_XXXXXX";
	const std::string dir = mkdtemp(folder);
	std::string ppm = "P6\n16 8\n255\n";
	// Pixels 0 to 7 of a row take the first colour and 8 to 15 the second. Neither colour has a
	// zero byte, so appending it as a C string copies all three bytes.
	for (int i = 0; i < 16 * 8; ++i)
		ppm += i % 16 < 8 ? "\x14\x28\xA0" : "\xF0\xC8\x1E";
	FILE* out = std::fopen((dir + "/in.ppm").c_str(), "wb");
	std::fwrite(ppm.data(), 1, ppm.size(), out);
	std::fclose(out);
	std::vector<uint8_t> jpeg;
	// A missing or failing cjpeg gives a non-zero status and leaves jpeg empty, which the test's
	// assertion then reports.
	if (std::system(("cjpeg -quality 95 " + dir + "/in.ppm > " + dir + "/p.jpg").c_str()) == 0)
		jpeg = read_whole(dir + "/p.jpg");
	std::system(("rm -rf " + dir).c_str());
	return jpeg;
}

// Body of a tag that starts with a character id, low byte first. prefix goes between id and data,
// for the four-byte offset of tag 35.
std::vector<uint8_t> with_id(uint16_t id, const std::vector<uint8_t>& data, const std::vector<uint8_t>& prefix = {})
{
	std::vector<uint8_t> body;
	body.reserve(2 + prefix.size() + data.size());
	body.push_back(uint8_t(id));
	body.push_back(uint8_t(id >> 8));
	for (uint8_t byte : prefix)
		body.push_back(byte);
	for (uint8_t byte : data)
		body.push_back(byte);
	return body;
}
} // namespace

TEST(BitmapTags, JpegTagsGiveEmptyBitmapsWhateverTheirData)
{
	// Real JPEG data in the tables tag and the three image tags: each image keeps its id with an empty bitmap
	// and one line, and the lossless picture after them is read from its own tag.
	const std::vector<uint8_t> jpeg = cjpeg_picture();
	ASSERT_FALSE(jpeg.empty()) << "cjpeg makes the fixture";
	// The offset to the alpha data is the JPEG's length. Only its low two bytes are written below,
	// with zeros above them, which holds for a picture under 65,536 bytes.
	const uint32_t alpha_offset = uint32_t(jpeg.size());
	capturing_renderer renderer;
	log_capture log;
	SwfWriter writer = stage();
	SwfLossless after = lossless(5, 1, 1, 0, {0xFF, 10, 20, 30});
	after.id = 9;
	writer.tag(8, jpeg)
		.tag(6, with_id(1, jpeg))
		.tag(21, with_id(2, jpeg))
		.tag(35, with_id(3, jpeg, {uint8_t(alpha_offset), uint8_t(alpha_offset >> 8), 0, 0}))
		.defineBitsLossless(after, 20);
	swf::smart_ptr<swf::movie_def_impl> movie = movie_with(writer);
	for (int id = 1; id <= 3; ++id)
	{
		ASSERT_NE(movie->get_bitmap_character(id), nullptr) << id;
		EXPECT_EQ(movie->get_bitmap_character(id)->get_bitmap_info()->get_width(), 2) << id;
	}
	EXPECT_EQ(renderer.pixels, (std::vector<uint8_t>{10, 20, 30}));
	// Comparing the full list fixes number and order: nothing for the tables in tag 8, then one
	// line each for tags 6, 21 and 35.
	EXPECT_EQ(log.lines(), (std::vector<std::string>{"swf is not linked to jpeglib -- can't load jpeg image data!\n",
	                                                 "swf is not linked to jpeglib -- can't load jpeg image data!\n",
	                                                 "swf is not linked to jpeglib/zlib -- can't load jpeg/zipped image data!\n"}));
}
