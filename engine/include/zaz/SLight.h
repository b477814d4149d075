// zaz::video::SLight: the record of one dynamic light as the driver receives it.
#ifndef ZAZ_S_LIGHT_H
#define ZAZ_S_LIGHT_H

#include "SColorf.h"
#include "matrix4.h"

namespace zaz
{
namespace video
{
//! Stored in 32 bits; a light read from a file without a known type carries -1, which names no kind.
enum E_LIGHT_TYPE : s32
{
	ELT_POINT = 0,
	ELT_SPOT,
	ELT_DIRECTIONAL,
	ELT_AMBIENT
};

//! Names of the light types in value order, ended by a null entry (the light node's "Type" attribute).
const c8* const LightTypeNames[] = {"Point", "Spot", "Directional", "Ambient", nullptr};

//! A plain value, copied whole. The defaults are those of a white point light of radius 100.
struct SLight
{
	SColorf AmbientColor = SColorf(0.f, 0.f, 0.f, 1.f);
	SColorf DiffuseColor = SColorf(1.f, 1.f, 1.f, 1.f);
	SColorf SpecularColor = SColorf(1.f, 1.f, 1.f, 1.f);
	//! Constant, linear and quadratic attenuation.
	core::vector3df Attenuation = core::vector3df(1.f, 0.f, 0.f);
	//! Extent of the light for its node's box; OpenGL does not use it.
	f32 Radius = 100.f;
	//! Spot cut-off angle in degrees.
	f32 OuterCone = 45.f;
	//! Stored only.
	f32 InnerCone = 0.f;
	//! Spot exponent.
	f32 Falloff = 2.f;
	//! The light's world matrix.
	core::matrix4 AbsoluteTransformation = core::matrix4(core::matrix4::EM4CONST_IDENTITY);
	//! World position.
	core::vector3df Position;
	//! Direction of a spot or directional light.
	core::vector3df Direction = core::vector3df(0.f, 0.f, 1.f);
	E_LIGHT_TYPE Type = ELT_POINT;
	//! Stored only.
	bool CastShadows = true;
};
} // namespace video
} // namespace zaz

#endif
