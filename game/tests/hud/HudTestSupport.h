// Test support of the heads-up display: a stand-in "./Tricks.swf" whose root functions echo their names and
// arguments, a fake of the world, skater and challenge, a clock the tests move, and the HUD on the real
// OpenGL ES driver with its strings, constants and event bus.
#ifndef GAME_TESTS_HUD_HUD_TEST_SUPPORT_H
#define GAME_TESTS_HUD_HUD_TEST_SUPPORT_H

#include "menus/MenuTestSupport.h"

#include "avm/as_value.h"
#include "base/rt_file.h"
#include "core/Application.h"
#include "data/FileManager.h"
#include "display/character.h"
#include "events/EventManager.h"
#include "events/GameEvents.h"
#include "fixtures/ResourceMapWriter.h"
#include "fixtures/StringTableWriter.h"
#include "hud/HudMenu.h"
#include "hud/IHudGame.h"
#include "text/StringMgr.h"
#include "text/SwfHostHooks.h"

#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "osTimer.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hud_test
{
using menu_test::placed;

//! Every root function the HUD calls; each sends fscommand("echo", "<name>:<arguments joined>").
const char* const ECHO_FUNCTIONS[] = {
	"localizedText", "reset_hud", "show_timer", "push_hiScore", "replaceVPad", "enableMusicPlayer",
	"disableMusicPlayer", "start_combo", "push_move", "push_score", "landed_trick", "bonus", "bail",
	"show_scoreboard", "hide_scoreboard", "display_alert", "hide_alert", "f_display_objective_txt",
	"f_show_balance", "f_hide_balance", "show_skip", "hide_skip", "hide_new_tutorial", "desactivateTutorial",
	"activateTutorial", "init_chal_objectives", "exit_chal_objectives", "exit_chal_tricklist",
	"hide_introChallenge", "hide_btn_challenge", "hide_trophy", "show_introChallenge", "display_btn_challenge",
	"display_dialog_hud", "init_moveList", "hide_dialog_hud", "display_dialog", "call_challenge_scr1",
	"hide_chal_scr1", "call_challenge_scr2", "init_chal_tricklist", "create_tricklist", "remove_tricklist",
	"move_done_tricklist", "switch_move", "switch_controls", "create_chal_objective", "push_timer",
	"display_new_tutorial", "reduce_new_tutorial", "DisplayLeaveTutorial", "exit_challenge_screen",
	"hideSPlayer", "setMusicPlayerStatus", "pushMusic", "show_unlocked", "hide_unlocked", "show_trophy",
};

//! A clip of `frames` stopped frames showing a square of `side` twips in the colour.
inline fixtures::SwfWriter stopped_clip(uint16_t shape, int frames)
{
	fixtures::Avm1Assembler stop;
	stop.op(0x07);
	fixtures::SwfWriter t(8, {}, 12.0, uint16_t(frames));
	t.placeObject2(placed(shape, 1, nullptr)).tag(12, stop.block()).showFrame();
	for (int f = 1; f < frames; ++f)
		t.tag(12, stop.block()).showFrame();
	return t;
}

//! DefineEditText: a word-wrapped multiline device-font field of width x height twips, 12-pixel "Arial".
inline std::vector<uint8_t> dialog_field(uint16_t id, uint16_t font, int32_t width, int32_t height)
{
	fixtures::ByteWriter w;
	w.u16le(id);
	fixtures::BitWriter bits;
	fixtures::SwfWriter::rect(bits, {0, width, 0, height, -1});
	bits.flushTo(w);
	w.u8(0x40 | 0x20 | 0x04 | 0x01).u8(0x00); // word wrap, multiline, colour, font
	w.u16le(font).u16le(240);
	w.u8(255).u8(255).u8(255).u8(255);
	w.cstring(""); // bound to no variable
	return w.data();
}

struct MovieOptions
{
	//! A clip the movie leaves out; null: all are there.
	const char* missing = nullptr;
	//! The stick's touch area "btn_dpad", pixels from its container's origin.
	int stickX = 60;
	int stickY = 180;
	//! The stick's container "mc_stick", pixels from the HUD clip's origin.
	int containerX = 0;
	int containerY = 0;
	//! The HUD clip's place on the screen, pixels.
	int hudX = 0;
	int hudY = 0;
	//! "mc_stick" stops on its first frame and has a second one without "mc_thumb".
	bool stickFrameWithoutThumb = false;
};

//! "./Tricks.swf", 480 x 320. "_root" > "mc_hud" (at options.hudX, hudY) holds the controls: the stick's
//! container "mc_stick" (at options.containerX, containerY) with "btn_dpad" (50 x 50 pixels at options.stickX,
//! stickY), "mc_pad" and "mc_thumb" (at 20, 20), and with options.stickFrameWithoutThumb a second frame without
//! "mc_thumb"; "mc_btn_a" at (400, 250) and "mc_btn_b" at (400, 180), 50 pixels; "btn_menu", "btn_map",
//! "mc_map", "btn_start" along the top; the balance clips; "txt_dialog", 200 x 40 pixels at (100, 60); and
//! "mc_trac", the reward pop-up: a blue 100-pixel square at (190, 110).
inline std::vector<uint8_t> tricks_movie(const MovieOptions& options = MovieOptions())
{
	fixtures::Avm1Assembler code;
	for (const char* name : ECHO_FUNCTIONS)
	{
		fixtures::Avm1Assembler body;
		body.push({fixtures::Avm1Assembler::str("FSCommand:echo"), fixtures::Avm1Assembler::str(std::string(name) + ":"),
		           fixtures::Avm1Assembler::str("arguments")});
		body.op(0x1C).op(0x47); // GetVariable, Add2
		body.action(0x9A, {0});
		code.defineFunction2(name, 1, 0, {}, body); // DefineFunction2: the form that has "arguments"
	}
	code.op(0x07);

	const auto present = [&](const char* name) { return options.missing == nullptr || std::string(options.missing) != name; };
	fixtures::SwfWriter stick(8, {}, 12.0, options.stickFrameWithoutThumb ? 2 : 1);
	if (present("btn_dpad"))
		stick.placeObject2(placed(10, 1, "btn_dpad", options.stickX * 20, options.stickY * 20));
	if (present("mc_pad"))
		stick.placeObject2(placed(11, 2, "mc_pad"));
	// A knob without scripts: a clip with scripts is held by its own script environment until the garbage pass.
	if (present("mc_thumb"))
		stick.placeObject2(placed(options.stickFrameWithoutThumb ? 16 : 12, 3, "mc_thumb", 400, 400));
	if (options.stickFrameWithoutThumb)
	{
		fixtures::Avm1Assembler stop;
		stop.op(0x07);
		stick.tag(12, stop.block()).showFrame().removeObject2(3);
	}
	stick.showFrame();

	struct Child
	{
		uint16_t id;
		const char* name;
		int x, y;
	};
	const Child children[] = {
		{13, "mc_stick", options.containerX, options.containerY}, {10, "mc_btn_a", 400, 250}, {10, "mc_btn_b", 400, 180},
		{10, "btn_menu", 430, 0}, {10, "btn_map", 370, 0}, {12, "mc_map", 370, 0}, {10, "btn_start", 300, 0},
		{14, "mc_bar", 200, 280}, {14, "mc_left_side", 180, 280}, {14, "mc_right_side", 280, 280},
		{40, "txt_dialog", 100, 60}, {15, "mc_trac", 190, 110},
	};
	fixtures::SwfWriter hud(8, {}, 12.0, 1);
	uint16_t depth = 1;
	for (const Child& c : children)
	{
		if (present(c.name))
			hud.placeObject2(placed(c.id, depth, c.name, c.x * 20, c.y * 20));
		++depth;
	}
	hud.showFrame();

	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 30.0, 1);
	movie.setBackgroundColor(0, 0, 0);
	movie.tag(2, menu_test::square_shape(1, 1000, 255, 0, 0));
	movie.tag(2, menu_test::square_shape(2, 2000, 0, 0, 255));
	movie.tag(2, menu_test::square_shape(3, 200, 0, 255, 0));
	movie.defineSprite(10, 6, menu_test::button_timeline());
	movie.defineSprite(11, 2, stopped_clip(3, 2));
	movie.defineSprite(12, 1, stopped_clip(3, 1));
	movie.defineSprite(13, options.stickFrameWithoutThumb ? 2 : 1, stick);
	movie.defineSprite(14, 5, stopped_clip(3, 5));
	movie.defineSprite(15, 1, stopped_clip(2, 1));
	fixtures::SwfWriter knob(8, {}, 12.0, 1);
	knob.placeObject2(placed(3, 1, nullptr)).showFrame();
	movie.defineSprite(16, 1, knob);
	movie.tag(48, menu_test::named_font(4, "Arial"));
	movie.longTag(37, dialog_field(40, 4, 4000, 800));
	movie.defineSprite(20, 1, hud);
	movie.placeObject2(placed(20, 1, "mc_hud", options.hudX * 20, options.hudY * 20));
	movie.tag(12, code.block()).showFrame().end();
	return movie.fws();
}

//! The world, skater and challenge as the HUD sees them, writing down every call.
class FakeGame : public IHudGame
{
public:
	WorldState& World() override { return world; }
	SkaterState* Skater() override { return hasSkater ? &skater : nullptr; }
	zaz::scene::ISceneNode* SkaterRootNode() override { return skaterNode; }
	float GetSpeed() override { return speed; }
	void SaveSkaterConfiguration() override { log("save"); }
	void StartChallenge() override { log("StartChallenge"); }
	void ChallengeRespawn(bool finish) override { log(std::string("ChallengeRespawn ") + (finish ? "1" : "0")); }
	void ResetChallenge() override { log("ResetChallenge"); }
	void ResetCameraPos() override { log("ResetCameraPos"); }
	void deinitChallenge() override { log("deinitChallenge"); }
	void SetChallengeTrickDesc(int pos) override { log("SetChallengeTrickDesc " + std::to_string(pos)); }
	void Respawn(const char* gmap, const char* point) override { log(std::string("Respawn ") + gmap + " " + point); }
	void SkipTutorial() override { log("SkipTutorial"); }
	void goToFirstTutorialBox() override { log("goToFirstTutorialBox"); }
	void resetForTutorial() override { log("resetForTutorial"); }
	void LeaveTutorial(bool finished) override { log(std::string("LeaveTutorial ") + (finished ? "1" : "0")); }
	void LoadAutomat(const char* graph) override { log(std::string("LoadAutomat ") + graph); }
	void FadeOut(float duration, int colour, bool overlay) override
	{
		std::ostringstream s;
		s << "FadeOut " << duration << " " << std::hex << colour << " " << overlay;
		log(s.str());
	}
	void SetCameraAnim(const char* name) override { log(std::string("SetCameraAnim '") + name + "'"); }
	void SetNPCFXAnim(const char* clip) override { log(std::string("NPCFX ") + clip); }
	void StopCaravanShaking() override { log("StopCaravanShaking"); }
	zaz::scene::ISceneManager* WorldSceneManager() override { return worldScene; }
	bool SkaterPosition(zaz::core::vector3df* position) override
	{
		*position = skaterPosition;
		return hasSkater;
	}
	//! Draws the world's scene through the camera, its own camera left active.
	void Render(zaz::scene::ICameraSceneNode* camera, bool optimise) override
	{
		log(std::string("Render ") + (optimise ? "1" : "0"));
		if (worldScene == nullptr)
			return;
		zaz::scene::ICameraSceneNode* active = worldScene->getActiveCamera();
		worldScene->setActiveCamera(camera);
		worldScene->drawAll();
		worldScene->setActiveCamera(active);
	}
	int ChallengeType() override { return challenge; }
	void PauseChallenge() override { log("PauseChallenge"); }
	void ResumeChallenge() override { log("ResumeChallenge"); }
	void AddHighScore(int total) override { log("AddHighScore " + std::to_string(total)); }
	MegaRampState* MegaRamp() override { return challenge == TYPE_MEGA_RAMP ? &megaRamp : nullptr; }
	bool GetTrickCompleted(int pos) override { return pos >= 1 && pos <= 5 && completed[pos - 1]; }
	void ChangeLanguage() override { log("ChangeLanguage"); }
	const char* ObjectiveText() override { return objective.c_str(); }
	GameMenu* InGameMenu() override { return nullptr; }
	zaz::scene::ISceneNode* LoadRewardModel(zaz::scene::ISceneManager* scene, const char* mesh, const char* anim) override
	{
		log(std::string("LoadRewardModel ") + mesh + " " + anim);
		return rewardModel ? rewardModel(scene) : nullptr;
	}

	void log(const std::string& line) { calls.push_back(line); }
	std::vector<std::string> take()
	{
		std::vector<std::string> out;
		out.swap(calls);
		return out;
	}

	WorldState world;
	SkaterState skater;
	MegaRampState megaRamp;
	bool hasSkater = true;
	zaz::scene::ISceneNode* skaterNode = nullptr;
	zaz::scene::ISceneManager* worldScene = nullptr;
	zaz::core::vector3df skaterPosition;
	float speed = 0.0f;
	int challenge = NO_CHALLENGE;
	bool completed[5] = {};
	std::string objective;
	zaz::scene::ISceneNode* (*rewardModel)(zaz::scene::ISceneManager*) = nullptr;
	std::vector<std::string> calls;
};

//! The HUD with the movie's echoes written down ("name:arguments") instead of handled.
class RecordingHud : public HudMenu
{
public:
	RecordingHud() : HudMenu(nullptr) {}
	void OnFSCommand(const char* command, const char* argument) override
	{
		if (std::string(command) == "echo")
			echoes.push_back(argument);
		else if (std::string(command) != "as")
			HudMenu::OnFSCommand(command, argument);
	}
	std::vector<std::string> take()
	{
		std::vector<std::string> out;
		out.swap(echoes);
		return out;
	}
	RudezeRA* fx() { return m_swfMenu != nullptr ? m_swfMenu->m_menuFX : nullptr; }
	std::string member(const char* name)
	{
		swf::as_value value;
		return getFlashVariable(name, &value) ? value.to_string() : "<absent>";
	}
	std::vector<std::string> echoes;
};

//! Writes down the stick and button events of the bus as "name angle intensity" or "button state type".
class EventLog : public IEventReceiver
{
public:
	bool onEvent(const IEvent* e, const EventManager*) override
	{
		std::ostringstream s;
		switch (e->getEventID())
		{
		case EventId::EvStickMove:
			stick(s, "move", static_cast<const EvStickMove&>(*e));
			break;
		case EventId::EvStickReleased:
			stick(s, "released", static_cast<const EvStickReleased&>(*e));
			break;
		case EventId::EvStickPressed:
			stick(s, "pressed", static_cast<const EvStickPressed&>(*e));
			break;
		case EventId::EvVirtualButton:
		{
			const auto* b = static_cast<const EvVirtualButton*>(e);
			s << "button " << b->state << " " << b->type;
			break;
		}
		default:
			s << "event " << e->getEventID();
		}
		lines.push_back(s.str());
		return true;
	}
	std::vector<std::string> take()
	{
		std::vector<std::string> out;
		out.swap(lines);
		return out;
	}
	std::vector<std::string> lines;

private:
	template <class Stick>
	static void stick(std::ostringstream& s, const char* name, const Stick& e)
	{
		s << name << " " << e.angle << " " << e.intensity;
	}
};

//! The clock the HUD reads.
struct TestClock
{
	static inline zaz::u32 s_now = 0;
	static zaz::u32 read() { return s_now; }
};

//! The string ids the HUD looks up by number: (table << 16) | index.
inline std::vector<uint8_t> hud_strings()
{
	fixtures::StringTableWriter w;
	w.table("GAME");
	for (int i = 0; i < 40; ++i)
		w.add("G" + std::to_string(i), i == 28 ? "Go to %s now" : "area" + std::to_string(i));
	w.table("LOADING").add("TITLE", "Loading");
	w.table("MENU");
	for (int i = 0; i < 240; ++i)
		w.add("M" + std::to_string(i), i == 76 + 2 ? "Deck two" : i == 234 ? "Trophy!" : "menu" + std::to_string(i));
	w.add("REWARD_DECK", "New deck: %s").add("REWARD_TITLE", "Reward").add("REWARD_CHARACTERS", "New skater");
	w.add("REWARD_CHAR_TITLE", "Skater");
	w.table("T3").add("X", "x");
	w.table("T4").add("X", "x");
	w.table("TRICKS");
	for (int i = 0; i < 40; ++i)
		w.add("T" + std::to_string(i), (i >= 24 && i <= 35 ? "grind" : "trick") + std::to_string(i));
	return w.bytes();
}

class HudTest : public GameMenuTest
{
protected:
	void SetUp() override
	{
		GameMenuTest::SetUp();
		app.write("system_pycst.bin", fixtures::ConstantTableWriter()
		                                  .group("TouchScreen", {{"MaxInputs", 8}})
		                                  .group("Trophy", {{"ComboGrinder_pts", 500}, {"TeethGrinder_grindLength", 30},
		                                                    {"ZeroGravity_pts", 5000}, {"PopupMessageMinimumDisplayDuration", 2000}})
		                                  .group("MusicPlayer", {{"activeTime", 3}, {"songNameNbSpace", 5}, {"songNameMaxNbChar", 16}})
		                                  .group("Player", {{"respawnFadeOutTime", 300}, {"respawnFadeOutColor", 0x102030}})
		                                  .bytes());
		SwfMenu::s_touchScreen = nullptr;
		touches.reset();
		testing::internal::CaptureStderr();
		constants = std::make_unique<PyDataConstants>(fs, reloader);
		testing::internal::GetCapturedStderr();
		touches = std::make_unique<TouchScreenSDL>(*constants);
		SwfMenu::s_touchScreen = touches.get();

		app.write("Tricks.swf", tricks_movie());
		app.write("text.EN.bin", hud_strings());
		std::ifstream font("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
		app.write("Capture it.ttf", std::string((std::istreambuf_iterator<char>(font)), std::istreambuf_iterator<char>()));
		app.write(FileManager::MAPPING_FILE, fixtures::ResourceMapWriter::fromFolder(app.path("")).bytes());
		FileManager::Init();
		strings.SetLoadAllTable(true);
		ASSERT_TRUE(strings.SetLanguage(English));
		RegisterSwfHostHooks();

		Application& game = Application::GetInstance();
		saved.constants = game.m_pydataConstants;
		saved.bus = game.m_eventManager;
		saved.musicUsed = Application::s_gameMusicUsed;
		game.m_pydataConstants = constants.get();
		game.m_eventManager = &bus;
		Application::s_gameMusicUsed = false;
		std::fill(std::begin(game.m_isTrophyUnlocked), std::end(game.m_isTrophyUnlocked), false);
		for (int id : {EventId::EvStickMove, EventId::EvStickReleased, EventId::EvStickPressed, EventId::EvVirtualButton,
		               EventId::EvHideChallengeTrickList, EventId::EvDeinitChallengeObjective, EventId::EvHideObjectives,
		               EventId::EvShowScore, EventId::EvHideScore, EventId::EvHideUnlockedTrophy})
			bus.attach(id, &events);
		IHudGame::s_game = &fake;
		TestClock::s_now = 100000;
		previousClock = zaz::os::Timer::setRealTimeSource(&TestClock::read);
	}

	void TearDown() override
	{
		hud.reset();
		zaz::os::Timer::setRealTimeSource(previousClock);
		IHudGame::s_game = nullptr;
		Application& game = Application::GetInstance();
		game.m_pydataConstants = saved.constants;
		game.m_eventManager = saved.bus;
		Application::s_gameMusicUsed = saved.musicUsed;
		std::fill(std::begin(game.m_isTrophyUnlocked), std::end(game.m_isTrophyUnlocked), false);
		game.m_unlockedTrophiesQueue.clear();
		swf::rt_file::set_open_func(nullptr);
		FileManager::Destroy();
		GameMenuTest::TearDown();
	}

	//! Makes and initialises the HUD over the movie in the app folder; the echoes of Init are dropped.
	RecordingHud& makeHud()
	{
		hud = std::make_unique<RecordingHud>();
		EXPECT_TRUE(hud->Init());
		hud->take();
		return *hud;
	}

	std::string echo(const char* name, const std::string& arguments = "") { return std::string(name) + ":" + arguments; }

	StringMgr strings;
	EventManager bus;
	EventLog events;
	FakeGame fake;
	std::unique_ptr<RecordingHud> hud;
	zaz::os::Timer::RealTimeSource previousClock = nullptr;
	struct
	{
		PyDataConstants* constants = nullptr;
		EventManager* bus = nullptr;
		bool musicUsed = false;
	} saved;
};
} // namespace hud_test

#endif
