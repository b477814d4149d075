// The device's event pump: portrait touches become landscape mouse events with their finger, keys the engine's
// key events, focus changes set the interruption flags, and the movie's end and the online host's touches reach
// their hooks.
#include "CZazDeviceIPhoneOS.h"
#include "DeviceTestSupport.h"
#include "Keycodes.h"
#include "platform/cinema.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace zaz
{
namespace
{
struct HookCall
{
	s32 type, x, y;
};
// The hooks are plain functions with no argument for a test object, so their results are gathered
// in globals that SetUp() resets.
std::vector<HookCall> TouchHookCalls;
int MovieEndings = 0;

void recordTouchHook(s32 type, s32 x, s32 y)
{
	TouchHookCalls.push_back({type, x, y});
}

void countMovieEnding()
{
	++MovieEndings;
}

class EventPump : public ::testing::Test
{
protected:
	void SetUp() override
	{
		test::drainSDLEvents();
		TouchHookCalls.clear();
		MovieEndings = 0;
		// The hooks and the cleared flags are in place before the device exists, so nothing it
		// does goes unrecorded or mixes with an earlier test.
		PlatformTouchHook = recordTouchHook;
		MovieEndedHook = countMovieEnding;
		isInterrupted = false;
		isOpenIGM = false;
		device = test::createNullDevice(&recorder);
		ASSERT_NE(device, nullptr);
	}

	void TearDown() override
	{
		// Google Test calls TearDown() even when SetUp() failed, and then the device may be null.
		if (device)
			device->drop();
		PlatformTouchHook = nullptr;
		MovieEndedHook = nullptr;
	}

	// As a fixture member the receiver outlives the device, which TearDown() drops while it may
	// still point here.
	test::MouseRecorder recorder;
	DazizidoDevice* device = nullptr;
};
} // namespace

TEST_F(EventPump, TouchesArriveTurnedToLandscapeWithTheirFinger)
{
	// The turn maps (x, y) to (y, 320 - x): the touch at (100, 200) arrives as (200, 220), and the
	// corner (320, 480) as (480, 0).
	const struct
	{
		Uint8 type;
		Uint8 finger;
		Uint8 button;
		Uint16 x, y;
		EMOUSE_INPUT_EVENT expected;
		s32 engineX, engineY;
	} cases[] = {
		{SDL_MOUSEBUTTONDOWN, 2, SDL_BUTTON_LEFT, 0, 0, EMIE_LMOUSE_PRESSED_DOWN, 0, 320},
		{SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 320, 480, EMIE_LMOUSE_PRESSED_DOWN, 480, 0},
		{SDL_MOUSEMOTION, 3, SDL_BUTTON_LEFT, 100, 200, EMIE_MOUSE_MOVED, 200, 220},
		{SDL_MOUSEBUTTONUP, 2, SDL_BUTTON_LEFT, 10, 470, EMIE_LMOUSE_LEFT_UP, 470, 310},
		{SDL_MOUSEBUTTONDOWN, 1, SDL_BUTTON_RIGHT, 1, 2, EMIE_RMOUSE_PRESSED_DOWN, 2, 319},
		{SDL_MOUSEBUTTONUP, 1, SDL_BUTTON_RIGHT, 1, 2, EMIE_RMOUSE_LEFT_UP, 2, 319},
		{SDL_MOUSEBUTTONDOWN, 4, SDL_BUTTON_MIDDLE, 1, 2, EMIE_MMOUSE_PRESSED_DOWN, 2, 319},
		{SDL_MOUSEBUTTONUP, 4, SDL_BUTTON_MIDDLE, 1, 2, EMIE_MMOUSE_LEFT_UP, 2, 319},
	};
	for (const auto& c : cases)
		test::pushTouch(c.type, c.finger, c.x, c.y, c.button);
	// One run empties the whole queue, so all eight touches must arrive in the order they were
	// pushed.
	EXPECT_TRUE(device->run());

	ASSERT_EQ(recorder.Events.size(), std::size(cases));
	for (size_t i = 0; i < std::size(cases); ++i)
	{
		const SEvent& event = recorder.Events[i];
		SCOPED_TRACE(i);
		EXPECT_EQ(event.EventType, EET_MOUSE_INPUT_EVENT);
		EXPECT_EQ(event.ControllerIndex, cases[i].finger);
		EXPECT_EQ(event.MouseInput.Event, cases[i].expected);
		EXPECT_EQ(event.MouseInput.X, cases[i].engineX);
		EXPECT_EQ(event.MouseInput.Y, cases[i].engineY);
	}
	// touchID keeps the finger of the last touch handled, here the middle button's release by
	// finger 4.
	EXPECT_EQ(touchID, 4);
}

// The online host sees every touch as the platform reports it, even one the engine has no mouse event for.
TEST_F(EventPump, OnlineHostSeesUntouchedCoordinatesOfEveryTouch)
{
	test::pushTouch(SDL_MOUSEBUTTONDOWN, 0, 30, 40);
	// A press of the wheel has no engine mouse event, so the hook counts three touches and the
	// recorder two.
	test::pushTouch(SDL_MOUSEBUTTONDOWN, 5, 50, 60, SDL_BUTTON_WHEELUP);
	test::pushTouch(SDL_MOUSEMOTION, 0, 31, 41);
	EXPECT_TRUE(device->run());

	ASSERT_EQ(TouchHookCalls.size(), 3u);
	EXPECT_EQ(TouchHookCalls[0].type, SDL_MOUSEBUTTONDOWN);
	// The hook gets (50, 60) as pushed; turned to landscape it would be (60, 270).
	EXPECT_EQ(TouchHookCalls[1].x, 50);
	EXPECT_EQ(TouchHookCalls[1].y, 60);
	EXPECT_EQ(TouchHookCalls[2].type, SDL_MOUSEMOTION);
	EXPECT_EQ(recorder.Events.size(), 2u);
	EXPECT_EQ(touchID, 0);
}

TEST_F(EventPump, FocusLostThenRegainedKeepsThePauseMenuRequest)
{
	test::pushActivation(false);
	EXPECT_TRUE(device->run());
	EXPECT_TRUE(isInterrupted);
	EXPECT_TRUE(isOpenIGM);

	test::pushActivation(true);
	EXPECT_TRUE(device->run());
	// Regaining focus clears only isInterrupted; isOpenIGM stays set until other code resets it,
	// as the test does next.
	EXPECT_FALSE(isInterrupted);
	EXPECT_TRUE(isOpenIGM);

	isOpenIGM = false;
	// Both changes are handled in one run, and the short loss must still leave its request for the
	// menu.
	test::pushActivation(false);
	test::pushActivation(true);
	EXPECT_TRUE(device->run());
	EXPECT_FALSE(isInterrupted);
	EXPECT_TRUE(isOpenIGM);
}

TEST_F(EventPump, PointerLeavingTheDesktopWindowIsNoLossOfActivation)
{
	test::pushActivation(false, SDL_APPMOUSEFOCUS);
	EXPECT_TRUE(device->run());
	EXPECT_FALSE(isInterrupted);
	EXPECT_FALSE(isOpenIGM);

	// The state is a set of bits: mouse focus alone is ignored, but together with input focus it
	// counts as a loss.
	test::pushActivation(false, SDL_APPMOUSEFOCUS | SDL_APPINPUTFOCUS);
	EXPECT_TRUE(device->run());
	EXPECT_TRUE(isInterrupted);
}

TEST_F(EventPump, EndOfTheStandInMovieReachesTheMovieHook)
{
	// The file is created empty, which is enough for loading and playing to succeed and for the
	// end to be reported.
	const char* movie = "pump_test_movie.m4v";
	std::FILE* file = std::fopen(movie, "wb");
	ASSERT_NE(file, nullptr);
	std::fclose(file);
	ASSERT_NE(CIN_Init(), 0);
	ASSERT_NE(CIN_LoadCIN(movie), 0);
	ASSERT_NE(CIN_Play(), 0);
	EXPECT_TRUE(device->run());
	// The movie is closed and its file removed before the last check, so a wrong count leaves
	// nothing behind.
	CIN_DeInit();
	std::remove(movie);
	EXPECT_EQ(MovieEndings, 1);
}

namespace
{
//! Keeps every key event it is offered and consumes none.
class KeyRecorder : public IEventReceiver
{
public:
	// Returning false leaves the event unconsumed, so recording does not change how it is handled
	// further.
	bool OnEvent(const SEvent& event) override
	{
		if (event.EventType == EET_KEY_INPUT_EVENT)
			Events.push_back(event.KeyInput);
		return false;
	}
	std::vector<SEvent::SKeyInput> Events;
};

void pushKey(Uint8 type, SDLKey symbol, SDLMod modifiers = KMOD_NONE)
{
	// Every field not set below is zero, including SDL's unicode value, so the character in the
	// engine event has to come from the key symbol.
	SDL_Event event{};
	event.type = type;
	event.key.keysym.sym = symbol;
	event.key.keysym.mod = modifiers;
	SDL_PushEvent(&event);
}
} // namespace

TEST_F(EventPump, KeysArriveAsEngineKeyCodesWithTheirCharacterAndModifiers)
{
	KeyRecorder keys;
	// Replaces the fixture's recorder for this test. The new receiver is a local, so the old one
	// must be set again before the function ends, as the device is dropped only later.
	device->setEventReceiver(&keys);
	pushKey(SDL_KEYDOWN, SDLK_w);
	pushKey(SDL_KEYUP, SDLK_w, KMOD_LSHIFT);
	pushKey(SDL_KEYDOWN, SDLK_UP, KMOD_RCTRL);
	pushKey(SDL_KEYDOWN, SDLK_MODE); // no row in the table: nothing is posted
	EXPECT_TRUE(device->run());
	// Four keys were pushed, but the one without a table row posts nothing.
	ASSERT_EQ(keys.Events.size(), 3u);
	EXPECT_EQ(keys.Events[0].Key, KEY_KEY_W);
	EXPECT_EQ(keys.Events[0].Char, L'w');
	EXPECT_TRUE(keys.Events[0].PressedDown);
	EXPECT_FALSE(keys.Events[0].Shift);
	EXPECT_FALSE(keys.Events[1].PressedDown);
	EXPECT_TRUE(keys.Events[1].Shift);
	EXPECT_EQ(keys.Events[2].Key, KEY_UP);
	// An arrow key has a key code but no character, so Char is 0.
	EXPECT_EQ(keys.Events[2].Char, 0);
	EXPECT_TRUE(keys.Events[2].Control);
	device->setEventReceiver(&recorder);
}

TEST_F(EventPump, OtherUserEventsAndEventKindsAreIgnored)
{
	// Differs from the end of a movie only in its code, so a pump that looked at the event type
	// alone would call the hook.
	test::pushEventOfType(SDL_USEREVENT, CIN_END_OF_MOVIE_CODE + 1);
	test::pushEventOfType(SDL_JOYAXISMOTION);
	test::pushEventOfType(SDL_VIDEOEXPOSE);
	EXPECT_TRUE(device->run());
	EXPECT_EQ(MovieEndings, 0);
	EXPECT_TRUE(recorder.Events.empty());
	EXPECT_FALSE(isInterrupted);
	EXPECT_FALSE(isOpenIGM);
}
} // namespace zaz
