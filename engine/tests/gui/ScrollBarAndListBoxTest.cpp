// Scroll bars (slider geometry, limits, keys, wheel, arrow buttons, tray repeat on the real clock) and list
// boxes (pointer choice and choosing again, removal, paging, wheel, type-ahead, indices out of range).
#include "CGUIListBox.h"
#include "CGUIScrollBar.h"
#include "GUITestSupport.h"
#include "IGUIButton.h"
#include "IGUIFont.h"
#include "IGUISpriteBank.h"

namespace zaz
{
namespace test
{
namespace
{
u32 FakeRealTime = 0;
u32 fakeRealTime()
{
	return FakeRealTime;
}

class ScrollBarTest : public GUITest
{
protected:
	ScrollBarTest() : Parent(new EventRecorder(Environment)) {}
	~ScrollBarTest() override { os::Timer::setRealTimeSource(nullptr); }

	gui::CGUIScrollBar* addBar(const core::rect<s32>& r, bool horizontal = false)
	{
		return static_cast<gui::CGUIScrollBar*>(Environment->addScrollBar(horizontal, r, Parent));
	}

	EventRecorder* Parent;
};

TEST_F(ScrollBarTest, SliderTravelsBetweenTheArrows)
{
	// 20 wide, 100 high: the arrows and the slider take 20 each, leaving a travel of 40 for 100 positions.
	gui::CGUIScrollBar* bar = addBar(core::rect<s32>(0, 0, 20, 100));
	bar->setPos(50);
	EXPECT_EQ(bar->getDrawHeight(), 20);
	EXPECT_EQ(bar->getDrawPos(), 10 + 20);
	bar->setPos(100);
	EXPECT_EQ(bar->getDrawPos(), 10 + 40);

	gui::CGUIScrollBar* wide = addBar(core::rect<s32>(0, 0, 200, 10), true);
	wide->setMax(17);
	wide->setPos(17);
	EXPECT_EQ(wide->getDrawHeight(), 10);
	EXPECT_EQ(wide->getDrawPos(), 5 + 170);
}

TEST_F(ScrollBarTest, PositionsAndStepsAreKeptInRange)
{
	gui::CGUIScrollBar* bar = addBar(core::rect<s32>(0, 0, 20, 100));
	bar->setPos(-5);
	EXPECT_EQ(bar->getPos(), 0);
	bar->setPos(101);
	EXPECT_EQ(bar->getPos(), 100);
	bar->setSmallStep(0);
	bar->setLargeStep(-1);
	EXPECT_EQ(bar->getSmallStep(), 10);
	EXPECT_EQ(bar->getLargeStep(), 50);

	bar->setMax(-3);
	EXPECT_EQ(bar->getMax(), 0);
	EXPECT_EQ(bar->getPos(), 0);
	for (gui::IGUIElement* child : bar->getChildren())
		EXPECT_FALSE(child->isEnabled());
}

TEST_F(ScrollBarTest, PointerPositionsOnShortBarsAndHugeMaximums)
{
	// 60 long and 20 thick: the arrows and the slider fill it, and every pointer stands for the start.
	gui::CGUIScrollBar* full = addBar(core::rect<s32>(0, 0, 20, 60));
	EXPECT_EQ(full->getPosFromMousePos(10, 45), 0);
	full->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 10, 45));
	full->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, 10, 45));
	EXPECT_EQ(full->getPos(), 0);

	// 50 long: a travel of -10, so (45 - 30) / -10 x 100 = -150 and (25 - 30) / -10 x 100 = 50.
	gui::CGUIScrollBar* tooShort = addBar(core::rect<s32>(30, 0, 50, 50));
	EXPECT_EQ(tooShort->getPosFromMousePos(40, 45), -150);
	EXPECT_EQ(tooShort->getPosFromMousePos(40, 25), 50);

	// A pointer far down a bar whose maximum is the largest integer stands for a position beyond it.
	gui::CGUIScrollBar* huge = addBar(core::rect<s32>(60, 0, 80, 100));
	huge->setMax(2147483647);
	EXPECT_GT(huge->getPosFromMousePos(70, 90), 0);
}

TEST_F(ScrollBarTest, KeysMoveAndReportOnlyRealChanges)
{
	gui::CGUIScrollBar* bar = addBar(core::rect<s32>(0, 0, 20, 100));
	struct Step
	{
		EKEY_CODE Key;
		s32 Pos;
		size_t Events;
	} steps[] = {{KEY_HOME, 0, 0},  {KEY_NEXT, 50, 1},   {KEY_DOWN, 60, 2}, {KEY_RIGHT, 70, 3},
	             {KEY_END, 100, 4}, {KEY_NEXT, 100, 4},  {KEY_UP, 90, 5},   {KEY_PRIOR, 40, 6}};
	for (const Step& step : steps)
	{
		EXPECT_TRUE(bar->OnEvent(makeKey(step.Key, true))) << step.Key;
		EXPECT_EQ(bar->getPos(), step.Pos) << step.Key;
		EXPECT_EQ(Parent->count(gui::EGET_SCROLL_BAR_CHANGED), step.Events) << step.Key;
	}
	EXPECT_FALSE(bar->OnEvent(makeKey(KEY_KEY_A, true, L'a')));
	EXPECT_FALSE(bar->OnEvent(makeKey(KEY_HOME, false)));
}

TEST_F(ScrollBarTest, ArrowClicksReportEvenWithoutMoving)
{
	gui::CGUIScrollBar* bar = addBar(core::rect<s32>(0, 0, 20, 100));
	// The first child is the up arrow at the top.
	gui::IGUIElement* up = *bar->getChildren().begin();
	ASSERT_EQ(up->getAbsolutePosition(), core::rect<s32>(0, 0, 20, 20));
	Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 10, 10));
	Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_LEFT_UP, 10, 10));
	EXPECT_EQ(bar->getPos(), 0);
	EXPECT_EQ(Parent->count(gui::EGET_SCROLL_BAR_CHANGED), 1u);
	Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 10, 90));
	Environment->postEventFromUser(makeMouse(EMIE_LMOUSE_LEFT_UP, 10, 90));
	EXPECT_EQ(bar->getPos(), 10);
	EXPECT_EQ(Parent->count(gui::EGET_SCROLL_BAR_CHANGED), 2u);
}

TEST_F(ScrollBarTest, WheelNeedsTheFocusAndTruncates)
{
	gui::CGUIScrollBar* bar = addBar(core::rect<s32>(0, 0, 20, 100));
	bar->setPos(50);
	EXPECT_FALSE(bar->OnEvent(makeMouse(EMIE_MOUSE_WHEEL, 10, 50, 1.f)));
	EXPECT_EQ(Parent->Forwarded, 1);
	EXPECT_EQ(bar->getPos(), 50);

	Environment->setFocus(bar);
	EXPECT_TRUE(bar->OnEvent(makeMouse(EMIE_MOUSE_WHEEL, 10, 50, 2.f)));
	EXPECT_EQ(bar->getPos(), 30);
	EXPECT_TRUE(bar->OnEvent(makeMouse(EMIE_MOUSE_WHEEL, 10, 50, 0.5f)));
	EXPECT_EQ(bar->getPos(), 30);
	EXPECT_EQ(Parent->count(gui::EGET_SCROLL_BAR_CHANGED), 2u);
}

TEST_F(ScrollBarTest, HeldTrayStepsTowardsThePointerOnTheRealClock)
{
	// 200 high and 20 wide at (10,10): a travel of 140 for a maximum of 140, so one pixel per position and
	// a pointer at y stands for y - 10 - 30.
	os::Timer::setRealTimeSource(fakeRealTime);
	FakeRealTime = 1000;
	gui::CGUIScrollBar* bar = addBar(core::rect<s32>(10, 10, 30, 210));
	bar->setMax(140);
	bar->draw();
	ASSERT_TRUE(bar->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 20, 160)));
	EXPECT_EQ(bar->getPos(), 0);

	struct Tick
	{
		u32 Time;
		s32 Pos;
	} ticks[] = {{1000, 50}, {1100, 50}, {1200, 50}, {1201, 100}, {1500, 120}, {2000, 120}};
	for (const Tick& tick : ticks)
	{
		FakeRealTime = tick.Time;
		bar->draw();
		EXPECT_EQ(bar->getPos(), tick.Pos) << tick.Time;
	}
	EXPECT_EQ(Parent->count(gui::EGET_SCROLL_BAR_CHANGED), 3u);

	// Letting go ends the repeat.
	bar->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, 20, 300));
	FakeRealTime = 3000;
	bar->setPos(0);
	bar->draw();
	EXPECT_EQ(bar->getPos(), 0);
}

TEST_F(ScrollBarTest, DraggingTheSliderFollowsThePointer)
{
	gui::CGUIScrollBar* bar = addBar(core::rect<s32>(10, 10, 30, 210));
	bar->setMax(140);
	bar->draw();
	// The slider spans y 30..50 at position 0.
	ASSERT_TRUE(bar->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 20, 40)));
	bar->OnEvent(makeMouse(EMIE_MOUSE_MOVED, 20, 100));
	EXPECT_EQ(bar->getPos(), 60);
	bar->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, 20, 400));
	EXPECT_EQ(bar->getPos(), 140);
	EXPECT_EQ(Parent->count(gui::EGET_SCROLL_BAR_CHANGED), 2u);
	bar->OnEvent(makeMouse(EMIE_MOUSE_MOVED, 20, 100));
	EXPECT_EQ(bar->getPos(), 140);
}

// At the largest position (a GUI file may give it) every step towards the end stays at the end: the step
// is added beyond the integers and clamped, never wrapped round to a negative position and so to 0.
TEST_F(ScrollBarTest, StepsPastTheLargestIntegerStopAtTheEnd)
{
	const s32 end = 2147483647;
	os::Timer::setRealTimeSource(fakeRealTime);
	const struct
	{
		const char* Name;
		void (*Step)(gui::CGUIScrollBar* bar, gui::IGUIEnvironment* environment);
		s32 Pos;
	} cases[] = {
	    {"page down", [](gui::CGUIScrollBar* bar, gui::IGUIEnvironment*) { bar->OnEvent(makeKey(KEY_NEXT, true)); },
	     end},
	    {"arrow down", [](gui::CGUIScrollBar* bar, gui::IGUIEnvironment*) { bar->OnEvent(makeKey(KEY_DOWN, true)); },
	     end},
	    {"arrow right",
	     [](gui::CGUIScrollBar* bar, gui::IGUIEnvironment*) { bar->OnEvent(makeKey(KEY_RIGHT, true)); }, end},
	    {"wheel back",
	     [](gui::CGUIScrollBar* bar, gui::IGUIEnvironment* environment) {
		     environment->setFocus(bar);
		     bar->OnEvent(makeMouse(EMIE_MOUSE_WHEEL, 20, 100, -1.f));
	     },
	     end},
	    {"down arrow clicked",
	     [](gui::CGUIScrollBar*, gui::IGUIEnvironment* environment) {
		     environment->postEventFromUser(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 20, 200));
		     environment->postEventFromUser(makeMouse(EMIE_LMOUSE_LEFT_UP, 20, 200));
	     },
	     end},
	    // Held on the tray just above the slider, which waits at the bottom: one large step back.
	    {"tray held",
	     [](gui::CGUIScrollBar* bar, gui::IGUIEnvironment*) {
		     FakeRealTime = 1000;
		     bar->draw();
		     bar->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 20, 165));
		     FakeRealTime = 1201;
		     bar->draw();
	     },
	     end - 50},
	};
	for (const auto& c : cases)
	{
		// 20 wide and 200 high at (10,10): the down arrow spans y 190..210, the slider at the end 170..190.
		gui::CGUIScrollBar* bar = addBar(core::rect<s32>(10, 10, 30, 210));
		bar->setMax(end);
		bar->setPos(end);
		FakeRealTime = 0;
		c.Step(bar, Environment);
		EXPECT_EQ(bar->getPos(), c.Pos) << c.Name;
		bar->remove();
	}
}

// ---- list box

class ListBoxTest : public GUITest
{
protected:
	ListBoxTest()
	    : Parent(new EventRecorder(Environment)),
	      Row(Environment->getSkin()->getFont()->getDimension(L"A").Height + 4)
	{
	}

	//! A list of count items, rows high, at (10,10).
	gui::CGUIListBox* addList(u32 count, s32 rows, bool moveOverSelect = false)
	{
		gui::CGUIListBox* list = new gui::CGUIListBox(Environment, Parent, 5, core::rect<s32>(10, 10, 110, 10 + rows * Row),
		                                              true, true, moveOverSelect);
		list->drop();
		for (u32 i = 0; i < count; ++i)
			list->addItem((L"item " + std::to_wstring(i)).c_str());
		return list;
	}

	//! Clicks the row shown at index (the list unscrolled).
	void clickRow(gui::IGUIListBox* list, s32 row)
	{
		const s32 y = 10 + row * Row + Row / 2;
		list->OnEvent(makeMouse(EMIE_LMOUSE_PRESSED_DOWN, 20, y));
		list->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, 20, y));
	}

	EventRecorder* Parent;
	const s32 Row;
};

TEST_F(ListBoxTest, ClickingTheSameItemSoonChoosesItAgain)
{
	gui::CGUIListBox* list = addList(4, 4);
	os::Timer::setTime(1000);
	clickRow(list, 2);
	EXPECT_EQ(list->getSelected(), 2);
	os::Timer::setTime(1400);
	clickRow(list, 2);
	// Exactly 500 ms after the last choice is too late for a repeat.
	os::Timer::setTime(1900);
	clickRow(list, 2);
	ASSERT_EQ(Parent->Events.size(), 3u);
	EXPECT_EQ(Parent->Events[0].Type, gui::EGET_LISTBOX_CHANGED);
	EXPECT_EQ(Parent->Events[1].Type, gui::EGET_LISTBOX_SELECTED_AGAIN);
	EXPECT_EQ(Parent->Events[2].Type, gui::EGET_LISTBOX_CHANGED);
	EXPECT_EQ(Parent->Events[0].Caller, list);
}

TEST_F(ListBoxTest, HoverThenClickInADropDownChoosesAgain)
{
	gui::CGUIListBox* list = addList(4, 4, true);
	os::Timer::setTime(1000);
	list->OnEvent(makeMouse(EMIE_MOUSE_MOVED, 20, 10 + Row + 2));
	EXPECT_EQ(list->getSelected(), 1);
	EXPECT_TRUE(Parent->Events.empty());
	os::Timer::setTime(1200);
	list->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, 20, 10 + Row + 2));
	ASSERT_EQ(Parent->Events.size(), 1u);
	EXPECT_EQ(Parent->Events[0].Type, gui::EGET_LISTBOX_SELECTED_AGAIN);
}

TEST_F(ListBoxTest, RemovingItemsKeepsTheSelectionOnItsItem)
{
	struct Case
	{
		s32 Selected;
		u32 Removed;
		s32 After;
	} cases[] = {{-1, 2, -1}, {3, 1, 2}, {3, 3, -1}, {1, 3, 1}, {3, 9, 3}};
	for (const Case& c : cases)
	{
		gui::CGUIListBox* list = addList(5, 5);
		list->setSelected(c.Selected);
		list->removeItem(c.Removed);
		EXPECT_EQ(list->getSelected(), c.After) << c.Selected << " " << c.Removed;
		list->remove();
	}
}

TEST_F(ListBoxTest, PagesByWholeRowsAndWheelsByTenPixels)
{
	gui::CGUIListBox* list = addList(20, 5);
	list->setSelected(0);
	list->OnEvent(makeKey(KEY_NEXT, true));
	EXPECT_EQ(list->getSelected(), 5);
	list->OnEvent(makeKey(KEY_END, true));
	EXPECT_EQ(list->getSelected(), 19);
	// The last row is in view at the bottom.
	EXPECT_EQ(list->getScrollBar()->getPos(), 15 * Row);
	list->OnEvent(makeKey(KEY_DOWN, true));
	EXPECT_EQ(list->getSelected(), 19);
	list->OnEvent(makeKey(KEY_PRIOR, true));
	EXPECT_EQ(list->getSelected(), 14);
	EXPECT_EQ(Parent->count(gui::EGET_LISTBOX_CHANGED), 3u);

	const s32 before = list->getScrollBar()->getPos();
	EXPECT_TRUE(list->OnEvent(makeMouse(EMIE_MOUSE_WHEEL, 20, 20, 1.f)));
	EXPECT_EQ(list->getScrollBar()->getPos(), before - 10);
	list->OnEvent(makeMouse(EMIE_MOUSE_WHEEL, 20, 20, -2.5f));
	EXPECT_EQ(list->getScrollBar()->getPos(), before + 10);
}

TEST_F(ListBoxTest, DropDownArrowsMoveSilentlyAndReturnChoosesAgain)
{
	gui::CGUIListBox* list = addList(4, 4, true);
	list->setSelected(0);
	list->OnEvent(makeKey(KEY_DOWN, true));
	EXPECT_EQ(list->getSelected(), 1);
	EXPECT_TRUE(Parent->Events.empty());
	EXPECT_TRUE(list->OnEvent(makeKey(KEY_RETURN, false)));
	ASSERT_EQ(Parent->Events.size(), 1u);
	EXPECT_EQ(Parent->Events[0].Type, gui::EGET_LISTBOX_SELECTED_AGAIN);
}

TEST_F(ListBoxTest, TypingStepsThroughItemsByTheirBeginning)
{
	gui::CGUIListBox* list = new gui::CGUIListBox(Environment, Parent, 5, core::rect<s32>(10, 10, 110, 110));
	list->drop();
	for (const wchar_t* text : {L"apple", L"Banana", L"berry", L"cherry", L"bob", L"b"})
		list->addItem(text);
	struct Press
	{
		u32 Time;
		wchar_t Char;
		s32 Selected;
	} presses[] = {
	    {1000, L'b', 1}, {1400, L'b', 2}, {1800, L'b', 4}, {2200, L'b', 5}, {2600, L'b', 1}, // "b" and round again
	    {3200, L'o', -2},                                                                  // "o" alone: none
	    {4000, L'b', 2}, {4300, L'o', 4},                                                  // "bo" after berry: bob
	    {4600, L'b', 4},                                                                   // "bob" still fits
	};
	list->setSelected(0);
	for (const Press& press : presses)
	{
		const s32 before = list->getSelected();
		os::Timer::setTime(press.Time);
		EXPECT_TRUE(list->OnEvent(makeKey(KEY_KEY_B, true, press.Char))) << press.Time;
		EXPECT_EQ(list->getSelected(), press.Selected == -2 ? before : press.Selected) << press.Time;
	}
}

TEST_F(ListBoxTest, IndicesAndKindsOutOfRangeAreIgnored)
{
	gui::CGUIListBox* list = addList(2, 2);
	EXPECT_EQ(list->getListItem(2), nullptr);
	EXPECT_EQ(list->getIcon(7), -1);
	list->setItem(2, L"x", 0);
	list->swapItems(0, 2);
	list->setItemOverrideColor(5, video::SColor(255, 1, 2, 3));
	list->setItemOverrideColor(0, static_cast<gui::EGUI_LISTBOX_COLOR>(4), video::SColor(255, 1, 2, 3));
	list->clearItemOverrideColor(9);
	EXPECT_FALSE(list->hasItemOverrideColor(0, static_cast<gui::EGUI_LISTBOX_COLOR>(4)));
	EXPECT_FALSE(list->hasItemOverrideColor(3, gui::EGUI_LBC_TEXT));
	list->setSelected(-7);
	EXPECT_EQ(list->getSelected(), -1);
	EXPECT_EQ(list->insertItem(40, L"last", -1), 2);
	EXPECT_EQ(std::wstring(list->getListItem(0)), L"item 0");
	EXPECT_EQ(std::wstring(list->getListItem(2)), L"last");

	list->setItemOverrideColor(1, gui::EGUI_LBC_TEXT, video::SColor(255, 1, 2, 3));
	list->swapItems(0, 1);
	EXPECT_TRUE(list->hasItemOverrideColor(0, gui::EGUI_LBC_TEXT));
	EXPECT_EQ(std::wstring(list->getListItem(0)), L"item 1");
}

TEST_F(ListBoxTest, EmptyListSelectsNothingWhateverTheInput)
{
	gui::CGUIListBox* list = addList(0, 3);
	for (EKEY_CODE key : {KEY_UP, KEY_DOWN, KEY_HOME, KEY_END, KEY_PRIOR, KEY_NEXT})
	{
		list->OnEvent(makeKey(key, true));
		EXPECT_EQ(list->getSelected(), -1) << key;
	}
	clickRow(list, 0);
	EXPECT_EQ(list->getSelected(), -1);
	list->OnEvent(makeKey(KEY_KEY_A, true, L'a'));
	list->OnEvent(makeKey(KEY_KEY_A, true, L'b'));
	EXPECT_EQ(list->getSelected(), -1);
}

TEST_F(ListBoxTest, WorksWithoutASkin)
{
	Environment->setSkin(nullptr);
	gui::CGUIListBox* list = new gui::CGUIListBox(Environment, Parent, 5, core::rect<s32>(10, 10, 110, 110));
	list->drop();
	list->addItem(L"one");
	list->addItem(L"two");
	list->draw();
	clickRow(list, 1);
	EXPECT_EQ(list->getItemHeight(), 0);
	EXPECT_EQ(list->getSelected(), 0);
	EXPECT_EQ(list->getItemDefaultColor(gui::EGUI_LBC_TEXT), video::SColor(0));
}

// A row's text starts 3 pixels into the row (which starts 1 pixel in), then the widest icon and 3 more; the
// icon is centred in that room and in the row's height.
TEST_F(ListBoxTest, AddedListTakesTheSkinsIconsAndIndentsItsTexts)
{
	gui::IGUIListBox* list = Environment->addListBox(core::rect<s32>(0, 0, 100, 50));
	EXPECT_EQ(list->getReferenceCount(), 1);
	EXPECT_EQ(list->getParent(), root());
	gui::IGUISpriteBank* icons = Environment->getSkin()->getSpriteBank();
	const u32 file = Environment->getSkin()->getIcon(gui::EGDI_FILE);
	const core::rect<s32> cell = icons->getPositions()[icons->getSprites()[file].Frames[0].RectIndex];
	list->addItem(L"park", static_cast<s32>(file));
	Driver->Calls.clear();
	list->draw();
	auto icon = std::find_if(Driver->Calls.begin(), Driver->Calls.end(),
	                         [&](const DrawCall& c) { return c.Kind == DrawCall::IMAGE && c.Source == cell; });
	ASSERT_NE(icon, Driver->Calls.end()) << "the skin's file icon";
	const s32 w = cell.getWidth();
	EXPECT_EQ(icon->Rect.UpperLeftCorner,
	          core::position2d<s32>(1 + 3 + w / 2 - w / 2, Row / 2 - cell.getHeight() / 2));
	ASSERT_NE(icon + 1, Driver->Calls.end());
	EXPECT_EQ((icon + 1)->Rect.UpperLeftCorner.X, 1 + 3 + w + 3) << "the first glyph";
}
} // namespace
} // namespace test
} // namespace zaz
