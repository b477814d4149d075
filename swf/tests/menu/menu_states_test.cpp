// The menu state stack: screens bound to clips, shown and hidden with their labels, their statuses and
// notifications, and events, FS commands and updates routed to the shown screens.
#include "menu_test_support.h"

#include "menu/MenuFX.h"

#include <gtest/gtest.h>

using menu_test::MenuLayerTest;
using menu_test::placed;
typedef std::vector<std::string> lines;

namespace
{
// One log for all the screens, so a test can check the order of calls between screens as well as
// within one. It is global and outlives a test, hence the clearing in SetUp.
lines g_calls;

// A state that does nothing but log each notification as its own name followed by the call, such
// as "main enter".
class screen : public MenuFX::State
{
public:
	explicit screen(const char* name) : MenuFX::State(name) {}
	void OnInit() override { note("init"); }
	void OnEnter() override { note("enter"); }
	void OnExit() override { note("exit"); }
	void OnActivate() override { note("activate"); }
	void OnDeactivate() override { note("deactivate"); }
	void Update(int) override { note("update"); }
	void OnEvent(RudezeRA::Event& e) override { note(std::string("event ") + e.characterName); }
	void OnFSCommand(const char* command, const char*) override { note(std::string("fs ") + command); }

private:
	void note(const std::string& what) { g_calls.push_back(std::string(GetName()) + " " + what); }
};

//! A screen's timeline: stopped at 0, "show" (1, stopped), a "hide" animation (2) that stops at 3, and,
//! with focus labels, "focus_in" (4) and "focus_out" (5), both stopped. It holds the button "btn_in".
fixtures::SwfWriter screen_timeline(bool focus_labels)
{
	fixtures::Avm1Assembler stop;
	// 0x07 is the SWF stop action.
	stop.op(0x07);
	// The declared frame count has to match the showFrame calls below: four, or six with the focus
	// labels.
	fixtures::SwfWriter t(8, {}, 12.0, focus_labels ? 6 : 4);
	t.placeObject2(placed(10, 1, "btn_in")).tag(12, stop.block()).showFrame();
	t.frameLabel("show").tag(12, stop.block()).showFrame();
	// No stop here, so a screen sent to "hide" plays on from frame 2 to 3 and halts there.
	t.frameLabel("hide").showFrame();
	t.tag(12, stop.block()).showFrame();
	if (focus_labels)
	{
		t.frameLabel("focus_in").tag(12, stop.block()).showFrame();
		t.frameLabel("focus_out").tag(12, stop.block()).showFrame();
	}
	return t;
}

std::vector<uint8_t> screens_movie()
{
	fixtures::SwfWriter movie(8, {0, 9600, 0, 6400}, 12.0, 1);
	movie.tag(2, menu_test::square_shape(1, 1000, 255, 0, 0));
	movie.defineSprite(10, 6, menu_test::button_timeline());
	// "main" and "options" are two instances of sprite 50, so each holds its own "btn_in". "bare"
	// uses the variant without focus labels, and "btn_free" sits on the root outside the screens.
	movie.defineSprite(50, 6, screen_timeline(true)).defineSprite(51, 4, screen_timeline(false));
	movie.placeObject2(placed(50, 1, "main")).placeObject2(placed(50, 2, "options"));
	movie.placeObject2(placed(51, 3, "bare")).placeObject2(placed(10, 4, "btn_free", 4000, 4000));
	movie.showFrame().end();
	return movie.fws();
}

class MenuStates : public MenuLayerTest
{
protected:
	void SetUp() override
	{
		MenuLayerTest::SetUp();
		g_calls.clear();
		load(Menu, write_movie("screens.swf", screens_movie()));
		ASSERT_TRUE(Menu.IsLoaded());
		// The screens are initialised in the order of this list, which the check below depends on.
		MenuFX::State* all[] = {&Main, &Options, &Bare};
		Menu.RegisterStates(all, 3);
		EXPECT_EQ(g_calls, (lines{"main init", "options init", "bare init"}));
		// Drops the init lines, so each test sees only the calls it causes.
		g_calls.clear();
	}

	int frame_of(MenuFX::State& s) { return s.GetClip()->get_current_frame(); }

	MenuFX Menu;
	// A screen is bound to the clip of the same name, so these names must match the instance names
	// placed in screens_movie.
	screen Main{"main"};
	screen Options{"options"};
	screen Bare{"bare"};
};

TEST_F(MenuStates, RegistrationHidesTheClipsAndRefusesAMissingOne)
{
	EXPECT_FALSE(Main.GetClip()->get_visible());
	EXPECT_FALSE(Bare.GetClip()->get_visible());
	screen ghost("ghost");
	// Registering a single state without a clip is refused and leaves no entry. The list form
	// further down behaves differently: it keeps the state, and GetState finds it.
	EXPECT_FALSE(Menu.RegisterState(&ghost, nullptr));
	EXPECT_EQ(Menu.GetState("ghost"), nullptr);
	EXPECT_EQ(Menu.GetState("Main"), nullptr) << "names match with case";
	EXPECT_EQ(Menu.GetState("options"), &Options);
	Menu.PushMenu("ghost");
	EXPECT_EQ(Menu.GetCurrentState(), nullptr);
	EXPECT_TRUE(g_calls.empty());

	// Registered in a list, a screen without its clip is kept but never shown.
	screen lost("lost");
	MenuFX::State* list[] = {&lost};
	Menu.RegisterStates(list, 1);
	EXPECT_EQ(Menu.GetState("lost"), &lost);
	Menu.PushMenu("main");
	g_calls.clear();
	// Both calls must turn the screen down before they touch the stack. Otherwise "main" would
	// have logged a deactivate.
	Menu.PushMenu("lost");
	Menu.SwitchMenu("lost");
	EXPECT_EQ(Menu.GetCurrentState(), &Main);
	EXPECT_TRUE(g_calls.empty()) << "the shown screen is not left for it";
}

TEST_F(MenuStates, PushCoversAndPopReveals)
{
	Menu.PushMenu("main");
	EXPECT_EQ(g_calls, (lines{"main enter", "main activate"}));
	EXPECT_EQ(Main.GetStatus(), MenuFX::State::STATUS_SHOWN);
	EXPECT_TRUE(Main.GetClip()->get_visible());
	EXPECT_EQ(frame_of(Main), 1);
	g_calls.clear();

	Menu.PushMenu("options");
	// The covered screen is deactivated before the new one enters, but gets no exit, because it
	// stays in the stack.
	EXPECT_EQ(g_calls, (lines{"main deactivate", "options enter", "options activate"}));
	EXPECT_EQ(Main.GetStatus(), MenuFX::State::STATUS_COVERED);
	EXPECT_EQ(frame_of(Main), 5) << "focus_out";
	EXPECT_EQ(Options.GetStatus(), MenuFX::State::STATUS_SHOWN);
	EXPECT_EQ(Menu.GetContext(), Options.GetClip());
	EXPECT_TRUE(Menu.IsStateInStack(&Main));
	g_calls.clear();

	Menu.PopMenu();
	// The popped screen is deactivated and exits before the one below is activated. "main" gets no
	// second enter, since it never left.
	EXPECT_EQ(g_calls, (lines{"options deactivate", "options exit", "main activate"}));
	EXPECT_EQ(Options.GetStatus(), MenuFX::State::STATUS_HIDDEN);
	EXPECT_EQ(frame_of(Options), 2) << "hide";
	EXPECT_EQ(Main.GetStatus(), MenuFX::State::STATUS_REVEALED);
	EXPECT_EQ(frame_of(Main), 4) << "focus_in";
	EXPECT_EQ(Menu.GetCurrentState(), &Main);
	EXPECT_EQ(Menu.GetContext(), Main.GetClip());
}

TEST_F(MenuStates, AScreenWithoutFocusLabelsIsHiddenWhenCoveredAndShownWhenRevealed)
{
	Menu.PushMenu("bare");
	Menu.PushMenu("main");
	// Without "focus_out" the push falls back on "hide", so the status is hidden rather than
	// covered. The screen is still in the stack, which is why the pop can bring it back through
	// "show" at frame 1.
	EXPECT_EQ(Bare.GetStatus(), MenuFX::State::STATUS_HIDDEN);
	EXPECT_EQ(frame_of(Bare), 2) << "hide";
	Menu.PopMenu();
	EXPECT_EQ(Bare.GetStatus(), MenuFX::State::STATUS_REVEALED);
	EXPECT_EQ(frame_of(Bare), 1) << "show";
}

TEST_F(MenuStates, SwitchReplacesTheTopAndOnAnEmptyStackShows)
{
	Menu.SwitchMenu("main");
	EXPECT_EQ(Menu.GetCurrentState(), &Main);
	EXPECT_EQ(Main.GetStatus(), MenuFX::State::STATUS_SHOWN);
	g_calls.clear();
	Menu.SwitchMenu("options");
	// Unlike a push, a switch makes the old screen exit, and takes it off the stack before the new
	// one enters.
	EXPECT_EQ(g_calls, (lines{"main deactivate", "main exit", "options enter", "options activate"}));
	EXPECT_EQ(Main.GetStatus(), MenuFX::State::STATUS_HIDDEN);
	EXPECT_EQ(frame_of(Main), 2);
	EXPECT_FALSE(Menu.IsStateInStack(&Main));
	// The switch left only "options" in the stack, so a single pop empties it and the context goes
	// back to the movie's root.
	Menu.PopMenu();
	EXPECT_EQ(Menu.GetCurrentState(), nullptr);
	EXPECT_EQ(Menu.GetContext(), Menu.GetFlashRoot());
	g_calls.clear();
	Menu.PopMenu(); // an empty stack: nothing to pop
	EXPECT_TRUE(g_calls.empty());
}

TEST_F(MenuStates, PopAllEmptiesTheStackWithoutAnimations)
{
	Menu.PushMenu("main");
	Menu.PushMenu("options");
	g_calls.clear();
	Menu.PopAll();
	// The screens exit from the top down with no deactivate calls. As "hide" is not played either,
	// "main" remains at frame 5, where being covered had put it.
	EXPECT_EQ(g_calls, (lines{"options exit", "main exit"}));
	EXPECT_EQ(Menu.GetCurrentState(), nullptr);
	EXPECT_EQ(Menu.GetContext(), Menu.GetFlashRoot());
	EXPECT_EQ(Main.GetStatus(), MenuFX::State::STATUS_HIDDEN);
	EXPECT_EQ(frame_of(Main), 5) << "still where the push left it";
}

TEST_F(MenuStates, EventsGoToTheScreenHoldingTheCharacterAndCommandsToTheTop)
{
	Menu.PushMenu("main");
	Menu.PushMenu("options");
	g_calls.clear();
	// Both screens hold a "btn_in", so the search is limited to the clip of "main". That screen is
	// covered, yet it gets the event because the button lies inside it.
	RudezeRA::Event inside(RudezeRA::EVENT_CLICKED, Menu.Find("btn_in", Main.GetClip()), 0);
	ASSERT_NE(inside.ch, nullptr);
	Menu.SendEvent(inside);
	// This button is in no screen, so its event goes to the top one. A null character is handled
	// the same way in the last check.
	RudezeRA::Event outside(RudezeRA::EVENT_CLICKED, Menu.Find("btn_free"), 0);
	Menu.SendEvent(outside);
	Menu.FSCommand("back", "");
	// Each button's "on_clicked" handler then echoes an FS command, which the top screen gets.
	EXPECT_EQ(g_calls,
	          (lines{"main event btn_in", "options fs as", "options event btn_free", "options fs as", "options fs back"}));
	EXPECT_EQ(Menu.GetStateHandler(nullptr), &Options);
}

TEST_F(MenuStates, StickyFocusFocusesAShownScreensButtonAndRestoresItOnPop)
{
	Menu.SetInputBehavior(RudezeRA::INPUT_STICKY_FOCUS);
	Menu.PushMenu("main");
	// Kept to compare by address, since the button in "options" has the same name.
	swf::character* mainButton = Menu.Find("btn_in", Main.GetClip());
	EXPECT_EQ(Menu.GetFocus(0), mainButton);
	Menu.PushMenu("options");
	EXPECT_EQ(Menu.GetFocus(0), Menu.Find("btn_in", Options.GetClip()));
	Menu.PopMenu();
	EXPECT_EQ(Menu.GetFocus(0), mainButton) << "the focus main had when it was covered";
}

TEST_F(MenuStates, UpdateHidesAScreenOnceItsHideAnimationStops)
{
	Menu.PushMenu("main");
	Menu.SwitchMenu("options");
	g_calls.clear();
	// One update plays "main" from frame 2 to 3, where its animation stops, and the next one hides
	// it. Having been switched out, it gets no Update call of its own.
	Menu.Update(84, false);
	EXPECT_EQ(g_calls, (lines{"options update"}));
	EXPECT_EQ(frame_of(Main), 3);
	Menu.Update(84, false);
	EXPECT_FALSE(Main.GetClip()->get_visible());
	EXPECT_TRUE(Options.GetClip()->get_visible());
}

TEST_F(MenuStates, AHiddenScreenStaysWhileAClickRunsAnywhere)
{
	// The root's movie never stops playing, so a click selected on it runs until a press elsewhere drops it.
	Menu.SetFocus(Menu.GetFlashRoot(), 0);
	Menu.UpdateInput(RudezeRA::KEY_SELECT, 0);
	ASSERT_EQ(Menu.GetController(0)->clicked, Menu.GetFlashRoot());
	Menu.PushMenu("main");
	Menu.SwitchMenu("options");
	// Three updates are one more than the test above needed to hide the screen, so if it is still
	// visible, the pending click is what holds it.
	for (int frame = 0; frame < 3; ++frame)
		Menu.Update(84, false);
	EXPECT_EQ(frame_of(Main), 3) << "its hide animation has stopped";
	EXPECT_TRUE(Main.GetClip()->get_visible());
	// A press near the movie's far corner drops the pending click. The next update is then free to
	// hide the screen.
	RudezeRA::Cursor press = menu_test::touch(470, 310, 1);
	Menu.UpdateCursor(press, 0);
	ASSERT_EQ(Menu.GetController(0)->clicked, nullptr);
	Menu.Update(84, false);
	EXPECT_FALSE(Main.GetClip()->get_visible());
}
} // namespace
