// zaz::scene::IDynamicMeshBuffer: a mesh buffer over an exchangeable vertex buffer and index buffer.
#ifndef ZAZ_I_DYNAMIC_MESH_BUFFER_H
#define ZAZ_I_DYNAMIC_MESH_BUFFER_H

#include "IIndexBuffer.h"
#include "IMeshBuffer.h"
#include "IVertexBuffer.h"

namespace zaz
{
namespace scene
{
//! The mesh buffer interface answered from the two buffers, whose record kind and index width can change
//! while the program runs. getIndices hands out the index storage as it is: 32-bit indices when
//! getIndexType() says so.
class IDynamicMeshBuffer : public IMeshBuffer
{
public:
	virtual IVertexBuffer& getVertexBuffer() const = 0;
	virtual IIndexBuffer& getIndexBuffer() const = 0;
	//! Grabs the new buffer and drops the old one; null keeps the current buffer.
	virtual void setVertexBuffer(IVertexBuffer* vertexBuffer) = 0;
	virtual void setIndexBuffer(IIndexBuffer* indexBuffer) = 0;

	video::E_VERTEX_TYPE getVertexType() const override { return getVertexBuffer().getType(); }
	const void* getVertices() const override { return getVertexBuffer().getData(); }
	void* getVertices() override { return getVertexBuffer().getData(); }
	u32 getVertexCount() const override { return getVertexBuffer().size(); }
	video::E_INDEX_TYPE getIndexType() const override { return getIndexBuffer().getType(); }
	const u16* getIndices() const override { return static_cast<const u16*>(getIndexBuffer().getData()); }
	u16* getIndices() override { return static_cast<u16*>(getIndexBuffer().getData()); }
	u32 getIndexCount() const override { return getIndexBuffer().size(); }

	const core::vector3df& getPosition(u32 i) const override { return getVertexBuffer()[i].Pos; }
	core::vector3df& getPosition(u32 i) override { return getVertexBuffer()[i].Pos; }
	const core::vector3df& getNormal(u32 i) const override { return getVertexBuffer()[i].Normal; }
	core::vector3df& getNormal(u32 i) override { return getVertexBuffer()[i].Normal; }
	//! The first coordinates whatever the set: the second set is reached through the vertex buffer.
	const core::vector2d<f32>& getTCoords(u32 i, u32 set) const override;
	core::vector2d<f32>& getTCoords(u32 i, u32 set) override;

	//! Appending is not offered by dynamic buffers: their users fill the two buffers directly. Logs it.
	void append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices) override;
	void append(const IMeshBuffer* other) override;

	E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override
	{
		return getVertexBuffer().getHardwareMappingHint();
	}
	E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override
	{
		return getIndexBuffer().getHardwareMappingHint();
	}
	void setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
	void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
	u32 getChangedID_Vertex() const override { return getVertexBuffer().getChangedID(); }
	u32 getChangedID_Index() const override { return getIndexBuffer().getChangedID(); }
};
} // namespace scene
} // namespace zaz

#endif
