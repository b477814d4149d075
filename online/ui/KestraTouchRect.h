// Touch rectangles and points of the online screens' widgets.
#ifndef KESTRA_TOUCH_RECT_H
#define KESTRA_TOUCH_RECT_H

#include <cstdint>

namespace kestra
{

//! Screen pixels; the two trailing fields are carried along but never read.
struct _TouchRect
{
	int16_t x = 0;
	int16_t y = 0;
	int16_t w = 0;
	int16_t h = 0;
	int16_t reserved0 = 0;
	int16_t reserved1 = 0;

	//! Right and bottom edges are outside.
	bool Contains(int px, int py) const { return x <= px && px < x + w && y <= py && py < y + h; }
};

struct _TouchPoint
{
	int32_t x = 0;
	int32_t y = 0;
};

inline _TouchRect MakeTouchRect(int x, int y, int w, int h)
{
	_TouchRect r;
	r.x = int16_t(x);
	r.y = int16_t(y);
	r.w = int16_t(w);
	r.h = int16_t(h);
	return r;
}

} // namespace kestra

#endif
