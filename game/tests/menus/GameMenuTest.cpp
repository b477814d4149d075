// The menu base's common FS commands, sent by a stub movie's own functions, and the loading screen's
// progress frames, tips and the textures it makes as it starts.
#include "menus/MenuTestSupport.h"

#include "avm/as_value.h"
#include "base/rt_file.h"
#include "core/Application.h"
#include "core/Random.h"
#include "DemoContent.h"
#include "data/FileManager.h"
#include "display/character.h"
#include "fixtures/ResourceMapWriter.h"
#include "fixtures/StringTableWriter.h"
#include "menus/GameMenu.h"
#include "menus/LoadingMenu.h"
#include "display/bitmap_info.h"
#include "player/movie_def_impl.h"
#include "player/root.h"
#include "script/ISoundManager.h"
#include "text/StringMgr.h"
#include "text/SwfHostHooks.h"

#include "ITexture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using menu_test::placed;

namespace
{
//! Writes down the sound calls the commands make.
class RecordingSounds : public ISoundManager
{
public:
	// The loop flag only picks the prefix, so a plain play and a loop of id 7 are told apart as
	// "play 7" and "loop 7" in one ordered list.
	int playEx(int resId, const zaz::core::vector3df*, bool loop, float, int, float, void (*)()) override
	{
		calls.push_back((loop ? "loop " : "play ") + std::to_string(resId));
		return 0;
	}
	// A test makes a sound count as already playing by storing its resource id in `playing`;
	// nothing in this class changes that field by itself.
	bool IsSoundPlaying(int resId, int) override { return resId == playing; }
	bool IsSoundExtPlaying(const char*, int) override { return false; }
	void stop(int resId, int) override { calls.push_back("stop " + std::to_string(resId)); }
	void stopAllSounds(int, bool) override { calls.push_back("stop all"); }
	void stopSoundsExtentions(const char*, int) override {}
	void StopAllSFX(const char*, int) override {}
	void SetVolume(int, float) override {}
	void PlayRandomBGM(float, bool) override { calls.push_back("random bgm"); }
	void PauseAllBGM(const char*) override {}
	void ResumeAllBGM(int) override {}
	void StopPlayingWinLoseBGM(int, int) override {}
	int FindPlayingBGMId() override { return -1; }
	void SetPausedBGMId(int) override {}

	// Kept in order of arrival. The tests compare the whole list, so an extra call fails them just
	// as a missing one does.
	std::vector<std::string> calls;
	int playing = -1;
};

//! The names of the stub movie's root functions, each sending one FS command with one argument.
const struct
{
	const char* function;
	// The spelling varies on purpose across the rows: "playsound" and "PlaySound", "cmd_GetString"
	// and "GetString" are each expected to reach the same command.
	const char* command;
	// Passed on as it stands, so the command has to parse it: "menu::ADD_ALL" must find ADD_ALL in
	// the table written as "MENU".
	const char* argument;
} k_senders[] = {
	{"play_click", "playsound", "click.wav"},     {"play_none", "PlaySound", "none.wav"},
	{"loop_bgm", "PlayLoop", "BGM1.ogg"},         {"loop_click", "PlayLoop", "click.wav"},
	{"stop_click", "StopSound", "click.wav"},     {"stop_all", "StopAllSound", ""},
	{"lang_jp", "SetLanguage", "jp"},             {"lang_xx", "SetLanguage", "XX"},
	{"get_add_all", "cmd_GetString", "menu::ADD_ALL"}, {"get_absent", "GetString", "MENU::NOTHING"},
	{"get_nopair", "GetString", "MENU"},          {"upper", "toUpper", "\xC3\xA9t\xC3\xA9 \xC3\xA7" "a \xE2\x82\xAC\xC3\xBF \xE3\x83\x83" "2"},
	{"accents", "removeAccent", "\xC3\xA9t\xC3\xA9 \xC3\xB1 \xE2\x82\xAC\xC3\x89"},
	{"invert", "toggleYInvert", ""},              {"orient_bad", "SetOrientation", "sideways"},
	{"orient_normal", "SetOrientation", "normal"}, {"music_1", "setMusicType", "1"},
	{"music_0", "setMusicType", "0"},             {"orient_auto", "SetOrientation", "Auto"},
};

// Turns each row of k_senders into a function of the movie's root, so a test triggers a command by
// calling the function by name, the way a real menu's script would send it.
std::vector<uint8_t> command_movie()
{
	fixtures::Avm1Assembler code;
	for (const auto& s : k_senders)
	{
		fixtures::Avm1Assembler body;
		// The "FSCommand:" prefix makes Flash hand the request to the host instead of opening an
		// address. The row play_click becomes getURL("FSCommand:playsound", "click.wav").
		body.getUrl(std::string("FSCommand:") + s.command, s.argument);
		// The body is assembled apart and wrapped in a function, so loading the movie only defines
		// it; the command goes out when the function is called.
		code.defineFunction(s.function, {}, body);
	}
	// The stage is given in twips, 20 to a pixel: 9600 x 6400 is 480 x 320 pixels.
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	// Tag 12 holds actions and belongs to the frame that the next showFrame closes, so it has to
	// come first for the functions to exist from frame one.
	movie.tag(12, code.block()).showFrame().end();
	return movie.fws();
}

//! A menu over the stub movie that passes every command to the base.
class StubMenu : public GameMenu, public RudezeRA::EventListener
{
public:
	// The menu registers itself as the movie's listener, which is how a command sent by the script
	// comes back to OnFSCommand below. The SwfMenu is owned here and deleted in the destructor.
	explicit StubMenu(const std::string& path) { m_swfMenu = new SwfMenu(path.c_str(), this, nullptr); }
	~StubMenu() override { delete m_swfMenu; }
	void OnEvent(RudezeRA::Event&) override {}
	// The qualified name is needed: an unqualified call would come back to this override without
	// end.
	void OnFSCommand(const char* command, const char* argument) override { GameMenu::OnFSCommand(command, argument); }
	// Reads a variable of the movie as text. "<absent>" keeps a variable that can't be read apart
	// from one holding an empty string, which GetString is expected to leave for an unknown name.
	std::string member(const char* name)
	{
		swf::as_value value;
		return getFlashVariable(name, &value) ? value.to_string() : "<absent>";
	}
};

// Sends commands from the stub movie through StubMenu into GameMenu, then looks at what they leave
// behind: recorded sound calls, movie variables, application settings and the saved profile.
class MenuCommands : public GameMenuTest
{
protected:
	void SetUp() override
	{
		GameMenuTest::SetUp();
		// A few bytes are enough, since RecordingSounds notes the resource id and decodes no
		// audio.
		app.write("click.wav", "RIFF");
		app.write("BGM1.ogg", "OggS");
		app.write("text.EN.bin", fixtures::StringTableWriter().table("MENU").add("ADD_ALL", "Add all").bytes());
		app.write("text.JP.bin", fixtures::StringTableWriter().table("MENU").add("ADD_ALL", "\xE5\x85\xA8\xE9\x83\xA8").bytes());
		// Built from the folder once the sounds and string files are in it, and before
		// FileManager::Init, as the ids and the string loading below rely on it.
		app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
		FileManager::Init();
		strings.SetLoadAllTable(true);
		ASSERT_TRUE(strings.SetLanguage(English));
		// The static pointer refers to a member of this fixture, so TearDown has to clear it
		// before the fixture goes.
		GameMenu::s_soundManager = &sounds;
		// Application is a single instance that outlives the test, and several tests change its
		// language; TearDown puts this value back.
		saved = Application::GetInstance().m_gameLanguage;
		menu = std::make_unique<StubMenu>(write_movie("stub.swf", command_movie()));
	}
	void TearDown() override
	{
		// The menu goes first, while the sound service and the file manager it was used with are
		// still in place.
		menu.reset();
		GameMenu::s_soundManager = nullptr;
		Application::GetInstance().m_gameLanguage = saved;
		FileManager::Destroy();
		GameMenuTest::TearDown();
	}

	// A fatal assertion leaves only this helper, so a test carries on with its next line after a
	// failed send; the function's name in the message tells which one failed.
	void send(const char* function) { ASSERT_EQ(menu->CallFlashFunction(function), 1) << function; }
	// Looks the id up by name so that no test depends on the numbers the map hands out. Valid only
	// between FileManager::Init and Destroy.
	int id(const char* name) const { return FileManager::s_mgr->_GetId(name); }

	StringMgr strings;
	RecordingSounds sounds;
	std::unique_ptr<StubMenu> menu;
	int saved = 0;
};
} // namespace

TEST_F(MenuCommands, SoundCommandsReachTheSoundServiceByResourceId)
{
	send("play_click");
	// No none.wav was written, so this send must leave no entry in the list.
	send("play_none");
	// From here the click counts as playing, and the next play_click must add nothing. The later
	// loop_click is still expected to get through with the same id.
	sounds.playing = id("click.wav");
	send("play_click");
	send("loop_bgm");
	send("loop_click");
	send("stop_click");
	send("stop_all");
	const std::string click = std::to_string(id("click.wav"));
	// Seven sends give five entries: the absent file and the repeated click drop out, and the loop
	// of BGM1.ogg arrives as a request for random music, without its id.
	EXPECT_EQ(sounds.calls, (std::vector<std::string>{"play " + click, "random bgm", "loop " + click, "stop " + click,
	                                                   "stop all"}));
}

TEST_F(MenuCommands, SetLanguageSwitchesTheStringsAndRewritesTheProfile)
{
	// The unknown code goes first because the valid one writes the profile, after which its
	// absence could no longer be checked.
	send("lang_xx");
	EXPECT_EQ(strings.getCurrentLanguage(), English);
	EXPECT_FALSE(app.exists("gameprofile.sav")) << "an unknown code saves nothing";

	send("lang_jp");
	EXPECT_EQ(strings.getCurrentLanguage(), Japanese);
	EXPECT_STREQ(strings.GetString("MENU", "ADD_ALL"), "\xE5\x85\xA8\xE9\x83\xA8");
	EXPECT_EQ(Application::GetInstance().m_gameLanguage, 5);
	EXPECT_EQ(menu->member("currentLanguage"), "JP");
	// The language is the profile's second option, after the 20-byte header and the orientation.
	const std::string profile = app.read("gameprofile.sav");
	ASSERT_EQ(profile.size(), 500u);
	// The language 5 as a little-endian 32-bit integer. The explicit length 4 keeps the zero
	// bytes, at which a plain literal would be cut off.
	EXPECT_EQ(profile.substr(24, 4), std::string("\x05\x00\x00\x00", 4));
}

TEST_F(MenuCommands, GetStringAnswersInRetval)
{
	send("get_add_all");
	EXPECT_EQ(menu->member("retval"), "Add all");
	// Sent between the two others so that retval still holds the earlier answer and an unwanted
	// write would show.
	send("get_nopair");
	EXPECT_EQ(menu->member("retval"), "Add all") << "without \"::\" nothing happens";
	send("get_absent");
	EXPECT_EQ(menu->member("retval"), "");
}

TEST_F(MenuCommands, TextConversionsWorkOnWholeCharacters)
{
	send("upper");
	// é to É; ç and ÿ have no capital by this rule; the three-byte euro sign and kana are left whole (the
	// kana's last byte and the digit after it are no pair to turn into a capital).
	EXPECT_EQ(menu->member("tempo_text"), "\xC3\x89T\xC3\x89 \xC3\xA7" "A \xE2\x82\xAC\xC3\xBF \xE3\x83\x83" "2");

	send("accents");
	EXPECT_EQ(menu->member("curr_titre_challenge"), "\xC3\xA9t\xC3\xA9 \xC3\xB1 \xE2\x82\xAC\xC3\x89") << "English: unchanged";
	// The command follows this setting and not the StringMgr, whose language stays English
	// throughout the test.
	Application::GetInstance().m_gameLanguage = French;
	send("accents");
	// The literal is split before the last "b" because a hex escape takes in every hex digit that
	// follows, and "b" is one.
	EXPECT_EQ(menu->member("curr_titre_challenge"), "ete b \xE2\x82\xAC" "b");
}

TEST_F(MenuCommands, OptionCommandsChangeTheSettingsAndSaveTheProfile)
{
	Application& game = Application::GetInstance();
	const int invert = game.m_balanceInvertY;
	const Application::EOrientationStyle orientation = game.m_orientationStyle;
	const bool musicUsed = Application::s_gameMusicUsed;
	// Starting values that make each effect visible: Auto differs from the "normal" sent later,
	// and with the flag off the first music_0 has something to switch.
	game.m_orientationStyle = Application::ORI_STYLE_AUTO;
	Application::s_gameMusicUsed = false;

	send("orient_bad");
	EXPECT_EQ(game.m_orientationStyle, Application::ORI_STYLE_AUTO);
	ASSERT_TRUE(app.exists("gameprofile.sav")) << "saved all the same";
	send("orient_normal");
	EXPECT_EQ(game.m_orientationStyle, Application::ORI_STYLE_NORMAL);
	// Options after the 20-byte header: orientation, language, inverted balance.
	EXPECT_EQ(app.read("gameprofile.sav").substr(20, 4), std::string(4, '\0'));
	send("orient_auto");
	EXPECT_EQ(game.m_orientationStyle, Application::ORI_STYLE_AUTO);
	// Auto is stored as 1 and normal as 0, each in four little-endian bytes.
	EXPECT_EQ(app.read("gameprofile.sav").substr(20, 4), std::string("\x01\0\0\0", 4));

	send("invert");
	EXPECT_EQ(game.m_balanceInvertY, -invert);
	// Offset 28 is the 20-byte header plus two options of four bytes. Only the low byte is
	// compared, so -1 is expected as 0xFF.
	EXPECT_EQ(app.read("gameprofile.sav")[28], char(-invert));
	send("invert");
	EXPECT_EQ(game.m_balanceInvertY, invert);

	send("music_1");
	EXPECT_FALSE(Application::s_gameMusicUsed);
	send("music_0");
	send("music_0");
	EXPECT_TRUE(Application::s_gameMusicUsed);
	EXPECT_EQ(sounds.calls, std::vector<std::string>{"random bgm"}) << "only the first switches";
	EXPECT_EQ(menu->member("musicType"), "0");

	// MenuCommands restores only the language in its own TearDown, so the settings changed here
	// are put back by the test.
	game.m_balanceInvertY = invert;
	game.m_orientationStyle = orientation;
	Application::s_gameMusicUsed = musicUsed;
}

namespace
{
//! "./Loader.swf": the clip "mc_anim_loading" of 101 stopped frames and a root "id_tip" of 3.
std::vector<uint8_t> loader_movie()
{
	fixtures::Avm1Assembler stop;
	// Action 0x07 is Stop. With it on each frame the clip stays where it is put, and the frame
	// read back is the one the loading screen chose.
	stop.op(0x07);
	fixtures::SwfWriter progress(8, {}, 12.0, 101);
	// 101 frames make one for each whole percent from 0 to 100.
	for (int frame = 0; frame < 101; ++frame)
		progress.tag(12, stop.block()).showFrame();
	fixtures::Avm1Assembler tip;
	// Action 0x1D sets a variable, taking the value and then the name off the stack, hence the
	// name is pushed first.
	tip.push({fixtures::Avm1Assembler::str("id_tip"), fixtures::Avm1Assembler::f32(3.0f)}).op(0x1D);
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.defineSprite(5, 101, progress).placeObject2(placed(5, 1, "mc_anim_loading"));
	movie.tag(12, tip.block()).showFrame().end();
	return movie.fws();
}

class LoadingScreen : public GameMenuTest
{
protected:
	void SetUp() override
	{
		GameMenuTest::SetUp();
		RegisterSwfHostHooks();
		// Tests that need another movie write over this name before they call Init.
		app.write("Loader.swf", loader_movie());
	}
	void TearDown() override
	{
		// The open function is shared by the whole process, so it is cleared for the tests that
		// follow.
		swf::rt_file::set_open_func(nullptr);
		GameMenuTest::TearDown();
	}
};
} // namespace

TEST_F(LoadingScreen, ProgressPicksTheFrameAndTipsComeFromTheSharedSeed)
{
	LoadingMenu loading;
	EXPECT_EQ(LoadingMenu::m_LoadingMenu, &loading);
	loading.Init();
	ASSERT_NE(loading.m_swfMenu, nullptr);
	ASSERT_TRUE(loading.m_swfMenu->m_menuFX->IsLoaded());
	EXPECT_EQ(loading.m_swfMenu->m_maxTouchInput, 0);
	swf::as_value tip;
	ASSERT_TRUE(loading.getFlashVariable("id_tip", &tip));
	EXPECT_EQ(tip.to_number(), 3.0) << "the movie's own tip until one is picked";

	swf::character* progress = loading.m_swfMenu->m_menuFX->Find("mc_anim_loading");
	ASSERT_NE(progress, nullptr);
	// Init alone doesn't set the flag; it turns true with the updates below, and stays false when
	// the movie lacks the clip.
	EXPECT_FALSE(loading.m_isInitialized);
	// Pairs of percent and expected frame, held between 2 and 100: 0, 1 and -5 give 2, and 150
	// gives 100. The step from 150 to -5 also shows that the clip can go back.
	const int frames[][2] = {{0, 2}, {1, 2}, {57, 57}, {99, 99}, {100, 100}, {150, 100}, {-5, 2}};
	for (const auto& f : frames)
	{
		loading.Update(f[0]);
		EXPECT_EQ(progress->get_current_frame(), f[1]) << f[0] << "%";
	}
	EXPECT_TRUE(loading.m_isInitialized);

	Random::s_seed = 0;
	loading.SetRandomTip();
	ASSERT_TRUE(loading.getFlashVariable("id_tip", &tip));
	// 177149 is 6 * 29524 + 5, so the tip is 6, the highest of the range 1 to 6. The new seed is
	// the very number the tip is taken from.
	EXPECT_EQ(tip.to_number(), 1 + 177149 % 6);
	EXPECT_EQ(Random::s_seed, 177149);
	loading.SetNoTip();
	ASSERT_TRUE(loading.getFlashVariable("id_tip", &tip));
	// Zero lies outside 1 to 6, so it can't be mistaken for a picked tip.
	EXPECT_EQ(tip.to_number(), 0.0);

	loading.Deinit();
	EXPECT_EQ(loading.m_swfMenu, nullptr);
}

TEST_F(LoadingScreen, AMovieWithoutTheProgressClipStillAdvances)
{
	fixtures::SwfWriter bare(8, {0, 9600, 0, 6400}, 12.0, 1);
	bare.showFrame().end();
	app.write("Loader.swf", bare.fws());
	LoadingMenu loading;
	loading.Init();
	loading.Update(50);
	// Without the clip there is no frame to pick, and Update has to get through all the same.
	EXPECT_FALSE(loading.m_isInitialized);
}

// The loading screen shows while the game is busy loading: its pictures get their textures as it starts, not at the
// first frames it shows. Only its own movie's: a movie of the shared context keeps making its own on first use.
TEST_F(LoadingScreen, ItsPicturesHaveTheirTexturesBeforeItsFirstFrame)
{
	// Makes a movie that defines a picture but never places it, so drawing could not be what
	// creates its texture. The width tells the two movies apart: 4 for the loader, 2 for the
	// other.
	auto pictureMovie = [](uint16_t width) {
		fixtures::SwfLossless bitmap;
		bitmap.id = 60;
		bitmap.width = width;
		bitmap.height = 2;
		// Four bytes a pixel over two rows: a width of 4 takes 32 bytes.
		bitmap.data = std::vector<uint8_t>(size_t(4 * width * 2), 0xFF);
		fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
		movie.defineBitsLossless(bitmap, 36).showFrame().end();
		return movie.fws();
	};
	app.write("Loader.swf", pictureMovie(4));
	app.write("elsewhere.swf", pictureMovie(2));
	RudezeRA elsewhere;
	// Loaded before the loading screen starts, so that a pass over every loaded movie would reach
	// it and fail the last check.
	elsewhere.Load("./elsewhere.swf", nullptr);
	ASSERT_TRUE(elsewhere.IsLoaded());

	LoadingMenu loading;
	loading.Init();
	ASSERT_TRUE(loading.m_swfMenu->m_menuFX->IsLoaded());
	swf::movie_def_impl* own = loading.m_swfMenu->m_menuFX->GetRoot()->get_movie_definition();
	ASSERT_EQ(own->get_bitmap_info_count(), 1);
	zaz::video::ITexture* texture = own->get_bitmap_info(0)->get_texture();
	ASSERT_NE(texture, nullptr) << "made as the screen starts";
	EXPECT_EQ(texture->getOriginalSize(), zaz::core::dimension2d<zaz::s32>(4, 2));
	swf::movie_def_impl* other = elsewhere.GetRoot()->get_movie_definition();
	ASSERT_EQ(other->get_bitmap_info_count(), 1);
	EXPECT_EQ(other->get_bitmap_info(0)->get_texture(), nullptr) << "another context's movie is left alone";
	loading.Deinit();
	elsewhere.Unload();
}

TEST_F(LoadingScreen, TheDemoDataLoaderAndTextsServeTheGame)
{
	const DemoFolder demo = DemoContent::build();
	for (const auto& file : demo.files())
		app.write(file.first, file.second);
	// LoadingScreen doesn't start the file manager, so this test does so once the demo files are
	// written, and destroys it at the end.
	FileManager::Init();
	LoadingMenu loading;
	loading.Init();
	swf::character* progress = loading.m_swfMenu->m_menuFX->Find("mc_anim_loading");
	ASSERT_NE(progress, nullptr);
	loading.Update(57);
	EXPECT_EQ(progress->get_current_frame(), 57);
	EXPECT_EQ(progress->get_frame_count(), 101);

	StringMgr strings;
	// None serves as the end mark of the languages and is not loaded itself.
	for (int language = English; language < None; ++language)
	{
		strings.SetLoadAllTable(true);
		ASSERT_TRUE(strings.SetLanguage(TypeLanguage(language))) << LANGUAGE_NAMES[language];
		EXPECT_NE(strings.GetString("MENU", "ADD_ALL"), nullptr) << LANGUAGE_NAMES[language];
		// The id has to be the same in every language, 1 << 16 or 65536, so that an id stays good
		// after a change of language.
		EXPECT_EQ(strings.GetStringId("LOADING", "TITLE"), 1 << 16) << LANGUAGE_NAMES[language];
	}
	FileManager::Destroy();
}
