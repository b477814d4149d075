// Test helpers of the engine device: a headless null-driver device, SDL event pushing and a recording receiver.
#ifndef ZAZ_TESTS_DEVICE_TEST_SUPPORT_H
#define ZAZ_TESTS_DEVICE_TEST_SUPPORT_H

#include "IEventReceiver.h"
#include "zazDevice.h"

#include <SDL.h>

#include <vector>

namespace zaz
{
namespace test
{
//! A device with the null driver on the portrait 320 x 480 screen, as the game creates it.
inline DazizidoDevice* createNullDevice(IEventReceiver* receiver = nullptr, bool fullscreen = false)
{
	return createDevice(video::EDT_NULL, core::dimension2d<s32>(320, 480), 16, fullscreen, false, false, receiver);
}

//! Empties SDL's queue, so that a test sees only the events it pushed.
inline void drainSDLEvents()
{
	SDL_Event event;
	while (SDL_PollEvent(&event))
	{
	}
}

inline void pushTouch(Uint8 type, Uint8 finger, Uint16 x, Uint16 y, Uint8 button = SDL_BUTTON_LEFT)
{
	SDL_Event event{};
	event.type = type;
	if (type == SDL_MOUSEMOTION)
	{
		event.motion.which = finger;
		event.motion.state = SDL_BUTTON(button);
		event.motion.x = x;
		event.motion.y = y;
	}
	else
	{
		event.button.which = finger;
		event.button.button = button;
		event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
		event.button.x = x;
		event.button.y = y;
	}
	SDL_PushEvent(&event);
}

inline void pushActivation(bool gained, Uint8 state = SDL_APPACTIVE | SDL_APPINPUTFOCUS)
{
	SDL_Event event{};
	event.type = SDL_ACTIVEEVENT;
	event.active.gain = gained ? 1 : 0;
	event.active.state = state;
	SDL_PushEvent(&event);
}

inline void pushEventOfType(Uint8 type, int userCode = 0)
{
	SDL_Event event{};
	event.type = type;
	event.user.code = userCode;
	SDL_PushEvent(&event);
}

//! Keeps every mouse event it is offered and consumes none.
class MouseRecorder : public IEventReceiver
{
public:
	bool OnEvent(const SEvent& event) override
	{
		if (event.EventType == EET_MOUSE_INPUT_EVENT)
			Events.push_back(event);
		return false;
	}

	std::vector<SEvent> Events;
};
} // namespace test
} // namespace zaz

#endif
