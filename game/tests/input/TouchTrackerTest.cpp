// The touch tracker: swipes, displacement, region queries, release and clear, and refused finger indexes.
#include "input/TouchTrackerFixture.h"

#include <string>
#include <vector>

using tsbase::swipe::Direction;

TEST_F(TouchTracker, SwipeNeedsTwelvePixelsAcrossWithinFourUpOrDown)
{
	// Offsets from (100, 50): 12 across with 3 down counts, 11 across does not; 12 to the left
	// with 4 down counts, with 5 down it does not. The last row checks the limit of 4 upwards.
	const struct
	{
		short x, y;
		Direction expected;
	} cases[] = {
		{112, 53, tsbase::swipe::RIGHT}, {111, 50, tsbase::swipe::NONE}, {88, 54, tsbase::swipe::LEFT},
		{88, 55, tsbase::swipe::NONE},   {112, 46, tsbase::swipe::RIGHT},
	};
	for (const auto& c : cases)
	{
		// A recognised swipe sticks to its touch, so each row gets a new tracker.
		useMaxInputs(8);
		press(0, 100, 50);
		move(0, c.x, c.y);
		EXPECT_EQ(tracker->getSwipeDirection(0), c.expected) << c.x << "," << c.y;
	}
}

TEST_F(TouchTracker, SwipeStaysUntilTheFingerGoesDownAgain)
{
	press(1, 100, 50);
	move(1, 130, 50);
	// This is 40 pixels left of the first point, yet the first move has already settled the
	// direction as RIGHT.
	move(1, 60, 50);
	EXPECT_EQ(tracker->getSwipeDirection(1), tsbase::swipe::RIGHT);
	tracker->touchEnded(TouchScreenBase::Point(60, 50), 1);
	// The new press clears the old swipe and sets a new first point, from which the next move is
	// 20 left and 2 down.
	press(1, 100, 50);
	EXPECT_EQ(tracker->getSwipeDirection(1), tsbase::swipe::NONE);
	move(1, 80, 52);
	EXPECT_EQ(tracker->getSwipeDirection(1), tsbase::swipe::LEFT);
}

TEST_F(TouchTracker, DisplacementIsTheLastMoveOnceTheTouchLeftItsFirstPoint)
{
	press(0, 10, 10);
	EXPECT_EQ(tracker->getTouchDisplacement(0), TouchScreenBase::Point(0, 0));
	move(0, 15, 12);
	EXPECT_EQ(tracker->getTouchDisplacement(0), TouchScreenBase::Point(5, 2));
	// The step is measured from the previous point (15, 12), not from the first: (20 - 15, 14 -
	// 12) = (5, 2).
	move(0, 20, 14);
	EXPECT_EQ(tracker->getTouchDisplacement(0), TouchScreenBase::Point(5, 2));
	// Back on the first point the displacement is zero, although the last step was (-10, -4).
	move(0, 10, 10);
	EXPECT_EQ(tracker->getTouchDisplacement(0), TouchScreenBase::Point(0, 0));
	// Finger 3 never went down; it gives a zero displacement rather than an error.
	EXPECT_EQ(tracker->getTouchDisplacement(3), TouchScreenBase::Point(0, 0));
}

TEST_F(TouchTracker, RegionQueriesSeeOnlyPresentTouchesEdgesIncluded)
{
	press(0, 50, 50);
	press(2, 10, 10);
	press(5, 0, 3);
	press(6, 4, 4);
	tracker->touchEnded(TouchScreenBase::Point(4, 4), 6);
	move(0, 5, 5); // began outside, now inside

	// Finger 2 lies on the box's corner and finger 5 on its left edge; both count. Finger 6 is
	// inside but released, so the count is 3: fingers 0, 2 and 5.
	const auto box = rect(0, 0, 10, 10);
	EXPECT_TRUE(tracker->isRegionPressed(box));
	EXPECT_EQ(tracker->getTouchIDInRegion(box), 0);
	// Finger 0 began at (50, 50), so the lowest finger that started inside is 2.
	EXPECT_EQ(tracker->getTouchIDInitiatedInRegion(box), 2);
	EXPECT_EQ(tracker->GetNumTouchIDInRegion(box), 3);
	EXPECT_FALSE(tracker->isRegionPressed(rect(11, 11, 40, 40)));
	EXPECT_EQ(tracker->getTouchIDInRegion(rect(11, 11, 40, 40)), -1);
	// The region's float edges are not cut to whole pixels: a left edge of 10.5 excludes finger 2
	// at x = 10, which an edge of 10 would include.
	EXPECT_EQ(tracker->getTouchIDInitiatedInRegion(rect(10.5f, 0, 20, 20)), -1);
	EXPECT_EQ(tracker->getTouchIDList(), (std::vector<long>{0, 2, 5}));
}

TEST_F(TouchTracker, AllTouchIdsInRegionArePaddedToFiveAndNeverPastTheArray)
{
	press(2, 10, 10);
	press(5, 9, 9);
	// The -7 marks entries the call must not touch. Two fingers are found, entries 2 to 4 are
	// filled with 0, and 5 to 7 stay as they were. A 0 in the result can therefore be padding or
	// finger 0.
	long ids[8] = {-7, -7, -7, -7, -7, -7, -7, -7};
	EXPECT_EQ(tracker->GetAllTouchIDInRegion(rect(0, 0, 10, 10), ids, 8), ids);
	EXPECT_EQ(std::vector<long>(ids, ids + 8), (std::vector<long>{2, 5, 0, 0, 0, -7, -7, -7}));

	for (long finger = 0; finger < 8; ++finger)
		press(finger, 1, 1);
	// With room for three, neither the eight touches nor the padding to five may reach the fourth
	// entry.
	long small[4] = {-7, -7, -7, -7};
	tracker->GetAllTouchIDInRegion(rect(0, 0, 10, 10), small, 3);
	EXPECT_EQ(std::vector<long>(small, small + 4), (std::vector<long>{0, 1, 2, -7}));
}

TEST_F(TouchTracker, PointsOfAbsentTouchesAreNull)
{
	press(1, 30, 40);
	ASSERT_NE(tracker->getTouchPoint(1), nullptr);
	EXPECT_EQ(*tracker->getTouchPoint(1), TouchScreenBase::Point(30, 40));
	move(1, 31, 41);
	EXPECT_EQ(*tracker->getFirstTouchPoint(1), TouchScreenBase::Point(30, 40));
	// Index 0 has a slot but no touch; -1, 8 and 1000 have no slot at all. Both kinds give the
	// same answers.
	const long absent[] = {-1, 0, 8, 1000};
	for (long id : absent)
	{
		EXPECT_EQ(tracker->getTouchPoint(id), nullptr) << id;
		EXPECT_EQ(tracker->getFirstTouchPoint(id), nullptr) << id;
		EXPECT_EQ(tracker->getSwipeDirection(id), tsbase::swipe::NONE) << id;
	}
	// The point is gone as soon as the finger is released, without waiting for an update.
	tracker->touchEnded(TouchScreenBase::Point(31, 41), 1);
	EXPECT_EQ(tracker->getTouchPoint(1), nullptr);
}

TEST_F(TouchTracker, TouchDownAndUpWithinOneFrameLeavesTheSlotFree)
{
	// Both calls come before the update, so the slot is released before any frame has seen it.
	tracker->touchBegan(TouchScreenBase::Point(5, 5), 3);
	tracker->touchEnded(TouchScreenBase::Point(5, 5), 3);
	tracker->update(16);
	EXPECT_FALSE(tracker->isRegionPressed(rect(0, 0, 480, 320)));
	EXPECT_TRUE(tracker->getTouchIDList().empty());
	EXPECT_FALSE(tracker->getSlot(3)->isActive);
}

// A released slot stays active for CLEAN_UP_DELAY after its last begin or move: with frames in milliseconds, a
// slot from an earlier frame is freed by the first update, one touched in this very frame a little later.
TEST_F(TouchTracker, ClearHidesTouchesAndUpdatesFreeThemAfterTheDelay)
{
	press(0, 5, 5);
	// Begun without an update, unlike finger 0, whose press was followed by a 16 ms frame. Finger
	// 4 is therefore the one touched in the current frame.
	tracker->touchBegan(TouchScreenBase::Point(6, 6), 4);
	tracker->clear();
	// The region covers (-1, -1), where cleared slots are parked, so the touches are hidden by
	// their state and not by lying outside.
	EXPECT_FALSE(tracker->isRegionPressed(rect(-10, -10, 480, 320)));
	EXPECT_TRUE(tracker->getSlot(4)->isActive);
	EXPECT_EQ(tracker->getSlot(4)->point, TouchScreenBase::Point(-1, -1));
	// Finger 4's slot is now 0.05 old and stays; after the next update it is 0.15 old and is
	// freed. Finger 0's slot is already more than 16 old.
	tracker->update(0.05);
	EXPECT_FALSE(tracker->getSlot(0)->isActive);
	EXPECT_TRUE(tracker->getSlot(4)->isActive);
	tracker->update(0.1);
	EXPECT_FALSE(tracker->getSlot(4)->isActive);
	press(4, 7, 7);
	EXPECT_EQ(tracker->getTouchIDInRegion(rect(0, 0, 10, 10)), 4);
}

TEST_F(TouchTracker, FingerIndexesOutsideTheEightSlotsAreRefused)
{
	testing::internal::CaptureStderr();
	for (long finger : {8L, 9L, 1000L, -1L, -1000L})
	{
		tracker->touchBegan(TouchScreenBase::Point(1, 1), finger);
		tracker->touchMoved(TouchScreenBase::Point(2, 2), finger);
		tracker->touchEnded(TouchScreenBase::Point(2, 2), finger);
	}
	tracker->update(16);
	const std::string warnings = testing::internal::GetCapturedStderr();
	EXPECT_NE(warnings.find("WARNING: TouchScreen touchBegan: finger 8 ignored"), std::string::npos) << warnings;
	EXPECT_FALSE(tracker->isRegionPressed(rect(0, 0, 10, 10)));
	EXPECT_TRUE(tracker->getTouchIDList().empty());
	EXPECT_EQ(tracker->getSlot(8), nullptr);
}

TEST_F(TouchTracker, MaxInputsLimitsTheSlotsWalkedAndAboveEightIsCut)
{
	// Finger 3 has a slot, but the walk stops after slots 0 and 1, so its touch is not listed.
	useMaxInputs(2);
	press(0, 1, 1);
	press(3, 1, 1);
	EXPECT_EQ(tracker->getTouchIDList(), (std::vector<long>{0}));

	useMaxInputs(20);
	// Capturing starts after useMaxInputs, which captures stderr itself; GoogleTest allows one
	// stderr capture at a time.
	testing::internal::CaptureStderr();
	press(7, 1, 1);
	tracker->update(16);
	const std::string warnings = testing::internal::GetCapturedStderr();
	EXPECT_EQ(tracker->getTouchIDList(), (std::vector<long>{7}));
	// The exact comparison also shows that the warning is printed once although two updates ran.
	EXPECT_EQ(warnings, "WARNING: TouchScreen MaxInputs is 20; the tracker has 8 slots\n");
}

TEST_F(TouchTracker, PlatformIdsClaimTheFirstInactiveSlot)
{
	// Asking again with the same platform id returns the slot it already claimed.
	EXPECT_EQ(tracker->getID(1234), 0);
	EXPECT_EQ(tracker->getID(1234), 0);
	press(1, 1, 1);
	EXPECT_EQ(tracker->getID(99), 0); // slot 0 holds 1234 but is not active: claimed again
	useMaxInputs(2);
	press(0, 1, 1);
	press(1, 1, 1);
	// Both slots within the limit are active, so there is nothing left to claim.
	EXPECT_EQ(tracker->getID(77), -1);
}

namespace
{
// Left lies beyond right and top beyond bottom, so that ordering the bounds makes a visible
// difference.
class BoundedTracker : public TouchScreenBase
{
public:
	using TouchScreenBase::TouchScreenBase;
	short getLeftBound() const override { return 10; }
	short getRightBound() const override { return 2; }
	short getTopBound() const override { return 20; }
	short getBottomBound() const override { return 5; }
};
} // namespace

TEST_F(TouchTracker, DimensionOrdersTheBounds)
{
	BoundedTracker bounded(*constants);
	// The overload with an out parameter passes the bounds on as they are; the one returning a
	// value swaps each pair into ascending order.
	Rct<short> raw;
	bounded.getDimension(raw);
	EXPECT_EQ(raw, Rct<short>(10, 20, 2, 5));
	EXPECT_EQ(bounded.getDimension(), Rct<short>(2, 5, 10, 20));
	EXPECT_EQ(tracker->getDimension(), Rct<short>(0, 0, 0, 0));
}
