// zaz::io::CMatrixAttribute: a 4x4 matrix as sixteen floats in memory order.
#ifndef ZAZ_C_MATRIX_ATTRIBUTE_H
#define ZAZ_C_MATRIX_ATTRIBUTE_H

#include "CNumbersAttribute.h"

namespace zaz
{
namespace io
{
class CMatrixAttribute : public CNumbersAttribute
{
public:
	CMatrixAttribute(const c8* name, const core::matrix4& value, bool readOnly = false)
	    : CNumbersAttribute(name, 16, true, readOnly)
	{
		setMatrix(value);
	}

	//! The rotation of the matrix, normalised.
	core::quaternion getQuaternion() const override;

	E_ATTRIBUTE_TYPE getType() const override { return EAT_MATRIX; }
	const wchar_t* getTypeString() const override { return L"matrix"; }
};
} // namespace io
} // namespace zaz

#endif
