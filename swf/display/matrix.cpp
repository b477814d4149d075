// Matrix record reading, composition, inversion, point and rectangle mapping and decomposition.
#include "display/matrix.h"

#include "base/log.h"
#include "base/stream.h"
#include "display/point.h"
#include "display/rect.h"

#include <cmath>

namespace swf
{
// Reads, combines, inverts and takes apart 2 x 3 affine transforms, and maps points and rectangles
// through them. Reading starts from the identity, because fields absent from a record leave their
// elements untouched. Composition multiplies on the right, so the transform added last acts on a
// point first. Mapping by the inverse builds a temporary inverse on each call, and the x scale and
// rotation both rely on the determinant's sign to account for a mirrored matrix.
const matrix matrix::identity;

namespace
{
//! The fields of a MATRIX record from the stream or from a record read in place; absent parts keep the
//! identity.
template <class Bits>
void read_fields(Bits& in, rt_float (&m)[2][3])
{
	// The two terms share one bit width and are 16.16 fixed point: a raw 98304 becomes 1.5.
	if (in.read_uint(1))
	{
		const int bits = int(in.read_uint(5));
		m[0][0] = rt_float::finite(float(in.read_sint(bits)) / 65536.0f);
		m[1][1] = rt_float::finite(float(in.read_sint(bits)) / 65536.0f);
	}
	if (in.read_uint(1))
	{
		const int bits = int(in.read_uint(5));
		// The record stores m[1][0] ahead of m[0][1]; swapping these reads would reverse
		// rotations.
		m[1][0] = rt_float::finite(float(in.read_sint(bits)) / 65536.0f);
		m[0][1] = rt_float::finite(float(in.read_sint(bits)) / 65536.0f);
	}
	const int translate_bits = int(in.read_uint(5));
	// Translations are whole twips, so they are not divided; a width of 0 leaves them at the
	// identity's 0.
	if (translate_bits > 0)
	{
		m[0][2] = rt_float::finite(float(in.read_sint(translate_bits)));
		m[1][2] = rt_float::finite(float(in.read_sint(translate_bits)));
	}
}
} // namespace

void matrix::set_identity()
{
	m_[0][0] = 1.0f;
	m_[0][1] = 0.0f;
	m_[0][2] = 0.0f;
	m_[1][0] = 0.0f;
	m_[1][1] = 1.0f;
	m_[1][2] = 0.0f;
}

matrix::matrix(stream* in)
{
	set_identity();
	// Records mostly lie whole in the stream's read-ahead: their fields are then read in place.
	bit_record record;
	if (in->begin_bit_record(k_longest_record_bytes, &record))
	{
		read_fields(record, m_);
		in->end_bit_record(record);
		return;
	}
	// The same template decodes both sources, so a record gives the same fields whichever path is
	// taken.
	read_fields(*in, m_);
}

matrix::matrix(bit_record& record)
{
	set_identity();
	read_fields(record, m_);
}

void matrix::concatenate(const matrix& m)
{
	// The product is built aside because later terms still need the old elements, and m may be
	// this very matrix.
	matrix t;
	t.m_[0][0] = m_[0][0] * m.m_[0][0] + m_[0][1] * m.m_[1][0];
	t.m_[0][1] = m_[0][0] * m.m_[0][1] + m_[0][1] * m.m_[1][1];
	t.m_[0][2] = m_[0][0] * m.m_[0][2] + m_[0][1] * m.m_[1][2] + m_[0][2];
	t.m_[1][0] = m_[1][0] * m.m_[0][0] + m_[1][1] * m.m_[1][0];
	t.m_[1][1] = m_[1][0] * m.m_[0][1] + m_[1][1] * m.m_[1][1];
	t.m_[1][2] = m_[1][0] * m.m_[0][2] + m_[1][1] * m.m_[1][2] + m_[1][2];
	*this = t;
}

void matrix::concatenate_translation(float tx, float ty)
{
	// The offset passes through the 2 x 2 part first: with a scale of 2 and a translation of 10,
	// adding 5 gives 20.
	m_[0][2] += m_[0][0] * tx + m_[0][1] * ty;
	m_[1][2] += m_[1][0] * tx + m_[1][1] * ty;
}

void matrix::concatenate_scale(float s)
{
	// The translation column stays as it is, since the new scale acts on points before it.
	m_[0][0] *= s;
	m_[0][1] *= s;
	m_[1][0] *= s;
	m_[1][1] *= s;
}

void matrix::set_lerp(const matrix& a, const matrix& b, float t)
{
	// Elements are blended one by one, not as angles: halfway between no rotation and a half turn,
	// the 2 x 2 part collapses to about zero. t is not clamped.
	for (int row = 0; row < 2; ++row)
		for (int column = 0; column < 3; ++column)
			m_[row][column] = a.m_[row][column] + t * (b.m_[row][column] - a.m_[row][column]);
}

void matrix::set_scale_rotation(float x_scale, float y_scale, float angle)
{
	const float c = std::cos(angle);
	const float s = std::sin(angle);
	// Points are scaled along their own axes first and then rotated: with x_scale 2 and a quarter
	// turn, (1, 0) maps to about (0, 2).
	m_[0][0] = x_scale * c;
	m_[0][1] = -y_scale * s;
	m_[1][0] = x_scale * s;
	m_[1][1] = y_scale * c;
}

void matrix::set_inverse(const matrix& m)
{
	const float determinant = m.m_[1][1] * m.m_[0][0] - m.m_[1][0] * m.m_[0][1];
	if (determinant == 0.0f)
	{
		set_identity();
		m_[0][2] = -m.m_[0][2];
		m_[1][2] = -m.m_[1][2];
		return;
	}
	const float d = 1.0f / determinant;
	// These writes come before the last reads of m, which is why m must not be this matrix.
	m_[0][0] = d * m.m_[1][1];
	m_[1][1] = d * m.m_[0][0];
	m_[0][1] = -d * m.m_[0][1];
	m_[1][0] = -d * m.m_[1][0];
	// Uses the inverted 2 x 2 part, so it must come after it. A scale of 2 with translation 10
	// inverts to a scale of 0.5 with translation -5.
	m_[0][2] = -(m.m_[0][2] * m_[0][0] + m.m_[1][2] * m_[0][1]);
	m_[1][2] = -(m.m_[0][2] * m_[1][0] + m.m_[1][2] * m_[1][1]);
}

void matrix::transform(point* result, const point& p) const
{
	// Both sums are finished before result is written, so result and p may be the same point.
	const float x = m_[0][0] * p.m_x + m_[0][1] * p.m_y + m_[0][2];
	const float y = m_[1][0] * p.m_x + m_[1][1] * p.m_y + m_[1][2];
	result->m_x = x;
	result->m_y = y;
}

void matrix::transform(rect* r) const
{
	// Under rotation or skew any corner can become an extreme, so all four are mapped.
	const point corners[4] = {point(r->m_x_min, r->m_y_max), point(r->m_x_max, r->m_y_max),
	                          point(r->m_x_max, r->m_y_min), point(r->m_x_min, r->m_y_min)};
	point mapped;
	transform(&mapped, corners[0]);
	// The bounds restart at the first mapped corner; expanding the old rectangle would keep its
	// unmapped area.
	r->set_to_point(mapped.m_x, mapped.m_y);
	for (int i = 1; i < 4; ++i)
	{
		transform(&mapped, corners[i]);
		r->expand_to_point(mapped.m_x, mapped.m_y);
	}
}

void matrix::transform_vector(point* result, const point& v) const
{
	const float x = m_[0][0] * v.m_x + m_[0][1] * v.m_y;
	const float y = m_[1][0] * v.m_x + m_[1][1] * v.m_y;
	result->m_x = x;
	result->m_y = y;
}

void matrix::transform_by_inverse(point* result, const point& p) const
{
	matrix inverse;
	inverse.set_inverse(*this);
	inverse.transform(result, p);
}

void matrix::transform_by_inverse(rect* r) const
{
	matrix inverse;
	inverse.set_inverse(*this);
	inverse.transform(r);
}

float matrix::get_determinant() const
{
	return m_[0][0] * m_[1][1] - m_[0][1] * m_[1][0];
}

float matrix::get_x_scale() const
{
	const float scale = std::sqrt(m_[0][0] * m_[0][0] + m_[0][1] * m_[0][1]);
	// A mirror is charged to x alone: a diagonal of -2 and 3 gives an x scale of -2 and a y scale
	// of 3.
	return does_flip() ? -scale : scale;
}

float matrix::get_y_scale() const
{
	return std::sqrt(m_[1][0] * m_[1][0] + m_[1][1] * m_[1][1]);
}

float matrix::get_max_scale() const
{
	const float second = m_[1][1] * m_[1][1] + m_[1][0] * m_[1][0];
	const float first = m_[0][1] * m_[0][1] + m_[0][0] * m_[0][0];
	return std::sqrt(second > first ? second : first);
}

float matrix::get_rotation() const
{
	// Negating the x term takes the mirror out first, so a plain x mirror reports a rotation of 0
	// and not a half turn.
	if (does_flip())
		return std::atan2(float(m_[1][0]), -float(m_[0][0]));
	return std::atan2(float(m_[1][0]), float(m_[0][0]));
}

void matrix::print() const
{
	for (int row = 0; row < 2; ++row)
		log_msg("| %4.4f %4.4f %4.4f |\n", double(m_[row][0]), double(m_[row][1]), m_[row][2] * 0.05);
}
} // namespace swf
