// Touch samples to the online screens' events: the press, hold and release sequence, the turn from the
// platform's portrait touches back to window positions, and the display's mode and upside-down picture.
#include "CKestraDisplay.h"
#include "CKestraMutableImage.h"
#include "CKestraTouchpad.h"

#include "platform/screen_turn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using kestra::_event;
using kestra::CKestraTouchpad;

namespace
{

_event Frame(CKestraTouchpad& pad, float x, float y, bool down)
{
	pad.Update(x, y, down);
	_event e;
	std::memset(&e, 0, sizeof e);
	pad.SetTouchEvent(e);
	return e;
}

::testing::AssertionResult Is(const _event& e, int type, int pressed, int x, int y)
{
	if (e.type == type && e.pressed == pressed && e.x == x && e.y == y)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "type " << e.type << " pressed " << int(e.pressed) << " at " << e.x << ", "
	                                     << e.y;
}

} // namespace

TEST(Touchpad, PressHeldAndOneReleaseWithThePositionOfTheSampleBefore)
{
	CKestraTouchpad pad;
	EXPECT_TRUE(Is(Frame(pad, 0, 0, false), kestra::kTouchNone, 0, 0, 320)) << "portrait x 0 is landscape y 320";
	EXPECT_TRUE(Is(Frame(pad, 100, 200, true), kestra::kTouchPressed, 1, 200, 220)) << "a press where it begins";
	EXPECT_TRUE(Is(Frame(pad, 110, 250, true), kestra::kTouchHeld, 0, 200, 220)) << "the sample before";
	EXPECT_TRUE(Is(Frame(pad, 110, 250, true), kestra::kTouchHeld, 0, 250, 210));
	EXPECT_TRUE(Is(Frame(pad, 110, 250, false), kestra::kTouchReleased, 0, 250, 210)) << "last seen down";
	EXPECT_TRUE(Is(Frame(pad, 110, 250, false), kestra::kTouchNone, 0, 250, 210));
	EXPECT_TRUE(Is(Frame(pad, 30, 40, true), kestra::kTouchPressed, 1, 40, 290)) << "a new press";
}

TEST(Touchpad, EventsLandWhereTheWindowWasTouched)
{
	// The platform's window turns a click into a portrait touch; the event gives the window position back.
	const platform::screen_point clicks[] = {{0, 0}, {479, 319}, {240, 160}, {17, 301}, {479, 0}, {0, 319}};
	for (const auto& click : clicks)
	{
		CKestraTouchpad pad;
		const platform::screen_point touch = platform::windowTouchToPortrait(click);
		const _event e = Frame(pad, static_cast<float>(touch.x), static_cast<float>(touch.y), true);
		EXPECT_TRUE(Is(e, kestra::kTouchPressed, 1, click.x, click.y)) << click.x << ", " << click.y;
	}
}

// Samples go through as the platform gives them, the platform's edge row included (landscape y 320);
// what is not a number counts as 0.
TEST(Touchpad, SamplesAreTurnedUnclampedAndNonNumbersCountAsZero)
{
	CKestraTouchpad pad;
	EXPECT_TRUE(Is(Frame(pad, 0.0f, 479.0f, true), kestra::kTouchPressed, 1, 479, 320));
	EXPECT_TRUE(Is(Frame(pad, 400.0f, -3.0f, true), kestra::kTouchHeld, 0, 479, 320));
	EXPECT_TRUE(Is(Frame(pad, NAN, INFINITY, true), kestra::kTouchHeld, 0, -3, -80)) << "the sample before";
	EXPECT_TRUE(Is(Frame(pad, 5.0f, 5.0f, true), kestra::kTouchHeld, 0, 0, 320));
}

TEST(Display, ModeZeroWhateverIsWrittenAndTheUpsideDownTurn)
{
	kestra::CKestraDisplay display;
	EXPECT_EQ(display.InitializeScreen(), 1);
	EXPECT_EQ(display.GetMode(), 1);
	display.SetMode(kestra::CKestraDisplay::kUpsideDown);
	EXPECT_EQ(display.GetDisplayMode(), 0);

	auto* picture = new kestra::CKestraMutableImage(3, 3, 16);
	uint16_t* pixels = reinterpret_cast<uint16_t*>(picture->GetPixels());
	for (int i = 0; i < 9; ++i)
		pixels[i] = static_cast<uint16_t>(i + 1);
	display.SetScreenImage(picture);
	display.UpdateOrientation();
	EXPECT_EQ(std::vector<uint16_t>(pixels, pixels + 9), (std::vector<uint16_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
	display.SetMode(0);
	display.UpdateOrientation();
	EXPECT_EQ(pixels[0], 9);
}
