// Windows and modal screens: the window's buttons, dragging and closing; the modal screen's focus trap, its
// blink and its end with its last child.
#include "CGUIWindow.h"
#include "GUITestSupport.h"
#include "IGUIButton.h"
#include "IGUIWindow.h"

namespace zaz
{
namespace test
{
namespace
{
// Feeds mouse and key events to windows and modal screens and checks the element tree, focus,
// positions and recorded draw calls that follow. Most input goes through the environment, so the
// element concerned is chosen as in real use, while some tests call OnEvent directly to leave that
// choice out. Drawing tests clear Driver->Calls before drawAll, because fillsOf counts everything
// recorded since then.
class Windows : public GUITest
{
protected:
	//! How many one-colour fills of rectangle r were drawn since the last clear.
	size_t fillsOf(const core::rect<s32>& r, video::SColor colour) const
	{
		// Comparing the first colour is enough for a fill of one colour.
		return static_cast<size_t>(std::count_if(Driver->Calls.begin(), Driver->Calls.end(), [&](const DrawCall& c) {
			return c.Kind == DrawCall::FILL && c.Rect == r && c.Colors[0] == colour;
		}));
	}

	void press(s32 x, s32 y)
	{
		Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, x, y));
		Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_LEFT_UP, x, y));
	}
};

TEST_F(Windows, ButtonsSitInTheUpperRightCornerAndFollowItsRightEdge)
{
	gui::IGUIWindow* window = Environment->addWindow(core::rect<s32>(20, 30, 320, 230), false, L"Title");
	EXPECT_EQ(window->getParent(), root());
	EXPECT_STREQ(window->getText(), L"Title");
	const struct
	{
		gui::IGUIButton* Button;
		s32 Left;
		bool Visible;
		const wchar_t* Tip;
	} expected[] = {{window->getCloseButton(), 281, true, L"Close"},
	                {window->getMaximizeButton(), 264, false, L"Restore"},
	                {window->getMinimizeButton(), 247, false, L"Minimize"}};
	// Positions are relative to the window, which is 300 wide. The close button ends at 296, 4
	// short of the edge, and each next button starts 17 further left: its width of 15 and a gap of
	// 2.
	for (const auto& e : expected)
	{
		EXPECT_EQ(e.Button->getRelativePosition(), core::rect<s32>(e.Left, 3, e.Left + 15, 18)) << e.Left;
		EXPECT_EQ(e.Button->isVisible(), e.Visible) << e.Left;
		EXPECT_FALSE(e.Button->isTabStop());
		EXPECT_TRUE(e.Button->isSubElement());
		EXPECT_EQ(core::stringw(e.Button->getToolTipText()), core::stringw(e.Tip));
	}
	// Widening the window by 100 moves the buttons with its right edge.
	window->setRelativePosition(core::rect<s32>(20, 30, 420, 230));
	EXPECT_EQ(window->getCloseButton()->getRelativePosition(), core::rect<s32>(381, 3, 396, 18));
	// The absolute position adds the window's corner: 20 + 381 = 401 and 30 + 3 = 33.
	EXPECT_EQ(window->getCloseButton()->getAbsolutePosition(), core::rect<s32>(401, 33, 416, 48));
}

TEST_F(Windows, CloseButtonRemovesTheWindowUnlessTheParentTakesTheClose)
{
	for (bool takes : {false, true})
	{
		EventRecorder* parent = new EventRecorder(Environment);
		// This reference keeps the recorder valid after remove() below, until the final drop.
		parent->grab();
		parent->TakesClose = takes;
		gui::IGUIWindow* window = Environment->addWindow(core::rect<s32>(10, 10, 210, 110), false, nullptr, parent);
		// Closing may take the window out of the tree, and without this reference its parent could
		// not be read afterwards.
		window->grab();
		press(window->getCloseButton()->getAbsolutePosition().getCenter().X,
		      window->getCloseButton()->getAbsolutePosition().getCenter().Y);
		EXPECT_EQ(parent->count(gui::EGET_ELEMENT_CLOSED), 1u) << takes;
		// If the parent takes the close event, the window stays its child; otherwise the window
		// has left it.
		EXPECT_EQ(window->getParent() == parent, takes) << takes;
		EXPECT_EQ(parent->count(gui::EGET_BUTTON_CLICKED), 0u) << "the window keeps its close click";
		window->drop();
		parent->remove();
		parent->drop();
	}
}

TEST_F(Windows, DragMovesByThePointerTravelAndWaitsOnTheParentBorder)
{
	gui::IGUIWindow* window = Environment->addWindow(core::rect<s32>(100, 100, 300, 200));
	Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 150, 150));
	Environment->postEventFromUser(makeMouse(EMIE_MOUSE_MOVED, 160, 170));
	// The pointer travelled by (10, 20), and the window's corner goes from (100, 100) to (110,
	// 120).
	EXPECT_EQ(window->getRelativePosition(), core::rect<s32>(110, 120, 310, 220));
	// On the root's right border nothing moves; back inside, the whole distance from the last step follows.
	Environment->postEventFromUser(makeMouse(EMIE_MOUSE_MOVED, 480, 170));
	EXPECT_EQ(window->getRelativePosition(), core::rect<s32>(110, 120, 310, 220));
	Environment->postEventFromUser(makeMouse(EMIE_MOUSE_MOVED, 200, 165));
	// The skipped move did not change the remembered point, so the travel counts from (160, 170)
	// to (200, 165): 110 + 40 = 150 and 120 - 5 = 115.
	EXPECT_EQ(window->getRelativePosition(), core::rect<s32>(150, 115, 350, 215));
	Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_LEFT_UP, 200, 165));
	// The button is up again, so further movement must leave the window alone.
	Environment->postEventFromUser(makeMouse(EMIE_MOUSE_MOVED, 250, 200));
	EXPECT_EQ(window->getRelativePosition(), core::rect<s32>(150, 115, 350, 215));
}

TEST_F(Windows, WithoutAParentADragIsNotHeldBack)
{
	// The window is in no tree, so its events are handed over directly and the test drops it
	// itself.
	gui::CGUIWindow* window = new gui::CGUIWindow(Environment, nullptr, -1, core::rect<s32>(0, 0, 100, 50));
	window->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 10, 10));
	// The travel is (1000, -500), far outside the window's own area, and it applies in full
	// because there is no parent border to stop at.
	window->OnEvent(makeMouse(EMIE_MOUSE_MOVED, 1010, -490));
	EXPECT_EQ(window->getRelativePosition(), core::rect<s32>(1000, -500, 1100, -450));
	window->drop();
}

TEST_F(Windows, FocusOnAButtonInsideBringsTheWindowToTheFront)
{
	gui::IGUIWindow* back = Environment->addWindow(core::rect<s32>(0, 0, 200, 200));
	Environment->addButton(core::rect<s32>(10, 40, 90, 70), back);
	gui::IGUIWindow* front = Environment->addWindow(core::rect<s32>(250, 0, 450, 200));
	// The last child counts as the front one.
	ASSERT_EQ(root()->getChildren().getLastElem(), front);
	// The point lies on the button inside the back window and clear of the front window, which
	// starts at x = 250. The focus goes to the button, and its window must still be raised.
	press(50, 55);
	EXPECT_EQ(root()->getChildren().getLastElem(), back);
}

TEST_F(Windows, WithoutASkinAWindowIsMadeWithEnglishTipsAndDrawsNothing)
{
	Environment->setSkin(nullptr);
	gui::IGUIWindow* window = Environment->addWindow(core::rect<s32>(0, 0, 300, 100), false, L"T");
	EXPECT_EQ(window->getCloseButton()->getRelativePosition(), core::rect<s32>(281, 3, 296, 18));
	EXPECT_EQ(core::stringw(window->getCloseButton()->getToolTipText()), core::stringw(L"Close"));
	// Calls recorded while the window was made must not count.
	Driver->Calls.clear();
	Environment->drawAll();
	EXPECT_TRUE(Driver->Calls.empty());
}

TEST_F(Windows, ModalWindowTrapsTheFocus)
{
	gui::IGUIButton* outside = Environment->addButton(core::rect<s32>(400, 280, 470, 310));
	gui::IGUIWindow* window = Environment->addWindow(core::rect<s32>(50, 50, 250, 150), true);
	// A modal window is not a direct child of the root: a screen covering the whole root is put
	// between them.
	gui::IGUIElement* screen = window->getParent();
	ASSERT_NE(screen, root());
	EXPECT_EQ(screen->getType(), gui::EGUIET_MODAL_SCREEN);
	EXPECT_EQ(screen->getParent(), root());
	EXPECT_EQ(screen->getAbsolutePosition(), root()->getAbsolutePosition());
	EXPECT_EQ(Environment->getFocus(), window);

	// Neither a direct request nor removing the focus takes it out of the modal subtree.
	EXPECT_FALSE(Environment->setFocus(outside));
	EXPECT_FALSE(Environment->removeFocus(window));
	EXPECT_EQ(Environment->getFocus(), window);
	// A click on the other button lands on the modal screen, which takes the focus itself.
	press(430, 295);
	// The screen belongs to the modal subtree itself, so this focus move is allowed, unlike the
	// two refused above.
	EXPECT_EQ(Environment->getFocus(), screen);
	EXPECT_FALSE(outside->isPressed());
	// Tab groups cycle only inside the modal screen: the window is the only one there.
	Environment->postEventFromUser(makeKey(KEY_TAB, true, 0, false, true));
	EXPECT_EQ(Environment->getFocus(), window);
}

TEST_F(Windows, RefusedFocusMovesMakeTheChildrenBlinkForThreeHundredMilliseconds)
{
	gui::IGUISkin* skin = Environment->getSkin();
	const video::SColor lit(255, 1, 2, 3);
	// An unusual highlight colour keeps the blink's fill apart from other fills.
	skin->setColor(gui::EGDC_3D_HIGH_LIGHT, lit);
	gui::IGUIWindow* window = Environment->addWindow(core::rect<s32>(50, 50, 250, 150), true);
	// The blink frame is the window's rectangle grown by 1 on each side.
	const core::rect<s32> frame(49, 49, 251, 151);
	// The clock must be set before the refused focus change, as the 300 ms count from that moment.
	os::Timer::setTime(1000);
	Environment->setFocus(nullptr);
	ASSERT_EQ(Environment->getFocus(), window);
	// Lit in the odd 70 ms periods of the clock within 300 ms of the refusal.
	const struct
	{
		u32 Time;
		bool Lit;
	} cases[] = {{1000, false}, {1050, true}, {1120, false}, {1190, true}, {1260, false}, {1299, false},
	             {1330, false}, {2030, false}};
	// Periods are counted from clock zero, not from the refusal. 1050 / 70 = 15 is odd and lit,
	// 1120 / 70 = 16 is even and dark. 1330 / 70 = 19 is odd too, but 330 ms have passed, so it
	// stays dark.
	for (const auto& c : cases)
	{
		os::Timer::setTime(c.Time);
		Driver->Calls.clear();
		Environment->drawAll();
		EXPECT_EQ(fillsOf(frame, lit), c.Lit ? 1u : 0u) << c.Time;
	}
}

TEST_F(Windows, ClosingTheModalWindowRemovesTheModalScreen)
{
	gui::IGUIWindow* window = Environment->addWindow(core::rect<s32>(50, 50, 250, 150), true);
	ASSERT_EQ(root()->getChildren().getSize(), 1u);
	press(window->getCloseButton()->getAbsolutePosition().getCenter().X,
	      window->getCloseButton()->getAbsolutePosition().getCenter().Y);
	// The screen has to go with its last child; left behind, it would go on trapping the focus and
	// catching clicks.
	EXPECT_TRUE(root()->getChildren().empty());
}

TEST_F(Windows, ModalScreenAbsorbsKeysAfterItsParentSawThem)
{
	EventRecorder* parent = new EventRecorder(Environment);
	gui::IGUIElement* screen = Environment->addModalScreen(parent);
	// The button gives the screen a child, since a modal screen ends with its last one.
	Environment->addButton(core::rect<s32>(0, 0, 10, 10), screen);
	// True means the key goes no further, even though the parent has been shown it once.
	EXPECT_TRUE(screen->OnEvent(makeKey(KEY_KEY_A, true)));
	EXPECT_EQ(parent->Forwarded, 1);
	// Removing the parent takes the screen and its button along.
	parent->remove();
}
} // namespace
} // namespace test
} // namespace zaz
