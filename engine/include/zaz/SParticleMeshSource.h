// zaz::scene::SParticleMeshSource: how the mesh emitters pick vertices and start velocities, and their emission.
#ifndef ZAZ_S_PARTICLE_MESH_SOURCE_H
#define ZAZ_S_PARTICLE_MESH_SOURCE_H

#include "SParticleEmission.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
class IMesh;

struct SParticleMeshSource
{
	//! The buffer random particles start from; negative: a random buffer for each particle.
	s32 MBNumber;
	//! Every emission starts particles from every vertex of every buffer instead of random vertices.
	bool EveryMeshVertex;
	//! Particles leave along the vertex normal divided by NormalDirectionModifier instead of the direction.
	bool UseNormalDirection;
	f32 NormalDirectionModifier;

	//! Appends to particles the emission of amount repetitions from mesh (null: none), whose buffer count
	//! was bufferCount when it was set. Buffers or vertices that do not exist give no particle, and one
	//! emission never holds more particles than a particle system keeps.
	void emit(core::array<SParticle>& particles, const SParticleEmission& emission, const IMesh* mesh,
	          u32 bufferCount, u32 amount, u32 now) const;
};
} // namespace scene
} // namespace zaz

#endif
