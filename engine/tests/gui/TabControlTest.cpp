// The tab control: scroll-button geometry, pages and the active one, clicks on captions, placing pages made
// elsewhere, renumbering, scrolling and the row at the bottom.
#include "CGUITab.h"
#include "CGUITabControl.h"
#include "GUITestSupport.h"
#include "IGUIButton.h"
#include "IGUIFont.h"

namespace zaz
{
namespace test
{
namespace
{
class TabControls : public GUITest
{
protected:
	TabControls() : Parent(new EventRecorder(Environment)) {}

	gui::CGUITabControl* addControl(const core::rect<s32>& r = core::rect<s32>(10, 20, 310, 220))
	{
		return static_cast<gui::CGUITabControl*>(Environment->addTabControl(r, Parent));
	}

	//! Width of a caption in the row: its text plus the extra 20.
	s32 tabWidth(const wchar_t* caption) const
	{
		return Environment->getSkin()->getFont()->getDimension(caption).Width + 20;
	}

	void release(s32 x, s32 y, gui::IGUIElement* target)
	{
		target->OnEvent(makeMouse(EMIE_LMOUSE_LEFT_UP, x, y));
	}

	EventRecorder* Parent;
};

TEST_F(TabControls, ScrollButtonsSitAtTheRightEndOfTheRow)
{
	gui::CGUITabControl* control = addControl();
	EXPECT_EQ(control->getTabHeight(), 32);
	EXPECT_EQ(control->getScrollLeftButton()->getRelativePosition(), core::rect<s32>(262, 9, 277, 24));
	EXPECT_EQ(control->getScrollRightButton()->getRelativePosition(), core::rect<s32>(278, 9, 293, 24));
	EXPECT_FALSE(control->getScrollLeftButton()->isVisible());
	control->setTabHeight(-5);
	EXPECT_EQ(control->getTabHeight(), 0);
}

TEST_F(TabControls, FirstPageIsActiveAndCaptionClicksSwitchWithOneEvent)
{
	gui::CGUITabControl* control = addControl();
	gui::IGUITab* park = control->addTab(L"Park", 5);
	gui::IGUITab* pool = control->addTab(L"Pool");
	gui::IGUITab* street = control->addTab(L"Street");
	EXPECT_EQ(control->getActiveTab(), 0);
	EXPECT_TRUE(park->isVisible());
	EXPECT_FALSE(pool->isVisible());
	EXPECT_EQ(Parent->count(gui::EGET_TAB_CHANGED), 0u);
	EXPECT_EQ(park->getRelativePosition(), core::rect<s32>(1, 32, 299, 199));
	EXPECT_EQ(pool->getNumber(), 1);

	// Captions start 2 pixels in from the left edge (x 12); a click one pixel past the first one's right edge
	// activates the second.
	const s32 y = 20 + 10;
	const s32 secondLeft = 12 + tabWidth(L"Park");
	release(secondLeft + 1, y, control);
	EXPECT_EQ(control->getActiveTab(), 1);
	EXPECT_TRUE(pool->isVisible());
	EXPECT_FALSE(park->isVisible());
	EXPECT_EQ(Parent->count(gui::EGET_TAB_CHANGED), 1u);
	EXPECT_EQ(Parent->lastCaller(gui::EGET_TAB_CHANGED), control);
	// Again on the same caption: nothing new.
	release(secondLeft + 3, y, control);
	EXPECT_EQ(Parent->count(gui::EGET_TAB_CHANGED), 1u);
	// The edge shared by the second and third captions belongs to the left one.
	control->setActiveTab(2);
	EXPECT_TRUE(street->isVisible());
	release(secondLeft + tabWidth(L"Pool"), y, control);
	EXPECT_EQ(control->getActiveTab(), 1);
	// Below the row nothing is hit; nor is the row above it, which starts 2 rows below the top edge.
	release(secondLeft + 3, 20 + 2 + 32 + 5, control);
	EXPECT_EQ(control->getActiveTab(), 1);
	const s32 thirdLeft = secondLeft + tabWidth(L"Pool");
	release(thirdLeft + 3, 20 + 1, control);
	EXPECT_EQ(control->getActiveTab(), 1);
	release(thirdLeft + 3, 20 + 2, control);
	EXPECT_EQ(control->getActiveTab(), 2);
	EXPECT_FALSE(control->setActiveTab(3));
	EXPECT_FALSE(control->setActiveTab(-1));
}

TEST_F(TabControls, PagesMadeElsewhereTakeTheirNumberedPlace)
{
	gui::CGUITabControl* control = addControl();
	gui::CGUITab* third = static_cast<gui::CGUITab*>(Environment->addTab(core::rect<s32>(0, 0, 10, 10), control));
	third->setNumber(3);
	third->setText(L"Third");
	control->addTab(third);
	EXPECT_EQ(control->getTabCount(), 4);
	EXPECT_EQ(control->getTab(0), nullptr);
	EXPECT_EQ(control->getTab(3), third);
	EXPECT_EQ(control->getActiveTab(), 3);

	// Empty places are passed over when drawing and clicking.
	Driver->Calls.clear();
	Environment->drawAll();
	EXPECT_FALSE(Driver->Calls.empty());
	release(14, 30, control);
	EXPECT_EQ(control->getActiveTab(), 3);

	// A page for an occupied number moves the old one to the end.
	gui::CGUITab* other = static_cast<gui::CGUITab*>(Environment->addTab(core::rect<s32>(0, 0, 10, 10), control));
	other->setNumber(3);
	control->addTab(other);
	EXPECT_EQ(control->getTab(3), other);
	EXPECT_EQ(control->getTab(4), third);
	EXPECT_EQ(third->getNumber(), 4);

	// A number far beyond the pages (as a hostile file may give) places the page at the end.
	gui::CGUITab* far = static_cast<gui::CGUITab*>(Environment->addTab(core::rect<s32>(0, 0, 10, 10), control));
	far->setNumber(2000000000);
	control->addTab(far);
	EXPECT_EQ(control->getTabCount(), 6);
	EXPECT_EQ(far->getNumber(), 5);
}

TEST_F(TabControls, RemovingAPageRenumbersTheLaterOnes)
{
	gui::CGUITabControl* control = addControl();
	control->addTab(L"A");
	gui::IGUITab* b = control->addTab(L"B");
	gui::IGUITab* c = control->addTab(L"C");
	gui::IGUITab* d = control->addTab(L"D");
	b->remove();
	ASSERT_EQ(control->getTabCount(), 3);
	EXPECT_EQ(control->getTab(1), c);
	EXPECT_EQ(c->getNumber(), 1);
	EXPECT_EQ(d->getNumber(), 2);
}

TEST_F(TabControls, ScrollingAdvancesUntilTheRestFits)
{
	gui::CGUITabControl* control = addControl(core::rect<s32>(0, 0, 200, 100));
	for (const wchar_t* caption : {L"Warehouse", L"Harbour", L"Rooftops", L"Subway", L"Plaza"})
		control->addTab(caption);
	ASSERT_TRUE(control->needScrollControl());
	EXPECT_TRUE(control->getScrollRightButton()->isVisible());
	int steps = 0;
	for (; steps < 10 && control->needScrollControl(control->getFirstShownTab(), true); ++steps)
		control->scrollRight();
	const s32 stop = control->getFirstShownTab();
	EXPECT_GT(stop, 0);
	EXPECT_LT(stop, 5);
	control->scrollRight();
	EXPECT_EQ(control->getFirstShownTab(), stop) << "the rest already fits";
	EXPECT_TRUE(control->getScrollLeftButton()->isVisible());
	for (int i = 0; i < 10; ++i)
		control->scrollLeft();
	EXPECT_EQ(control->getFirstShownTab(), 0);
	// The click on the right button scrolls, through the control's own event handling.
	SEvent click{};
	click.EventType = EET_GUI_EVENT;
	click.GUIEvent.Caller = control->getScrollRightButton();
	click.GUIEvent.EventType = gui::EGET_BUTTON_CLICKED;
	EXPECT_TRUE(control->OnEvent(click));
	EXPECT_EQ(control->getFirstShownTab(), 1);
}

TEST_F(TabControls, RowAtTheBottomTakesClicksThere)
{
	gui::CGUITabControl* control = addControl(core::rect<s32>(0, 100, 300, 300));
	control->setTabVerticalAlignment(gui::EGUIA_LOWERRIGHT);
	EXPECT_EQ(control->getScrollLeftButton()->getRelativePosition().UpperLeftCorner.Y, 200 - 16 - 7);
	gui::IGUITab* first = control->addTab(L"One");
	control->addTab(L"Two");
	EXPECT_EQ(first->getRelativePosition(), core::rect<s32>(1, 1, 299, 200 - 32));
	const s32 x = 2 + tabWidth(L"One") + 3;
	release(x, 100 + 2 + 10, control);
	EXPECT_EQ(control->getActiveTab(), 0) << "the top edge has no row now";
	release(x, 300, control);
	EXPECT_EQ(control->getActiveTab(), 1);
}

// A GUI file may ask for any height or extra width: the row keeps them within 65536 pixels, so its sums
// (the scroll area is twice the height) do not overflow, and negative ones are 0.
TEST_F(TabControls, HugeAndNegativeRowMeasuresAreBounded)
{
	gui::CGUITabControl* tabs = addControl();
	const struct
	{
		s32 asked, kept;
	} cases[] = {{2000000000, 65536}, {-5, 0}, {40, 40}, {65537, 65536}};
	for (const auto& c : cases)
	{
		tabs->setTabHeight(c.asked);
		EXPECT_EQ(tabs->getTabHeight(), c.kept) << c.asked;
		tabs->setTabExtraWidth(c.asked);
		EXPECT_EQ(tabs->getTabExtraWidth(), c.kept) << c.asked;
	}
}

TEST_F(TabControls, WithoutASkinNoPagesAreMadeAndNothingIsDrawn)
{
	gui::CGUITabControl* control = addControl();
	control->addTab(L"Kept");
	Environment->setSkin(nullptr);
	EXPECT_EQ(control->addTab(L"Refused"), nullptr);
	Driver->Calls.clear();
	Environment->drawAll();
	EXPECT_TRUE(Driver->Calls.empty());
}
} // namespace
} // namespace test
} // namespace zaz
