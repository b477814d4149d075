// The heads-up display's movie: the clips it binds, the game events of a run turned into the movie's calls,
// control visibility, the dialog narrator, and pause and resume.
#include "hud/HudTestSupport.h"

#include "DemoContent.h"
#include "audio/SoundManager.h"
#include "support/QuietSoundManager.h"
#include "hud/HudEventRouter.h"

#include "display/rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace hud_test;

namespace
{
// Row i here pairs with row i of FIELDS below: the first is the clip's name in the movie, the
// second the HudMenu member that must hold it. "mc_thumb", for instance, goes with m_DPadVisual
// and "btn_dpad" with m_DPadTouch. A clip added to one list needs its partner at the same place in
// the other, or the binding test compares the wrong pair.
const char* const BOUND[] = {"mc_hud",  "btn_menu", "mc_map", "btn_map", "mc_thumb",      "btn_dpad",      "mc_pad",
                             "mc_btn_a", "mc_btn_b", "mc_bar", "mc_left_side", "mc_right_side", "btn_start"};

// Pointers to members, so that one loop can read the fields from whichever HUD it is given. They
// are weak pointers: the HUD refers to the clips without keeping them alive.
swf::weak_ptr<swf::character> HudMenu::*const FIELDS[] = {
	&HudMenu::m_touchClip, &HudMenu::m_btnMenu,  &HudMenu::m_btnMapVisual, &HudMenu::m_btnMap,
	&HudMenu::m_DPadVisual, &HudMenu::m_DPadTouch, &HudMenu::m_DPadAnim,   &HudMenu::m_buttonA,
	&HudMenu::m_buttonB,   &HudMenu::m_balance,  &HudMenu::m_balanceLeft,  &HudMenu::m_balanceRight,
	&HudMenu::m_buttonChallenge};

using HudMovie = HudTest;
} // namespace

// Checks the state right after Init(): first the bound clips, then the exact list of movie calls
// in order, then the variables those calls rely on. A call added to Init(), or moved within it,
// has to be reflected in the list.
TEST_F(HudMovie, InitBindsEveryClipAndPreparesTheMovie)
{
	// Built directly instead of through makeHud(), so that the static pointer can be checked
	// between the constructor and Init(): construction alone registers the HUD.
	hud = std::make_unique<RecordingHud>();
	EXPECT_EQ(HudMenu::m_hudMenu, hud.get());
	ASSERT_TRUE(hud->Init());
	RudezeRA* fx = hud->m_swfMenu->m_menuFX;
	for (size_t i = 0; i < std::size(BOUND); ++i)
	{
		swf::character* ch = (*hud).*FIELDS[i];
		ASSERT_NE(ch, nullptr) << BOUND[i];
		EXPECT_EQ(std::string(ch->m_name.c_str()), BOUND[i]);
	}
	EXPECT_EQ(fx->GetContext(), hud->m_touchClip);
	// Each entry is the function's name, a colon, then its arguments joined by commas. Nothing
	// after the colon means that the call carried no arguments; the values then travel in the
	// movie's variables, which are checked below.
	EXPECT_EQ(hud->take(), (std::vector<std::string>{"localizedText:", "reset_hud:", "show_timer:", "push_hiScore:",
	                                                 "replaceVPad:"}));
	// The knob rests where the movie placed it, in pixels; the stick's radius is half its area's width.
	EXPECT_EQ(hud->m_idleX, 20);
	EXPECT_EQ(hud->m_idleY, 20);
	// In twips, 20 to the pixel: 500 is a radius of 25 pixels, so this movie's stick area is 50
	// pixels wide.
	EXPECT_EQ(hud->m_maxIntensity, 500);
	EXPECT_EQ(hud->member("timerValue"), "0:00");
	EXPECT_EQ(hud->member("showTimer"), "0");
	EXPECT_EQ(hud->member("VPadCoorX"), "90");
	EXPECT_EQ(hud->member("VPadCoorY"), "230");
	EXPECT_EQ(hud->member("currentLanguage"), "EN");
	EXPECT_EQ(hud->member("hiScore"), "0") << "free ride shows the skater's best score";
	EXPECT_TRUE(hud->m_resetDPad);

	// The destructor has to clear the static pointer, or code that reaches the HUD through it
	// would use a destroyed object.
	hud.reset();
	EXPECT_EQ(HudMenu::m_hudMenu, nullptr);
}

// Runs Init() under the four combinations of the two switches. The music flag matters only while
// the game's own music is used; otherwise neither call may be made, whatever the flag says.
TEST_F(HudMovie, TheMusicPanelIsOfferedOnlyWithTheGamesOwnMusicAndFollowsItsSwitch)
{
	test_support::QuietSoundManager quiet;
	SoundManager& sounds = quiet.sounds();
	// The other flags stay as they were through the cases, and the whole word is put back at the
	// end.
	const int savedFlags = sounds.m_flags;
	struct Case
	{
		bool gameMusic;
		bool musicOff;
		const char* call; // null: neither
	};
	const Case cases[] = {
		{true, false, "enableMusicPlayer:"},
		{true, true, "disableMusicPlayer:"},
		{false, true, nullptr},
		{false, false, nullptr},
	};
	for (const Case& c : cases)
	{
		Application::s_gameMusicUsed = c.gameMusic;
		// Sets or clears the single music bit and leaves the rest of the saved flags alone.
		sounds.m_flags = c.musicOff ? (savedFlags | SoundManager::k_musicDisabled) : (savedFlags & ~SoundManager::k_musicDisabled);
		// A fresh HUD for each case, because the choice is made during Init().
		RecordingHud h;
		ASSERT_TRUE(h.Init());
		const std::vector<std::string> calls = h.take();
		// The two calls are looked for separately, so that a case expecting neither also fails if
		// one of them turns up. Their place among Init()'s other calls is not checked here.
		const bool enabled = std::find(calls.begin(), calls.end(), "enableMusicPlayer:") != calls.end();
		const bool disabled = std::find(calls.begin(), calls.end(), "disableMusicPlayer:") != calls.end();
		EXPECT_EQ(enabled, c.call != nullptr && std::string(c.call) == "enableMusicPlayer:") << c.gameMusic << c.musicOff;
		EXPECT_EQ(disabled, c.call != nullptr && std::string(c.call) == "disableMusicPlayer:") << c.gameMusic << c.musicOff;
		EXPECT_EQ(h.member("isOS30available"), "0");
	}
	sounds.m_flags = savedFlags;
}

// Leaves out one clip at a time and expects Init() to fail, to name the clip on stderr and to keep
// nothing it had already bound.
TEST_F(HudMovie, AMovieWithoutOneOfTheClipsIsRefusedWhole)
{
	for (const char* name : BOUND)
	{
		if (std::string(name) == "mc_hud")
			continue; // every other clip lives under it
		MovieOptions options;
		options.missing = name;
		// The movie is written again before each Init(), since that is when the HUD loads it.
		app.write("Tricks.swf", tricks_movie(options));
		RecordingHud hud;
		testing::internal::CaptureStderr();
		EXPECT_FALSE(hud.Init()) << name;
		EXPECT_NE(testing::internal::GetCapturedStderr().find(name), std::string::npos) << name;
		EXPECT_EQ(hud.m_swfMenu, nullptr) << name;
		// Holds whichever clip is missing: even without "btn_start", the last of the list, the
		// stick's area must not stay bound. A half-bound HUD would get past a check of one field
		// and fail on another.
		EXPECT_EQ(hud.m_DPadTouch, nullptr) << name;
		hud.Update(); // a refused movie leaves a HUD that does nothing
		hud.ShowControls(false);
		hud.Push_move(327683, 10, false);
	}
	// Starts like an uncompressed SWF of version 8, but what follows is no valid movie. The escape
	// ends at 08 because "g" is not a hexadecimal digit.
	app.write("Tricks.swf", std::string("FWS\x08garbage"));
	RecordingHud broken;
	// Captured only to keep the expected complaint out of the test's output; its text is not
	// compared.
	testing::internal::CaptureStderr();
	EXPECT_FALSE(broken.Init());
	testing::internal::GetCapturedStderr();
}

// Raises each event on the bus with a router in between, then compares the movie calls it caused.
// Effects that no call shows, such as variables and flags, are checked in the switch below by the
// event's id.
TEST_F(HudMovie, GameEventsOfARunCallTheMovie)
{
	// A text id holds its table in the upper 16 bits and the entry in the lower: 131080 is 2 *
	// 65536 + 8, which the expected call shows as "menu8". In the same way 327683 is 5 * 65536 +
	// 3, shown as "trick3". The two rows with title 0 add nothing to the call. These arrays are
	// captured by reference, so they must outlive the table of cases.
	int titles[4] = {131080, 131081, 0, 0};
	int difficulties[4] = {0, 2, 0, 0};
	bool done[4] = {true, false, false, false};
	int ids[4] = {3, 4, 0, 0};
	const char rows[5][128] = {"a", "b", "c", "d", "e"};
	// Event 24 turns this into two texts, the name from entry 5 and the description from the next
	// one, 6.
	fake.skater.m_challengeNameId = 5;
	fake.skater.m_highestScore = 42;

	const struct
	{
		int id;
		std::function<void(EventManager&)> raise;
		// The complete list in order. An empty list means that the event calls no movie function,
		// though it may still change a variable or the HUD's state, as events 43, 57 and 65 do.
		std::vector<std::string> calls;
	} cases[] = {
		{14, [](EventManager& b) { b.raise(EvTrickDone(327683, 100, false)); }, {"start_combo:", "push_move:", "push_score:"}},
		{15, [](EventManager& b) { b.raise(EvTrickMultBonus(2.0f, 1.0f)); }, {"bonus:"}},
		{16, [](EventManager& b) { b.raise(EvTimedTrickFinish()); }, {}},
		{17, [](EventManager& b) { b.raise(EvTrickCompleted(5)); }, {"landed_trick:", "push_hiScore:"}},
		{18, [](EventManager& b) { b.raise(EvTrickBail()); }, {"bail:"}},
		{19, [](EventManager& b) { b.raise(EvTrickPause()); }, {}},
		{20, [](EventManager& b) { b.raise(EvTrickResetScore()); }, {"push_hiScore:"}},
		{21, [](EventManager& b) { b.raise(EvTrickResume()); }, {}},
		{22, [](EventManager& b) { b.raise(EvBalanceInit(2, 3, 4)); }, {"f_show_balance:"}},
		{23, [](EventManager& b) { b.raise(EvBalanceDeinit()); }, {"f_hide_balance:"}},
		{24, [](EventManager& b) { b.raise(SignalEvent<24>()); }, {"show_introChallenge:", "display_btn_challenge:"}},
		{25, [](EventManager& b) { b.raise(EvHideChallengeButton()); }, {"hide_introChallenge:", "hide_btn_challenge:"}},
		{26, [](EventManager& b) { b.raise(EvShowDialogHud()); }, {"display_dialog_hud:", "init_moveList:"}},
		{27, [](EventManager& b) { b.raise(EvHideDialogHud()); }, {"hide_dialog_hud:", "push_hiScore:"}},
		{28, [](EventManager& b) { b.raise(EvShowDialog(0, 1, "Hello")); }, {"display_dialog:"}},
		{29, [](EventManager& b) { b.raise(EvShowPrevPage()); }, {"display_dialog:"}},
		{30, [](EventManager& b) { b.raise(EvShowNextPage()); }, {"display_dialog:"}},
		{32, [&](EventManager& b) { b.raise(EvShowChallenge(131082, titles, difficulties, done, ids)); },
		 {"call_challenge_scr1:menu10,menu8,easy,true,menu9,hard,false", "init_moveList:"}},
		{33, [](EventManager& b) { b.raise(EvShowChallengeDesc(131083, "12 pts", 1)); },
		 {"call_challenge_scr2:menu11,12 pts,menu232"}},
		{34, [&](EventManager& b) { b.raise(EvShowChallengeTrickList(rows, true)); },
		 {"init_chal_tricklist:", "init_moveList:", "create_tricklist:a,b,c,d,e,true"}},
		{35, [&](EventManager& b) { b.raise(EvRemoveChallengeTrickList(2, rows, false, true)); },
		 {"remove_tricklist:2", "create_tricklist:a,b,c,d,e,false"}},
		{36, [](EventManager& b) { b.raise(EvHideChallengeTrickList()); }, {"exit_chal_tricklist:"}},
		{37, [](EventManager& b) { b.raise(EvRefreshChallengeTrickList()); }, {"init_chal_tricklist:", "create_tricklist:"}},
		{38, [](EventManager& b) { b.raise(EvInitChallengeControls(1, "A", "", "jump")); }, {"switch_controls:1,A,null,jump"}},
		{39, [](EventManager& b) { b.raise(EvUpdateChallengeMove(2, "kickflip")); }, {"switch_move:2,kickflip"}},
		{40, [](EventManager& b) { b.raise(EvInitChallengeObjective()); }, {"init_chal_objectives:"}},
		{41, [](EventManager& b) { b.raise(EvDeinitChallengeObjective()); }, {"exit_chal_objectives:"}},
		{42, [](EventManager& b) { b.raise(EvCreateChallengeObjective("T", "S", "1/3")); }, {"create_chal_objective:T,S,1/3"}},
		{43, [](EventManager& b) { b.raise(SignalEvent<43>()); }, {}},
		{44, [](EventManager& b) { b.raise(SignalEvent<44>()); }, {"f_display_objective_txt:"}},
		{45, [](EventManager& b) { b.raise(EvHideObjectives()); }, {}},
		{46, [](EventManager& b) { b.raise(EvUpdateAlert()); }, {}},
		{47, [](EventManager& b) { b.raise(EvShowAlert()); }, {"display_alert:"}},
		{48, [](EventManager& b) { b.raise(EvHideAlert()); }, {"hide_alert:"}},
		{49, [](EventManager& b) { b.raise(EvShowScore()); }, {"show_scoreboard:", "push_score:"}},
		{50, [](EventManager& b) { b.raise(EvHideScore()); }, {"hide_scoreboard:"}},
		{51, [](EventManager& b) { b.raise(EvShowUnlockedItem(-1, 3)); }, {"show_unlocked:characters"}},
		{52, [](EventManager& b) { b.raise(EvHideUnlockedItem()); }, {"hide_unlocked:"}},
		{53, [](EventManager& b) { b.raise(EvShowUnlockedTrophy(2)); }, {"show_trophy:Trophy!,menu193,3"}},
		{54, [](EventManager& b) { b.raise(EvHideUnlockedTrophy()); }, {"hide_trophy:"}},
		{55, [](EventManager& b) { b.raise(EvTimer(75)); }, {"show_timer:"}},
		{56, [](EventManager& b) { b.raise(EvHideTimer()); }, {}},
		{57, [](EventManager& b) { b.raise(EvShowTutorialHud()); }, {}},
		{58, [](EventManager& b) { b.raise(EvShowTutorialText(4, 0, "t", 0, "title", 2, true, false)); },
		 {"display_new_tutorial:4"}},
		{59, [](EventManager& b) { b.raise(EvHideTutorialHud()); }, {"hide_new_tutorial:"}},
		{60, [](EventManager& b) { b.raise(EvReduceTutorialHud()); }, {"reduce_new_tutorial:"}},
		{61, [](EventManager& b) { b.raise(EvShowSkipTutorial()); }, {"show_skip:"}},
		{62, [](EventManager& b) { b.raise(EvHideSkipTutorial()); }, {"hide_skip:"}},
		{63, [](EventManager& b) { b.raise(EvShowMapIcon()); }, {"desactivateTutorial:"}},
		{64, [](EventManager& b) { b.raise(EvHideMapIcon()); }, {"activateTutorial:"}},
		{65, [](EventManager& b) { b.raise(EvPauseGame()); }, {}},
		{66, [](EventManager& b) { b.raise(EvResumeGame()); }, {}},
	};
	for (const auto& c : cases)
	{
		// A new HUD for each event, so that a combo, a timer or hidden controls left by one case
		// cannot alter the calls of the next.
		RecordingHud& h = makeHud();
		// Lives for this turn of the loop only, so it is gone before makeHud() replaces the HUD it
		// was given.
		HudEventRouter router(h, bus);
		c.raise(bus);
		// Can be read at once because the bus delivers the event before raise() returns.
		EXPECT_EQ(h.take(), c.calls) << "event " << c.id;
		switch (c.id)
		{
		case 14:
			EXPECT_EQ(h.member("moveName"), "trick3");
			EXPECT_EQ(h.member("tempScore"), "100");
			break;
		case 22:
			EXPECT_EQ(h.member("balance_ori"), "vert");
			EXPECT_EQ(h.m_balanceLeft->get_current_frame(), 3);
			EXPECT_EQ(h.m_balanceRight->get_current_frame(), 4);
			break;
		case 26:
			EXPECT_FALSE(h.m_bControlsVisible);
			EXPECT_TRUE(h.m_resetDPad);
			break;
		case 27:
			EXPECT_EQ(h.member("hiScore"), "42");
			EXPECT_EQ(h.m_challengeScore, -1);
			break;
		case 28:
			EXPECT_EQ(h.member("narrator"), "sally");
			EXPECT_EQ(h.member("dialog_txt"), "Hello");
			EXPECT_EQ(router.GetDialogPageFlags(), 0) << "a short dialog opens on its only page";
			break;
		case 24:
			EXPECT_EQ(h.member("cat_challenge"), "area5");
			EXPECT_EQ(h.member("desc_challenge"), "area6");
			break;
		case 43:
			EXPECT_EQ(h.member("txt_objective"), "");
			break;
		case 55:
			EXPECT_EQ(h.m_previousTimer, 75);
			EXPECT_EQ(h.member("tutActive"), "false");
			break;
		case 57:
			EXPECT_EQ(h.member("tutActive"), "true");
			EXPECT_TRUE(h.m_resetButtons);
			break;
		case 65:
			EXPECT_TRUE(h.m_isPaused);
			EXPECT_TRUE(fake.skater.m_isTutorialPaused);
			break;
		}
		// The fake skater is shared by all the cases, and event 65 sets this flag; cleared here,
		// it does not reach the next one.
		fake.skater.m_isTutorialPaused = false;
	}
}

// These events carry the right id but not the class with the data. The router must check the class
// before it reads any field, since a cast on the id alone would read members that are not there.
TEST_F(HudMovie, AnEventRaisedAsAnotherClassIsIgnored)
{
	RecordingHud& h = makeHud();
	HudEventRouter router(h, bus);
	bus.raise(SignalEvent<EventId::EvTrickDone>());
	bus.raise(SignalEvent<EventId::EvShowChallenge>());
	EXPECT_TRUE(h.take().empty());
}

// The tutorial flag is read when visibility changes, not at each call. The steps are: hide, show
// within the tutorial, then show again outside it.
TEST_F(HudMovie, ControlVisibilityFollowsTheTutorialOnlyOnAChange)
{
	RecordingHud& h = makeHud();
	h.ShowControls(false);
	for (swf::character* c : {h.m_buttonA, h.m_buttonB, h.m_DPadVisual, h.m_DPadAnim, h.m_DPadTouch, h.m_btnMap,
	                          h.m_btnMapVisual})
		EXPECT_FALSE(c->get_visible()) << c->m_name.c_str();
	fake.skater.m_isInTutorial = true;
	h.ShowControls(true);
	EXPECT_TRUE(h.m_buttonA->get_visible());
	EXPECT_FALSE(h.m_btnMapVisual->get_visible()) << "the map picture stays hidden in the tutorial";
	fake.skater.m_isInTutorial = false;
	h.ShowControls(true);
	// The controls are already visible, so this second ShowControls(true) does nothing and the end
	// of the tutorial goes unnoticed. To bring the map picture back through this method, the
	// controls would have to be hidden first.
	EXPECT_FALSE(h.m_btnMapVisual->get_visible()) << "no change, nothing is touched";
}

// Indexes outside the list, negative or too large, fall back to "radio" instead of reading past
// its ends.
TEST_F(HudMovie, DialogNarratorByIndex)
{
	RecordingHud& h = makeHud();
	const struct
	{
		int index;
		const char* narrator;
	} cases[] = {{0, "mike"}, {-3, "radio"}, {7, "jenny"}, {8, "radio"}, {9, "radio"}, {1000, "radio"}};
	// Captured around the whole loop, because an index without a picture is reported on stderr;
	// afterwards only the report for 9 is looked for.
	testing::internal::CaptureStderr();
	for (const auto& c : cases)
	{
		h.SetDialogImage(c.index);
		EXPECT_EQ(h.member("narrator"), c.narrator) << c.index;
	}
	EXPECT_NE(testing::internal::GetCapturedStderr().find("narrator picture 9"), std::string::npos);
}

TEST_F(HudMovie, PauseStopsTheSkatersAnimatorsAndResumeMovesTheTimedMove)
{
	RecordingHud& h = makeHud();
	h.m_startPauseTime = 0;
	// A speed other than the normal 1, so that restoring the saved value can be told from simply
	// setting it back to 1.
	zaz::os::Timer::setSpeed(0.5f);
	h.Push_move(327683, 50, true); // timed, starts now (100000)
	TestClock::s_now = 101000;
	h.PauseGame();
	EXPECT_TRUE(h.m_isPaused);
	EXPECT_FLOAT_EQ(h.m_savePauseAnimationSpeed, 0.5f);
	TestClock::s_now = 104000;
	// Changed during the pause, so that ResumeGame() has to bring back the saved 0.5 itself.
	zaz::os::Timer::setSpeed(0.0f);
	h.ResumeGame();
	EXPECT_FALSE(h.m_isPaused);
	EXPECT_FLOAT_EQ(zaz::os::Timer::getSpeed(), 0.5f);
	// The pause lasted from 101000 to 104000, so the start moves by 3000, from 100000 to 103000.
	// The move has then still used up just the 1000 it had run before the pause.
	EXPECT_EQ(h.m_currentTrickStartTime, 103000u) << "the three paused seconds do not count";
	// The timer's speed is global and would otherwise carry over into later tests.
	zaz::os::Timer::setSpeed(1.0f);
}

namespace
{
//! Writes down each preload as "<source> <font> <size> <glow x>x<glow y>".
class PreloadingHud : public RecordingHud
{
public:
	void Preload(RudezeRA&, const PreloadCall& call) override
	{
		// Indexed by the call's source, so the order must follow that enumeration's values.
		const char* const sources[] = {"latin", "digits", "kana"};
		// A negative vertical glow means the same as the horizontal one: glow 2 with glowY -1 is
		// written "2x2", while glow 3 with glowY 0 stays "3x0".
		const int glowY = call.glowY >= 0 ? call.glowY : call.glow;
		calls.push_back(std::string(sources[call.source]) + " " + call.font + " " + std::to_string(call.size) + " " +
		                std::to_string(call.glow) + "x" + std::to_string(glowY));
	}
	std::vector<std::string> calls;
};
} // namespace

// Compares the preloads as an ordered list, so a font, size or glow added to the HUD's preloading
// has to be added here at its place.
TEST_F(HudMovie, TheHudsGlyphsArePreloadedByLanguage)
{
	PreloadingHud h;
	ASSERT_TRUE(h.Init());
	h.PreloadAllGlyphs();
	const std::vector<std::string> latin = {
		"latin Capture it 14 0x0", "latin francisc 16 0x0",   "latin Capture it 16 0x0", "latin Capture it 14 2x2",
		"latin francisc 18 0x0",   "latin Capture it 18 0x0", "latin francisc 16 2x2",   "latin Capture it 16 2x2",
		"latin francisc 18 2x2",   "latin Capture it 18 2x2", "latin francisc 20 0x0",   "latin Capture it 20 0x0",
		"latin francisc 25 0x0",   "latin Capture it 25 0x0", "latin francisc 20 2x2",   "latin Capture it 20 2x2",
		"latin francisc 25 2x2",   "latin Capture it 25 2x2", "latin francisc 25 3x3",   "latin Capture it 25 3x3",
		"digits francisc 36 0x0",  "digits francisc 36 2x2"};
	EXPECT_EQ(h.calls, latin);

	h.calls.clear();
	// With language 5 the kana list replaces both the latin and the digit preloads. The
	// application object is shared, so the language is set back right after the call.
	Application::GetInstance().m_gameLanguage = 5;
	h.PreloadAllGlyphs();
	Application::GetInstance().m_gameLanguage = 0;
	EXPECT_EQ(h.calls, (std::vector<std::string>{"kana mplus-1c-regular 16 0x0", "kana mplus-1c-regular 18 0x0",
	                                             "kana mplus-1c-regular 20 0x0", "kana mplus-1c-regular 18 3x0",
	                                             "kana mplus-1c-regular 20 3x0", "kana mplus-1c-regular 16 2x0",
	                                             "kana mplus-1c-regular 18 2x0"}));
}

// Loads the demo's own movie instead of the fixture's and follows the stick through rest, touch
// and drag. At rest and after the touch, the place the game computes with must match the place on
// the screen.
TEST_F(HudMovie, TheDemoDataMovieServesTheHud)
{
	const DemoFolder demo = DemoContent::build();
	// Only the movie is taken from the demo; the other files stay those of the fixture.
	for (const auto& file : demo.files())
		if (file.first == "Tricks.swf")
			app.write(file.first, file.second);
	RecordingHud h;
	ASSERT_TRUE(h.Init());
	// Half of 80 pixels is 40, or 800 twips.
	EXPECT_EQ(h.m_maxIntensity, 800) << "an 80-pixel stick area";
	EXPECT_EQ(h.m_idleX, 28) << "the knob in the middle of the stick";
	swf::character* area = h.m_DPadTouch;
	swf::character* pad = h.m_DPadAnim;
	// Where the game measures the stick's area (in its parent's coordinates) and where the screen shows the
	// stick's base, in pixels.
	const auto measured = [&] {
		// The bounds come in twips; dividing by 20 gives pixels.
		swf::rect r;
		area->get_bound(&r);
		return std::vector<float>{r.m_x_min / 20, r.m_y_min / 20, r.m_x_max / 20, r.m_y_max / 20};
	};
	const auto seen = [&] {
		swf::rect local, r;
		pad->get_bound(&local);
		// Goes through the parent's world matrix, so an offset or scale on any clip above the
		// stick shows up here but not in measured().
		r.enclose_transformed_rect(pad->get_parent()->get_world_matrix(), local);
		return std::vector<float>{r.m_x_min / 20, r.m_y_min / 20, r.m_x_max / 20, r.m_y_max / 20};
	};
	// Its "replaceVPad" centres the stick on the rest place (90, 230).
	EXPECT_EQ(measured(), (std::vector<float>{50, 190, 130, 270}));
	EXPECT_EQ(seen(), measured()) << "the stick is drawn where the game measures it";

	// A touch in the stick's half moves the stick under it: from the area at (50, 190), half size 40, the
	// centre goes to 200 - trunc(110 / 40) = 198 and 150 - trunc(-80 / 40) = 152.
	press(0, 200, 150);
	// The touches have to be passed on first, so that the HUD's update in the same frame already
	// sees the press.
	touches->update(16);
	h.Update();
	// The 110 is 200 - (50 + 40) and the -80 is 150 - (190 + 40), the touch's distance from the
	// old centre. Around the new centre (198, 152), 40 pixels to each side give these edges.
	EXPECT_EQ(measured(), (std::vector<float>{158, 112, 238, 192}));
	EXPECT_EQ(seen(), measured()) << "the stick is drawn where the game measures it";
	// Dragged to (230, 150): 32 pixels right of the centre and 2 above it, of a 40-pixel radius.
	touches->touchMoved(TouchScreenBase::Point(230, 150), 0);
	touches->update(16);
	h.Update();
	EXPECT_TRUE(h.m_touchingDPad);
	// The square root of 1028 is about 32.06, and over the radius of 40 that is an intensity of
	// about 0.80.
	EXPECT_NEAR(h.m_intensity, std::sqrt(32.0 * 32.0 + 2.0 * 2.0) / 40.0, 1e-5);
	// The angle is counted from straight up and is negative to the right: about -1.51 radians
	// here, a little short of a quarter turn.
	EXPECT_NEAR(h.m_angle, -std::atan2(32.0, 2.0), 1e-5);
}
