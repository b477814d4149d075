// 2D size (width and height) of the engine's math types.
#ifndef ZAZ_DIMENSION_2D_H
#define ZAZ_DIMENSION_2D_H

#include "zazMath.h"

namespace zaz
{
namespace core
{
// Holds a width and a height of one element type and does its arithmetic on both separately, in
// that type. No range is enforced, so negative sizes are possible with signed types.
template <class T>
class dimension2d
{
public:
	dimension2d() : Width(0), Height(0) {}
	dimension2d(T width, T height) : Width(width), Height(height) {}

	//! Converts between element types (an integer size from a float one truncates).
	template <class U>
	explicit dimension2d(const dimension2d<U>& other) : Width(static_cast<T>(other.Width)), Height(static_cast<T>(other.Height))
	{
	}

	bool operator==(const dimension2d& other) const
	{
		return core::equals(Width, other.Width) && core::equals(Height, other.Height);
	}
	bool operator!=(const dimension2d& other) const { return !(*this == other); }

	dimension2d& set(T width, T height) { Width = width; Height = height; return *this; }

	// The factor is converted to T first: an integer size times 0.5f is multiplied by 0 and gives
	// 0 x 0.
	dimension2d operator*(const T scale) const { return dimension2d(Width * scale, Height * scale); }
	dimension2d& operator*=(const T scale) { Width *= scale; Height *= scale; return *this; }
	// Integer sizes truncate, so 5 x 4 divided by 2 gives 2 x 2; an integer scale must not be 0.
	dimension2d operator/(const T scale) const { return dimension2d(Width / scale, Height / scale); }
	dimension2d& operator/=(const T scale) { Width /= scale; Height /= scale; return *this; }
	dimension2d operator+(const dimension2d& other) const { return dimension2d(Width + other.Width, Height + other.Height); }

	// Computed in T: a u32 size of 65536 x 65536 wraps to 0.
	T getArea() const { return Width * Height; }

	T Width;
	T Height;
};

typedef dimension2d<f32> dimension2df;
typedef dimension2d<s32> dimension2di;
typedef dimension2d<u32> dimension2du;
} // namespace core
} // namespace zaz

#endif
