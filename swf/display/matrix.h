// The 2 x 3 affine transform of the player (twips), with the SWF MATRIX record reader.
#ifndef SWF_DISPLAY_MATRIX_H
#define SWF_DISPLAY_MATRIX_H

#include "display/rt_float.h"

namespace swf
{
class bit_record;
class point;
class rect;
class stream;

//! A point (x, y) maps to (m_[0][0] x + m_[0][1] y + m_[0][2], m_[1][0] x + m_[1][1] y + m_[1][2]).
//! m_[0][0] and m_[1][1] are the SWF scale terms, m_[1][0] RotateSkew0, m_[0][1] RotateSkew1, and the
//! third column the translation in twips.
class matrix
{
public:
	static const matrix identity;
	//! The longest MATRIX record: two pairs of 31-bit terms and a pair of 31-bit translations with their
	//! flags and widths, 203 bits.
	static const int k_longest_record_bytes = 26;

	matrix() { set_identity(); }
	//! A MATRIX record read from the stream (aligned first); absent parts are the identity's.
	explicit matrix(stream* in);
	//! A MATRIX record read in place.
	explicit matrix(bit_record& record);
	void set_identity();
	//! Reads a MATRIX record (aligned first); absent parts keep the identity.
	void read(stream* in) { *this = matrix(in); }

	// Composition: each makes this = this x other, so that other is applied first.
	void concatenate(const matrix& m);
	void concatenate_translation(float tx, float ty);
	void concatenate_scale(float s);
	void set_lerp(const matrix& a, const matrix& b, float t);
	//! Angle in radians; the translation is kept.
	void set_scale_rotation(float x_scale, float y_scale, float angle);
	//! This = the inverse of m, which must be another matrix. A singular m gives the identity 2 x 2 part
	//! with the negated translation.
	void set_inverse(const matrix& m);

	// Mapping points and rectangles.
	void transform(point* result, const point& p) const;
	//! Replaces r by the bounds of its four mapped corners.
	void transform(rect* r) const;
	//! The 2 x 2 part only.
	void transform_vector(point* result, const point& v) const;
	void transform_by_inverse(point* result, const point& p) const;
	void transform_by_inverse(rect* r) const;

	// Decomposition.
	bool does_flip() const { return get_determinant() < 0.0f; }
	float get_determinant() const;
	//! Length of the first row, negative when the matrix flips.
	float get_x_scale() const;
	//! Length of the second row, never negative.
	float get_y_scale() const;
	float get_max_scale() const;
	//! Radians.
	float get_rotation() const;

	//! Logs the two rows, translation in pixels.
	void print() const;

	rt_float m_[2][3];
};
} // namespace swf

#endif
