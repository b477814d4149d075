// zaz::scene::CColladaMeshBufferRef: a mesh buffer over borrowed arrays, indices and box, re-pointable by its owner.
#ifndef ZAZ_C_COLLADA_MESH_BUFFER_REF_H
#define ZAZ_C_COLLADA_MESH_BUFFER_REF_H

#include "../IMeshBuffer.h"
#include "../S3DVertexComponentArrays.h"

namespace zaz
{
namespace scene
{
//! Triangle lists of 16-bit indices over vertices [vertexStart, vertexEnd); it owns nothing but its copy of
//! the component arrays. It is dynamic (static batching follows its flags).
class CColladaMeshBufferRef : public IMeshBuffer
{
public:
	CColladaMeshBufferRef(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays, u32 vertexStart,
	                      u32 vertexEnd, u16* indices, u32 indexCount, const core::aabbox3df& box);

	//! Re-points everything and raises both change counters.
	void setReferences(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays, u32 vertexStart,
	                   u32 vertexEnd, u16* indices, u32 indexCount, const core::aabbox3df& box);

	E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
	video::SMaterial& getMaterial() override { return *m_pMaterial; }
	const video::SMaterial& getMaterial() const override { return *m_pMaterial; }
	video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
	const void* getVertices() const override { return &m_Vertices; }
	void* getVertices() override { return &m_Vertices; }
	u32 getVertexCount() const override { return m_VertexEnd - m_VertexStart; }
	u32 getVertexIndexStart() const override { return m_VertexStart; }
	u32 getVertexIndexEnd() const override { return m_VertexEnd; }
	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
	const u16* getIndices() const override { return m_pIndices; }
	u16* getIndices() override { return m_pIndices; }
	u32 getIndexCount() const override { return m_IndexCount; }
	const core::aabbox3df& getBoundingBox() const override { return *m_pBoundingBox; }
	void setBoundingBox(const core::aabbox3df&) override {}
	void recalculateBoundingBox() override {}
	const core::vector3df& getPosition(u32 i) const override;
	core::vector3df& getPosition(u32 i) override;
	const core::vector3df& getNormal(u32 i) const override;
	core::vector3df& getNormal(u32 i) override;
	const core::vector2d<f32>& getTCoords(u32 i, u32 set) const override;
	core::vector2d<f32>& getTCoords(u32 i, u32 set) override;
	void append(const void*, u32, const u16*, u32) override {}
	void append(const IMeshBuffer*) override {}
	E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return m_MappingHint_Vertex; }
	E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return m_MappingHint_Index; }
	void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
	void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
	u32 getChangedID_Vertex() const override { return m_ChangedID_Vertex; }
	u32 getChangedID_Index() const override { return m_ChangedID_Index; }

private:
	video::SMaterial* m_pMaterial;
	video::S3DVertexComponentArrays m_Vertices;
	u32 m_VertexStart;
	u32 m_VertexEnd;
	u16* m_pIndices;
	u32 m_IndexCount;
	const core::aabbox3df* m_pBoundingBox;
	u32 m_ChangedID_Vertex = 1;
	u32 m_ChangedID_Index = 1;
	E_HARDWARE_MAPPING m_MappingHint_Vertex = EHM_NEVER;
	E_HARDWARE_MAPPING m_MappingHint_Index = EHM_NEVER;
};
} // namespace scene
} // namespace zaz

#endif
