// zaz::collada::E_ANIMATION_TRACK_KIND: the shared typed track that applies a channel kind's values.
#ifndef ZAZ_E_ANIMATION_TRACK_KIND_H
#define ZAZ_E_ANIMATION_TRACK_KIND_H

namespace zaz
{
namespace collada
{
//! One value per shared track object of the animation runtime, named after the object.
enum E_ANIMATION_TRACK_KIND
{
	EATK_NONE = 0,
	EATK_POSITION,          //!< CPositionEx
	EATK_POSITION_X,        //!< CPositionXEx
	EATK_POSITION_Y,        //!< CPositionYEx
	EATK_POSITION_Z,        //!< CPositionZEx
	EATK_QUATERNION,        //!< CQuaternionEx
	EATK_QUATERNION_ANGLE,  //!< CQuaternionAngleEx
	EATK_VECTOR3D,          //!< CVector3dEx
	EATK_WEIGHT,            //!< CWeightEx
	EATK_LIGHT_COLOR,       //!< CLightColorEx
	EATK_VISIBILITY,        //!< CVisibilityEx
	EATK_DIFFUSE,           //!< diffuse colour: whole, then red, green, blue, alpha
	EATK_DIFFUSE_R,
	EATK_DIFFUSE_G,
	EATK_DIFFUSE_B,
	EATK_DIFFUSE_A,
	EATK_TRANSPARENCY,      //!< CTransparencyEx
	EATK_FLOAT,             //!< CFloatEx
	EATK_AMBIENT,           //!< ambient colour: whole, red, green, blue, alpha
	EATK_AMBIENT_R,
	EATK_AMBIENT_G,
	EATK_AMBIENT_B,
	EATK_AMBIENT_A,
	EATK_SPECULAR,          //!< specular colour: whole, red, green, blue, alpha
	EATK_SPECULAR_R,
	EATK_SPECULAR_G,
	EATK_SPECULAR_B,
	EATK_SPECULAR_A,
	EATK_EMISSION,          //!< emission colour: whole, red, green, blue, alpha
	EATK_EMISSION_R,
	EATK_EMISSION_G,
	EATK_EMISSION_B,
	EATK_EMISSION_A,
	EATK_TEXTURE_TRANSFORM, //!< CTextureTransformEx
	EATK_COUNT
};
} // namespace collada
} // namespace zaz

#endif
