// Touch cursors and keys on a "btn" clip: focus, rollover, press, release and click after the release
// animation, the drag-off sequence, the listener's refusals, and the touch-to-movie mapping of the game's
// turned screen. The driver reports the game's 2D orientation, 270 degrees.
#include "menu_test_support.h"

#include "display/sprite_instance.h"
#include "player/root.h"

#include <gtest/gtest.h>

using menu_test::MenuLayerTest;
using menu_test::recording_listener;
using menu_test::touch;
typedef std::vector<std::string> lines;

namespace
{
// Fixture for the tests below. Each one drives the loaded menu movie, through feed or direct calls
// on Menu, and compares what the listener recorded with an exact list, so the order of events
// counts as much as their presence.
class CursorInput : public MenuLayerTest
{
protected:
	void SetUp() override
	{
		MenuLayerTest::SetUp();
		// The touch positions below assume this orientation. Asserting it here makes a driver that
		// starts out differently fail at once, rather than as touches landing in the wrong place.
		ASSERT_EQ(Driver->getOrthoOrientation(), zaz::video::EOO_270);
		// The listener is attached before the load and is not drained afterwards, so the exact
		// lists in the tests also require that loading sends nothing.
		Menu.SetEventListener(&Listener);
		load(Menu, write_movie("menu.swf", menu_test::menu_movie()));
		Button = Menu.Find("btn_ok");
		ASSERT_NE(Button, nullptr);
	}

	// Sends one cursor state and empties the listener, so the result holds the lines recorded
	// since the last drain. Press and release are not separate calls: a press is button 1
	// following a state of 0, and a release is 0 following 1.
	lines feed(float x, float y, int button, int controller = 0)
	{
		RudezeRA::Cursor c = touch(x, y, button);
		Menu.UpdateCursor(c, controller);
		return Listener.take();
	}

	//! Advances frame by frame until the listener hears something; what it heard and the frames it took.
	lines update_until_heard(int* frames)
	{
		// Ten updates are the limit. If nothing is heard by then, the count ends at 11 and the
		// empty list fails the caller's comparison, so a lost click cannot hang the test.
		for (*frames = 1; *frames <= 10; ++*frames)
		{
			Menu.Update(84, false);
			if (!Listener.lines.empty())
				return Listener.take();
		}
		return {};
	}

	RudezeRA Menu;
	recording_listener Listener;
	swf::character* Button = nullptr;
};

// The button covers movie pixels (100..150, 50..100); (300, 250) is over nothing.
TEST_F(CursorInput, PressAndReleaseOnTheButtonClicksAfterTheReleaseAnimation)
{
	// The rows run in order on the same button, each starting from the state the last one left.
	// Frame 3 is the pressed pose and 4 the start of the release animation.
	struct step
	{
		const char* what;
		float x, y;
		int button;
		lines heard;
		int frame; // the button's frame afterwards
	} const steps[] = {
		{"press", 120, 70, 1,
		 {"GOTFOCUS btn_ok", "fs as on_focus_in", "ROLLOVER btn_ok", "fs as onRollOver", "PRESSED btn_ok", "fs as onPress"}, 3},
		{"held still", 120, 70, 1, {}, 3},
		{"release", 120, 70, 0, {"RELEASED btn_ok", "fs as onRelease"}, 4},
	};
	for (const step& s : steps)
	{
		SCOPED_TRACE(s.what);
		EXPECT_EQ(feed(s.x, s.y, s.button), s.heard);
		EXPECT_EQ(Button->get_current_frame(), s.frame);
	}
	EXPECT_EQ(Menu.GetFocus(0), Button);
	int frames = 0;
	// The click is deferred: the release only moves the button to frame 4, and CLICKED follows
	// from an update once the animation has stopped at frame 5.
	EXPECT_EQ(update_until_heard(&frames), (lines{"CLICKED btn_ok", "fs as on_clicked"}));
	EXPECT_EQ(Button->get_current_frame(), 5) << "heard once the animation stopped at its end";
	Menu.Update(84, false);
	EXPECT_TRUE(Listener.take().empty()) << "one click only";
	EXPECT_EQ(feed(120, 70, 0), lines{}) << "an idle cursor over the focus changes nothing";
}

TEST_F(CursorInput, DraggingOffTheButtonAndReleasingAwayLosesTheFocus)
{
	// The lines of this press are dropped, as the test above already checks them. The drain inside
	// feed lets the first row start from an empty list.
	feed(120, 70, 1);
	// The button stays the drag's target after the cursor has left it: ROLLOUT comes once, DRAGGED
	// with each further move. The focus also outlasts the move away and is lost only on the
	// release, after RELEASED_OUTSIDE.
	struct step
	{
		const char* what;
		float x, y;
		int button;
		lines heard;
	} const steps[] = {
		{"move on the button", 125, 72, 1, {"DRAGGED btn_ok"}},
		{"move off it", 300, 250, 1, {"ROLLOUT btn_ok", "fs as onRollOut", "DRAGGED btn_ok"}},
		{"move further", 310, 260, 1, {"DRAGGED btn_ok"}},
		{"release away", 310, 260, 0,
		 {"RELEASED_OUTSIDE btn_ok", "fs as onReleaseOutside", "LOSTFOCUS btn_ok", "fs as on_focus_out"}},
		{"hover over nothing", 300, 250, 0, {}},
	};
	for (const step& s : steps)
	{
		SCOPED_TRACE(s.what);
		EXPECT_EQ(feed(s.x, s.y, s.button), s.heard);
	}
	EXPECT_EQ(Menu.GetFocus(0), nullptr);
	// Frame 2 rather than 4 shows that a release away from the button does not start the release
	// animation.
	EXPECT_EQ(Button->get_current_frame(), 2) << "focus_out";
	EXPECT_EQ(Menu.GetController(0)->dragged, nullptr);
}

TEST_F(CursorInput, HoveringFocusesAndOverNothingResets)
{
	EXPECT_EQ(feed(120, 70, 0), (lines{"GOTFOCUS btn_ok", "fs as on_focus_in", "ROLLOVER btn_ok", "fs as onRollOver"}));
	// Leaving by an idle cursor loses the focus before the rollout. In the drag above, the rollout
	// came first, because the held button kept the focus.
	EXPECT_EQ(feed(-1, -1, 0), (lines{"LOSTFOCUS btn_ok", "fs as on_focus_out", "ROLLOUT btn_ok", "fs as onRollOut"}));
	// The previous step left nothing focused or rolled over, so the two lists that follow show
	// which event each step brings: the rollover on hovering, the focus with the press. The press
	// does not repeat the rollover.
	Menu.SetInputBehavior(RudezeRA::INPUT_FOCUS_ON_PRESS);
	EXPECT_EQ(feed(120, 70, 0), (lines{"ROLLOVER btn_ok", "fs as onRollOver"})) << "hovering does not focus";
	EXPECT_EQ(feed(120, 70, 1), (lines{"GOTFOCUS btn_ok", "fs as on_focus_in", "PRESSED btn_ok", "fs as onPress"}));
}

TEST_F(CursorInput, StickyFocusPressesAndReleasesTheFocusFromAnywhere)
{
	Menu.SetInputBehavior(RudezeRA::INPUT_STICKY_FOCUS);
	// Focusing by name notifies the listener too, so those lines are drained before the cursor is
	// tested.
	Menu.SetFocus("btn_ok", 0);
	Listener.take();
	EXPECT_EQ(feed(300, 250, 0), lines{}) << "an idle cursor over nothing keeps the focus";
	// The point (300, 250) is over nothing, so the press can only have reached the button through
	// the focus. The release at the same point counts as one on the button and starts its click.
	EXPECT_EQ(feed(300, 250, 1), (lines{"PRESSED btn_ok", "fs as onPress"}));
	EXPECT_EQ(feed(300, 250, 0), (lines{"RELEASED btn_ok", "fs as onRelease"})) << "never released outside";
	EXPECT_EQ(Menu.GetController(0)->clicked, Button);
}

TEST_F(CursorInput, LockWhileClickedIgnoresTheCursorUntilTheClickIsSent)
{
	Menu.SetInputBehavior(RudezeRA::INPUT_LOCK_WHILE_CLICKED);
	feed(120, 70, 1);
	feed(120, 70, 0);
	// The controller holds the clicked character from the release until CLICKED is sent. That span
	// is the lock, so the test must be inside it before it feeds the next press.
	ASSERT_EQ(Menu.GetController(0)->clicked, Button);
	EXPECT_EQ(feed(300, 250, 1), lines{});
	// The press came at x = 300, but the stored cursor still has the release's 120: the call is
	// dropped before it records anything. The stored button state therefore stays 0 as well.
	EXPECT_EQ(Menu.GetController(0)->lastCursor.x, 120.0f) << "not even stored";
	int frames = 0;
	EXPECT_EQ(update_until_heard(&frames), (lines{"CLICKED btn_ok", "fs as on_clicked"}));
	// With the lock gone, the same press is handled. It lands on nothing, so it takes away the
	// focus and the rollover and presses no character.
	EXPECT_EQ(feed(300, 250, 1), (lines{"LOSTFOCUS btn_ok", "fs as on_focus_out", "ROLLOUT btn_ok", "fs as onRollOut"}));
}

TEST_F(CursorInput, ARefusedReleaseAnimatesAndSendsNothing)
{
	feed(120, 70, 1);
	// The refusal is added after the press so that the press itself goes through. The listener is
	// asked before the button animates, which is why frame 3, the focus and the empty clicked slot
	// are all unchanged.
	Listener.refused.insert(RudezeRA::EVENT_CURSOR_RELEASED);
	EXPECT_EQ(feed(120, 70, 0), lines{});
	EXPECT_EQ(Button->get_current_frame(), 3) << "still pressed";
	EXPECT_EQ(Menu.GetFocus(0), Button);
	EXPECT_EQ(Menu.GetController(0)->clicked, nullptr);
}

TEST_F(CursorInput, ARefusedFocusLeavesNothingFocusedAndAConsumedEventCallsNoHandler)
{
	Listener.refused.insert(RudezeRA::EVENT_GOTFOCUS);
	// Refusing the focus does not stop the rollover, which is sent on its own. The button stays at
	// frame 0 because the focus animation depends on the focus being accepted.
	EXPECT_EQ(feed(120, 70, 0), (lines{"ROLLOVER btn_ok", "fs as onRollOver"}));
	EXPECT_EQ(Menu.GetFocus(0), nullptr);
	EXPECT_EQ(Button->get_current_frame(), 0);
	Listener.refused.clear();
	// Consuming differs from refusing: the event is recorded and takes effect, but the clip's own
	// handler is skipped, so the "fs as on_focus_in" line is missing below.
	Listener.consume.insert(RudezeRA::EVENT_GOTFOCUS);
	Menu.SetFocus("btn_ok", 0);
	EXPECT_EQ(Listener.take(), lines{"GOTFOCUS btn_ok"});
}

TEST_F(CursorInput, EdgesNeedAPreviousStateOfZeroAndAPressWithAMoveIsAPress)
{
	// State 2 is neither up nor the pressed state 1. Going from 2 to 1 is no press, since a press
	// needs a previous state of 0, so the next call counts as a move with the button held and
	// gives DRAGGED.
	RudezeRA::Cursor odd = touch(300, 250, 2);
	Menu.UpdateCursor(odd, 0);
	EXPECT_EQ(feed(120, 70, 1),
	          (lines{"GOTFOCUS btn_ok", "fs as on_focus_in", "ROLLOVER btn_ok", "fs as onRollOver", "DRAGGED btn_ok"}))
		<< "button state 2 before: a move, no press";
	// Returns the stored state to 0 away from the button. The next call then both moves the cursor
	// and presses, and the press wins over the drag.
	feed(300, 250, 0);
	Listener.take();
	EXPECT_EQ(feed(130, 80, 1),
	          (lines{"GOTFOCUS btn_ok", "fs as on_focus_in", "ROLLOVER btn_ok", "fs as onRollOver", "PRESSED btn_ok", "fs as onPress"}));
	EXPECT_EQ(Menu.GetController(0)->dragged, nullptr) << "the drag starts with the next move";
}

TEST_F(CursorInput, ADisabledControllerMovesOnlyItsCursorCharacter)
{
	Menu.SetCursor("near", 1);
	Menu.SetControllerEnabled(1, false);
	RudezeRA::Cursor c = touch(120, 70, 1);
	c.angle = 0.5f;
	Menu.UpdateCursor(c, 1);
	EXPECT_TRUE(Listener.take().empty());
	swf::character* pointer = Menu.Find("near");
	// Matrix translations are in twips, 20 to a pixel: 120 x 20 = 2400 across and 70 x 20 = 1400
	// down.
	EXPECT_FLOAT_EQ(pointer->m_matrix->m_[0][2], 2400.0f);
	EXPECT_FLOAT_EQ(pointer->m_matrix->m_[1][2], 1400.0f);
	EXPECT_NEAR(pointer->m_matrix->get_rotation(), 0.5f, 1e-5f);
	// The cursor was sent with button state 1, but a disabled controller does not store it. Only
	// the pointer clip has followed the touch.
	EXPECT_EQ(Menu.GetController(1)->lastCursor.buttonState, 0);
	Menu.SetCursor("nothing", 1);
	EXPECT_EQ(Menu.GetController(1)->cursorCharacter, nullptr);
}

TEST_F(CursorInput, ControllerIndicesOutOfRangeAndAMissingListenerAreHarmless)
{
	RudezeRA::Cursor c = touch(120, 70, 1);
	Menu.UpdateCursor(c, 4);
	Menu.UpdateCursor(c, -1);
	// Had index 7 been accepted, the focus would have sent GOTFOCUS, and the empty list below
	// would fail.
	Menu.SetFocus(Button, 7);
	Menu.UpdateInput(RudezeRA::KEY_SELECT, 9);
	EXPECT_EQ(Menu.GetController(4), nullptr);
	EXPECT_TRUE(Listener.take().empty());
	// Without a listener there is nothing to record, so the focus and the button's frame have to
	// show that the press and release still took effect.
	Menu.SetEventListener(nullptr);
	Menu.UpdateCursor(c, 0);
	EXPECT_EQ(Menu.GetFocus(0), Button);
	c.buttonState = 0;
	Menu.UpdateCursor(c, 0);
	EXPECT_EQ(Button->get_current_frame(), 4) << "released";
}

TEST_F(CursorInput, TouchesMapOnlyThroughBoundsTheTurnedScreenCanHonour)
{
	// Turned 270 degrees, the 480 x 320 movie over bounds of 320 x 480 maps touch pixels 1:1.
	Menu.SetCursor("near", 0);
	RudezeRA::Cursor c = touch(200, 100, 0);
	Menu.UpdateCursor(c, 0);
	EXPECT_FLOAT_EQ(Menu.Find("near")->m_matrix->m_[0][2], 4000.0f);
	EXPECT_FLOAT_EQ(Menu.Find("near")->m_matrix->m_[1][2], 2000.0f);

	// Three bounds the turned screen refuses: half size, shifted by 10 pixels, and empty. The
	// press at (120, 70) would hit the button and move the pointer to 2400 if it were mapped, so
	// silence and an unchanged 4000 show that it was dropped.
	struct bounds_case
	{
		int x, y, w, h;
	} const refused[] = {{0, 0, 160, 240}, {10, 0, 320, 480}, {0, 0, 0, 0}};
	for (const bounds_case& b : refused)
	{
		Menu.SetBounds(b.x, b.y, b.w, b.h);
		RudezeRA::Cursor press = touch(120, 70, 1);
		Menu.UpdateCursor(press, 0);
		EXPECT_TRUE(Listener.take().empty()) << b.w << " x " << b.h;
		EXPECT_FLOAT_EQ(Menu.Find("near")->m_matrix->m_[0][2], 4000.0f);
	}

	// Unturned, any bounds scale: the movie's 480 x 320 over 240 x 160 pixels doubles the touch.
	Driver->setOrthoOrientation(zaz::video::EOO_0);
	Menu.SetBounds(0, 0, 240, 160);
	// 480 / 240 and 320 / 160 are both 2, so (60, 35) becomes movie pixel (120, 70). That is on
	// the button, which is why this idle touch also focuses it.
	RudezeRA::Cursor half = touch(60, 35, 0);
	Menu.UpdateCursor(half, 0);
	EXPECT_FLOAT_EQ(Menu.Find("near")->m_matrix->m_[0][2], 2400.0f);
	EXPECT_FLOAT_EQ(Menu.Find("near")->m_matrix->m_[1][2], 1400.0f);
	EXPECT_EQ(Menu.GetFocus(0), Button);

	// Bounds without an area take no touch at all.
	Menu.SetBounds(0, 0, 0, 160);
	// With a width of 0 there is no scale to map by. Had the last scale been kept, x = 100 would
	// have put the pointer at 4000 and taken the focus off the button.
	RudezeRA::Cursor flat = touch(100, 35, 0);
	Menu.UpdateCursor(flat, 0);
	EXPECT_FLOAT_EQ(Menu.Find("near")->m_matrix->m_[0][2], 2400.0f);
	EXPECT_EQ(Menu.GetFocus(0), Button);
}

TEST_F(CursorInput, KeysMoveTheFocusBetweenButtonsAndSelectClicks)
{
	swf::character* ok = Button;
	// Two more buttons: one below the first, one to its right.
	swf::character* below = ok->clone_display_object(swf::rt_string("btn_below"), 10);
	swf::character* right = ok->clone_display_object(swf::rt_string("btn_right"), 11);
	ASSERT_NE(below, nullptr);
	ASSERT_NE(right, nullptr);
	Menu.SetPosition(below, 100, 200);
	Menu.SetPosition(right, 300, 50);
	Menu.SetFocus(ok, 0);
	Listener.take();

	Menu.UpdateInput(RudezeRA::KEY_UP, 0);
	EXPECT_EQ(Menu.GetFocus(0), ok) << "nothing above";
	// A key with no button in its direction leaves the focus alone, yet the focused button is
	// still told about the key.
	EXPECT_EQ(Listener.take(), lines{"KEY_RELEASED btn_ok"});
	Menu.UpdateInput(RudezeRA::KEY_DOWN, 0);
	EXPECT_EQ(Menu.GetFocus(0), below);
	Menu.UpdateInput(RudezeRA::KEY_UP, 0);
	EXPECT_EQ(Menu.GetFocus(0), ok);
	Menu.UpdateInput(RudezeRA::KEY_RIGHT, 0);
	EXPECT_EQ(Menu.GetFocus(0), right);
	Listener.take();
	Menu.UpdateInput(RudezeRA::KEY_SELECT, 0);
	EXPECT_EQ(Listener.take(), lines{"KEY_RELEASED btn_right"});
	// Selecting by key starts the same deferred click as a release by cursor, but sends
	// KEY_RELEASED in place of the press and release events.
	EXPECT_EQ(Menu.GetController(0)->clicked, right);
	int frames = 0;
	EXPECT_EQ(update_until_heard(&frames), (lines{"CLICKED btn_right", "fs as on_clicked"}));
}

TEST_F(CursorInput, UpAndDownWeighSidewaysDistanceTenfold)
{
	// Below the focus: one a little to the side and 100 pixels down, one straight down and 150 pixels down.
	// Sideways weighed ten times over, the straight one is nearer: (10 x 20)^2 + 100^2 > 150^2.
	swf::character* aside = Button->clone_display_object(swf::rt_string("btn_aside"), 10);
	swf::character* straight = Button->clone_display_object(swf::rt_string("btn_straight"), 11);
	ASSERT_NE(aside, nullptr);
	ASSERT_NE(straight, nullptr);
	// Offsets from the focus are (20, 100) here and (0, 150) for the other. Unweighted, 400 +
	// 10000 = 10400 is less than 22500 and this one would win; weighted, 40000 + 10000 = 50000
	// loses.
	Menu.SetPosition(aside, 120, 150);
	Menu.SetPosition(straight, 100, 200);
	Menu.SetFocus(Button, 0);
	Menu.UpdateInput(RudezeRA::KEY_DOWN, 0);
	EXPECT_EQ(Menu.GetFocus(0), straight);
}

TEST_F(CursorInput, APressOnAnInputFieldFocusesItForTheLayerButGivesItNoKeyboard)
{
	// The field "label" covers movie pixels (10..210, 200..220). Keyboard focus is the movie's to give.
	swf::character* field = Menu.Find("label");
	ASSERT_NE(field, nullptr);
	feed(50, 210, 1);
	feed(50, 210, 0);
	EXPECT_EQ(Menu.GetFocus(0), field);
	// The layer's focus and the movie's active entity are separate. A key sent to the root goes to
	// the active entity, and with none set the field's text stays "start".
	EXPECT_EQ(Menu.GetRoot()->get_active_entity(), nullptr);
	Menu.GetRoot()->notify_key_event(Menu.GetPlayer(), 'x', true, 'x');
	EXPECT_STREQ(Menu.GetText("label"), "start");
}
} // namespace
