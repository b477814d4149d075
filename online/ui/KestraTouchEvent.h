// The touch event of the online screens: built by the host once a frame and passed by value to the top screen.
#ifndef KESTRA_KESTRA_TOUCH_EVENT_H
#define KESTRA_KESTRA_TOUCH_EVENT_H

#include <cstdint>

namespace kestra
{

enum TouchKind
{
	kTouchNone = 0,
	kTouchPressed = 1,
	kTouchReleased = 2,
	kTouchHeld = 3
};

//! pressed is 1 on the frame a press begins; x and y are landscape pixels (480 x 320, y down).
struct _event
{
	uint8_t pressed;
	int type;
	int x;
	int y;
};

} // namespace kestra

#endif
