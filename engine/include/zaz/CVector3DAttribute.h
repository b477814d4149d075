// zaz::io::CVector3DAttribute: a 3-D vector as three floats.
#ifndef ZAZ_C_VECTOR_3D_ATTRIBUTE_H
#define ZAZ_C_VECTOR_3D_ATTRIBUTE_H

#include "CNumbersAttribute.h"

namespace zaz
{
namespace io
{
class CVector3DAttribute : public CNumbersAttribute
{
public:
	CVector3DAttribute(const c8* name, core::vector3df value, bool readOnly = false)
	    : CNumbersAttribute(name, 3, true, readOnly)
	{
		setVector(value);
	}

	//! The translation by the vector.
	core::matrix4 getMatrix() const override
	{
		core::matrix4 result;
		result.setTranslation(getVector());
		return result;
	}

	E_ATTRIBUTE_TYPE getType() const override { return EAT_VECTOR3D; }
	const wchar_t* getTypeString() const override { return L"vector3d"; }
};
} // namespace io
} // namespace zaz

#endif
