// zaz::io::CLine2dAttribute: a 2-D line as four floats: start, then end.
#ifndef ZAZ_C_LINE_2D_ATTRIBUTE_H
#define ZAZ_C_LINE_2D_ATTRIBUTE_H

#include "CNumbersAttribute.h"

namespace zaz
{
namespace io
{
class CLine2dAttribute : public CNumbersAttribute
{
public:
	CLine2dAttribute(const c8* name, core::line2df value, bool readOnly = false)
	    : CNumbersAttribute(name, 4, true, readOnly)
	{
		setLine2d(value);
	}

	E_ATTRIBUTE_TYPE getType() const override { return EAT_LINE2D; }
	const wchar_t* getTypeString() const override { return L"line2d"; }
};
} // namespace io
} // namespace zaz

#endif
