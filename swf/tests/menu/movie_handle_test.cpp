// The movie handle: the layer's set-up and tear-down, loading, FS commands, and characters found by
// dotted paths and changed.
#include "menu_test_support.h"

#include "avm/as_environment.h"
#include "avm/as_value.h"
#include "display/sprite_instance.h"
#include "base/log.h"
#include "display/bitmap_info.h"
#include "player/movie_def_impl.h"
#include "player/player.h"
#include "player/tag_loaders.h"
#include "player/root.h"

#include <gtest/gtest.h>

using menu_test::MenuLayerTest;
using menu_test::recording_listener;

namespace
{
// Fixture holding one handle with the menu movie loaded. The base class keeps a pointer to every
// handle passed to load() and unloads it in TearDown, after the test body has ended, so handles
// local to a test call Load directly instead. A test that loads Menu again puts it in that list
// twice, so Unload must bear being called repeatedly.
class MovieHandle : public MenuLayerTest
{
protected:
	void SetUp() override
	{
		MenuLayerTest::SetUp();
		// Set before loading, so that whatever the first frame's script sends is recorded too.
		// Tests compare the whole log, so they also rely on that frame only defining handlers and
		// sending nothing.
		Menu.SetEventListener(&Listener);
		load(Menu, write_movie("menu.swf", menu_test::menu_movie()));
		ASSERT_TRUE(Menu.IsLoaded());
	}

	RudezeRA Menu;
	recording_listener Listener;
};

// Tells the movie's two "item" clips apart by their parent. A failed search gives "", so it shows
// up as a mismatch and not as a crash.
std::string parent_name(swf::character* ch)
{
	return ch != nullptr && ch->get_parent() != nullptr ? ch->get_parent()->m_name.c_str() : "";
}

TEST_F(MovieHandle, InitializeTwiceKeepsTheFirstHandlerAndContext)
{
	swf::render_handler* handler = swf::get_render_handler();
	swf::player_context* context = RudezeRA::s_default_context;
	ASSERT_NE(handler, nullptr);
	// Differs from the fixture's parameters in leaving the glyph cache size at its default. The
	// second call must still replace nothing.
	RudezeRA::InitializationParameters other;
	other.videoDriver = Driver;
	RudezeRA::Initialize(other);
	EXPECT_EQ(swf::get_render_handler(), handler);
	EXPECT_EQ(RudezeRA::s_default_context, context);
}

TEST_F(MovieHandle, FinalizeThenInitializeBuildsTheLayerAgain)
{
	Menu.Unload();
	RudezeRA::Finalize();
	EXPECT_EQ(swf::get_render_handler(), nullptr);
	EXPECT_EQ(RudezeRA::s_default_context, nullptr);
	RudezeRA::Initialize(Parameters);
	EXPECT_NE(swf::get_render_handler(), nullptr);
	ASSERT_NE(RudezeRA::s_default_context, nullptr);
	// The rebuilt layer loads and runs movies again, its hooks in place.
	load(Menu, Files[0]);
	ASSERT_TRUE(Menu.IsLoaded());
	// The handler exists only because load() ran the first frame, whose script defines it. It
	// sends "FSCommand:as" with its own name, which the listener writes down as "fs as onPress".
	Menu.InvokeASCallback("btn_ok", "onPress", nullptr, 0);
	EXPECT_EQ(Listener.take(), (std::vector<std::string>{"fs as onPress"}));
}

TEST_F(MovieHandle, FinalizeLetsGoOfTheMoviesThatHandlesStillHold)
{
	// No Unload first, unlike the test above: Finalize itself must find the handle and empty it.
	RudezeRA::Finalize();
	EXPECT_FALSE(Menu.IsLoaded()) << "its textures would outlive the renderer and the driver";
	RudezeRA::Initialize(Parameters);
	load(Menu, Files[0]);
	EXPECT_TRUE(Menu.IsLoaded());
}

TEST_F(MovieHandle, FinalizeDeletesOnlyTheHandlerTheLayerMade)
{
	Menu.Unload();
	// Lives on the stack, so a Finalize that deleted whatever handler is installed would crash
	// here.
	swf::render_handler foreign;
	swf::set_render_handler(&foreign);
	RudezeRA::Finalize();
	EXPECT_EQ(swf::get_render_handler(), &foreign) << "another's handler stays installed and alive";
	// TearDown calls Finalize once more after this object is gone, so the pointer to it must not
	// stay installed.
	swf::set_render_handler(nullptr);
}

TEST_F(MovieHandle, FSCommandsReachTheListenerUnchanged)
{
	Menu.InvokeASCallback("btn_ok", "onRollOut", nullptr, 0);
	Menu.FSCommand("Save Game", "slot = 2; ÄÖ");
	EXPECT_EQ(Listener.take(), (std::vector<std::string>{"fs as onRollOut", "fs Save Game slot = 2; ÄÖ"}));
	Menu.SetEventListener(nullptr);
	Menu.FSCommand("dropped", ""); // no listener: nothing to call
}

// After a failed load every call on the handle has to be harmless: searches give null, input
// reaches no listener, and PreloadGlyphs returns 3, the number of letters in "abc". The path is
// kept all the same.
TEST_F(MovieHandle, AnUnreadableMovieLeavesTheHandleUnloadedAndIdle)
{
	RudezeRA broken;
	broken.SetEventListener(&Listener);
	broken.Load((Folder + "/missing.swf").c_str(), nullptr);
	EXPECT_FALSE(broken.IsLoaded());
	EXPECT_EQ(broken.GetFlashRoot(), nullptr);
	broken.Update(16, false);
	broken.SetViewport(0, 0, 320, 480);
	broken.Render();
	RudezeRA::Cursor c = menu_test::touch(120, 70, 1);
	broken.UpdateCursor(c, 0);
	broken.UpdateInput(RudezeRA::KEY_DOWN, 0);
	EXPECT_EQ(broken.Find("btn_ok"), nullptr);
	broken.SetText("label", "x", false);
	EXPECT_EQ(broken.PreloadGlyphs("abc", "Arial", 12, false, false, nullptr), 3);
	EXPECT_TRUE(Listener.take().empty());
	EXPECT_STREQ(broken.GetPath(), (Folder + "/missing.swf").c_str());
}

// Global because the log callback is a plain function without a context argument; the test clears
// it before use.
std::vector<std::string> g_host_log;
void host_log(bool, const char* text)
{
	g_host_log.push_back(text);
}

// The layer puts its log sink in only with parse logging on, which writes errors to both outputs and other
// lines to standard output; without it a sink set before stays, and with none the player logs nothing.
TEST_F(MovieHandle, TheLayersLogSinkIsPutInOnlyWithParseLoggingOn)
{
	ASSERT_FALSE(swf::get_verbose_parse());
	// Initialize is where the sink is chosen, so the layer has to come down before another sink is
	// registered and then be built again.
	Menu.Unload();
	RudezeRA::Finalize();
	swf::register_log_callback(host_log);
	g_host_log.clear();
	RudezeRA::Initialize(Parameters);
	// Capturing starts after Initialize, so the strings compared below hold only what the log
	// calls write.
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	swf::log_error("broken tag %d\n", 7);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	EXPECT_EQ(g_host_log, std::vector<std::string>{"broken tag 7\n"}) << "the sink set before the layer's set-up";

	RudezeRA::Finalize();
	swf::set_verbose_parse(true);
	RudezeRA::Initialize(Parameters);
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	swf::log_error("broken tag %d\n", 8);
	swf::log_msg("chatter\n");
	// The parse flag and the callback are shared by the whole process, so both are put back for
	// later tests; this test itself asserts at its start that the flag is off.
	swf::set_verbose_parse(false);
	swf::register_log_callback(swf::standard_logger);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "broken tag 8\n");
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "broken tag 8\nchatter\n");
	// Still the one line from the first half: the layer's sink took the place of host_log, so
	// neither later line reached it.
	EXPECT_EQ(g_host_log.size(), 1u);
}

TEST_F(MovieHandle, TheWorkingFolderEndsAtTheLastSeparatorOfEitherKind)
{
	EXPECT_EQ(std::string(Menu.GetPlayer()->get_workdir()), Folder + "/");
	RudezeRA other;
	other.Load((Folder + "\\menu.swf").c_str(), nullptr); // not a file here: only the folder matters
	ASSERT_NE(other.GetPlayer(), nullptr);
	EXPECT_EQ(std::string(other.GetPlayer()->get_workdir()), Folder + "\\");
}

// Focus belongs to the loaded movie and goes with it, while the listener, the input behaviour and
// the controllers' enabled flags belong to the handle and outlive a reload.
TEST_F(MovieHandle, UnloadThenLoadKeepsListenerBehaviourAndControllerFlags)
{
	Menu.SetInputBehavior(RudezeRA::INPUT_FOCUS_ON_PRESS);
	Menu.SetControllerEnabled(2, false);
	Menu.SetFocus("btn_ok", 0);
	Menu.Unload();
	EXPECT_EQ(Menu.GetFocus(0), nullptr);
	load(Menu, Files[0]);
	EXPECT_EQ(Menu.GetEventListener(), &Listener);
	EXPECT_EQ(Menu.GetInputBehavior(), RudezeRA::INPUT_FOCUS_ON_PRESS);
	EXPECT_FALSE(Menu.GetController(2)->enabled);
	EXPECT_TRUE(Menu.GetController(1)->enabled);
}

TEST_F(MovieHandle, FindTakesTheShallowestMatchThenTheRootThenScriptPaths)
{
	// "far" has the lower depth, so a plain depth-first walk would meet its "item", four levels
	// down, before the one under "near" at two levels. The distance decides first.
	EXPECT_EQ(parent_name(Menu.Find("item")), "near") << "two levels down beats four levels down first in pre-order";
	EXPECT_EQ(parent_name(Menu.Find("far.item")), "mid") << "a later component matches at any depth";
	EXPECT_EQ(Menu.Find("far.near"), nullptr) << "a later component is searched below the earlier match only";
	swf::character* far = Menu.Find("far");
	ASSERT_NE(far, nullptr);
	EXPECT_EQ(Menu.Find("far", far), far) << "the start itself at distance 0";
	EXPECT_EQ(Menu.Find("nothing"), nullptr);
	EXPECT_EQ(Menu.Find("far..item"), nullptr) << "an empty component names nothing";
	EXPECT_EQ(Menu.Find(("far." + std::string(400, 'n')).c_str()), nullptr) << "a long component is just a name";

	Menu.SetContext(Menu.Find("near"));
	EXPECT_EQ(parent_name(Menu.Find("item")), "near");
	// "btn_ok" does not lie below "near", the current context, so the search has to start over
	// from the root.
	EXPECT_EQ(Menu.Find("btn_ok"), Menu.Find("btn_ok", Menu.GetFlashRoot())) << "found from the root's movie";
	EXPECT_EQ(Menu.Find("_root"), Menu.GetFlashRoot()) << "a script path";
	EXPECT_EQ(parent_name(Menu.Find("_root.far.outer")), "far");

	RudezeRA::SearchIndex* index = Menu.GetSearchIndex();
	EXPECT_EQ(parent_name(index->Find("item")), "near");
	Menu.SetContext(Menu.GetFlashRoot());
	// Fetched again after the context changed, since the index searches from the context:
	// "outer.item" lies below the root but not below "near".
	index = Menu.GetSearchIndex();
	EXPECT_EQ(parent_name(index->Find("outer.item")), "mid");
	EXPECT_EQ(index->Find("near.mid"), nullptr);
}

// Matches at the same distance: the first in pre-order wins, the display list walked from the lowest depth
// (the movie places the deeper-lying twin first, and the clip whose "pair" comes first has the later name).
TEST_F(MovieHandle, FindTakesTheFirstInPreOrderOfMatchesAtOneDistance)
{
	fixtures::SwfWriter leaf(8, {}, 12.0, 1);
	leaf.showFrame();
	fixtures::SwfWriter holder(8, {}, 12.0, 1);
	holder.placeObject2(menu_test::placed(30, 1, "pair")).showFrame();
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.defineSprite(30, 1, leaf).defineSprite(31, 1, holder);
	// The twin at depth 5 is placed first, yet the one at depth 3 must win, so placement order
	// does not count. Likewise "b" at depth 1 comes before "a" at depth 2, though it is placed
	// later.
	movie.placeObject2(menu_test::placed(30, 5, "twin")).placeObject2(menu_test::placed(30, 3, "twin"));
	movie.placeObject2(menu_test::placed(31, 2, "a")).placeObject2(menu_test::placed(31, 1, "b"));
	movie.showFrame().end();
	load(Menu, write_movie("twins.swf", movie.fws()));
	ASSERT_TRUE(Menu.IsLoaded());

	swf::character* twin = Menu.Find("twin");
	ASSERT_NE(twin, nullptr);
	EXPECT_EQ(twin->m_depth, 3);
	EXPECT_EQ(parent_name(Menu.Find("pair")), "b");
}

TEST_F(MovieHandle, CollectionSkipsHiddenAndDisabledSubtreesAndUnnamedCharacters)
{
	// Each flag removes one of the two "item" clips through its parent: COLLECT_VISIBLE drops the
	// one below "far", and COLLECT_ENABLED added to it drops the one below "near", which leaves
	// none.
	Menu.SetVisible("far", false);
	Menu.SetEnabled("near", false);
	RudezeRA::CharacterIterator& all = Menu.FindCharacters(Menu.GetFlashRoot(), "item", 0);
	EXPECT_EQ(all.size(), 2);
	RudezeRA::CharacterIterator& shown = Menu.FindCharacters(Menu.GetFlashRoot(), "item", RudezeRA::COLLECT_VISIBLE);
	ASSERT_EQ(shown.size(), 1);
	EXPECT_EQ(parent_name(shown[0]), "near");
	EXPECT_EQ(Menu.FindCharacters(Menu.GetFlashRoot(), "item", RudezeRA::COLLECT_ENABLED | RudezeRA::COLLECT_VISIBLE).size(), 0);
	// The root's movie and the button's square have no names.
	const int everything = Menu.FindCharacters(Menu.GetFlashRoot(), nullptr, 0).size();
	// Without the visible and enabled flags the hidden and disabled clips count as well, so eight
	// named characters remain: far, outer, mid, near, btn_ok, label and the two items.
	EXPECT_EQ(Menu.FindCharacters(Menu.GetFlashRoot(), nullptr, RudezeRA::COLLECT_NAMED).size(), everything - 2);
}

TEST_F(MovieHandle, TextFramesAndEnablingChangeTheCharacters)
{
	EXPECT_STREQ(Menu.GetText("label"), "start");
	Menu.SetText("label", "go", false);
	EXPECT_STREQ(Menu.GetText("label"), "go");
	Menu.FormatText("label", "%s-%04d", "score", 42);
	EXPECT_STREQ(Menu.GetText("label"), "score-0042");
	const std::string longText(20000, 'x');
	Menu.FormatText("label", "%s!", longText.c_str());
	EXPECT_EQ(std::string(Menu.GetText("label")), longText + "!") << "no fixed buffer cuts a long text";
	EXPECT_EQ(Menu.GetText("btn_ok"), nullptr);
	Menu.SetText("btn_ok", "ignored", false);

	swf::character* button = Menu.Find("btn_ok");
	EXPECT_EQ(Menu.GetFrameCount("btn_ok"), 6);
	// Frames count from 0, so "pressed" is frame 3 of the six. The last argument chooses between
	// playing on and stopping there.
	EXPECT_TRUE(Menu.GotoFrame("btn_ok", "pressed", false));
	EXPECT_EQ(button->get_current_frame(), 3);
	EXPECT_EQ(button->get_play_state(), swf::character::STOP);
	EXPECT_FALSE(Menu.GotoFrame(button, "no such label", true));
	EXPECT_EQ(button->get_current_frame(), 3);
	EXPECT_FALSE(Menu.IsAnimOver(button));
	// Frame 5 is the last of six, which is what makes the animation count as over; at frame 3 it
	// did not.
	Menu.GotoFrame(button, 5, false);
	EXPECT_TRUE(Menu.IsAnimOver("btn_ok"));
	EXPECT_TRUE(Menu.IsAnimOver("item")) << "a one-frame clip is always over";
	EXPECT_FALSE(Menu.GotoFrame("label", "pressed", true)) << "a text field has no frames";

	Menu.SetEnabled(button, false);
	EXPECT_FALSE(static_cast<swf::sprite_instance*>(button)->get_enabled_flag());
	Menu.SetEnabled(button, true); // no "activated" label: "focus_out" plays
	EXPECT_EQ(button->get_current_frame(), 2);
	// Still playing although the frame's script is a stop, because no Update has run since the
	// jump.
	EXPECT_EQ(button->get_play_state(), swf::character::PLAY);
}

// Unlike a missing file, a file with the wrong signature counts as loaded. Updating, pressing and
// drawing must all work on it and leave the blue of the cleared screen untouched.
TEST_F(MovieHandle, AFileThatIsNoMoviePlaysAsAnEmptyMovieThatDrawsNothing)
{
	RudezeRA empty;
	empty.SetEventListener(&Listener);
	empty.Load(write_movie("garbled.swf", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}).c_str(), nullptr);
	ASSERT_TRUE(empty.IsLoaded());
	empty.SetViewport(0, 0, 320, 480);
	clearTo(zaz::video::SColor(255, 0, 0, 255));
	empty.Update(16, false);
	RudezeRA::Cursor press = menu_test::touch(120, 70, 1);
	empty.UpdateCursor(press, 0);
	empty.Update(16, false);
	empty.Render();
	frame();
	EXPECT_TRUE(near(at_window(120, 70), 0, 0, 255)) << at_window(120, 70);
	EXPECT_TRUE(near(at_window(400, 300), 0, 0, 255)) << at_window(400, 300);
	EXPECT_EQ(empty.Find("btn_ok"), nullptr);
	EXPECT_TRUE(Listener.take().empty());
	empty.Unload();
}

TEST_F(MovieHandle, ColourTransformsAndPositionShowInTheFrame)
{
	swf::character* button = Menu.Find("btn_ok");
	// Both colours are alpha, red, green, blue. The first multiplies: 0x80 is 128, stored as
	// 128/255, and alpha 0xFF as 1. The second adds and stays in 0 to 255, so green gets 255.
	// Column 0 of the matrix holds the factors and column 1 the addends.
	Menu.SetColorTransform("btn_ok", 0xFF808080u, 0x0000FF00u);
	EXPECT_FLOAT_EQ(button->m_cxform->m_[0][0], 128.0f / 255.0f);
	EXPECT_FLOAT_EQ(button->m_cxform->m_[3][0], 1.0f);
	EXPECT_FLOAT_EQ(button->m_cxform->m_[1][1], 255.0f);
	EXPECT_FLOAT_EQ(button->m_cxform->m_[0][1], 0.0f);
	Menu.SetPosition("btn_ok", 300, 200);
	// Positions are given in pixels and stored in twips, 20 to the pixel: 300 x 20 = 6000.
	EXPECT_FLOAT_EQ(button->m_matrix->m_[0][2], 6000.0f);

	clearTo(zaz::video::SColor(255, 0, 0, 0));
	Menu.Render();
	frame();
	// Red halved, green added: (128, 255, 0) over the square at its new place; its old place is empty.
	EXPECT_TRUE(near(at_window(320, 220), 128, 255, 0)) << at_window(320, 220);
	EXPECT_TRUE(near(at_window(345, 245), 128, 255, 0)) << at_window(345, 245);
	// The 50-pixel square now ends at x = 350, so this point lies just outside. It shows the black
	// of the clear and not the movie's blue background, which the layer does not paint.
	EXPECT_TRUE(near(at_window(355, 220), 0, 0, 0)) << at_window(355, 220);
	EXPECT_TRUE(near(at_window(120, 70), 0, 0, 0)) << at_window(120, 70);

	// SetAlpha writes a whole new transform and does not merge with the old one, so the red factor
	// returns to 1 and the added green to 0.
	Menu.SetAlpha("btn_ok", 0.25f);
	EXPECT_FLOAT_EQ(Menu.GetAlpha(button), 0.25f);
	EXPECT_FLOAT_EQ(button->m_cxform->m_[0][0], 1.0f) << "the earlier colours are gone";
	EXPECT_FLOAT_EQ(button->m_cxform->m_[1][1], 0.0f);
	EXPECT_EQ(Menu.GetAlpha(nullptr), 0.0f);
}

TEST_F(MovieHandle, ColourFiltersRecolourOnlyShadowsAndGlowsInRange)
{
	swf::character* button = Menu.Find("btn_ok");
	swf::filter glow;
	glow.m_id = swf::filter::GLOW;
	swf::filter blur;
	blur.m_id = swf::filter::BLUR;
	blur.blur_x = 3.0f;
	swf::character::custom* own = button->get_custom();
	own->m_script_effect.m_filters.push_back(glow);
	own->m_script_effect.m_filters.push_back(blur);
	// The filters sit in the character's own script effect, and the character uses them only once
	// m_effect points there.
	button->m_effect = &own->m_script_effect;

	// A copy, not a reference, so that the comparison below would notice a change made in place.
	const swf::rgba before = button->m_effect->m_filters[0].glow_color;
	Menu.SetColorFilter("btn_ok", 2, 0x11223344u); // index equal to the count: nothing
	Menu.SetColorFilter("btn_ok", -1, 0x11223344u);
	EXPECT_EQ(button->m_effect->m_filters[0].glow_color.m_r, before.m_r);
	EXPECT_EQ(button->m_effect->m_filters[0].glow_color.m_b, before.m_b);
	// Read as alpha, red, green, blue this is 11, 22, 33, 44. The filter ends up with 44 in m_r
	// and 22 in m_b, so red and blue change places on the way.
	Menu.SetColorFilter("btn_ok", 0, 0x11223344u);
	const swf::rgba& c = button->m_effect->m_filters[0].glow_color;
	EXPECT_EQ(std::vector<int>({c.m_r, c.m_g, c.m_b, c.m_a}), std::vector<int>({0x44, 0x33, 0x22, 0x11}))
		<< "stored blue, green, red, alpha";
	// A blur has no colour to set, so the call must leave the filter and the list as they are.
	Menu.SetColorFilter("btn_ok", 1, 0xFFFFFFFFu);
	EXPECT_EQ(button->m_effect->m_filters[1].blur_x, 3.0f);
	EXPECT_EQ(button->m_effect->m_filters.size(), 2);
}

TEST_F(MovieHandle, MembersAndLocalsReachTheMovie)
{
	// The script property counts in percent, so 50 reads back as an alpha of 0.5.
	Menu.SetMember("btn_ok", "_alpha", 50);
	EXPECT_FLOAT_EQ(Menu.GetAlpha(Menu.Find("btn_ok")), 0.5f);
	Menu.SetMember("_root", "greeting", "hello");
	swf::as_value read;
	ASSERT_TRUE(Menu.GetFlashRoot()->get_member("greeting", &read));
	EXPECT_STREQ(read.to_string(), "hello");
	Menu.SetLocalVariable("near", "count", swf::as_value(3.0));
	swf::as_environment* environment = Menu.Find("near")->get_environment();
	const int slot = environment->find_local("count", true);
	ASSERT_GE(slot, 0);
	EXPECT_EQ(environment->local_value(slot).to_number(), 3.0);
	// The result tells whether the target character was found, not whether a handler ran: an
	// unknown path gives false, a known clip without that handler gives true.
	EXPECT_FALSE(Menu.InvokeASCallback("nothing", "onPress", nullptr, 0));
	EXPECT_TRUE(Menu.InvokeASCallback("btn_ok", "no_such_handler", nullptr, 0));
	EXPECT_TRUE(Listener.take().empty());
}
} // namespace

namespace
{
TEST_F(MovieHandle, ATextureReplacesAClipButNeverTheRoot)
{
	zaz::video::ITexture* texture = Driver->addTexture(zaz::core::dimension2d<zaz::s32>(8, 8), "menu_handle_texture");
	ASSERT_NE(texture, nullptr);
	swf::character* replacement = Menu.SetTexture("near", texture);
	ASSERT_NE(replacement, nullptr);
	// The new character takes over the name and place of the clip, so a pointer found before the
	// call no longer stands for "near".
	EXPECT_EQ(Menu.Find("near"), replacement);
	EXPECT_FALSE(replacement->is(swf::SPRITE_INSTANCE));
	EXPECT_EQ(Menu.SetTexture("_root", texture), nullptr);
	EXPECT_EQ(Menu.SetTexture("label", texture), nullptr) << "a text field is not a clip";
	// The refused calls must leave the tree alone: "far" still hangs below the same root.
	EXPECT_EQ(Menu.Find("far")->get_parent(), Menu.GetFlashRoot());
}

TEST_F(MovieHandle, ForcingTexturesMakesEveryBitmapOfTheContextsMovies)
{
	fixtures::SwfLossless bitmap;
	bitmap.id = 60;
	bitmap.width = 2;
	bitmap.height = 2;
	// Four bytes for each of the 2 x 2 pixels make 16.
	bitmap.data = std::vector<uint8_t>(16, 0xFF);
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.defineBitsLossless(bitmap, 36).showFrame().end();
	RudezeRA pictures;
	pictures.Load(write_movie("pictures.swf", movie.fws()).c_str(), nullptr);
	ASSERT_TRUE(pictures.IsLoaded());
	swf::movie_def_impl* definition = pictures.GetRoot()->get_movie_definition();
	ASSERT_EQ(definition->get_bitmap_info_count(), 1);
	EXPECT_EQ(definition->get_bitmap_info(0)->get_texture(), nullptr) << "made on first use";
	// Neither an Update nor a Render has run on this handle, so the texture found afterwards can
	// only come from this call.
	RudezeRA::ForceTexturesToVRAM(false, nullptr);
	EXPECT_NE(definition->get_bitmap_info(0)->get_texture(), nullptr);
	pictures.Unload(); // before the layer and the driver go
}
} // namespace
