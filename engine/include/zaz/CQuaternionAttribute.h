// zaz::io::CQuaternionAttribute: a quaternion as four floats X, Y, Z, W.
#ifndef ZAZ_C_QUATERNION_ATTRIBUTE_H
#define ZAZ_C_QUATERNION_ATTRIBUTE_H

#include "CNumbersAttribute.h"

namespace zaz
{
namespace io
{
class CQuaternionAttribute : public CNumbersAttribute
{
public:
	CQuaternionAttribute(const c8* name, core::quaternion value, bool readOnly = false)
	    : CNumbersAttribute(name, 4, true, readOnly)
	{
		setQuaternion(value);
	}

	//! The rotation matrix of the quaternion as held, not normalised first.
	core::matrix4 getMatrix() const override;

	E_ATTRIBUTE_TYPE getType() const override { return EAT_QUATERNION; }
	const wchar_t* getTypeString() const override { return L"quaternion"; }
};
} // namespace io
} // namespace zaz

#endif
