// zaz::scene::IParticleAnimatedMeshSceneNodeEmitter: particles start on an animated node's mesh as posed now.
#ifndef ZAZ_I_PARTICLE_ANIMATED_MESH_SCENE_NODE_EMITTER_H
#define ZAZ_I_PARTICLE_ANIMATED_MESH_SCENE_NODE_EMITTER_H

#include "IParticleEmitter.h"

namespace zaz
{
namespace scene
{
class IAnimatedMeshSceneNode;

class IParticleAnimatedMeshSceneNodeEmitter : public IParticleEmitter
{
public:
	//! The emitter takes no reference on the node or on the mesh it shows now: the caller keeps both alive
	//! while the emitter uses them.
	virtual void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) = 0;
	virtual void setUseNormalDirection(bool useNormalDirection) = 0;
	virtual void setNormalDirectionModifier(f32 normalDirectionModifier) = 0;
	virtual void setEveryMeshVertex(bool everyMeshVertex) = 0;
	virtual const IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const = 0;
	virtual bool isUsingNormalDirection() const = 0;
	virtual f32 getNormalDirectionModifier() const = 0;
	virtual bool getEveryMeshVertex() const = 0;
	E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_ANIMATED_MESH; }
};
} // namespace scene
} // namespace zaz

#endif
