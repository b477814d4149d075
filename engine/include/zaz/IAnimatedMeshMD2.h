// zaz::scene::IAnimatedMeshMD2: the MD2 keyframe mesh with its standard and named animation ranges.
#ifndef ZAZ_I_ANIMATED_MESH_MD2_H
#define ZAZ_I_ANIMATED_MESH_MD2_H

#include "IAnimatedMesh.h"

namespace zaz
{
namespace scene
{
//! The standard animations of MD2 models, by the key frames they conventionally occupy.
enum EMD2_ANIMATION_TYPE
{
	EMAT_STAND = 0,
	EMAT_RUN,
	EMAT_ATTACK,
	EMAT_PAIN_A,
	EMAT_PAIN_B,
	EMAT_PAIN_C,
	EMAT_JUMP,
	EMAT_FLIP,
	EMAT_SALUTE,
	EMAT_FALLBACK,
	EMAT_WAVE,
	EMAT_POINT,
	EMAT_CROUCH_STAND,
	EMAT_CROUCH_WALK,
	EMAT_CROUCH_ATTACK,
	EMAT_CROUCH_PAIN,
	EMAT_CROUCH_DEATH,
	EMAT_DEATH_FALLBACK,
	EMAT_DEATH_FALLFORWARD,
	EMAT_DEATH_FALLBACKSLOW,
	EMAT_BOOM,
	EMAT_COUNT
};

//! Frame numbers count quarter key frames: key frame k shows at frame 4k, and frames 4k + 1 to 4k + 3
//! blend a quarter, a half and three quarters of the way to the next key frame.
class IAnimatedMeshMD2 : public IAnimatedMesh
{
public:
	//! The frame range and speed (frames per second) of a standard animation; a type out of range
	//! writes nothing.
	virtual void getFrameLoop(EMD2_ANIMATION_TYPE type, s32& outBegin, s32& outEnd, s32& outFPS) const = 0;
	//! The same for the first range named so in the file's frame names; false, writing nothing, for
	//! an unknown or null name.
	virtual bool getFrameLoop(const c8* name, s32& outBegin, s32& outEnd, s32& outFPS) const = 0;
	//! The number of named ranges in the file.
	virtual s32 getAnimationCount() const = 0;
	//! The name of range nr, or null when there is none.
	virtual const c8* getAnimationName(s32 nr) const = 0;
};
} // namespace scene
} // namespace zaz

#endif
