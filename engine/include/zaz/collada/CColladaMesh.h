// zaz::scene::CColladaMesh: the static mesh of one stored geometry, one buffer per stored mesh buffer.
#ifndef ZAZ_C_COLLADA_MESH_H
#define ZAZ_C_COLLADA_MESH_H

#include "collada/CColladaMeshBuffer.h"
#include "collada/IColladaMesh.h"

namespace zaz
{
namespace scene
{
class CColladaMesh : public IColladaMesh
{
public:
	//! geometry must be a mesh geometry of collada's file.
	CColladaMesh(const collada::CColladaDatabase& collada, const collada::SGeometry& geometry);
	~CColladaMesh() override;

	s32 getType() const override { return 0; }
	u32 getMeshBufferCount() const override { return m_MeshBuffers.size(); }
	IMeshBuffer* getMeshBuffer(u32 index) const override;
	//! Buffers are found by index only.
	IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
	const core::aabbox3df& getBoundingBox() const override { return m_BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { m_BoundingBox = box; }
	//! The node's materials are drawn, not the buffers': nothing to set here.
	void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

	const collada::SGeometry* m_pGeometry;

private:
	core::aabbox3df m_BoundingBox = core::aabbox3df(-1, -1, -1, 1, 1, 1);
	core::array<CColladaMeshBuffer*> m_MeshBuffers;
};
} // namespace scene
} // namespace zaz

#endif
