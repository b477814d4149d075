// A 32-bit float that stores 0 in place of an infinity: the entry type of matrices and colour transforms.
#ifndef SWF_DISPLAY_RT_FLOAT_H
#define SWF_DISPLAY_RT_FLOAT_H

#include <cfloat>

namespace swf
{
//! Every assignment filters: a value beyond the largest finite float becomes 0, so an overflowing
//! product never poisons the transforms that are built from it. A NaN is stored unchanged.
class rt_float
{
public:
	rt_float() {}
	rt_float(float value) : m_float(filtered(value)) {}
	//! A value that cannot be infinite (a record's integer field, scaled), kept without the filter.
	static rt_float finite(float value)
	{
		rt_float kept;
		kept.m_float = value;
		return kept;
	}

	operator float() const { return m_float; }
	rt_float& operator=(float value)
	{
		m_float = filtered(value);
		return *this;
	}
	rt_float& operator+=(float value) { return *this = m_float + value; }
	rt_float& operator-=(float value) { return *this = m_float - value; }
	rt_float& operator*=(float value) { return *this = m_float * value; }
	rt_float& operator/=(float value) { return *this = m_float / value; }

	static float filtered(float value) { return (value < -FLT_MAX || value > FLT_MAX) ? 0.0f : value; }

private:
	float m_float = 0.0f;
};
} // namespace swf

#endif
