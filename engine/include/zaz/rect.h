// Axis-aligned 2D rectangle of the engine's math types.
#ifndef ZAZ_RECT_H
#define ZAZ_RECT_H

#include "dimension2d.h"
#include "position2d.h"

namespace zaz
{
namespace core
{
//! The lower right corner is outside: a rectangle from (0, 0) to (2, 2) is 2 wide and holds 4 pixels.
template <class T>
class rect
{
public:
	rect() : UpperLeftCorner(0, 0), LowerRightCorner(0, 0) {}
	rect(T x, T y, T x2, T y2) : UpperLeftCorner(x, y), LowerRightCorner(x2, y2) {}
	rect(const position2d<T>& upperLeft, const position2d<T>& lowerRight)
	    : UpperLeftCorner(upperLeft), LowerRightCorner(lowerRight)
	{
	}
	// Turns a size into the exclusive lower right corner: position (3, 4) with size 10 x 5 ends at
	// (13, 9). The type of the second argument picks between this and the two-corner constructor.
	rect(const position2d<T>& position, const dimension2d<T>& size)
	    : UpperLeftCorner(position), LowerRightCorner(position.X + size.Width, position.Y + size.Height)
	{
	}

	rect operator+(const position2d<T>& offset) const
	{
		return rect(UpperLeftCorner + offset, LowerRightCorner + offset);
	}
	rect& operator+=(const position2d<T>& offset)
	{
		UpperLeftCorner += offset;
		LowerRightCorner += offset;
		return *this;
	}
	rect operator-(const position2d<T>& offset) const
	{
		return rect(UpperLeftCorner - offset, LowerRightCorner - offset);
	}

	bool operator==(const rect& other) const
	{
		return UpperLeftCorner == other.UpperLeftCorner && LowerRightCorner == other.LowerRightCorner;
	}
	bool operator!=(const rect& other) const { return !(*this == other); }

	//! Inclusive of both corners.
	bool isPointInside(const position2d<T>& pos) const
	{
		// With this test the 2 x 2 rectangle from (0, 0) also accepts (2, 2), one step beyond the
		// pixels that its size counts.
		return UpperLeftCorner.X <= pos.X && UpperLeftCorner.Y <= pos.Y && LowerRightCorner.X >= pos.X &&
		       LowerRightCorner.Y >= pos.Y;
	}

	// The comparisons are strict, so rectangles that only share an edge do not collide: (0, 0, 2,
	// 2) and (2, 0, 4, 2) fail on 2 > 2.
	bool isRectCollided(const rect& other) const
	{
		return LowerRightCorner.Y > other.UpperLeftCorner.Y && UpperLeftCorner.Y < other.LowerRightCorner.Y &&
		       LowerRightCorner.X > other.UpperLeftCorner.X && UpperLeftCorner.X < other.LowerRightCorner.X;
	}

	//! Cuts this rectangle to other; without overlap the result is empty (zero width or height).
	void clipAgainst(const rect& other)
	{
		LowerRightCorner.X = min_(LowerRightCorner.X, other.LowerRightCorner.X);
		LowerRightCorner.Y = min_(LowerRightCorner.Y, other.LowerRightCorner.Y);
		UpperLeftCorner.X = max_(UpperLeftCorner.X, other.UpperLeftCorner.X);
		UpperLeftCorner.Y = max_(UpperLeftCorner.Y, other.UpperLeftCorner.Y);
		// Without overlap the corners have crossed by now. Clipping x range 0..2 to 5..8 gives
		// lower right 2 and upper left 5; pulling the latter back to 2 leaves width 0 instead of
		// -3.
		if (UpperLeftCorner.X > LowerRightCorner.X)
			UpperLeftCorner.X = LowerRightCorner.X;
		if (UpperLeftCorner.Y > LowerRightCorner.Y)
			UpperLeftCorner.Y = LowerRightCorner.Y;
	}

	T getWidth() const { return LowerRightCorner.X - UpperLeftCorner.X; }
	T getHeight() const { return LowerRightCorner.Y - UpperLeftCorner.Y; }
	dimension2d<T> getSize() const { return dimension2d<T>(getWidth(), getHeight()); }
	// Two negative sides multiply to a positive area, (2, 2) to (0, 0) giving 4, so the sign does
	// not prove the corners are in order; isValid does.
	T getArea() const { return getWidth() * getHeight(); }

	position2d<T> getCenter() const
	{
		// For integer T the division drops the fraction: (0, 0) to (3, 3) has its centre at (1,
		// 1).
		return position2d<T>((UpperLeftCorner.X + LowerRightCorner.X) / 2, (UpperLeftCorner.Y + LowerRightCorner.Y) / 2);
	}

	//! Swaps corners so that the upper left one is the smaller in both coordinates.
	void repair()
	{
		// Each axis is put in order by itself, so (4, 1) to (2, 3) becomes (2, 1) to (4, 3).
		if (LowerRightCorner.X < UpperLeftCorner.X)
		{
			const T t = LowerRightCorner.X;
			LowerRightCorner.X = UpperLeftCorner.X;
			UpperLeftCorner.X = t;
		}
		if (LowerRightCorner.Y < UpperLeftCorner.Y)
		{
			const T t = LowerRightCorner.Y;
			LowerRightCorner.Y = UpperLeftCorner.Y;
			UpperLeftCorner.Y = t;
		}
	}

	// Equal corners pass, so the empty result of clipAgainst still counts as valid.
	bool isValid() const { return LowerRightCorner.X >= UpperLeftCorner.X && LowerRightCorner.Y >= UpperLeftCorner.Y; }

	// Grows the rectangle just enough that isPointInside accepts p. The existing corners stay
	// covered, so a default rectangle keeps the origin: adding (5, 5) gives (0, 0) to (5, 5). To
	// bound a set of points, start with both corners on the first one.
	void addInternalPoint(const position2d<T>& p)
	{
		UpperLeftCorner.X = min_(UpperLeftCorner.X, p.X);
		UpperLeftCorner.Y = min_(UpperLeftCorner.Y, p.Y);
		LowerRightCorner.X = max_(LowerRightCorner.X, p.X);
		LowerRightCorner.Y = max_(LowerRightCorner.Y, p.Y);
	}

	position2d<T> UpperLeftCorner;
	position2d<T> LowerRightCorner;
};

typedef rect<f32> rectf;
typedef rect<s32> recti;
} // namespace core
} // namespace zaz

#endif
