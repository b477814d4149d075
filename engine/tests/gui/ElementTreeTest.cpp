// The element base: the tree and its cycle guard, the layout pass with alignment and size limits, hit tests,
// and the tab search.
#include "GUITestSupport.h"
#include "IGUIFileOpenDialog.h"

namespace zaz
{
namespace test
{
namespace
{
// Builds small trees under the root of the fixture's environment and checks what the element base
// makes of them. Rectangles are given relative to the parent, and a change to a parent is carried
// down to its children, which is how most tests here provoke a new layout. The elements belong to
// their parents, so the raw pointers in the tests are good for as long as the element stays in the
// tree.
class ElementTree : public GUITest
{
protected:
	//! A plain element owned by its parent (the root when null).
	gui::IGUIElement* add(gui::IGUIElement* parent, const core::rect<s32>& r, s32 id = -1)
	{
		gui::IGUIElement* e = new gui::IGUIElement(gui::EGUIET_ELEMENT, Environment, parent ? parent : root(), id, r);
		// The parent took its own reference in the constructor. Dropping the creator's leaves a
		// count of 1, which the tree tests rely on.
		e->drop();
		return e;
	}
};

TEST_F(ElementTree, AncestorsCannotBecomeChildren)
{
	gui::IGUIElement* a = add(nullptr, core::rect<s32>(0, 0, 100, 100));
	gui::IGUIElement* b = add(a, core::rect<s32>(0, 0, 50, 50));
	gui::IGUIElement* c = add(b, core::rect<s32>(0, 0, 20, 20));
	// The chain is a, b, c from the top. Each of these three calls would close a loop, and each
	// must leave the tree as it was.
	c->addChild(a);
	c->addChild(c);
	b->addChild(a);
	EXPECT_EQ(a->getParent(), root());
	EXPECT_EQ(b->getParent(), a);
	EXPECT_EQ(c->getParent(), b);
	EXPECT_TRUE(c->getChildren().empty());
	// A refused call must not leave an extra reference behind.
	EXPECT_EQ(a->getReferenceCount(), 1);
	// Moving a subtree elsewhere still works.
	gui::IGUIElement* d = add(nullptr, core::rect<s32>(0, 0, 10, 10));
	d->addChild(b);
	EXPECT_EQ(b->getParent(), d);
	EXPECT_TRUE(a->getChildren().empty());
	// The new parent's reference replaces the old one's, so the count stays at 1.
	EXPECT_EQ(b->getReferenceCount(), 1);
	// The search goes below the direct children: c hangs under b, which now hangs under d.
	EXPECT_TRUE(d->isMyChild(c));
	EXPECT_FALSE(a->isMyChild(c));
}

TEST_F(ElementTree, SidesFollowTheParentByTheirAlignment)
{
	using gui::EGUIA_CENTER;
	using gui::EGUIA_LOWERRIGHT;
	using gui::EGUIA_SCALE;
	using gui::EGUIA_UPPERLEFT;
	// The child spans 20 to 40 in a parent 100 wide. A centred side moves by half the growth,
	// truncated towards zero: 7 gives 3 (23, 43) and -7 gives -3 (17, 37). A scaled side keeps its
	// fraction: 0.2 and 0.4 of 110 are 22 and 44.
	const struct
	{
		gui::EGUI_ALIGNMENT Left, Right;
		s32 Growth;
		s32 ExpectedLeft, ExpectedRight;
	} cases[] = {{EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, 10, 20, 50}, {EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, 10, 30, 50},
	             {EGUIA_CENTER, EGUIA_CENTER, 10, 25, 45},         {EGUIA_CENTER, EGUIA_CENTER, 7, 23, 43},
	             {EGUIA_CENTER, EGUIA_CENTER, -7, 17, 37},         {EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, 10, 20, 40},
	             {EGUIA_SCALE, EGUIA_SCALE, 10, 22, 44}};
	for (const auto& c : cases)
	{
		gui::IGUIElement* parent = add(nullptr, core::rect<s32>(0, 0, 100, 50));
		gui::IGUIElement* child = add(parent, core::rect<s32>(20, 5, 40, 15));
		// Has to come before the parent is resized, as the scaled fractions are those of the old
		// width.
		child->setAlignment(c.Left, c.Right, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
		parent->setRelativePosition(core::rect<s32>(0, 0, 100 + c.Growth, 50));
		EXPECT_EQ(child->getRelativePosition().UpperLeftCorner.X, c.ExpectedLeft) << c.Left << c.Right << c.Growth;
		EXPECT_EQ(child->getRelativePosition().LowerRightCorner.X, c.ExpectedRight) << c.Left << c.Right << c.Growth;
		// Takes the child along, so the next case starts with a new pair.
		parent->remove();
	}
}

// A scaled side is its fraction times the parent's size in single precision: 7 / 10 of 10 is 7 (in double
// precision 0.7f x 10 falls just short of 7 and truncates to 6), and of 20 it is 14.
TEST_F(ElementTree, AScaledSideIsItsFractionOfTheParentInFloats)
{
	gui::IGUIElement* parent = add(nullptr, core::rect<s32>(0, 0, 10, 10));
	gui::IGUIElement* child = add(parent, core::rect<s32>(0, 0, 1, 1));
	child->setAlignment(gui::EGUIA_SCALE, gui::EGUIA_LOWERRIGHT, gui::EGUIA_UPPERLEFT, gui::EGUIA_UPPERLEFT);
	// Placing the child after the alignment is set must renew the fraction, from 0 / 10 to 7 / 10.
	child->setRelativePosition(core::rect<s32>(7, 0, 9, 5));
	EXPECT_EQ(child->getRelativePosition().UpperLeftCorner.X, 7);
	parent->setRelativePosition(core::rect<s32>(0, 0, 20, 10));
	// Right is bound to the lower right, so it moves by the growth: 9 + 10 = 19.
	EXPECT_EQ(child->getRelativePosition(), core::rect<s32>(14, 0, 19, 5));
}

TEST_F(ElementTree, SizeLimitsAndClipping)
{
	gui::IGUIElement* parent = add(nullptr, core::rect<s32>(10, 10, 60, 60));
	gui::IGUIElement* child = add(parent, core::rect<s32>(0, 0, 0, 0));
	child->setRelativePosition(core::rect<s32>(10, 10, 0, 0));
	// Corners given the wrong way round meet the minimum size first.
	EXPECT_EQ(child->getRelativePosition(), core::rect<s32>(10, 10, 11, 11));
	child->setMaxSize(core::dimension2di(20, 5));
	child->setRelativePosition(core::rect<s32>(40, 40, 100, 100));
	// The 60 x 60 asked for is cut to 20 x 5, measured from the upper left corner, which stays.
	EXPECT_EQ(child->getRelativePosition(), core::rect<s32>(40, 40, 60, 45));
	EXPECT_EQ(child->getAbsolutePosition(), core::rect<s32>(50, 50, 70, 55));
	// The child reaches to 70, but the parent ends at 10 + 50 = 60 and cuts it there.
	EXPECT_EQ(child->getAbsoluteClippingRect(), core::rect<s32>(50, 50, 60, 55));
	child->setIgnoreAllClipping(true);
	// The flag shows in the clipping rectangle after a layout pass, which is asked for here by
	// hand.
	child->updateAbsolutePosition();
	EXPECT_EQ(child->getAbsoluteClippingRect(), core::rect<s32>(50, 50, 70, 55));
	// The point is to the right of the parent's edge at 60, yet the unclipped child is found
	// there.
	EXPECT_EQ(root()->getElementFromPoint(core::position2d<s32>(65, 52)), child);
}

TEST_F(ElementTree, PointsHitTheFrontMostVisibleElement)
{
	gui::IGUIElement* back = add(nullptr, core::rect<s32>(0, 0, 50, 50), 1);
	gui::IGUIElement* front = add(nullptr, core::rect<s32>(25, 25, 75, 75), 2);
	const core::position2d<s32> overlap(30, 30);
	// Of two siblings, the one added later lies in front.
	EXPECT_EQ(root()->getElementFromPoint(overlap), front);
	EXPECT_TRUE(root()->bringToFront(back));
	EXPECT_EQ(root()->getElementFromPoint(overlap), back);
	// An element can bring forward its own children, and front is a sibling.
	EXPECT_FALSE(back->bringToFront(front));
	back->setVisible(false);
	EXPECT_EQ(root()->getElementFromPoint(overlap), front);
	// The hidden element is passed over, and the root behind it is hit.
	EXPECT_EQ(root()->getElementFromPoint(core::position2d<s32>(5, 5)), root());
	// The screen is 480 wide, so this point is outside the root too.
	EXPECT_EQ(root()->getElementFromPoint(core::position2d<s32>(481, 5)), nullptr);
}

TEST_F(ElementTree, TabSearchFindsTheNextOrderAndTheWrapAround)
{
	// Added out of order, so the search has to go by tab order and not by position among the
	// children.
	for (s32 order : {5, 1, 7, 2})
	{
		gui::IGUIElement* stop = add(nullptr, core::rect<s32>(0, 0, 10, 10), order);
		stop->setTabStop(true);
		stop->setTabOrder(order);
	}
	// Closest is the nearest order beyond From in the direction searched, First the one to wrap
	// around to. From 3 forwards these are 5 and 1; from 7 nothing follows, so closest stays null,
	// written as -1, and the wrap goes to 1.
	const struct
	{
		s32 From;
		bool Reverse;
		s32 Closest;
		s32 First;
	} cases[] = {{3, false, 5, 1}, {7, false, -1, 1}, {1, true, -1, 7}, {5, true, 2, 7}, {1, false, 2, 1}};
	for (const auto& c : cases)
	{
		// Both start as null for each case, so no result is carried over from the one before.
		gui::IGUIElement* first = nullptr;
		gui::IGUIElement* closest = nullptr;
		root()->getNextElement(c.From, c.Reverse, false, first, closest);
		EXPECT_EQ(closest ? closest->getTabOrder() : -1, c.Closest) << c.From << c.Reverse;
		EXPECT_EQ(first ? first->getTabOrder() : -1, c.First) << c.From << c.Reverse;
	}
}

TEST_F(ElementTree, AutomaticTabOrdersCountUpWithinTheGroup)
{
	gui::IGUIElement* group = add(nullptr, core::rect<s32>(0, 0, 100, 100));
	group->setTabGroup(true);
	for (s32 expected = 1; expected <= 3; ++expected)
	{
		gui::IGUIElement* e = add(group, core::rect<s32>(0, 0, 10, 10));
		e->setTabStop(true);
		// An order of -1 asks for an automatic number, one higher for each stop added to the
		// group.
		e->setTabOrder(-1);
		EXPECT_EQ(e->getTabOrder(), expected);
	}
}

TEST_F(ElementTree, LookUpsByIdAndName)
{
	gui::IGUIElement* a = add(nullptr, core::rect<s32>(0, 0, 10, 10), 1);
	gui::IGUIElement* grandchild = add(add(a, core::rect<s32>(0, 0, 5, 5), 2), core::rect<s32>(0, 0, 1, 1), 7);
	gui::IGUIElement* later = add(nullptr, core::rect<s32>(0, 0, 10, 10), 7);
	later->setName("later");
	// The deep search enters a's branch before it comes to the later sibling with the same id.
	EXPECT_EQ(root()->getElementFromId(7, true), grandchild);
	// Without the deep search the grandchild is not looked at, and the direct child is found.
	EXPECT_EQ(root()->getElementFromId(7, false), later);
	EXPECT_EQ(Environment->getElementById(0), root());
	EXPECT_EQ(Environment->getElementByName("later"), later);
	EXPECT_EQ(Environment->getElementByName("Later"), nullptr);
	EXPECT_EQ(Environment->getElementByName(nullptr), nullptr);
	// Passes for a null type name, not for an empty one.
	EXPECT_STREQ(a->getTypeName(), nullptr);
}

TEST_F(ElementTree, TheRootFollowsTheScreenAtTheNextDrawing)
{
	gui::IGUIElement* corner = add(nullptr, core::rect<s32>(460, 300, 470, 310));
	corner->setAlignment(gui::EGUIA_LOWERRIGHT, gui::EGUIA_LOWERRIGHT, gui::EGUIA_LOWERRIGHT, gui::EGUIA_LOWERRIGHT);
	Driver->OnResize(core::dimension2d<s32>(500, 400));
	// The resize alone moves nothing; the root takes the new size in drawAll.
	EXPECT_EQ(corner->getAbsolutePosition(), core::rect<s32>(460, 300, 470, 310));
	Environment->drawAll();
	EXPECT_EQ(root()->getAbsolutePosition(), core::rect<s32>(0, 0, 500, 400));
	// From 480 x 320 to 500 x 400 the corner element moves by 20 and 80.
	EXPECT_EQ(corner->getAbsolutePosition(), core::rect<s32>(480, 380, 490, 390));
	// Turned by a quarter, the screen is as high as it was wide.
	Driver->Orientation = video::EOO_90;
	Environment->drawAll();
	EXPECT_EQ(root()->getAbsolutePosition(), core::rect<s32>(0, 0, 400, 500));
	// From 500 x 400 to 400 x 500 it moves by -100 and 100.
	EXPECT_EQ(corner->getAbsolutePosition(), core::rect<s32>(380, 480, 390, 490));
}

TEST_F(ElementTree, AnEnvironmentMadeOnATurnedScreenStartsAsTheTurnedScreen)
{
	// Must be set before the environment is made, since its starting size is what is tested.
	Driver->Orientation = video::EOO_90;
	gui::IGUIEnvironment* turned = new gui::CGUIEnvironment(FileSystem, Driver, nullptr);
	gui::IGUIElement* turnedRoot = turned->getRootGUIElement();
	EXPECT_EQ(turnedRoot->getAbsolutePosition(), core::rect<s32>(0, 0, 320, 480));
	// A point low on the turned screen lies on it before the first drawing, and a dialog is centred on it.
	EXPECT_EQ(turnedRoot->getElementFromPoint(core::position2d<s32>(300, 470)), turnedRoot);
	gui::IGUIElement* dialog = turned->addFileOpenDialog(L"Open", false);
	// The dialog is 350 x 250: (320 - 350) / 2 = -15 and (480 - 250) / 2 = 115. It is wider than
	// the turned screen and sticks out on both sides.
	EXPECT_EQ(dialog->getAbsolutePosition(), core::rect<s32>(-15, 115, 335, 365));
	// Made with new by this test and not by the fixture, so it is released here.
	turned->drop();
}
} // namespace
} // namespace test
} // namespace zaz
