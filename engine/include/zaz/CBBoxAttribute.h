// zaz::io::CBBoxAttribute: a box as six floats: the minimum corner, then the maximum.
#ifndef ZAZ_C_BBOX_ATTRIBUTE_H
#define ZAZ_C_BBOX_ATTRIBUTE_H

#include "CNumbersAttribute.h"

namespace zaz
{
namespace io
{
class CBBoxAttribute : public CNumbersAttribute
{
public:
	CBBoxAttribute(const c8* name, core::aabbox3df value, bool readOnly = false)
	    : CNumbersAttribute(name, 6, true, readOnly)
	{
		setBBox(value);
	}

	E_ATTRIBUTE_TYPE getType() const override { return EAT_BBOX; }
	const wchar_t* getTypeString() const override { return L"box3d"; }
};
} // namespace io
} // namespace zaz

#endif
