// The touch tracker's engine-event receiver: which engine events become touches, with their finger and point.
#include "input/TouchTrackerFixture.h"

namespace
{
// The finger number travels in ControllerIndex. The value-initialised event leaves the fields not
// set below at zero.
zaz::SEvent mouseEvent(zaz::EMOUSE_INPUT_EVENT kind, zaz::s32 finger, zaz::s32 x, zaz::s32 y)
{
	zaz::SEvent event{};
	event.EventType = zaz::EET_MOUSE_INPUT_EVENT;
	event.ControllerIndex = finger;
	event.MouseInput.Event = kind;
	event.MouseInput.X = x;
	event.MouseInput.Y = y;
	return event;
}
} // namespace

TEST_F(TouchTracker, LeftPressMoveAndReleaseAreTakenOtherEventsLeft)
{
	// The rows form one sequence on finger 2, so their order matters: the move and the release
	// need the press of the first row, and the refused events must leave that touch in place.
	const struct
	{
		zaz::SEvent event;
		bool taken;
		bool presentAfter;
	} cases[] = {
		{mouseEvent(zaz::EMIE_LMOUSE_PRESSED_DOWN, 2, 0, 320), true, true},
		{mouseEvent(zaz::EMIE_MOUSE_MOVED, 2, 30, 300), true, true},
		{mouseEvent(zaz::EMIE_RMOUSE_PRESSED_DOWN, 2, 1, 1), false, true},
		{mouseEvent(zaz::EMIE_MOUSE_WHEEL, 2, 1, 1), false, true},
		{mouseEvent(zaz::EMIE_LMOUSE_LEFT_UP, 2, 30, 300), true, false},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(tracker->OnEvent(c.event), c.taken) << c.event.MouseInput.Event;
		tracker->update(16);
		EXPECT_EQ(tracker->getTouchPoint(2) != nullptr, c.presentAfter) << c.event.MouseInput.Event;
		if (c.taken && c.presentAfter)
		{
			EXPECT_EQ(*tracker->getTouchPoint(2), TouchScreenBase::Point(c.event.MouseInput.X, c.event.MouseInput.Y));
		}
	}
	zaz::SEvent user{};
	user.EventType = zaz::EET_USER_EVENT;
	EXPECT_FALSE(tracker->OnEvent(user));
}

TEST_F(TouchTracker, EventCoordinatesAreCutToSixteenBitsAndBadFingersRefused)
{
	// The low sixteen bits are kept and read as signed: 0x10005 is 65541 - 65536 = 5, and -0x10003
	// is -65539 + 65536 = -3.
	EXPECT_TRUE(tracker->OnEvent(mouseEvent(zaz::EMIE_LMOUSE_PRESSED_DOWN, 1, 0x10005, -0x10003)));
	tracker->update(16);
	ASSERT_NE(tracker->getTouchPoint(1), nullptr);
	EXPECT_EQ(*tracker->getTouchPoint(1), TouchScreenBase::Point(5, -3));

	testing::internal::CaptureStderr();
	// OnEvent still reports the event as taken although finger 9 has no slot. The refusal shows in
	// the ID list, which holds finger 1 alone.
	EXPECT_TRUE(tracker->OnEvent(mouseEvent(zaz::EMIE_LMOUSE_PRESSED_DOWN, 9, 1, 1)));
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(tracker->getTouchIDList(), (std::vector<long>{1}));
}
