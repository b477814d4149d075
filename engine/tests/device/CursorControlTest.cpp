// The touch device's cursor control: stored positions, relative positions and the reference rectangle.
#include "CZazDeviceIPhoneOS.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace
{
using Cursor = CZazDeviceIPhoneOS::CCursorControl;

Cursor* makeCursor(s32 width = 320, s32 height = 480)
{
	// The caller owns the new object's reference and gives it back with drop().
	return new Cursor(core::dimension2d<s32>(width, height));
}
} // namespace

TEST(CursorControl, RelativePositionsScaleByTheWindowAndTruncate)
{
	Cursor* cursor = makeCursor();
	EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(0, 0));
	// 0.5 * 320 = 160, and 0.999 * 480 = 479.52 is cut to 479.
	cursor->setPosition(0.5f, 0.999f);
	EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(160, 479));
	// -0.001 * 320 = -0.32 is cut towards zero and gives 0, where rounding down would give -1.
	cursor->setPosition(core::position2d<f32>(-0.001f, 0.25f));
	EXPECT_EQ(cursor->getPosition(), core::position2d<s32>(0, 120));
	cursor->setPosition(core::position2d<s32>(80, 240));
	EXPECT_FLOAT_EQ(cursor->getRelativePosition().X, 0.25f);
	EXPECT_FLOAT_EQ(cursor->getRelativePosition().Y, 0.5f);
	cursor->drop();
}

TEST(CursorControl, EmptyWindowGivesRelativePositionZero)
{
	Cursor* cursor = makeCursor(0, 0);
	// With a width and height of zero the division has no meaning, so the relative position is 0
	// whatever is stored.
	cursor->setPosition(7, 9);
	EXPECT_EQ(cursor->getRelativePosition(), core::position2d<f32>(0.f, 0.f));
	cursor->drop();
}

TEST(CursorControl, ReferenceRectangleGrowsZeroOrOddSidesByOnePixel)
{
	const struct
	{
		core::rect<s32> given;
		f32 relativeX, relativeY; // of the position (60, 60)
	} cases[] = {
		{core::rect<s32>(0, 0, 120, 240), 0.5f, 0.25f},
		{core::rect<s32>(0, 0, 119, 239), 0.5f, 0.25f},
		{core::rect<s32>(10, 10, 10, 10), 60.f, 60.f},
	};
	// A 119 by 239 rectangle counts as 120 by 240, giving 60/120 and 60/240. The empty one counts
	// as 1 by 1 and gives 60, not 50, so its corner at (10, 10) is not subtracted.
	for (const auto& c : cases)
	{
		Cursor* cursor = makeCursor();
		core::rect<s32> given = c.given;
		cursor->setReferenceRect(&given);
		cursor->setPosition(60, 60);
		EXPECT_FLOAT_EQ(cursor->getRelativePosition().X, c.relativeX);
		EXPECT_FLOAT_EQ(cursor->getRelativePosition().Y, c.relativeY);
		// Null returns to the window's size and keeps the stored position, so X is 60/320 again.
		cursor->setReferenceRect(nullptr);
		EXPECT_FLOAT_EQ(cursor->getRelativePosition().X, 60.f / 320.f);
		cursor->drop();
	}
}

TEST(CursorControl, VisibilityIsOnlyAFlag)
{
	Cursor* cursor = makeCursor();
	EXPECT_TRUE(cursor->isVisible());
	cursor->setVisible(false);
	EXPECT_FALSE(cursor->isVisible());
	cursor->drop();
}
} // namespace zaz
