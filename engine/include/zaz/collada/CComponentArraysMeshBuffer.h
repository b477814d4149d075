// zaz::scene::CComponentArraysMeshBuffer: what the binary scene's mesh buffers over component arrays share.
#ifndef ZAZ_C_COMPONENT_ARRAYS_MESH_BUFFER_H
#define ZAZ_C_COMPONENT_ARRAYS_MESH_BUFFER_H

#include "../IMeshBuffer.h"
#include "../S3DVertexComponentArrays.h"

namespace zaz
{
namespace scene
{
//! Vertices as component arrays that point into memory the buffer does not own, 16-bit indices, a box
//! kept by the derived buffer, and the buffer's own mapping hints and change counters. Appending and
//! resizing the box do nothing: the arrays are not the buffer's to grow.
class CComponentArraysMeshBuffer : public IMeshBuffer
{
public:
	CComponentArraysMeshBuffer() = default;
	explicit CComponentArraysMeshBuffer(const video::S3DVertexComponentArrays& arrays) : m_Vertices(arrays) {}

	video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
	const void* getVertices() const override { return &m_Vertices; }
	void* getVertices() override { return &m_Vertices; }
	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
	void setBoundingBox(const core::aabbox3df&) override {}
	void recalculateBoundingBox() override {}
	//! Only float positions can be answered as vectors: packed or absent ones read as the origin.
	const core::vector3df& getPosition(u32 i) const override;
	core::vector3df& getPosition(u32 i) override;
	const core::vector3df& getNormal(u32 i) const override;
	core::vector3df& getNormal(u32 i) override;
	//! Sets above 1 read set 1.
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

protected:
	video::S3DVertexComponentArrays m_Vertices;

private:
	u32 m_ChangedID_Vertex = 1;
	u32 m_ChangedID_Index = 1;
	E_HARDWARE_MAPPING m_MappingHint_Vertex = EHM_NEVER;
	E_HARDWARE_MAPPING m_MappingHint_Index = EHM_NEVER;
};
} // namespace scene
} // namespace zaz

#endif
