// The touch tracker's engine-event receiver.
#include "input/TouchScreenSDL.h"

// Feeds left-button mouse events into the inherited slot tracker, narrowing coordinates to short.
// An index outside 0..7 is refused there with a warning, yet the event still counts as handled.
bool TouchScreenSDL::OnEvent(const zaz::SEvent& event)
{
	if (event.EventType != zaz::EET_MOUSE_INPUT_EVENT)
		return false;
	const Point p(static_cast<short>(event.MouseInput.X), static_cast<short>(event.MouseInput.Y));
	const long touch = event.ControllerIndex;
	switch (event.MouseInput.Event)
	{
	case zaz::EMIE_LMOUSE_PRESSED_DOWN:
		touchBegan(p, touch);
		return true;
	case zaz::EMIE_MOUSE_MOVED:
		touchMoved(p, touch);
		return true;
	case zaz::EMIE_LMOUSE_LEFT_UP:
		touchEnded(p, touch);
		return true;
	default:
		return false;
	}
}
