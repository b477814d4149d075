// zaz::io::CPosition2DAttribute: a 2-D position as two integers.
#ifndef ZAZ_C_POSITION_2D_ATTRIBUTE_H
#define ZAZ_C_POSITION_2D_ATTRIBUTE_H

#include "CNumbersAttribute.h"

namespace zaz
{
namespace io
{
class CPosition2DAttribute : public CNumbersAttribute
{
public:
	CPosition2DAttribute(const c8* name, core::position2di value, bool readOnly = false)
	    : CNumbersAttribute(name, 2, false, readOnly)
	{
		setPosition(value);
	}

	E_ATTRIBUTE_TYPE getType() const override { return EAT_POSITION2D; }
	const wchar_t* getTypeString() const override { return L"position"; }
};
} // namespace io
} // namespace zaz

#endif
