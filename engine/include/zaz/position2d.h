// 2D position (screen or texture coordinates) of the engine's math types.
#ifndef ZAZ_POSITION_2D_H
#define ZAZ_POSITION_2D_H

#include "dimension2d.h"

namespace zaz
{
namespace core
{
// Holds an X, Y pair and does componentwise arithmetic on it, with another position or with a
// size. The plain operators return a new value, while the compound ones change the object and
// return it, so they chain. Nothing is clamped, so coordinates may go negative.
template <class T>
class position2d
{
public:
	position2d() : X(0), Y(0) {}
	position2d(T x, T y) : X(x), Y(y) {}

	// Exact, with no tolerance as plane3d has for D: f32 coordinates that differ only by rounding
	// are unequal.
	bool operator==(const position2d& other) const { return X == other.X && Y == other.Y; }
	bool operator!=(const position2d& other) const { return !(*this == other); }

	position2d operator+(const position2d& other) const { return position2d(X + other.X, Y + other.Y); }
	position2d& operator+=(const position2d& other) { X += other.X; Y += other.Y; return *this; }
	position2d operator-(const position2d& other) const { return position2d(X - other.X, Y - other.Y); }
	position2d& operator-=(const position2d& other) { X -= other.X; Y -= other.Y; return *this; }
	position2d operator-() const { return position2d(-X, -Y); }

	//! Moves by a size: Width along X, Height along Y.
	position2d operator+(const dimension2d<T>& size) const { return position2d(X + size.Width, Y + size.Height); }
	position2d& operator+=(const dimension2d<T>& size) { X += size.Width; Y += size.Height; return *this; }
	// Steps back by a size, as from a far corner to the near one: (110, 70) less 100 x 50 gives
	// (10, 20).
	position2d operator-(const dimension2d<T>& size) const { return position2d(X - size.Width, Y - size.Height); }

	T X;
	T Y;
};

typedef position2d<f32> position2df;
typedef position2d<s32> position2di;
} // namespace core
} // namespace zaz

#endif
