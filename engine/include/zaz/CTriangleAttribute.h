// zaz::io::CTriangleAttribute: a triangle as nine floats: points A, B, C.
#ifndef ZAZ_C_TRIANGLE_ATTRIBUTE_H
#define ZAZ_C_TRIANGLE_ATTRIBUTE_H

#include "CNumbersAttribute.h"

namespace zaz
{
namespace io
{
class CTriangleAttribute : public CNumbersAttribute
{
public:
	CTriangleAttribute(const c8* name, core::triangle3df value, bool readOnly = false)
	    : CNumbersAttribute(name, 9, true, readOnly)
	{
		setTriangle(value);
	}

	//! The plane through the three points with the normal (C - A) x (B - A), normalised.
	core::plane3df getPlane() const override;

	E_ATTRIBUTE_TYPE getType() const override { return EAT_TRIANGLE3D; }
	const wchar_t* getTypeString() const override { return L"triangle"; }
};
} // namespace io
} // namespace zaz

#endif
