// The mesh emitter: its mesh and its emission.
#include "CParticleMeshEmitter.h"

#include "IMesh.h"

namespace zaz
{
namespace scene
{
CParticleMeshEmitter::CParticleMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
                                           f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex,
                                           u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                           const video::SColor& minStartColor, const video::SColor& maxStartColor,
                                           u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
    : CParticleEmitterCommon(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                             lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Source{mbNumber, everyMeshVertex, useNormalDirection, normalDirectionModifier}
{
	setMesh(mesh);
}

// The buffer count is stored along with the mesh, so call this again after buffers are added to or
// removed from it. A null mesh gives a count of 0.
void CParticleMeshEmitter::setMesh(IMesh* mesh)
{
	Mesh = mesh;
	MBCount = mesh ? mesh->getMeshBufferCount() : 0;
}

// When nothing is due, out and the last batch stay as they are. Otherwise the array is emptied
// first, so handOut passes on only this call's particles. The mesh is handed to Source as it is,
// even when null.
s32 CParticleMeshEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& out)
{
	if (!Emission.isDue(timeSinceLastCall))
		return 0;
	Particles.set_used(0);
	Source.emit(Particles, Emission, Mesh, MBCount, Emission.takeDueAmount(), now);
	return handOut(out);
}
} // namespace scene
} // namespace zaz
