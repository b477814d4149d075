// The mesh emitters' particles: from every vertex or from random ones, along a direction or the normals.
#include "SParticleMeshSource.h"

#include "IMesh.h"
#include "IMeshBuffer.h"
#include "osRandomizer.h"

namespace zaz
{
namespace scene
{
namespace
{
void emitFromVertex(core::array<SParticle>& particles, const SParticleEmission& emission,
                    const SParticleMeshSource& source, const IMeshBuffer& buffer, u32 vertex, u32 now)
{
	SParticle particle;
	particle.pos = buffer.getPosition(vertex);
	core::vector3df start = emission.Direction;
	if (source.UseNormalDirection)
	{
		// A modifier of 0 has no reciprocal: the normal is taken as it is.
		const f32 modifier = source.NormalDirectionModifier != 0.0f ? source.NormalDirectionModifier : 1.0f;
		start = buffer.getNormal(vertex) * (1.0f / modifier);
	}
	emission.finishParticle(particle, now, start);
	particles.push_back(particle);
}

//! The buffer a random particle starts from, or null when there is none to draw or the number names none.
const IMeshBuffer* randomBuffer(const IMesh& mesh, s32 number, u32 bufferCount)
{
	if (number >= 0)
		return mesh.getMeshBuffer(u32(number));
	if (bufferCount == 0)
		return nullptr;
	return mesh.getMeshBuffer(u32(os::Randomizer::rand()) % bufferCount);
}
} // namespace

void SParticleMeshSource::emit(core::array<SParticle>& particles, const SParticleEmission& emission,
                               const IMesh* mesh, u32 bufferCount, u32 amount, u32 now) const
{
	if (!mesh)
		return;
	for (u32 repetition = 0; repetition < amount; ++repetition)
	{
		if (EveryMeshVertex)
		{
			for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
			{
				const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
				for (u32 v = 0; buffer && v < buffer->getVertexCount(); ++v)
				{
					// Intended: unsafe input: every vertex times twice the rate is unbounded; an emission stops at what a node keeps.
					if (particles.size() >= MAX_LIVE_PARTICLES)
						return;
					emitFromVertex(particles, emission, *this, *buffer, v, now);
				}
			}
			continue;
		}
		const IMeshBuffer* buffer = randomBuffer(*mesh, MBNumber, bufferCount);
		if (buffer && buffer->getVertexCount() != 0)
			emitFromVertex(particles, emission, *this, *buffer,
			               u32(os::Randomizer::rand()) % buffer->getVertexCount(), now);
	}
}
} // namespace scene
} // namespace zaz
