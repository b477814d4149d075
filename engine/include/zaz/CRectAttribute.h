// zaz::io::CRectAttribute: a rectangle as four integers: upper-left X, Y, lower-right X, Y.
#ifndef ZAZ_C_RECT_ATTRIBUTE_H
#define ZAZ_C_RECT_ATTRIBUTE_H

#include "CNumbersAttribute.h"

namespace zaz
{
namespace io
{
class CRectAttribute : public CNumbersAttribute
{
public:
	CRectAttribute(const c8* name, core::recti value, bool readOnly = false)
	    : CNumbersAttribute(name, 4, false, readOnly)
	{
		setRect(value);
	}

	E_ATTRIBUTE_TYPE getType() const override { return EAT_RECT; }
	const wchar_t* getTypeString() const override { return L"rect"; }
};
} // namespace io
} // namespace zaz

#endif
