// Turns the platform's touch samples, one a frame, into the online screens' press, hold and release events.
#include "CKestraTouchpad.h"

#include <algorithm>
#include <cmath>

namespace kestra
{

namespace
{

//! The platform's portrait x runs across the landscape's height: landscape y = 320 - portrait x.
const int kLandscapeHeight = 320;

//! A coordinate truncated toward zero; anything that is not a number counts as 0.
int ToCoordinate(float value)
{
	if (!std::isfinite(value))
		return 0;
	return static_cast<int>(std::max(-1.0e6f, std::min(1.0e6f, value)));
}

} // namespace

void CKestraTouchpad::Update(float x, float y, bool down)
{
	m_prevX = m_x;
	m_prevY = m_y;
	m_wasDown = m_down;
	m_down = down;
	m_x = ToCoordinate(x);
	m_y = ToCoordinate(y);
	if (!m_wasDown && m_down)
	{
		m_prevX = m_x;
		m_prevY = m_y;
	}
}

void CKestraTouchpad::SetTouchEvent(_event& e) const
{
	static const int kinds[2][2] = {{kTouchNone, kTouchPressed}, {kTouchReleased, kTouchHeld}};
	e.type = kinds[m_wasDown][m_down];
	e.pressed = e.type == kTouchPressed ? 1 : 0;
	e.x = m_prevY;
	e.y = kLandscapeHeight - m_prevX;
}

} // namespace kestra
