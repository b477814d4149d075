// Glyphs preloaded into the device-font atlas with their filter margins, the atlases and font caches
// emptied, and the text of the movies' fields cleared with them. The game's font names are routed to
// DejaVu Sans.
#include "menu_test_support.h"

#include "player/player_context.h"
#include "text/fontfile.h"
#include "text/glyph_provider.h"
#include "text/glyph_texture_cache.h"

#include <gtest/gtest.h>

#include <cstring>

using menu_test::MenuLayerTest;

namespace
{
const char k_dejavu_sans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Routes the two names the tests use to one file and returns false for others. The preload test
// with "No such font" relies on that refusal.
bool game_fonts_as_dejavu(const char* name, bool, bool, char* path, int size)
{
	if (std::strcmp(name, "Capture it") != 0 && std::strcmp(name, "Arial") != 0)
		return false;
	std::snprintf(path, size_t(size), "%s", k_dejavu_sans);
	return true;
}

// Fixture that starts each test with an empty atlas, so the used count equals the number of
// distinct glyph regions the test itself caused. A region is keyed by code, face, size and filter
// margin.
class GlyphPreload : public MenuLayerTest
{
protected:
	void SetUp() override
	{
		MenuLayerTest::SetUp();
		// Registered before the load, so that a face asked for by the movie is already routed.
		swf::register_fontfile_callback(game_fonts_as_dejavu);
		load(Menu, write_movie("menu.swf", menu_test::menu_movie()));
		ASSERT_TRUE(Menu.IsLoaded());
		Provider = RudezeRA::s_default_context->get_glyph_provider();
		ASSERT_NE(Provider, nullptr);
		Atlas = Provider->get_texture_cache();
		ASSERT_NE(Atlas, nullptr);
		// The atlas belongs to the default context, which outlives a single movie. Clearing it
		// removes what loading or an earlier test may have put there.
		RudezeRA::ClearGlyphTextureCaches(nullptr);
		ASSERT_EQ(Atlas->get_used_count(), 0);
	}
	void TearDown() override
	{
		// The callback is global to the player, so it is taken back before later tests look up
		// fonts.
		swf::register_fontfile_callback(nullptr);
		MenuLayerTest::TearDown();
	}

	//! Whether the atlas holds the glyph with that margin (glow, blur x, blur y).
	bool holds(unsigned short code, int size, uint8_t glow, uint8_t blur_x, uint8_t blur_y)
	{
		swf::glyph_texture_cache::filter_info margin;
		margin.m_glow = glow;
		margin.m_blur_x = blur_x;
		margin.m_blur_y = blur_y;
		// The key includes the face, so this answers only for glyphs of "Capture it" in its plain
		// style. A face that cannot be found counts as not held.
		swf::face_entity* face = Provider->get_face_entity("Capture it", false, false);
		return face != nullptr && Atlas->find_key(swf::glyph_texture_cache::make_key(code, face, size, margin)) != nullptr;
	}

	static swf::filter blurred(int id, float x, float y)
	{
		swf::filter f;
		f.m_id = uint8_t(id);
		f.blur_x = x;
		f.blur_y = y;
		return f;
	}

	RudezeRA Menu;
	swf::glyph_provider* Provider = nullptr;
	swf::glyph_texture_cache* Atlas = nullptr;
};

TEST_F(GlyphPreload, EachFilterMarginTakesARegionOfItsOwn)
{
	const unsigned short codes[] = {'Q'};
	// The same blurs give two different margins. A glow keeps one number, the larger of 4 and 6,
	// while a drop shadow keeps both, so the letter takes a region for each besides its plain one.
	const swf::filter glow = blurred(swf::filter::GLOW, 4.0f, 6.0f);
	const swf::filter shadow = blurred(swf::filter::DROP_SHADOW, 4.0f, 6.0f);
	EXPECT_EQ(Menu.PreloadGlyphs(codes, 1, "Capture it", 20, false, false, nullptr), 1);
	EXPECT_EQ(Atlas->get_used_count(), 1);
	EXPECT_EQ(Menu.PreloadGlyphs(codes, 1, "Capture it", 20, false, false, &glow), 1);
	EXPECT_EQ(Atlas->get_used_count(), 2);
	EXPECT_EQ(Menu.PreloadGlyphs(codes, 1, "Capture it", 20, false, false, &shadow), 1);
	EXPECT_EQ(Atlas->get_used_count(), 3);
	EXPECT_TRUE(holds('Q', 20, 0, 0, 0));
	EXPECT_TRUE(holds('Q', 20, 6, 0, 0)) << "a glow's margin is its larger blur";
	EXPECT_TRUE(holds('Q', 20, 0, 4, 6));
	// The result is still 1 although nothing is rendered: it counts the codes handled, not the
	// regions added.
	EXPECT_EQ(Menu.PreloadGlyphs(codes, 1, "Capture it", 20, false, false, &glow), 1);
	EXPECT_EQ(Atlas->get_used_count(), 3) << "found again, not rendered twice";
}

// A blur of 256 or more keeps only the low 8 bits of its whole number, as drawing asks for the glyph.
TEST_F(GlyphPreload, AWideBlursMarginKeepsTheLowEightBitsOfItsWholeNumber)
{
	const unsigned short codes[] = {'Q'};
	// Fractions are cut first, then the low 8 bits kept: 300 - 256 = 44, 513.9 gives 513 - 512 =
	// 1, 257.75 gives 257 - 256 = 1 and 1028.5 gives 1028 - 1024 = 4. A glow chooses its larger
	// blur before this, so 513.9 is used and not 2.
	const struct
	{
		swf::filter filter;
		uint8_t glow, blur_x, blur_y;
	} cases[] = {
		{blurred(swf::filter::GLOW, 300.0f, 260.5f), 44, 0, 0},
		{blurred(swf::filter::GLOW, 2.0f, 513.9f), 1, 0, 0},
		{blurred(swf::filter::DROP_SHADOW, 256.0f, 257.75f), 0, 0, 1},
		{blurred(swf::filter::BLUR, 1028.5f, 3.0f), 0, 4, 3},
	};
	for (const auto& c : cases)
	{
		// Cleared for each case, so that a region found afterwards must come from this case's
		// preload.
		RudezeRA::ClearGlyphTextureCaches(nullptr);
		EXPECT_EQ(Menu.PreloadGlyphs(codes, 1, "Capture it", 20, false, false, &c.filter), 1);
		EXPECT_TRUE(holds('Q', 20, c.glow, c.blur_x, c.blur_y))
			<< "filter " << int(c.filter.m_id) << " blurs " << c.filter.blur_x << ", " << c.filter.blur_y;
	}
}

TEST_F(GlyphPreload, TextIsDecodedAndEmptyOrMissingInputPreloadsNothing)
{
	// Three characters but two regions, as the repeated Q shares one. The accented letter is two
	// bytes in UTF-8 and counts once, under its code 0xE9.
	EXPECT_EQ(Menu.PreloadGlyphs("QQé", "Capture it", 16, false, false, nullptr), 3);
	EXPECT_EQ(Atlas->get_used_count(), 2);
	EXPECT_TRUE(holds(0xE9, 16, 0, 0, 0));
	const unsigned short codes[] = {'Z'};
	EXPECT_EQ(Menu.PreloadGlyphs(codes, 0, "Capture it", 16, false, false, nullptr), 0);
	EXPECT_EQ(Menu.PreloadGlyphs("", "Capture it", 16, false, false, nullptr), 0);
	// A font that cannot be found still gives 1 for the code handled, while the atlas stays at two
	// regions.
	EXPECT_EQ(Menu.PreloadGlyphs("Z", "No such font", 16, false, false, nullptr), 1);
	EXPECT_EQ(Atlas->get_used_count(), 2);
}

TEST_F(GlyphPreload, AFieldIsPreloadedOncePerFilterAndOncePlain)
{
	swf::character* label = Menu.Find("label");
	swf::character::custom* own = label->get_custom();
	own->m_script_effect.m_filters.push_back(blurred(swf::filter::GLOW, 3.0f, 2.0f));
	own->m_script_effect.m_filters.push_back(blurred(swf::filter::BLUR, 2.0f, 5.0f));
	// Points the field at its own effect, which puts the filters pushed above in force.
	label->m_effect = &own->m_script_effect;
	Menu.SetText("label", "tat", false);
	RudezeRA::ClearGlyphTextureCaches(nullptr);
	// A null character stands for the whole movie, and the cast selects the overload that takes a
	// character. The letters t and a are each preloaded with the glow's margin, the blur's margin
	// and none, which makes six.
	EXPECT_TRUE(Menu.PreloadGlyphs(static_cast<swf::character*>(nullptr)));
	EXPECT_EQ(Atlas->get_used_count(), 2 * 3) << "two letters, three passes";
}

// The field's glow of 300 is preloaded with the margin its drawing asks for: drawing renders nothing more.
TEST_F(GlyphPreload, AFieldWithAWideGlowDrawsTheGlyphsPreloadedForIt)
{
	swf::character* label = Menu.Find("label");
	swf::character::custom* own = label->get_custom();
	own->m_script_effect.m_filters.push_back(blurred(swf::filter::GLOW, 300.0f, 2.0f));
	own->m_script_effect.m_filters[0].strength = 1.0f;
	label->m_effect = &own->m_script_effect;
	Menu.SetText("label", "tat", false);
	Menu.SetViewport(0, 0, 320, 480);
	RudezeRA::ClearGlyphTextureCaches(nullptr);
	Menu.Render();
	frame();
	// The glow of 300 is drawn with margin 44 and the plain copy with 0, so each of the two
	// letters takes two regions.
	EXPECT_EQ(Atlas->get_used_count(), 2 * 2) << "two letters drawn glowing and plain";

	RudezeRA::ClearGlyphTextureCaches(nullptr);
	EXPECT_TRUE(Menu.PreloadGlyphs(static_cast<swf::character*>(nullptr)));
	EXPECT_EQ(Atlas->get_used_count(), 2 * 2);
	// This draw looks up its glyphs by margin. Had the preload cut 300 to anything but 44, drawing
	// would add two more regions and the count would be 6, not 4.
	Menu.Render();
	frame();
	EXPECT_EQ(Atlas->get_used_count(), 2 * 2) << "every glyph drawn was preloaded";
}

TEST_F(GlyphPreload, ClearingTheCachesEmptiesTheAtlasAndClearingFontsTheFields)
{
	Menu.PreloadGlyphs("ab", "Capture it", 16, false, false, nullptr);
	EXPECT_EQ(Atlas->get_used_count(), 2);
	RudezeRA::ClearGlyphTextureCaches(nullptr);
	EXPECT_EQ(Atlas->get_used_count(), 0);
	EXPECT_STREQ(Menu.GetText("label"), "start");
	Menu.PreloadGlyphs("ab", "Capture it", 16, false, false, nullptr);
	// Clearing the glyph textures above left the field's text alone. Clearing the fonts empties
	// the atlas as well as the fields, so the text has to be set again before it shows.
	RudezeRA::ClearFonts(nullptr);
	EXPECT_EQ(Atlas->get_used_count(), 0);
	EXPECT_STREQ(Menu.GetText("label"), "") << "every field waits for its text again";
	Menu.SetText("label", "back", false);
	EXPECT_STREQ(Menu.GetText("label"), "back");
}
} // namespace
