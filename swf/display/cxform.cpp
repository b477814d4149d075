// Colour-transform records, composition and application.
#include "display/cxform.h"

#include "base/log.h"
#include "base/stream.h"

namespace swf
{
const cxform cxform::identity;

namespace
{
uint8_t transform_channel(uint8_t value, float multiplier, float addition)
{
	const float result = float(value) * multiplier + addition;
	if (result >= 255.0f)
		return 255;
	// Intended: wrong result: a NaN result gives 0; converted to a byte it had no defined value.
	if (!(result > 0.0f))
		return 0;
	return uint8_t(result);
}

//! The fields of a CXFORM record from the stream or from a record read in place: multipliers in 8.8
//! fixed point, then additions; absent ones keep the identity.
template <class Bits>
void read_fields(Bits& in, int channels, rt_float (&m)[4][2])
{
	const bool has_add = in.read_uint(1) != 0;
	const bool has_mult = in.read_uint(1) != 0;
	const int bits = int(in.read_uint(4));
	if (has_mult)
		for (int channel = 0; channel < channels; ++channel)
			m[channel][0] = rt_float::finite(float(in.read_sint(bits)) / 256.0f);
	if (has_add)
		for (int channel = 0; channel < channels; ++channel)
			m[channel][1] = rt_float::finite(float(in.read_sint(bits)));
}

float limited(float value, float low, float high)
{
	return value < low ? low : (value > high ? high : value);
}
} // namespace

cxform::cxform()
{
	for (int channel = 0; channel < 4; ++channel)
	{
		m_[channel][0] = 1.0f;
		m_[channel][1] = 0.0f;
	}
}

cxform::cxform(stream* in, bool with_alpha) : cxform()
{
	const int channels = with_alpha ? 4 : 3;
	// Records mostly lie whole in the stream's read-ahead: their fields are then read in place.
	bit_record record;
	if (in->begin_bit_record(k_longest_record_bytes, &record))
	{
		read_fields(record, channels, m_);
		in->end_bit_record(record);
		return;
	}
	read_fields(*in, channels, m_);
}

cxform::cxform(bit_record& record, bool with_alpha) : cxform()
{
	read_fields(record, with_alpha ? 4 : 3, m_);
}

void cxform::concatenate(const cxform& c)
{
	for (int channel = 0; channel < 4; ++channel)
	{
		m_[channel][1] += m_[channel][0] * c.m_[channel][1];
		m_[channel][0] *= c.m_[channel][0];
	}
}

rgba cxform::transform(const rgba& in) const
{
	return rgba(transform_channel(in.m_r, m_[0][0], m_[0][1]), transform_channel(in.m_g, m_[1][0], m_[1][1]),
	            transform_channel(in.m_b, m_[2][0], m_[2][1]), transform_channel(in.m_a, m_[3][0], m_[3][1]));
}

void cxform::clamp()
{
	for (int channel = 0; channel < 4; ++channel)
	{
		m_[channel][0] = limited(m_[channel][0], 0.0f, 1.0f);
		m_[channel][1] = limited(m_[channel][1], -255.0f, 255.0f);
	}
}

void cxform::print() const
{
	log_msg("    *         +\n");
	for (int channel = 0; channel < 4; ++channel)
		log_msg("| %4.4f %4.4f|\n", double(m_[channel][0]), double(m_[channel][1]));
}
} // namespace swf
