// Turns the platform's touch samples, one a frame, into the online screens' press, hold and release events.
#ifndef KESTRA_C_KESTRA_TOUCHPAD_H
#define KESTRA_C_KESTRA_TOUCHPAD_H

#include "KestraTouchEvent.h"

namespace kestra
{

//! Samples are in the platform's portrait coordinates; events in landscape ones: x = the platform's y,
//! y = 320 - the platform's x, the turn by which the platform's window made its portrait touches, both kept
//! inside the landscape screen. An event reports the sample before the latest, except at the start of a
//! press, which is reported where it began; a release is reported where the finger was last seen down.
class CKestraTouchpad
{
public:
	//! Records the frame's sample: the latest position and finger state, whether or not they changed.
	void Update(float x, float y, bool down);
	//! Fills pressed, type, x and y of the event from the last two samples.
	void SetTouchEvent(_event& e) const;

private:
	int m_x = 0, m_y = 0;
	int m_prevX = 0, m_prevY = 0;
	bool m_down = false;
	bool m_wasDown = false;
};

} // namespace kestra

#endif
