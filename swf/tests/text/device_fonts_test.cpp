// Device fonts through FreeType, with DejaVu routed in as "Arial": metrics and atlas pixels against
// FreeType called directly, filters, keys, face sharing and failures.
#include "base/log.h"
#include "display/rect.h"
#include "text/glyph_provider.h"
#include "text_test_support.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>
#include <vector>

namespace
{
//! FreeType on its own, as the oracle.
struct oracle
{
	oracle(const char* path, int pixel_size)
	{
		FT_Init_FreeType(&lib);
		FT_New_Face(lib, path, 0, &face);
		FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixel_size));
	}
	~oracle()
	{
		FT_Done_Face(face);
		FT_Done_FreeType(lib);
	}
	FT_Library lib = nullptr;
	FT_Face face = nullptr;
};

std::vector<std::string>& log_lines()
{
	static std::vector<std::string> s_lines;
	return s_lines;
}

struct log_capture
{
	log_capture()
	{
		log_lines().clear();
		swf::register_log_callback([](bool, const char* text) { log_lines().push_back(text); });
	}
	~log_capture() { swf::register_log_callback(swf::standard_logger); }
};

recorded_bitmap* atlas_bitmap(swf::glyph_provider& provider)
{
	return static_cast<recorded_bitmap*>(provider.get_texture_cache()->get_bitmap_info());
}
} // namespace

TEST(DeviceFonts, MetricsEqualFreeTypesForTheSameSize)
{
	text_test::font_routes routes;
	text_test::installed_renderer r;
	swf::glyph_provider provider(256, 256, false);
	oracle ft(text_test::k_dejavu_sans, 24);
	for (unsigned short code : {'A', 'g', 'W', '.'})
	{
		swf::rect bounds;
		float advance = 0.0f;
		swf::bitmap_info* image = provider.get_char_image(code, "Arial", false, false, 24, &bounds, &advance);
		ASSERT_EQ(image, provider.get_texture_cache()->get_bitmap_info()) << code;
		ASSERT_EQ(FT_Load_Char(ft.face, code, FT_LOAD_NO_BITMAP), 0);
		const FT_Glyph_Metrics& m = ft.face->glyph->metrics;
		// The advance in 1/1024 of the pixel size.
		EXPECT_NEAR(advance, double(m.horiAdvance) / 64.0 * 1024.0 / 24.0, 1e-3) << code;
		const int ink_w = int(m.width / 64);
		const int box_w = ((ink_w + 1 + 7) / 8) * 8;
		EXPECT_FLOAT_EQ(bounds.m_x_max, float(ink_w) / float(box_w)) << code;
		EXPECT_FLOAT_EQ(bounds.m_x_min, -(bounds.m_x_max * float(m.horiBearingX) / float(m.width))) << code;
		EXPECT_FLOAT_EQ(bounds.m_y_min, bounds.m_y_max * float(m.horiBearingY) / float(m.height)) << code;
	}
}

TEST(DeviceFonts, AtlasRegionHoldsFreeTypesRenderedBitmap)
{
	text_test::font_routes routes;
	text_test::installed_renderer r;
	swf::glyph_provider provider(128, 128, false);
	swf::face_entity* face = provider.get_face_entity("Arial", false, false);
	ASSERT_NE(face, nullptr);
	oracle ft(text_test::k_dejavu_sans, 30);
	ASSERT_EQ(FT_Load_Char(ft.face, 'R', FT_LOAD_RENDER), 0);
	const FT_Bitmap& expected = ft.face->glyph->bitmap;

	swf::rect region;
	ASSERT_TRUE(provider.get_texture_cache()->get_glyph_region('R', face, 30, {}, region));
	EXPECT_EQ(region.width(), float(((expected.pitch + 1 + 7) / 8) * 8));
	EXPECT_EQ(region.height(), float(((int(expected.rows) + 1 + 7) / 8) * 8));
	const recorded_bitmap* atlas = atlas_bitmap(provider);
	const int x0 = int(region.m_x_min), y0 = int(region.m_y_min);
	for (int y = 0; y < int(region.height()); ++y)
		for (int x = 0; x < int(region.width()); ++x)
		{
			const bool ink = x < int(expected.width) && y < int(expected.rows);
			const int want = ink ? expected.buffer[y * expected.pitch + x] : 0;
			ASSERT_EQ(int(atlas->pixels[size_t(y0 + y) * 128 + size_t(x0 + x)]), want) << x << "," << y;
		}
	// The same glyph again is found, not rendered again: the atlas is not locked anew.
	const int locks = atlas->locks;
	swf::rect again;
	provider.get_texture_cache()->get_glyph_region('R', face, 30, {}, again);
	EXPECT_EQ(again.m_x_min, region.m_x_min);
	EXPECT_EQ(atlas->locks, locks);
}

TEST(DeviceFonts, GlowAndBlurEnlargeTheBoxAndKeepTheirOwnRegions)
{
	text_test::font_routes routes;
	text_test::installed_renderer r;
	swf::glyph_provider provider(256, 256, false);
	swf::face_entity* face = provider.get_face_entity("Arial", false, false);
	oracle ft(text_test::k_dejavu_sans, 20);
	FT_Load_Char(ft.face, 'H', FT_LOAD_RENDER);
	const int pitch = ft.face->glyph->bitmap.pitch;
	const int rows = int(ft.face->glyph->bitmap.rows);
	auto raised = [](int v) { return ((v + 7) / 8) * 8; };

	swf::rect plain, glow, blur;
	swf::glyph_texture_cache::filter_info glow_filter;
	glow_filter.m_glow = 5;
	swf::glyph_texture_cache::filter_info blur_filter;
	blur_filter.m_blur_x = 3;
	blur_filter.m_blur_y = 1;
	ASSERT_TRUE(provider.get_texture_cache()->get_glyph_region('H', face, 20, {}, plain));
	ASSERT_TRUE(provider.get_texture_cache()->get_glyph_region('H', face, 20, glow_filter, glow));
	ASSERT_TRUE(provider.get_texture_cache()->get_glyph_region('H', face, 20, blur_filter, blur));
	EXPECT_EQ(glow.width(), float(raised(pitch + 1 + 10)));
	EXPECT_EQ(glow.height(), float(raised(rows + 1 + 10)));
	EXPECT_EQ(blur.width(), float(raised(pitch + 1 + 6)));
	EXPECT_EQ(blur.height(), float(raised(rows + 1 + 2)));
	EXPECT_NE(glow.m_x_min + 1000 * glow.m_y_min, plain.m_x_min + 1000 * plain.m_y_min);
	EXPECT_EQ(provider.get_texture_cache()->get_used_count(), 3);

	// The glow spreads ink beyond the plain glyph: the pixel left of the ink's first column is lit.
	const recorded_bitmap* atlas = atlas_bitmap(provider);
	int lit_outside = 0;
	for (int y = 0; y < int(glow.height()); ++y)
		lit_outside += atlas->pixels[size_t(int(glow.m_y_min) + y) * 256 + size_t(glow.m_x_min)] != 0;
	EXPECT_GT(lit_outside, 0);
}

TEST(DeviceFonts, EveryPixelSizeIsItsOwnGlyph)
{
	text_test::font_routes routes;
	text_test::installed_renderer r;
	swf::glyph_provider provider(512, 512, false);
	swf::face_entity* face = provider.get_face_entity("Arial", false, false);
	swf::rect small, large;
	ASSERT_TRUE(provider.get_texture_cache()->get_glyph_region('x', face, 10, {}, small));
	ASSERT_TRUE(provider.get_texture_cache()->get_glyph_region('x', face, 266, {}, large));
	EXPECT_GT(large.width(), 100.0f);
	EXPECT_LT(small.width(), 16.5f);
	EXPECT_EQ(provider.get_texture_cache()->get_used_count(), 2);

	swf::rect bounds;
	float advance = -1.0f;
	EXPECT_EQ(provider.get_char_image('x', "Arial", false, false, 0, &bounds, &advance), nullptr);
	EXPECT_EQ(provider.get_char_image('x', "Arial", false, false, 30000, &bounds, &advance), nullptr);
	EXPECT_EQ(advance, -1.0f);
	swf::glyph_texture_cache::filter_info plain;
	EXPECT_FALSE(provider.get_texture_cache()->get_glyph_region('x', face, 30000, plain, bounds));
}

// A font without a file, and one whose file cannot be opened, are reported the first time a provider is
// asked for them and remembered: asked again, the provider neither logs nor tries the file again.
TEST(DeviceFonts, FacesAreSharedByPathAndMissingFilesAreReportedOnceByEachProvider)
{
	text_test::font_routes routes;
	text_test::font_routes::paths()["Verdana"] = text_test::k_dejavu_sans;
	text_test::font_routes::paths()["Ghost"] = "/nonexistent/ghost.ttf";
	text_test::installed_renderer r;
	log_capture log;
	// Files read in place and read into memory alike; asked again, and by another provider.
	for (const bool in_memory : {false, true, false})
	{
		swf::glyph_provider provider(64, 64, in_memory);
		EXPECT_EQ(provider.get_face_entity("Arial", false, false), provider.get_face_entity("Verdana", false, false));
		EXPECT_NE(provider.get_face_entity("Arial", true, false), provider.get_face_entity("Arial", false, false));

		for (const char* missing : {"Nowhere", "Nowhere", "Ghost", "Ghost"})
			EXPECT_EQ(provider.get_face_entity(missing, false, false), nullptr) << missing;
	}
	const std::vector<std::string> perProvider = {"can't find font file 'Nowhere'\n",
	                                              "some error opening font '/nonexistent/ghost.ttf'\n"};
	std::vector<std::string> expected;
	for (int provider = 0; provider < 3; ++provider)
		expected.insert(expected.end(), perProvider.begin(), perProvider.end());
	EXPECT_EQ(log_lines(), expected);
}

TEST(DeviceFonts, InMemoryFacesRenderLikeFacesReadInPlace)
{
	text_test::font_routes routes;
	text_test::installed_renderer r;
	swf::glyph_provider in_place(64, 64, false);
	swf::glyph_provider in_memory(64, 64, true);
	swf::rect a, b;
	float advance_a = 0, advance_b = 0;
	ASSERT_NE(in_place.get_char_image('Q', "Arial", false, false, 18, &a, &advance_a), nullptr);
	ASSERT_NE(in_memory.get_char_image('Q', "Arial", false, false, 18, &b, &advance_b), nullptr);
	EXPECT_EQ(advance_a, advance_b);
	EXPECT_EQ(a.m_x_max, b.m_x_max);
	EXPECT_GT(advance_a, 0.0f);
}

TEST(DeviceFonts, TimesNewRomanFallsBackToTheSystemPathWithItsStyle)
{
	swf::register_fontfile_callback(nullptr);
	const struct
	{
		bool bold, italic;
		const char* path;
	} cases[] = {{false, false, "/usr/share/fonts/truetype/times.ttf"},
	             {true, false, "/usr/share/fonts/truetype/timesb.ttf"},
	             {false, true, "/usr/share/fonts/truetype/timesi.ttf"},
	             {true, true, "/usr/share/fonts/truetype/timesbi.ttf"}};
	for (const auto& c : cases)
	{
		swf::rt_string path;
		EXPECT_TRUE(swf::get_fontfile("Times New Roman", path, c.bold, c.italic));
		EXPECT_STREQ(path.c_str(), c.path);
	}
	swf::rt_string path;
	EXPECT_FALSE(swf::get_fontfile("Arial", path, false, false));
	EXPECT_FALSE(swf::get_fontfile(nullptr, path, false, false));
}

TEST(DeviceFonts, AFullAtlasFlushesThenEvictsThenResets)
{
	text_test::font_routes routes;
	text_test::installed_renderer r;
	swf::glyph_provider provider(64, 64, false);
	swf::glyph_texture_cache* atlas = provider.get_texture_cache();
	swf::face_entity* face = provider.get_face_entity("Arial", false, false);
	auto flushes = [&] {
		int n = 0;
		for (const std::string& e : r.handler.events)
			n += e == "flush";
		return n;
	};

	int first_flush_at = -1;
	int evictions_seen = 0;
	for (int i = 0; i < 2000; ++i)
	{
		const unsigned short code = static_cast<unsigned short>(0x21 + i % 90);
		const int used_before = atlas->get_used_count();
		const int flushes_before = flushes();
		swf::rect region;
		ASSERT_TRUE(atlas->get_glyph_region(code, face, 9 + i % 3, {}, region)) << i;
		if (flushes() == flushes_before)
			continue;
		if (first_flush_at < 0)
		{
			first_flush_at = i;
			// Nothing was taken back before the atlas was full and the queue drawn.
			EXPECT_EQ(used_before, i);
		}
		// A region taken back from the least recently used glyph: the count of cached glyphs stays.
		if (atlas->get_used_count() == used_before)
			++evictions_seen;
	}
	EXPECT_GT(first_flush_at, 4);
	EXPECT_GT(evictions_seen, 0);
	EXPECT_TRUE(atlas->verify_integrity());

	// A glyph larger than every cached region: the queue is drawn, nothing can be evicted, the atlas is
	// emptied and the glyph alone is cached.
	const int flushes_before = flushes();
	swf::rect big;
	ASSERT_TRUE(atlas->get_glyph_region('M', face, 40, {}, big));
	EXPECT_EQ(flushes(), flushes_before + 1);
	EXPECT_EQ(atlas->get_used_count(), 1);
	EXPECT_TRUE(atlas->verify_integrity());
}

TEST(DeviceFonts, AGlowOfRadiusOneSpreadsEveryPixelToItsFourNeighbours)
{
	text_test::font_routes routes;
	text_test::installed_renderer r;
	swf::glyph_provider provider(128, 128, false);
	swf::face_entity* face = provider.get_face_entity("Arial", false, false);
	oracle ft(text_test::k_dejavu_sans, 20);
	ASSERT_EQ(FT_Load_Char(ft.face, 'o', FT_LOAD_RENDER), 0);
	const FT_Bitmap& ink = ft.face->glyph->bitmap;
	auto source = [&](int x, int y) {
		return x >= 0 && y >= 0 && x < int(ink.width) && y < int(ink.rows) ? int(ink.buffer[y * ink.pitch + x]) : 0;
	};

	swf::glyph_texture_cache::filter_info glow;
	glow.m_glow = 1;
	swf::rect region;
	ASSERT_TRUE(provider.get_texture_cache()->get_glyph_region('o', face, 20, glow, region));
	// The box grows by one pixel on each side before it is raised to whole cells.
	EXPECT_EQ(region.width(), float(((ink.pitch + 1 + 2 + 7) / 8) * 8));
	EXPECT_EQ(region.height(), float(((int(ink.rows) + 1 + 2 + 7) / 8) * 8));
	// Radius 1: the pixel itself at full strength (weight 255, brightened twice: 255), its four
	// neighbours at weight 127, brightened to floor(sqrt(255 x floor(sqrt(255 x 127)))) = 213 of 255,
	// the diagonals at weight 0. The glyph's own pixel (x, y) lies at (x + 1, y + 1).
	const recorded_bitmap* atlas = atlas_bitmap(provider);
	for (int y = 0; y < int(region.height()); ++y)
		for (int x = 0; x < int(region.width()); ++x)
		{
			const int sx = x - 1, sy = y - 1;
			int want = source(sx, sy);
			for (const auto& d : {std::make_pair(-1, 0), std::make_pair(1, 0), std::make_pair(0, -1), std::make_pair(0, 1)})
				want = std::max(want, source(sx + d.first, sy + d.second) * 213 / 255);
			const int got = atlas->pixels[size_t(int(region.m_y_min) + y) * 128 + size_t(int(region.m_x_min) + x)];
			ASSERT_NEAR(got, want, 1) << x << "," << y;
		}
}

TEST(DeviceFonts, AWiderGlowReachesOnePixelFurtherRightAndDownThanLeftAndUp)
{
	struct Case
	{
		int radius;
		//! The brightened weight at each distance |dx| + |dy| from the pixel, 0 beyond the list: weight
		//! 255 / 2r x (2r - distance), then floor(sqrt(255 x floor(sqrt(255 x weight)))).
		std::vector<int> falloff;
	};
	const Case cases[] = {
	    {2, {255, 236, 213, 179}}, // weights 255, 191, 127, 63
	    {3, {255, 243, 230, 213, 193, 162}}, // weights 255, 212, 170, 127, 85, 42
	};
	text_test::font_routes routes;
	text_test::installed_renderer r;
	oracle ft(text_test::k_dejavu_sans, 20);
	// An F: its ink is heavier left and top, so a glow mirrored or cut on one side shows. At this size the
	// glow's last column and row stay inside the part of the box that is copied.
	ASSERT_EQ(FT_Load_Char(ft.face, 'F', FT_LOAD_RENDER), 0);
	const FT_Bitmap& ink = ft.face->glyph->bitmap;
	auto source = [&](int x, int y) {
		return x >= 0 && y >= 0 && x < int(ink.width) && y < int(ink.rows) ? int(ink.buffer[y * ink.pitch + x]) : 0;
	};
	for (const Case& c : cases)
	{
		swf::glyph_provider provider(128, 128, false);
		swf::face_entity* face = provider.get_face_entity("Arial", false, false);
		swf::glyph_texture_cache::filter_info glow;
		glow.m_glow = uint8_t(c.radius);
		swf::rect region;
		ASSERT_TRUE(provider.get_texture_cache()->get_glyph_region('F', face, 20, glow, region));
		const int width = int(region.width()), height = int(region.height());
		ASSERT_EQ(width, ((ink.pitch + 1 + 2 * c.radius + 7) / 8) * 8) << c.radius;
		ASSERT_EQ(height, ((int(ink.rows) + 1 + 2 * c.radius + 7) / 8) * 8) << c.radius;
		// Offsets run from -r to r + 1 on each axis: the glyph's own pixel (x, y) lies at (x + r, y + r), and
		// a pixel d steps away along the offsets takes falloff[d] of it. The last column and row of the box
		// stay clear.
		const recorded_bitmap* atlas = atlas_bitmap(provider);
		int rightmost_lit = -1, bottom_lit = -1;
		for (int y = 0; y < height; ++y)
			for (int x = 0; x < width; ++x)
			{
				int want = 0;
				for (int dy = -c.radius; dy <= c.radius + 1 && x < width - 1 && y < height - 1; ++dy)
					for (int dx = -c.radius; dx <= c.radius + 1; ++dx)
					{
						const size_t distance = size_t(std::abs(dx) + std::abs(dy));
						const int strength = distance < c.falloff.size() ? c.falloff[distance] : 0;
						want = std::max(want, source(x - c.radius - dx, y - c.radius - dy) * strength / 255);
					}
				const int got = atlas->pixels[size_t(int(region.m_y_min) + y) * 128 + size_t(int(region.m_x_min) + x)];
				ASSERT_NEAR(got, want, 1) << "radius " << c.radius << " at " << x << "," << y;
				if (got != 0)
				{
					rightmost_lit = std::max(rightmost_lit, x);
					bottom_lit = std::max(bottom_lit, y);
				}
			}
		// The glow ends r + 1 pixels after the ink's last column and row (its bitmap is cropped to the ink),
		// where a radius of 1 ends r after them.
		EXPECT_EQ(rightmost_lit, int(ink.width) - 1 + 2 * c.radius + 1) << c.radius;
		EXPECT_EQ(bottom_lit, int(ink.rows) - 1 + 2 * c.radius + 1) << c.radius;
	}
}

TEST(DeviceFonts, AGlyphFoundAgainIsTheLastToBeTakenBack)
{
	text_test::font_routes routes;
	text_test::installed_renderer r;
	swf::glyph_provider provider(32, 32, false); // 16 cells of 8 x 8 pixels
	swf::glyph_texture_cache* atlas = provider.get_texture_cache();
	swf::face_entity* face = provider.get_face_entity("Arial", false, false);
	const swf::glyph_texture_cache::filter_info plain;
	const char codes[] = "abcdefghijklmnop"; // at 6 pixels each fits one cell
	swf::rect region;
	for (int i = 0; i < 16; ++i)
		ASSERT_TRUE(atlas->get_glyph_region(codes[i], face, 6, plain, region)) << i;
	ASSERT_TRUE(atlas->get_available_regions().empty());
	auto cached = [&](char code) { return atlas->find_key(atlas->make_key(code, face, 6, plain)) != nullptr; };

	ASSERT_TRUE(atlas->get_glyph_region('a', face, 6, plain, region)); // found: the newest now
	ASSERT_TRUE(atlas->get_glyph_region('q', face, 6, plain, region)); // takes back the oldest, 'b'
	EXPECT_TRUE(cached('a'));
	EXPECT_FALSE(cached('b'));
	EXPECT_TRUE(cached('c'));
	EXPECT_TRUE(cached('q'));
	EXPECT_EQ(atlas->get_used_count(), 16);
}
