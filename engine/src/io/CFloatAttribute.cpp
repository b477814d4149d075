// Float attribute: conversions to an integer and from text.
#include "CFloatAttribute.h"

#include "fast_atof.h"
#include "towardZero.h"

namespace zaz
{
namespace io
{
s32 CFloatAttribute::getInt() const
{
	return towardZero(FloatValue);
}

void CFloatAttribute::setString(const c8* text)
{
	FloatValue = core::fast_atof(text ? text : "");
}
} // namespace io
} // namespace zaz
