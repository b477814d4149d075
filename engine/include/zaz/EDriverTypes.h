// zaz::video::E_DRIVER_TYPE: the kinds of video driver, grouped in families by the low three bits.
#ifndef ZAZ_E_DRIVER_TYPES_H
#define ZAZ_E_DRIVER_TYPES_H

namespace zaz
{
namespace video
{
enum E_DRIVER_TYPE
{
	EDT_NULL = 0,
	EDT_OPENGL_FAMILY = 8,
	EDT_OPENGL = 9,
	EDT_OPENGLES1 = 10,
	EDT_OPENGLES2 = 11,
	EDT_PS3 = 12,
	EDT_DIRECT3D8 = 16,
	EDT_DIRECT3D9 = 24,
	EDT_WII = 32,
	//! A type AND this mask gives its family.
	EDT_FAMILY_MASK = -8
};
} // namespace video
} // namespace zaz

#endif
