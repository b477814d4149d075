// The animated-mesh emitter: its node and mesh, and its emission from the node's current frame.
#include "CParticleAnimatedMeshSceneNodeEmitter.h"

#include "IAnimatedMesh.h"
#include "IAnimatedMeshSceneNode.h"

#include <cmath>

namespace zaz
{
namespace scene
{
CParticleAnimatedMeshSceneNodeEmitter::CParticleAnimatedMeshSceneNodeEmitter(
    IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
    f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor,
    u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
    : CParticleEmitterCommon(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                             lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Source{mbNumber, everyMeshVertex, useNormalDirection, normalDirectionModifier}
{
	setAnimatedMeshSceneNode(node);
}

// The mesh and its buffer count are taken once, the count from frame 0. If the node is given
// another mesh later, this must be called again for the emitter to use it. A null node leaves a
// count of 0.
void CParticleAnimatedMeshSceneNodeEmitter::setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node)
{
	Node = node;
	AnimatedMesh = node ? node->getMesh() : nullptr;
	const IMesh* first = AnimatedMesh ? AnimatedMesh->getMesh(0, 255, -1, -1) : nullptr;
	MBCount = first ? first->getMeshBufferCount() : 0;
}

// Returns 0 and leaves out untouched until an emission is due. After that the previous batch is
// emptied before the new one is filled in, as both use the same array.
s32 CParticleAnimatedMeshSceneNodeEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& out)
{
	if (!Emission.isDue(timeSinceLastCall))
		return 0;
	Particles.set_used(0);
	const u32 amount = Emission.takeDueAmount();
	const IMesh* posed = nullptr;
	// Particles start from the pose the node shows now, not from the rest pose. The frame number
	// is rounded down, so 12.7 uses frame 12. Without a node or mesh, posed stays null and is
	// passed on as such.
	if (Node && AnimatedMesh)
		posed = AnimatedMesh->getMesh(s32(std::floor(Node->getFrameNr())), 255, Node->getStartFrame(),
		                              Node->getEndFrame());
	Source.emit(Particles, Emission, posed, MBCount, amount, now);
	return handOut(out);
}
} // namespace scene
} // namespace zaz
