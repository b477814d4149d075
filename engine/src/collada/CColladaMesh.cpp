// The static mesh of a stored geometry: one buffer per stored mesh buffer and the stored box.
#include "collada/CColladaMesh.h"

namespace zaz
{
namespace scene
{
CColladaMesh::CColladaMesh(const collada::CColladaDatabase& collada, const collada::SGeometry& geometry)
    : IColladaMesh(geometry.id.c_str(), collada), m_pGeometry(&geometry)
{
	const collada::SMesh* mesh = geometry.pMesh.get();
	if (!mesh)
		return;
	for (const collada::SMeshBuffer& buffer : mesh->meshBuffers)
		m_MeshBuffers.push_back(new CColladaMeshBuffer(buffer, *mesh));
	m_BufferMaterials.set_used(m_MeshBuffers.size());
	for (u32 i = 0; i < m_BufferMaterials.size(); ++i)
		m_BufferMaterials[i] = nullptr;
	const collada::SAabbox& box = mesh->boundingBox;
	m_BoundingBox = core::aabbox3df(box.MinEdge.X, box.MinEdge.Y, box.MinEdge.Z, box.MaxEdge.X, box.MaxEdge.Y,
	                                box.MaxEdge.Z);
}

CColladaMesh::~CColladaMesh()
{
	for (u32 i = 0; i < m_MeshBuffers.size(); ++i)
		m_MeshBuffers[i]->drop();
}

IMeshBuffer* CColladaMesh::getMeshBuffer(u32 index) const
{
	return index < m_MeshBuffers.size() ? m_MeshBuffers[index] : nullptr;
}
} // namespace scene
} // namespace zaz
