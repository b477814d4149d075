// Flattening of a quadratic curve into line segments within an error tolerance.
#ifndef SWF_DISPLAY_FLATTEN_CURVE_H
#define SWF_DISPLAY_FLATTEN_CURVE_H

namespace swf
{
enum
{
	//! Halvings of one curve at most: 65536 pieces, whatever the tolerance or a NaN coordinate asks.
	MAX_CURVE_DEPTH = 16,
	//! Pieces all curves of one shape may be flattened into; past it curves become straight edges, so a
	//! hostile shape of many huge curves cannot make a tessellation of billions of points.
	MAX_CURVE_PIECES_PER_SHAPE = 1 << 20
};

//! Starts the piece budget of a new shape.
void reset_curve_piece_budget();

//! Emits the end points of straight pieces of the curve from p0 over the control point p1 to p2, ending
//! exactly at p2. A piece is split while its middle lies tolerance or more (in |dx| + |dy|) off its chord.
void flatten_curve(float p0x, float p0y, float p1x, float p1y, float p2x, float p2y, float tolerance,
                   void (*emit)(float x, float y));
} // namespace swf

#endif
