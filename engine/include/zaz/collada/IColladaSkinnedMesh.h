// zaz::scene::IColladaSkinnedMesh: the skinning switch shared by the skinned mesh kinds.
#ifndef ZAZ_I_COLLADA_SKINNED_MESH_H
#define ZAZ_I_COLLADA_SKINNED_MESH_H

#include "collada/IColladaMesh.h"

namespace zaz
{
namespace scene
{
class IColladaSkinnedMesh : public IColladaMesh
{
public:
	using IColladaMesh::IColladaMesh;
	using IMesh::getMeshBuffer;

	IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
	void setBoundingBox(const core::aabbox3df&) override {}
	void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

	//! Writes the skinned vertices of buffer i into the buffer its proxy points at.
	virtual void skin(u32 bufferIndex) = 0;
	//! Off, the stored vertices are drawn, placed by the node and the bind shape.
	virtual void setIsSkinningEnabled(bool enabled) { m_IsSkinningEnabled = enabled; }
	bool isSkinningEnabled() const { return m_IsSkinningEnabled; }
	//! Hands buffer i's skinned vertices back to the driver as a temporary process buffer. Skinning is
	//! switched on for the release and off again after it, so that a mesh drawn unskinned shows its stored
	//! vertices again.
	void releaseProcessBuffer(video::IVideoDriver* driver, u32 bufferIndex) override;

protected:
	bool m_IsSkinningEnabled = true;
};
} // namespace scene
} // namespace zaz

#endif
