// The filter engine's snapshot cache on the real driver, made by the test as a host would: filtered clips drawn
// from their snapshot, the clip as drawn without its filters, taken off screen once; the read-back's unblending.
#include "menu_test_support.h"

#include "avm/log_capture.h"

#include "display/render_handler.h"
#include "menu/filter_engine.h"
#include "player/player_context.h"
#include "text/fontfile.h"
#include "text/glyph_provider.h"
#include "text/glyph_texture_cache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using menu_test::MenuLayerTest;
using menu_test::placed;
using menu_test::square_shape;

namespace
{
//! A glow's FILTERLIST record: one glow of the colour, blurred by `blur` pixels both ways.
std::vector<uint8_t> glow_list(uint8_t r, uint8_t g, uint8_t b, int blur, uint8_t strength = 1)
{
	fixtures::ByteWriter w;
	w.u8(1).u8(2).u8(r).u8(g).u8(b).u8(255);
	w.s32le(blur * 65536).s32le(blur * 65536);
	w.u8(0).u8(strength).u8(0xA1);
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
		// The layer makes no engine; a host that wants snapshots makes it once the renderer, which holds its
		// atlas, is installed.
		ASSERT_EQ(swf::filter_engine::s_instance, nullptr) << "the layer makes no engine";
		swf::create_filter_engine();
		load(Menu, write_movie("filtered.swf", filtered_movie()));
		ASSERT_TRUE(Menu.IsLoaded());
		ASSERT_NE(swf::filter_engine::s_instance, nullptr);
	}

	//! The engine goes before the layer's renderer, which owns its atlas texture.
	void TearDown() override
	{
		swf::close_filter_engine();
		MenuLayerTest::TearDown();
	}

	//! The frame as the game draws it: the cache brought up to date first, then the movie.
	void draw_frame()
	{
		clearTo(zaz::video::SColor(255, 0, 0, 0));
		Menu.PreRender();
		Menu.Render();
		frame();
	}

	RudezeRA Menu;
	RudezeRA Other; // a second movie of a test; the fixture lets it go before the layer
};

TEST_F(FilterCache, AFilteredClipIsDrawnFromItsSnapshotAsItIsDrawnWithoutItsGlow)
{
	draw_frame();
	EXPECT_EQ(swf::filter_engine::s_instance->get_cached_count(), 1) << "the big clip does not fit the atlas";
	// The picture stands as the clip does, the 40-pixel square from (100, 100): blue only at its top right.
	EXPECT_TRUE(near(at_window(135, 105), 0, 0, 255, 24)) << at_window(135, 105);
	for (const auto& red : {std::make_pair(100, 100), std::make_pair(105, 105), std::make_pair(110, 135),
	                        std::make_pair(139, 139)})
		EXPECT_TRUE(near(at_window(red.first, red.second), 255, 0, 0, 24))
			<< red.first << ", " << red.second << ": " << at_window(red.first, red.second);
	// The filters' arithmetic is not applied: nothing a pixel outside each side of the square.
	for (const auto& side : {std::make_pair(99, 120), std::make_pair(140, 120), std::make_pair(120, 99),
	                         std::make_pair(120, 140)})
		EXPECT_TRUE(near(at_window(side.first, side.second), 0, 0, 0))
			<< side.first << ", " << side.second << ": " << at_window(side.first, side.second);
	EXPECT_TRUE(near(at_window(170, 30), 255, 0, 0)) << "the big clip is drawn live";
	EXPECT_TRUE(near(at_window(157, 30), 0, 0, 0)) << "without its glow";

	// Drawn again before the cache runs, the clip shows its snapshot, not what it holds now.
	Menu.SetVisible("badge.dot", false);
	clearTo(zaz::video::SColor(255, 0, 0, 0));
	Menu.Render();
	frame();
	EXPECT_TRUE(near(at_window(135, 105), 0, 0, 255, 24)) << "the snapshot's dot: " << at_window(135, 105);
}

TEST_F(FilterCache, TakingSnapshotsLeavesTheScreenAlone)
{
	clearTo(zaz::video::SColor(255, 64, 128, 192));
	Menu.PreRender();
	frame();
	for (const auto& at : {std::make_pair(110, 110), std::make_pair(5, 5), std::make_pair(300, 200)})
		EXPECT_TRUE(near(at_window(at.first, at.second), 64, 128, 192)) << at_window(at.first, at.second);
}

TEST_F(FilterCache, ASnapshotOnceTakenStandsWhateverChangesInTheClip)
{
	draw_frame();
	ASSERT_TRUE(near(at_window(135, 105), 0, 0, 255, 24));
	Menu.SetVisible("badge.dot", false);
	draw_frame();
	EXPECT_TRUE(near(at_window(135, 105), 0, 0, 255, 24)) << "the snapshot's dot: " << at_window(135, 105);

	// Moving and recolouring the clip itself apply when the snapshot is drawn.
	Menu.SetPosition("badge", 40, 220);
	Menu.SetColorTransform("badge", 0xFF808080u, 0);
	draw_frame();
	EXPECT_TRUE(near(at_window(50, 240), 128, 0, 0, 24)) << at_window(50, 240);
	EXPECT_TRUE(near(at_window(110, 110), 0, 0, 0)) << "nothing left at the old place";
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

TEST_F(FilterCache, AnInnerFilteredClipShowsAsItIsInTheOuterSnapshot)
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
	EXPECT_TRUE(near(at_window(122, 115), 255, 0, 0, 24)) << "no inner shadow: " << at_window(122, 115);
	EXPECT_TRUE(near(at_window(99, 120), 0, 0, 0)) << "no outer glow: " << at_window(99, 120);
}

bool arial_as_dejavu(const char* name, bool, bool, char* path, int size)
{
	if (std::strcmp(name, "Arial") != 0)
		return false;
	std::snprintf(path, size_t(size), "%s", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
	return true;
}

TEST_F(FilterCache, WithTheEngineAFieldLeavesItsClipsGlowToIt)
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
	// A strong orange glow: red and blue told apart.
	fixtures::SwfPlace orange = placed(22, 1, "panel", 2000, 2000);
	orange.filterList = glow_list(255, 128, 0, 4, 10);
	movie.placeObject2(orange, 70).showFrame().end();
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
		// The engine owns filtered drawing: the field draws its four glyphs once, no glow copies, live or
		// into the snapshot, which leaves the panel's filters out.
		EXPECT_EQ(glyphs->get_used_count(), 4) << (cached ? "into the snapshot" : "live");
		// Around the black "start" at (100, 100): no orange glow, and no blue.
		int orange = 0, blue = 0;
		for (int y = 90; y < 130; ++y)
			for (int x = 90; x < 170; ++x)
			{
				const zaz::test::Pixel p = at_window(x, y);
				orange += p.R > 128 && p.B < 64 ? 1 : 0;
				blue += p.B > 128 && p.R < 64 ? 1 : 0;
			}
		EXPECT_EQ(orange, 0) << (cached ? "into the snapshot" : "live");
		EXPECT_EQ(blue, 0) << (cached ? "into the snapshot" : "live");
	}
}

const char* const k_tiles[] = {"t0", "t1", "t2", "t3", "t4"};

//! Five glowing clips "t0" .. "t4", each a 110-pixel square "sq": each takes a 112-pixel region, and the
//! atlas holds four.
std::vector<uint8_t> crowded_movie()
{
	fixtures::SwfWriter tile(8, {}, 12.0, 1);
	tile.placeObject2(placed(1, 1, "sq")).showFrame();
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.tag(2, square_shape(1, 2200, 255, 0, 0));
	movie.defineSprite(20, 1, tile);
	for (int i = 0; i < 5; ++i)
		movie.placeObject2(glowing(20, uint16_t(i + 1), k_tiles[i], (10 + 120 * (i % 3)) * 20, (10 + 140 * (i / 3)) * 20),
		                   70);
	movie.showFrame().end();
	return movie.fws();
}

TEST_F(FilterCache, WhatTheFullAtlasCannotHoldIsDrawnAsItIsAndLoggedEachTimeTheCacheRuns)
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
	// Each run finds the fifth clip still without a region: the atlas is reset, four fit again, one does not.
	EXPECT_EQ(log.get(), std::vector<std::string>(2, "filter texture cache allocation failed\n"));
	for (int i = 0; i < 5; ++i)
		EXPECT_TRUE(near(at_window(10 + 120 * (i % 3) + 55, 10 + 140 * (i / 3) + 55), 255, 0, 0, 24)) << "tile " << i;

	// With every square hidden and the cache not run again, the tiles drawn from a snapshot still show it.
	for (const char* tile : k_tiles)
		crowded.SetVisible((std::string(tile) + ".sq").c_str(), false);
	clearTo(zaz::video::SColor(255, 0, 0, 0));
	crowded.Render();
	frame();
	int from_snapshots = 0;
	for (int i = 0; i < 5; ++i)
		from_snapshots += near(at_window(10 + 120 * (i % 3) + 55, 10 + 140 * (i / 3) + 55), 255, 0, 0, 24) ? 1 : 0;
	EXPECT_EQ(from_snapshots, 4);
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

} // namespace
