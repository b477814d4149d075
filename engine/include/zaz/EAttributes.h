// zaz::io::E_ATTRIBUTE_TYPE: the kinds of value an attribute of an attribute list holds.
#ifndef ZAZ_E_ATTRIBUTES_H
#define ZAZ_E_ATTRIBUTES_H

namespace zaz
{
namespace io
{
//! The numbers are part of the engine's interface; the type names written to XML are in
//! each kind's getTypeString.
enum E_ATTRIBUTE_TYPE
{
	EAT_INT = 0,
	EAT_FLOAT,
	EAT_STRING,
	EAT_BOOL,
	EAT_ENUM,
	EAT_COLOR,
	EAT_COLORF,
	EAT_VECTOR3D,
	EAT_POSITION2D,
	EAT_VECTOR2D, //!< no kind holds it
	EAT_RECT,
	EAT_MATRIX,
	EAT_QUATERNION,
	EAT_BBOX,
	EAT_PLANE,
	EAT_TRIANGLE3D,
	EAT_LINE2D,
	EAT_LINE3D,
	EAT_STRINGWARRAY,
	EAT_FLOATARRAY,
	EAT_INTARRAY,
	EAT_BINARY,
	EAT_TEXTURE,
	EAT_USER_POINTER,
	EAT_COUNT,
	EAT_UNKNOWN //!< what the attribute list answers for a missing attribute
};
} // namespace io
} // namespace zaz

#endif
