// zaz::scene::CParticleAnimatedMeshSceneNodeEmitter: particles start on an animated node's mesh at its frame.
#ifndef ZAZ_C_PARTICLE_ANIMATED_MESH_SCENE_NODE_EMITTER_H
#define ZAZ_C_PARTICLE_ANIMATED_MESH_SCENE_NODE_EMITTER_H

#include "CParticleEmitterCommon.h"
#include "IParticleAnimatedMeshSceneNodeEmitter.h"
#include "SParticleMeshSource.h"

namespace zaz
{
namespace scene
{
class IAnimatedMesh;

//! Positions are in the mesh's own coordinates: the node's placement is not applied.
class CParticleAnimatedMeshSceneNodeEmitter : public CParticleEmitterCommon<IParticleAnimatedMeshSceneNodeEmitter>
{
public:
	//! Takes no reference on node or its mesh: the caller keeps both alive for as long as the emitter emits
	//! from them (a particle system that is the node's child may use it, as the node holds the system). A null
	//! node, or one without mesh, emits nothing.
	CParticleAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node, bool useNormalDirection,
	                                      const core::vector3df& direction, f32 normalDirectionModifier,
	                                      s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
	                                      u32 maxParticlesPerSecond, const video::SColor& minStartColor,
	                                      const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
	                                      s32 maxAngleDegrees);

	//! Emits from the mesh of the node's current whole frame within its loop.
	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& out) override;
	//! Takes the node's mesh now and the buffer count of its frame 0, no reference on either; later changes of
	//! the node's mesh are seen when the node is set again.
	void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) override;
	void setUseNormalDirection(bool useNormalDirection) override { Source.UseNormalDirection = useNormalDirection; }
	void setNormalDirectionModifier(f32 modifier) override { Source.NormalDirectionModifier = modifier; }
	void setEveryMeshVertex(bool everyMeshVertex) override { Source.EveryMeshVertex = everyMeshVertex; }
	const IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const override { return Node; }
	IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() { return Node; }
	bool isUsingNormalDirection() const override { return Source.UseNormalDirection; }
	f32 getNormalDirectionModifier() const override { return Source.NormalDirectionModifier; }
	bool getEveryMeshVertex() const override { return Source.EveryMeshVertex; }

	bool getUseNormalDirection() const { return Source.UseNormalDirection; }
	s32 getMBNumber() const { return Source.MBNumber; }

private:
	IAnimatedMeshSceneNode* Node = nullptr;
	IAnimatedMesh* AnimatedMesh = nullptr;
	u32 MBCount = 0;
	SParticleMeshSource Source;
};
} // namespace scene
} // namespace zaz

#endif
