// Positions and rectangles of a GUI file, held within a range that the widgets' corner arithmetic cannot
// take past the 32-bit integers.
#ifndef ZAZ_GUI_BOUNDED_COORDINATES_H
#define ZAZ_GUI_BOUNDED_COORDINATES_H

#include "IAttributes.h"
#include "position2d.h"
#include "rect.h"

namespace zaz
{
namespace gui
{
//! The largest coordinate a GUI file or the layout gives (and its negative the smallest): far beyond any
//! screen, and small enough that sums and differences of a few of them stay well within 32 bits.
const s32 MAX_GUI_COORDINATE = 1 << 24;

inline s32 boundedCoordinate(s64 value)
{
	// Intended: unsafe input: coordinates and sizes from GUI files are bounded, as larger ones overflowed the widgets' corner arithmetic.
	return value < -MAX_GUI_COORDINATE ? -MAX_GUI_COORDINATE
	       : value > MAX_GUI_COORDINATE ? MAX_GUI_COORDINATE
	                                    : static_cast<s32>(value);
}

//! The rectangle stored under name, each corner within the bounds.
inline core::rect<s32> readBoundedRect(io::IAttributes* in, const c8* name)
{
	const core::rect<s32> r = in->getAttributeAsRect(name);
	return core::rect<s32>(boundedCoordinate(r.UpperLeftCorner.X), boundedCoordinate(r.UpperLeftCorner.Y),
	                       boundedCoordinate(r.LowerRightCorner.X), boundedCoordinate(r.LowerRightCorner.Y));
}

//! The position stored under name within the bounds.
inline core::position2di readBoundedPosition(io::IAttributes* in, const c8* name)
{
	const core::position2di p = in->getAttributeAsPosition2d(name);
	return core::position2di(boundedCoordinate(p.X), boundedCoordinate(p.Y));
}
} // namespace gui
} // namespace zaz

#endif
