// zaz::collada::IAnimationBindingRoot: what the root of a built scene offers animators for targets that are not nodes.
#ifndef ZAZ_I_ANIMATION_BINDING_ROOT_H
#define ZAZ_I_ANIMATION_BINDING_ROOT_H

#include "SColorf.h"
#include "SMaterial.h"

namespace zaz
{
namespace collada
{
//! Each lookup returns the address an animator writes, or null when the scene has no such object.
class IAnimationBindingRoot
{
public:
	//! Weight of morph target `target` of the first morphing mesh whose id is morphId.
	virtual f32* getMorphTargetWeight(const c8* morphId, u32 target) = 0;
	//! Frame value of the first image named name; the root builds and lists the image when it has none.
	virtual s32* getImageFrame(const c8* name) = 0;
	//! Diffuse colour of the light data of the first light node whose light id is lightId.
	virtual video::SColorf* getLightDiffuseColor(const c8* lightId) = 0;
	//! Engine material of the first material whose effect id is effectId, which first takes over its
	//! effect's texture when that differs from its own.
	virtual video::SMaterial* getEffectMaterial(const c8* effectId) = 0;

protected:
	~IAnimationBindingRoot() = default;
};
} // namespace collada
} // namespace zaz

#endif
