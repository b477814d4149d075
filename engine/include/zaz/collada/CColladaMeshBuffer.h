// zaz::scene::CColladaMeshBuffer: a mesh buffer over one stored mesh buffer, pointing into the scene image.
#ifndef ZAZ_C_COLLADA_MESH_BUFFER_H
#define ZAZ_C_COLLADA_MESH_BUFFER_H

#include "../IMeshBuffer.h"
#include "../S3DVertexComponentArrays.h"
#include "collada/SCollada.h"

namespace zaz
{
namespace scene
{
//! Copies nothing: the component arrays point into the image and the indices are the stored ones.
//! A source selector that names no usable source leaves its component absent; indices that name no
//! vertex leave the buffer without indices (it draws nothing), with a log line.
class CColladaMeshBuffer : public IMeshBuffer
{
public:
	CColladaMeshBuffer(const collada::SMeshBuffer& buffer, const collada::SMesh& mesh);

	E_PRIMITIVE_TYPE getPrimitiveType() const override;
	video::SMaterial& getMaterial() override { return m_Material; }
	const video::SMaterial& getMaterial() const override { return m_Material; }
	video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
	const void* getVertices() const override { return &m_Vertices; }
	void* getVertices() override { return &m_Vertices; }
	u32 getVertexCount() const override { return m_VertexCount; }
	u32 getVertexIndexStart() const override { return m_VertexStart; }
	u32 getVertexIndexEnd() const override { return m_VertexEnd; }
	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
	const u16* getIndices() const override { return m_pIndices; }
	u16* getIndices() override { return m_pIndices; }
	u32 getIndexCount() const override { return m_IndexCount; }
	const core::aabbox3df& getBoundingBox() const override { return m_BoundingBox; }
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

	//! The colour of vertex i from colour set 0; opaque white without a byte colour set.
	video::SColor getColor(u32 i) const;

	const collada::SMeshBuffer* getStoredBuffer() const { return m_pMeshBuffer; }

private:
	void describeComponents();
	void checkIndices();

	video::SMaterial m_Material;
	video::S3DVertexComponentArrays m_Vertices;
	const collada::SMeshBuffer* m_pMeshBuffer;
	const collada::SMesh* m_pMesh;
	u32 m_VertexCount = 0;
	u32 m_VertexStart = 0;
	u32 m_VertexEnd = 0;
	u16* m_pIndices = nullptr;
	u32 m_IndexCount = 0;
	core::aabbox3df m_BoundingBox;
	u32 m_ChangedID_Vertex = 1;
	u32 m_ChangedID_Index = 1;
	E_HARDWARE_MAPPING m_MappingHint_Vertex = EHM_NEVER;
	E_HARDWARE_MAPPING m_MappingHint_Index = EHM_NEVER;
};
} // namespace scene
} // namespace zaz

#endif
