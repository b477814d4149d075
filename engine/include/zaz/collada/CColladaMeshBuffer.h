// zaz::scene::CColladaMeshBuffer: a mesh buffer over one stored mesh buffer, pointing into the scene image.
#ifndef ZAZ_C_COLLADA_MESH_BUFFER_H
#define ZAZ_C_COLLADA_MESH_BUFFER_H

#include "collada/CComponentArraysMeshBuffer.h"
#include "collada/SCollada.h"

namespace zaz
{
namespace scene
{
//! Copies nothing: the component arrays point into the image and the indices are the stored ones.
//! A source selector that names no usable source leaves its component absent; indices that name no
//! vertex leave the buffer without indices (it draws nothing), with a log line.
class CColladaMeshBuffer : public CComponentArraysMeshBuffer
{
public:
	CColladaMeshBuffer(const collada::SMeshBuffer& buffer, const collada::SMesh& mesh);

	E_PRIMITIVE_TYPE getPrimitiveType() const override;
	video::SMaterial& getMaterial() override { return m_Material; }
	const video::SMaterial& getMaterial() const override { return m_Material; }
	u32 getVertexCount() const override { return m_VertexCount; }
	u32 getVertexIndexStart() const override { return m_VertexStart; }
	u32 getVertexIndexEnd() const override { return m_VertexEnd; }
	const u16* getIndices() const override { return m_pIndices; }
	u16* getIndices() override { return m_pIndices; }
	u32 getIndexCount() const override { return m_IndexCount; }
	const core::aabbox3df& getBoundingBox() const override { return m_BoundingBox; }

	//! The colour of vertex i from colour set 0; opaque white without a byte colour set.
	video::SColor getColor(u32 i) const;

	const collada::SMeshBuffer* getStoredBuffer() const { return m_pMeshBuffer; }

private:
	void describeComponents();
	void checkIndices();

	video::SMaterial m_Material;
	const collada::SMeshBuffer* m_pMeshBuffer;
	const collada::SMesh* m_pMesh;
	u32 m_VertexCount = 0;
	u32 m_VertexStart = 0;
	u32 m_VertexEnd = 0;
	u16* m_pIndices = nullptr;
	u32 m_IndexCount = 0;
	core::aabbox3df m_BoundingBox;
};
} // namespace scene
} // namespace zaz

#endif
