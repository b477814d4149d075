// Integer attribute: conversions from float and from decimal text.
#include "CIntAttribute.h"

#include "attributeText.h"
#include "towardZero.h"

namespace zaz
{
namespace io
{
void CIntAttribute::setFloat(f32 value)
{
	IntValue = towardZero(value);
}

void CIntAttribute::setString(const c8* text)
{
	IntValue = decimalTextToInt(text);
}
} // namespace io
} // namespace zaz
