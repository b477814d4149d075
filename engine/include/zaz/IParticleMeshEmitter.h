// zaz::scene::IParticleMeshEmitter: an emitter whose particles start on the vertices of a mesh.
#ifndef ZAZ_I_PARTICLE_MESH_EMITTER_H
#define ZAZ_I_PARTICLE_MESH_EMITTER_H

#include "IParticleEmitter.h"

namespace zaz
{
namespace scene
{
class IMesh;

class IParticleMeshEmitter : public IParticleEmitter
{
public:
	//! The emitter takes no reference on the mesh: the caller keeps it alive while the emitter uses it.
	virtual void setMesh(IMesh* mesh) = 0;
	//! Particles leave along the vertex normals divided by the modifier instead of the direction.
	virtual void setUseNormalDirection(bool useNormalDirection) = 0;
	virtual void setNormalDirectionModifier(f32 normalDirectionModifier) = 0;
	//! Every emission starts particles from every vertex instead of random ones.
	virtual void setEveryMeshVertex(bool everyMeshVertex) = 0;
	virtual const IMesh* getMesh() const = 0;
	virtual bool isUsingNormalDirection() const = 0;
	virtual f32 getNormalDirectionModifier() const = 0;
	virtual bool getEveryMeshVertex() const = 0;
	E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_MESH; }
};
} // namespace scene
} // namespace zaz

#endif
