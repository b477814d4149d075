// The filter engine's snapshot cache on the real driver: filtered clips drawn from their filtered snapshot,
// taken off screen and again when what they show changes; the read-back's unblending and the filters'
// pixel arithmetic on four-byte pictures.
#include "menu_test_support.h"

#include "avm/log_capture.h"

#include "display/effect.h"
#include "display/render_handler.h"
#include "menu/filter_engine.h"
#include "player/player_context.h"
#include "text/fontfile.h"
#include "text/glyph_provider.h"
#include "text/glyph_texture_cache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

using menu_test::MenuLayerTest;
using menu_test::placed;
using menu_test::square_shape;

namespace
{
//! A glow's FILTERLIST record: one glow of the colour, blurred by `blur` pixels both ways, strength 1.
std::vector<uint8_t> glow_list(uint8_t r, uint8_t g, uint8_t b, int blur)
{
	fixtures::ByteWriter w;
	w.u8(1).u8(2).u8(r).u8(g).u8(b).u8(255);
	w.s32le(blur * 65536).s32le(blur * 65536);
	w.u8(0).u8(1).u8(0xA1);
	return w.data();
}

fixtures::SwfPlace glowing(uint16_t id, uint16_t depth, const char* name, int32_t x, int32_t y)
{
	fixtures::SwfPlace p = placed(id, depth, name, x, y);
	p.filterList = glow_list(0, 255, 0, 4);
	return p;
}

//! "badge" at (100, 100) pixels: a 40-pixel red square with a 10-pixel blue "dot" in its top-right corner,
//! glowing green. "big" at (160, 20): a 270-pixel red square, glowing too, too large for the atlas.
std::vector<uint8_t> filtered_movie()
{
	fixtures::SwfWriter badge(8, {}, 12.0, 1);
	badge.placeObject2(placed(1, 1, nullptr)).placeObject2(placed(2, 2, "dot", 600, 0)).showFrame();
	fixtures::SwfWriter big(8, {}, 12.0, 1);
	big.placeObject2(placed(3, 1, nullptr)).showFrame();

	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.tag(2, square_shape(1, 800, 255, 0, 0)).tag(2, square_shape(2, 200, 0, 0, 255));
	movie.tag(2, square_shape(3, 5400, 255, 0, 0));
	movie.defineSprite(20, 1, badge).defineSprite(21, 1, big);
	movie.placeObject2(glowing(20, 1, "badge", 2000, 2000), 70);
	movie.placeObject2(glowing(21, 2, "big", 3200, 400), 70);
	movie.showFrame().end();
	return movie.fws();
}

class FilterCache : public MenuLayerTest
{
protected:
	void SetUp() override
	{
		MenuLayerTest::SetUp();
		load(Menu, write_movie("filtered.swf", filtered_movie()));
		ASSERT_TRUE(Menu.IsLoaded());
		ASSERT_NE(swf::filter_engine::s_instance, nullptr) << "the layer makes the engine";
	}

	//! The frame as the game draws it: the cache brought up to date first, then the movie.
	void draw_frame()
	{
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		Menu.PreRender();
		Menu.Render();
		frame();
	}

	bool green_glow(int x, int y) const
	{
		const zaz::test::Pixel p = at_window(x, y);
		return p.G > 40 && p.R < 16 && p.B < 16;
	}

	RudezeRA Menu;
	RudezeRA Other; // a second movie of a test; the fixture lets it go before the layer
};

TEST_F(FilterCache, AFilteredClipIsDrawnFromItsSnapshotWithItsGlow)
{
	clearTo(zaz::video::SColor(255, 0, 0, 0));
	Menu.Render();
	frame();
	EXPECT_TRUE(near(at_window(99, 120), 0, 0, 0)) << "drawn live before the cache runs: no glow";

	draw_frame();
	EXPECT_EQ(swf::filter_engine::s_instance->get_cached_count(), 1) << "the big clip does not fit the atlas";
	// The picture stands as the clip does: blue only at its top right.
	EXPECT_TRUE(near(at_window(135, 105), 0, 0, 255, 24)) << at_window(135, 105);
	EXPECT_TRUE(near(at_window(105, 105), 255, 0, 0, 24)) << at_window(105, 105);
	EXPECT_TRUE(near(at_window(110, 135), 255, 0, 0, 24)) << at_window(110, 135);
	EXPECT_TRUE(near(at_window(135, 135), 255, 0, 0, 24)) << at_window(135, 135);
	// The glow a pixel outside each side of the square.
	for (const auto& side : {std::make_pair(99, 120), std::make_pair(140, 120), std::make_pair(120, 99),
	                         std::make_pair(120, 140)})
		EXPECT_TRUE(green_glow(side.first, side.second)) << side.first << ", " << side.second << ": "
		                                                 << at_window(side.first, side.second);
	EXPECT_TRUE(near(at_window(80, 120), 0, 0, 0)) << "the glow fades within its blur";
	EXPECT_TRUE(near(at_window(170, 30), 255, 0, 0)) << "the big clip is drawn as it is";
	EXPECT_TRUE(near(at_window(157, 30), 0, 0, 0)) << "without its glow";
}

TEST_F(FilterCache, TakingSnapshotsLeavesTheScreenAlone)
{
	clearTo(zaz::video::SColor(255, 64, 128, 192));
	Menu.PreRender();
	frame();
	for (const auto& at : {std::make_pair(110, 110), std::make_pair(5, 5), std::make_pair(300, 200)})
		EXPECT_TRUE(near(at_window(at.first, at.second), 64, 128, 192)) << at_window(at.first, at.second);
}

TEST_F(FilterCache, ASnapshotIsTakenAgainWhenWhatTheClipShowsChanges)
{
	draw_frame();
	ASSERT_TRUE(near(at_window(135, 105), 0, 0, 255, 24));
	Menu.SetVisible("badge.dot", false);
	draw_frame();
	EXPECT_TRUE(near(at_window(135, 105), 255, 0, 0, 24)) << at_window(135, 105);

	// Moving and recolouring the clip itself needs no new snapshot: they apply when it is drawn.
	Menu.SetPosition("badge", 40, 220);
	Menu.SetColorTransform("badge", 0xFF808080u, 0);
	draw_frame();
	EXPECT_TRUE(near(at_window(50, 240), 128, 0, 0, 24)) << at_window(50, 240);
	EXPECT_TRUE(near(at_window(110, 110), 0, 0, 0)) << "nothing left at the old place";
	EXPECT_TRUE(at_window(39, 240).G > 16 && at_window(39, 240).R < 8) << "the glow, dimmed too: " << at_window(39, 240);
}

//! A drop shadow's FILTERLIST record: yellow, 4 pixels to the right, not blurred, under its source.
std::vector<uint8_t> shadow_list()
{
	fixtures::ByteWriter w;
	w.u8(1).u8(0).u8(255).u8(255).u8(0).u8(255);
	w.s32le(0).s32le(0).s32le(0).s32le(4 * 65536);
	w.u8(0).u8(1).u8(0x21);
	return w.data();
}

TEST_F(FilterCache, AnInnerFilteredClipShowsItsFiltersInTheOuterSnapshot)
{
	// "outer" at (100, 100) glows; inside it at (10, 10) the 10-pixel blue "inner" casts its shadow.
	fixtures::SwfWriter inner(8, {}, 12.0, 1);
	inner.placeObject2(placed(2, 1, nullptr)).showFrame();
	fixtures::SwfWriter outer(8, {}, 12.0, 1);
	fixtures::SwfPlace shadowed = placed(21, 2, "inner", 200, 200);
	shadowed.filterList = shadow_list();
	outer.placeObject2(placed(1, 1, nullptr)).placeObject2(shadowed, 70).showFrame();
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.tag(2, square_shape(1, 800, 255, 0, 0)).tag(2, square_shape(2, 200, 0, 0, 255));
	movie.defineSprite(21, 1, inner).defineSprite(22, 1, outer);
	movie.placeObject2(glowing(22, 1, "outer", 2000, 2000), 70).showFrame().end();
	RudezeRA& nested = Other;
	load(nested, write_movie("nested.swf", movie.fws()));

	clearTo(zaz::video::SColor(255, 0, 0, 0));
	nested.PreRender();
	nested.Render();
	frame();
	EXPECT_EQ(swf::filter_engine::s_instance->get_cached_count(), 2);
	EXPECT_TRUE(near(at_window(115, 115), 0, 0, 255, 24)) << at_window(115, 115);
	EXPECT_TRUE(near(at_window(122, 115), 255, 255, 0, 24)) << "the inner shadow: " << at_window(122, 115);
	EXPECT_TRUE(near(at_window(125, 115), 255, 0, 0, 24)) << "past the shadow: " << at_window(125, 115);
	EXPECT_TRUE(green_glow(99, 120)) << "the outer glow: " << at_window(99, 120);
}

bool arial_as_dejavu(const char* name, bool, bool, char* path, int size)
{
	if (std::strcmp(name, "Arial") != 0)
		return false;
	std::snprintf(path, size_t(size), "%s", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
	return true;
}

TEST_F(FilterCache, AFieldDrawsItsClipsGlowOnlyWhenDrawnLive)
{
	// "panel" glows around a device-font field holding "start": four glyphs.
	struct font_route
	{
		font_route() { swf::register_fontfile_callback(arial_as_dejavu); }
		~font_route() { swf::register_fontfile_callback(nullptr); }
	} route;
	fixtures::SwfWriter panel(8, {}, 12.0, 1);
	panel.placeObject2(placed(40, 1, "label")).showFrame();
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.tag(48, menu_test::named_font(2, "Arial"));
	movie.longTag(37, menu_test::device_text_field(40, 2));
	movie.defineSprite(22, 1, panel);
	movie.placeObject2(glowing(22, 1, "panel", 2000, 2000), 70).showFrame().end();
	load(Other, write_movie("labelled.swf", movie.fws()));
	swf::glyph_texture_cache* glyphs = RudezeRA::s_default_context->get_glyph_provider()->get_texture_cache();
	ASSERT_NE(glyphs, nullptr);
	for (bool cached : {false, true})
	{
		RudezeRA::ClearGlyphTextureCaches(nullptr);
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		if (cached)
			Other.PreRender();
		Other.Render();
		frame();
		// Drawn live, the field draws the panel's glow itself (four glyphs more, with the glow's margin);
		// in the snapshot it draws them plain, the glow coming with the panel's filters.
		EXPECT_EQ(glyphs->get_used_count(), cached ? 4 : 8) << (cached ? "from the snapshot" : "live");
	}
}

//! Five glowing 110-pixel squares: with their glows' room each takes a 120-pixel region, and the atlas
//! holds four.
std::vector<uint8_t> crowded_movie()
{
	fixtures::SwfWriter tile(8, {}, 12.0, 1);
	tile.placeObject2(placed(1, 1, nullptr)).showFrame();
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.tag(2, square_shape(1, 2200, 255, 0, 0));
	movie.defineSprite(20, 1, tile);
	for (int i = 0; i < 5; ++i)
		movie.placeObject2(glowing(20, uint16_t(i + 1), nullptr, (10 + 120 * (i % 3)) * 20, (10 + 140 * (i / 3)) * 20), 70);
	movie.showFrame().end();
	return movie.fws();
}

TEST_F(FilterCache, WhatTheFullAtlasCannotHoldIsDrawnAsItIsAndLoggedOnce)
{
	RudezeRA& crowded = Other;
	load(crowded, write_movie("crowded.swf", crowded_movie()));
	swf_test::log_capture log;
	for (int frame_number = 0; frame_number < 2; ++frame_number)
	{
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		crowded.PreRender();
		crowded.Render();
		frame();
	}
	EXPECT_EQ(log.get(), std::vector<std::string>({"filter texture cache allocation failed\n"}));
	int glowing_tiles = 0;
	for (int i = 0; i < 5; ++i)
	{
		const int x = 10 + 120 * (i % 3), y = 10 + 140 * (i / 3);
		EXPECT_TRUE(near(at_window(x + 55, y + 55), 255, 0, 0, 24)) << "tile " << i;
		glowing_tiles += green_glow(x - 1, y + 55) ? 1 : 0;
	}
	EXPECT_EQ(glowing_tiles, 4);
}

//! A renderer that reads back fixed bytes.
class fixed_read_back : public swf::render_handler
{
public:
	void read_frame_buffer(int, int, int width, int height, unsigned char* out) override
	{
		std::memcpy(out, pixels.data(), size_t(width * height * 4));
	}
	std::vector<unsigned char> pixels;
};

TEST_F(FilterCache, ReadBackTurnsBlendedRgbaIntoUnblendedBgra)
{
	const struct
	{
		unsigned char in[4]; // R, G, B, A as read
		unsigned char out[4]; // B, G, R, A
	} cases[] = {
		{{64, 32, 16, 64}, {32, 64, 128, 128}}, // drawn at alpha 128 over transparent black
		{{10, 20, 30, 255}, {30, 20, 10, 255}},
		{{10, 20, 30, 0}, {30, 20, 10, 0}},
		{{200, 200, 200, 1}, {255, 255, 255, 17}}, // cut at 255
	};
	fixed_read_back fake;
	for (const auto& c : cases)
		fake.pixels.insert(fake.pixels.end(), c.in, c.in + 4);
	swf::render_handler* installed = swf::get_render_handler();
	swf::set_render_handler(&fake);
	swf::filter_engine::s_instance->read_frame_buffer(0, 0, 4, 1);
	swf::set_render_handler(installed);
	const unsigned char* got = swf::filter_engine::s_instance->buffer();
	for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
		EXPECT_EQ(std::vector<int>(got + 4 * i, got + 4 * i + 4), std::vector<int>(cases[i].out, cases[i].out + 4))
			<< "case " << i;
}

//! A 9 x 9 picture of one opaque red pixel (blue, green, red, alpha) in the middle.
struct red_dot
{
	red_dot()
	{
		bytes[(4 * 9 + 4) * 4 + 2] = 255;
		bytes[(4 * 9 + 4) * 4 + 3] = 255;
		picture.pixels = bytes;
		picture.width = picture.height = 9;
		picture.pitch = 36;
		picture.bpp = 4;
	}
	std::vector<int> at(int x, int y) const
	{
		const unsigned char* p = bytes + (y * 9 + x) * 4;
		return {p[0], p[1], p[2], p[3]};
	}
	unsigned char bytes[9 * 9 * 4] = {};
	swf::filter_engine::raster picture;
};

TEST(SnapshotFilters, ABlurSpreadsAlphaAndKeepsTheColour)
{
	red_dot dot;
	swf::effect e;
	swf::filter blur;
	blur.m_id = swf::filter::BLUR;
	blur.blur_x = blur.blur_y = 2.0f;
	e.m_filters.push_back(blur);
	swf::filter_engine::apply_filters(dot.picture, e);
	// The middle weight of a radius-2 kernel (sigma 1): 0.3989423 over the sum of the five weights.
	const double w0 = 0.3989423, w1 = w0 * std::exp(-0.5), w2 = w0 * std::exp(-2.0);
	const double centre = w0 / (w0 + 2 * w1 + 2 * w2);
	const int expected = int(centre * int(centre * 255));
	EXPECT_NEAR(dot.at(4, 4)[3], expected, 1);
	EXPECT_EQ(dot.at(4, 4)[2], 255) << "colour unmultiplied";
	EXPECT_GT(dot.at(6, 4)[3], 0);
	EXPECT_EQ(dot.at(6, 4)[2], 255);
	EXPECT_EQ(dot.at(7, 4)[3], 0) << "beyond the radius";
}

TEST(SnapshotFilters, DropShadowsAreStampedAtTheirOffsetUnderKnockedOutOrHiddenSources)
{
	const struct
	{
		int mode; // the flags byte: 0x80 inner, 0x40 knockout, 0x20 composite source
		std::vector<int> centre; // the source pixel afterwards
		std::vector<int> shadow; // two pixels down
	} cases[] = {
		{0x21, {0, 0, 255, 255}, {200, 0, 0, 255}},
		{0x61, {0, 0, 0, 0}, {200, 0, 0, 255}},   // knocked out
		{0x01, {0, 0, 0, 0}, {200, 0, 0, 255}},   // the source hidden: only its shadow
		{0xA1, {0, 0, 255, 255}, {0, 0, 0, 0}},   // an inner shadow is not drawn
	};
	for (const auto& c : cases)
	{
		red_dot dot;
		swf::effect e;
		swf::filter shadow;
		shadow.m_id = swf::filter::DROP_SHADOW;
		shadow.drop_shadow_color = swf::rgba(200, 0, 0, 255); // stored blue first: blue 200
		shadow.distance = 2.0f;
		shadow.angle = 1.5707964f; // down
		shadow.strength = 1.0f;
		shadow.mode = c.mode;
		e.m_filters.push_back(shadow);
		swf::filter_engine::apply_filters(dot.picture, e);
		EXPECT_EQ(dot.at(4, 4), c.centre) << "mode " << c.mode;
		EXPECT_EQ(dot.at(4, 6), c.shadow) << "mode " << c.mode << ": the shadow two pixels down";
		EXPECT_EQ(dot.at(6, 4)[3], 0) << "and nowhere else";
	}
	swf::effect e;
	swf::filter shadow;
	shadow.m_id = swf::filter::DROP_SHADOW;
	shadow.distance = 2.0f;
	shadow.angle = 3.1415927f; // left
	shadow.blur_x = 3.0f;
	e.m_filters.push_back(shadow);
	int x = 0, y = 0;
	swf::filter_engine::filter_margin(e, &x, &y);
	EXPECT_EQ(x, 5);
	EXPECT_EQ(y, 0);
}
} // namespace
