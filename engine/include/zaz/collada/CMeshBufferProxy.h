// zaz::collada::CMeshBufferProxy: a source buffer's stand-in whose vertex arrays its owner re-points.
#ifndef ZAZ_C_MESH_BUFFER_PROXY_H
#define ZAZ_C_MESH_BUFFER_PROXY_H

#include "CComponentArraysMeshBuffer.h"

namespace zaz
{
namespace collada
{
//! Deforming meshes point its positions and normals at the vertices they compute; material, indices,
//! vertex range, hints and change counters stay the source's. It is dynamic (static batching follows its flags).
class CMeshBufferProxy : public scene::CComponentArraysMeshBuffer
{
public:
	//! The arrays its owner points at the vertices it computes.
	using CComponentArraysMeshBuffer::m_Vertices;

	//! source belongs to the owner's source mesh and box to the owner; neither is grabbed.
	CMeshBufferProxy(scene::IMeshBuffer* source, const core::aabbox3df* box);

	scene::E_PRIMITIVE_TYPE getPrimitiveType() const override { return scene::EPT_TRIANGLES; }
	video::SMaterial& getMaterial() override { return m_pSource->getMaterial(); }
	const video::SMaterial& getMaterial() const override { return m_pSource->getMaterial(); }
	u32 getVertexCount() const override { return m_pSource->getVertexCount(); }
	u32 getVertexIndexStart() const override { return m_pSource->getVertexIndexStart(); }
	u32 getVertexIndexEnd() const override { return m_pSource->getVertexIndexEnd(); }
	video::E_INDEX_TYPE getIndexType() const override { return m_pSource->getIndexType(); }
	const u16* getIndices() const override { return m_pSource->getIndices(); }
	u16* getIndices() override { return m_pSource->getIndices(); }
	u32 getIndexCount() const override { return m_pSource->getIndexCount(); }
	const core::aabbox3df& getBoundingBox() const override { return *m_pBoundingBox; }
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override
	{
		return m_pSource->getHardwareMappingHint_Vertex();
	}
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override
	{
		return m_pSource->getHardwareMappingHint_Index();
	}
	void setHardwareMappingHint(scene::E_HARDWARE_MAPPING hint,
	                            scene::E_BUFFER_TYPE buffer = scene::EBT_VERTEX_AND_INDEX) override
	{
		m_pSource->setHardwareMappingHint(hint, buffer);
	}
	void setDirty(scene::E_BUFFER_TYPE buffer = scene::EBT_VERTEX_AND_INDEX) override { m_pSource->setDirty(buffer); }
	u32 getChangedID_Vertex() const override { return m_pSource->getChangedID_Vertex(); }
	u32 getChangedID_Index() const override { return m_pSource->getChangedID_Index(); }

	scene::IMeshBuffer* getSource() const { return m_pSource; }
	//! The source's own arrays.
	const video::S3DVertexComponentArrays& getSourceVertices() const;

private:
	scene::IMeshBuffer* m_pSource;
	const core::aabbox3df* m_pBoundingBox;
};
} // namespace collada
} // namespace zaz

#endif
