// The colour transform of the player: a multiplier and an addition per channel, with the CXFORM readers.
#ifndef SWF_DISPLAY_CXFORM_H
#define SWF_DISPLAY_CXFORM_H

#include "display/rgba.h"
#include "display/rt_float.h"

namespace swf
{
class bit_record;
class stream;

//! Rows red, green, blue, alpha; column 0 the multiplier (1 = unchanged), column 1 the addition in
//! colour units (0..255).
class cxform
{
public:
	static const cxform identity;
	//! The longest CXFORMWITHALPHA record: flags, width and eight 15-bit fields, 126 bits.
	static const int k_longest_record_bytes = 16;

	cxform();
	//! A CXFORMWITHALPHA record (with_alpha) or a CXFORM one, whose alpha stays multiplier 1, addition 0;
	//! absent parts are the identity's.
	cxform(stream* in, bool with_alpha);
	//! The same record read in place.
	cxform(bit_record& record, bool with_alpha);
	//! CXFORM: alpha stays multiplier 1, addition 0.
	void read_rgb(stream* in) { *this = cxform(in, false); }
	//! CXFORMWITHALPHA.
	void read_rgba(stream* in) { *this = cxform(in, true); }
	//! This = this after c (c applied first).
	void concatenate(const cxform& c);
	//! Each channel times its multiplier plus its addition, limited to 0..255.
	rgba transform(const rgba& in) const;
	//! Multipliers to 0..1, additions to -255..255.
	void clamp();
	void print() const;

	rt_float m_[4][2];
};
} // namespace swf

#endif
