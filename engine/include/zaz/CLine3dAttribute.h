// zaz::io::CLine3dAttribute: a 3-D line as six floats: start, then end.
#ifndef ZAZ_C_LINE_3D_ATTRIBUTE_H
#define ZAZ_C_LINE_3D_ATTRIBUTE_H

#include "CNumbersAttribute.h"

namespace zaz
{
namespace io
{
class CLine3dAttribute : public CNumbersAttribute
{
public:
	CLine3dAttribute(const c8* name, core::line3df value, bool readOnly = false)
	    : CNumbersAttribute(name, 6, true, readOnly)
	{
		setLine3d(value);
	}

	E_ATTRIBUTE_TYPE getType() const override { return EAT_LINE3D; }
	const wchar_t* getTypeString() const override { return L"line3d"; }
};
} // namespace io
} // namespace zaz

#endif
