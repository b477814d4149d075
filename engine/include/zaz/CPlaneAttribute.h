// zaz::io::CPlaneAttribute: a plane as four floats: the normal, then the distance.
#ifndef ZAZ_C_PLANE_ATTRIBUTE_H
#define ZAZ_C_PLANE_ATTRIBUTE_H

#include "CNumbersAttribute.h"

namespace zaz
{
namespace io
{
class CPlaneAttribute : public CNumbersAttribute
{
public:
	CPlaneAttribute(const c8* name, core::plane3df value, bool readOnly = false)
	    : CNumbersAttribute(name, 4, true, readOnly)
	{
		setPlane(value);
	}

	E_ATTRIBUTE_TYPE getType() const override { return EAT_PLANE; }
	const wchar_t* getTypeString() const override { return L"plane"; }
};
} // namespace io
} // namespace zaz

#endif
