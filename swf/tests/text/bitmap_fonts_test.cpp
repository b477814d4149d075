// Bitmap fonts from ".fnt" files made by the fixtures writer: exact pixels in the RGBA atlas, metrics,
// entity sharing, and damaged files that give no glyph.
#include "display/rect.h"
#include "player/player.h"
#include "player/player_context.h"
#include "text/edit_text_character.h"
#include "text/font.h"
#include "text/default_bitmap_font_entity.h"
#include "text/default_bitmap_glyph_provider.h"
#include "text_test_support.h"

#include "fixtures/FntWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
//! A 10 x 12 glyph whose pixel at (x, y) has alpha 255 - y, blue y, green x and red x + y.
fixtures::FntGlyph pattern_glyph()
{
	fixtures::FntGlyph g;
	g.left = 2;
	g.right = 7;
	for (int y = 0; y < 12; ++y)
		for (int x = 0; x < 10; ++x)
			g.pixels.push_back(uint32_t(255 - y) << 24 | uint32_t(y) << 16 | uint32_t(x) << 8 | uint32_t(x + y));
	// A run of equal pixels, coded as a repeat.
	for (int x = 0; x < 10; ++x)
		g.pixels[x] = 0x80402010u;
	return g;
}

//! A font file in the test's temporary directory, removed when the test is done with it. A file that cannot
//! be written fails the test with the reason; the caller stops on `written()`.
class font_file_on_disk
{
public:
	font_file_on_disk(const std::string& name, const std::vector<uint8_t>& bytes)
		: m_path(::testing::TempDir() + name)
	{
		FILE* f = std::fopen(m_path.c_str(), "wb");
		if (f == nullptr)
		{
			ADD_FAILURE() << "cannot create " << m_path << ": " << std::strerror(errno);
			return;
		}
		const bool complete = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
		m_written = std::fclose(f) == 0 && complete;
		if (!m_written)
			ADD_FAILURE() << "cannot write " << m_path << ": " << std::strerror(errno);
	}
	~font_file_on_disk() { std::remove(m_path.c_str()); }
	font_file_on_disk(const font_file_on_disk&) = delete;
	font_file_on_disk& operator=(const font_file_on_disk&) = delete;

	bool written() const { return m_written; }
	const std::string& path() const { return m_path; }

private:
	std::string m_path;
	bool m_written = false;
};

std::vector<uint8_t> font_file()
{
	fixtures::FntWriter w(10, 12, 9, 16, 1, 65);
	fixtures::FntGlyph missing;
	missing.missing = true;
	w.glyph(pattern_glyph()).glyph(missing).glyph(pattern_glyph());
	return w.bytes();
}
} // namespace

TEST(BitmapFonts, GlyphDecodesToExactPixelsInTheAtlas)
{
	text_test::font_routes routes;
	const font_file_on_disk file("pixel.fnt", font_file());
	ASSERT_TRUE(file.written());
	text_test::font_routes::paths()["Pixel"] = file.path();
	text_test::installed_renderer r;
	for (bool in_memory : {false, true})
	{
		swf::default_bitmap_glyph_provider provider(64, 64, in_memory);
		swf::bitmap_font_entity* entity = provider.get_font_entity("Pixel", false, false);
		ASSERT_NE(entity, nullptr);
		EXPECT_EQ(provider.get_font_entity("PIXEL", false, false), entity);
		EXPECT_FLOAT_EQ(entity->get_line_height() * 20.0f, 1024.0f);

		swf::rect bounds;
		float advance = 0.0f;
		ASSERT_EQ(entity->get_char_image('A', 16, &bounds, &advance), provider.get_texture_cache()->get_bitmap_info());
		EXPECT_FLOAT_EQ(bounds.m_x_max, 10.0f / 16.0f);
		EXPECT_FLOAT_EQ(bounds.m_y_max, 12.0f / 16.0f);
		EXPECT_FLOAT_EQ(bounds.m_x_min, 2.0f / 16.0f);
		EXPECT_FLOAT_EQ(bounds.m_y_min, 9.0f / 16.0f);
		EXPECT_EQ(advance, 440.0f); // truncate(7 x 3.2) x 20
		EXPECT_EQ(entity->get_char_image('B', 16, &bounds, &advance), nullptr); // missing record
		EXPECT_EQ(entity->get_char_image('@', 16, &bounds, &advance), nullptr); // below the first code
		EXPECT_EQ(entity->get_char_image('D', 16, &bounds, &advance), nullptr); // past the last

		swf::rect region;
		ASSERT_TRUE(provider.get_texture_cache()->get_glyph_region('C', entity, 16, region));
		EXPECT_EQ(region.width(), 16.0f);
		EXPECT_EQ(region.height(), 16.0f);
		const recorded_bitmap* atlas = static_cast<recorded_bitmap*>(provider.get_texture_cache()->get_bitmap_info());
		const fixtures::FntGlyph expected = pattern_glyph();
		for (int y = 0; y < 16; ++y)
			for (int x = 0; x < 16; ++x)
			{
				const unsigned char* px = &atlas->pixels[(size_t(int(region.m_y_min) + y) * 64 + size_t(int(region.m_x_min) + x)) * 4];
				const uint32_t argb = x < 10 && y < 12 ? expected.pixels[size_t(y) * 10 + size_t(x)] : 0;
				// The atlas keeps blue, green, red, alpha, as the renderer's textures do.
				ASSERT_EQ(px[0], uint8_t(argb >> 16)) << x << "," << y;
				ASSERT_EQ(px[1], uint8_t(argb >> 8));
				ASSERT_EQ(px[2], uint8_t(argb));
				ASSERT_EQ(px[3], uint8_t(argb >> 24));
			}
	}
}

TEST(BitmapFonts, DamagedFilesGiveNoGlyph)
{
	text_test::font_routes routes;
	text_test::installed_renderer r;
	const std::vector<uint8_t> good = font_file();
	std::vector<std::vector<uint8_t>> damaged;
	damaged.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 30));  // header cut short
	damaged.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 48));  // offset table cut short
	damaged.push_back(std::vector<uint8_t>(good.begin(), good.end() - 40));    // last record cut short
	std::vector<uint8_t> huge_count = good;
	huge_count[12] = 0x7F;
	damaged.push_back(huge_count);
	std::vector<uint8_t> wild_offset = good;
	wild_offset[40] = 0x7F; // glyph 0 starts far past the end
	damaged.push_back(wild_offset);
	std::vector<uint8_t> huge_cell = good;
	huge_cell[16] = 0x40; // a cell of 1 G pixels in width
	damaged.push_back(huge_cell);
	for (size_t i = 0; i < damaged.size(); ++i)
	{
		const font_file_on_disk file("broken" + std::to_string(i) + ".fnt", damaged[i]);
		ASSERT_TRUE(file.written());
		text_test::font_routes::paths()["Broken"] = file.path();
		swf::default_bitmap_glyph_provider provider(64, 64, i % 2 == 0);
		swf::bitmap_font_entity* entity = provider.get_font_entity("Broken", false, false);
		ASSERT_NE(entity, nullptr);
		const unsigned short code = i == 2 ? 'C' : 'A';
		swf::rect bounds;
		float advance = 0.0f;
		EXPECT_EQ(entity->get_char_image(code, 16, &bounds, &advance), nullptr) << i;
		swf::rect region;
		EXPECT_FALSE(provider.get_texture_cache()->get_glyph_region(code, entity, 16, region)) << i;
	}
}

TEST(BitmapFonts, AFieldShowsBitmapGlyphsFromTheirAtlasAtTheirCellOffsets)
{
	text_test::font_routes routes;
	const font_file_on_disk file("pixel-field.fnt", font_file());
	ASSERT_TRUE(file.written());
	text_test::font_routes::paths()["Pixel"] = file.path();
	text_test::installed_renderer r;
	swf::smart_ptr<swf::player_context> context(new swf::player_context());
	context->set_bitmap_glyph_provider(new swf::default_bitmap_glyph_provider(64, 64, false));
	swf::smart_ptr<swf::player> owner(new swf::player(context.get_ptr()));
	swf::smart_ptr<swf::edit_text_character_def> def(new swf::edit_text_character_def(owner.get_ptr(), 400, 100));
	def->get_font()->m_name = "Pixel";
	def->m_text_height = 320.0f; // 16 pixels
	swf::smart_ptr<swf::edit_text_character> field(
		static_cast<swf::edit_text_character*>(def->create_character_instance(nullptr, 0)));
	field->set_text_value("AC", false);
	field->display();

	// A bitmap font's line is its size: the baseline is 320 twips down.
	EXPECT_EQ(field->m_font->get_height() / field->m_font->get_units_per_em(), 1.0f);
	ASSERT_EQ(r.handler.bitmap_draws.size(), 2u);
	const swf::bitmap_info* atlas = context->get_bitmap_glyph_provider()->get_texture_cache()->get_bitmap_info();
	float pen = 0.0f;
	for (const recorded_bitmap_draw& d : r.handler.bitmap_draws)
	{
		EXPECT_EQ(d.bitmap, atlas);
		// The 10 x 12 cell at 20 twips a pixel, its left column 2 on the pen and its baseline row 9 on the
		// baseline.
		swf::rect stage = d.coords;
		d.m.transform(&stage);
		EXPECT_NEAR(stage.m_x_min, pen - 40.0f, 1e-3);
		EXPECT_NEAR(stage.m_x_max, pen + 160.0f, 1e-3);
		EXPECT_NEAR(stage.m_y_min, 320.0f - 180.0f, 1e-3);
		EXPECT_NEAR(stage.m_y_max, 320.0f + 60.0f, 1e-3);
		// The whole cell, 10 x 12 of the atlas's 64 x 64 pixels.
		EXPECT_NEAR((d.uv.m_x_max - d.uv.m_x_min) * 64.0f, 10.0f, 1e-4);
		EXPECT_NEAR((d.uv.m_y_max - d.uv.m_y_min) * 64.0f, 12.0f, 1e-4);
		pen += 440.0f * 320.0f / 1024.0f;
	}
	EXPECT_NE(r.handler.bitmap_draws[0].uv.m_x_min + r.handler.bitmap_draws[0].uv.m_y_min,
	          r.handler.bitmap_draws[1].uv.m_x_min + r.handler.bitmap_draws[1].uv.m_y_min);
}

TEST(BitmapFonts, ExtremeHeaderValuesGiveBoundedMetrics)
{
	text_test::font_routes routes;
	text_test::installed_renderer r;
	const struct
	{
		const char* what;
		uint32_t font_size;
		int32_t spacing;
		float advance; // of glyph 'A' at 16 pixels, 1/1024 of the pixel size
	} cases[] = {
		{"a font size of 0", 0, 1, 440.0f},
		{"the largest spacing", 0, INT32_MAX, float(INT32_MAX) * 20.0f},
		{"the smallest spacing", 16, INT32_MIN + 1, -float(INT32_MAX) * 20.0f},
	};
	for (const auto& c : cases)
	{
		fixtures::FntWriter w(10, 12, 9, c.font_size, c.spacing, 65);
		w.glyph(pattern_glyph());
		const font_file_on_disk file("odd.fnt", w.bytes());
		ASSERT_TRUE(file.written()) << c.what;
		text_test::font_routes::paths()["Odd"] = file.path();
		swf::default_bitmap_glyph_provider provider(64, 64, true);
		swf::bitmap_font_entity* entity = provider.get_font_entity("Odd", false, false);
		ASSERT_NE(entity, nullptr) << c.what;
		EXPECT_FLOAT_EQ(entity->get_line_height(), 51.2f) << c.what;
		swf::rect bounds;
		float advance = 0.0f;
		ASSERT_NE(entity->get_char_image('A', 16, &bounds, &advance), nullptr) << c.what;
		EXPECT_FLOAT_EQ(advance, c.advance) << c.what;
		// A pixel size of 0, or one no screen could show, has no glyph.
		EXPECT_EQ(entity->get_char_image('A', 0, &bounds, &advance), nullptr) << c.what;
		EXPECT_EQ(entity->get_char_image('A', 30000, &bounds, &advance), nullptr) << c.what;
	}
}
