// zaz::scene::CParticleMeshEmitter: particles start on the vertices of a fixed mesh.
#ifndef ZAZ_C_PARTICLE_MESH_EMITTER_H
#define ZAZ_C_PARTICLE_MESH_EMITTER_H

#include "CParticleEmitterCommon.h"
#include "IParticleMeshEmitter.h"
#include "SParticleMeshSource.h"

namespace zaz
{
namespace scene
{
class CParticleMeshEmitter : public CParticleEmitterCommon<IParticleMeshEmitter>
{
public:
	//! Takes no reference on mesh: the caller keeps it alive for as long as the emitter emits from it. A null
	//! mesh emits nothing.
	CParticleMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
	                     f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
	                     u32 maxParticlesPerSecond, const video::SColor& minStartColor,
	                     const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees);

	//! Once due, always points out at the particles, though there may be none.
	s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& out) override;
	//! Records the mesh's buffer count for random buffers; no reference is taken.
	void setMesh(IMesh* mesh) override;
	void setUseNormalDirection(bool useNormalDirection) override { Source.UseNormalDirection = useNormalDirection; }
	void setNormalDirectionModifier(f32 modifier) override { Source.NormalDirectionModifier = modifier; }
	void setEveryMeshVertex(bool everyMeshVertex) override { Source.EveryMeshVertex = everyMeshVertex; }
	const IMesh* getMesh() const override { return Mesh; }
	bool isUsingNormalDirection() const override { return Source.UseNormalDirection; }
	f32 getNormalDirectionModifier() const override { return Source.NormalDirectionModifier; }
	bool getEveryMeshVertex() const override { return Source.EveryMeshVertex; }

	bool getUseNormalDirection() const { return Source.UseNormalDirection; }
	s32 getMBNumber() const { return Source.MBNumber; }

private:
	IMesh* Mesh = nullptr;
	u32 MBCount = 0;
	SParticleMeshSource Source;
};
} // namespace scene
} // namespace zaz

#endif
