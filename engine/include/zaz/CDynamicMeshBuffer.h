// zaz::scene::CDynamicMeshBuffer: the dynamic mesh buffer: a material, a box and one vertex and one index buffer.
#ifndef ZAZ_C_DYNAMIC_MESH_BUFFER_H
#define ZAZ_C_DYNAMIC_MESH_BUFFER_H

#include "IDynamicMeshBuffer.h"

namespace zaz
{
namespace scene
{
//! Starts empty with the kinds given, hints EHM_NEVER, change ids 1 and the box (-1,-1,-1)-(1,1,1).
class CDynamicMeshBuffer : public IDynamicMeshBuffer
{
public:
	CDynamicMeshBuffer(video::E_VERTEX_TYPE vertexType, video::E_INDEX_TYPE indexType);
	~CDynamicMeshBuffer() override;

	IVertexBuffer& getVertexBuffer() const override { return *VertexBuffer; }
	IIndexBuffer& getIndexBuffer() const override { return *IndexBuffer; }
	void setVertexBuffer(IVertexBuffer* vertexBuffer) override;
	void setIndexBuffer(IIndexBuffer* indexBuffer) override;

	//! Index triples are triangles.
	E_PRIMITIVE_TYPE getPrimitiveType() const override { return EPT_TRIANGLES; }
	video::SMaterial& getMaterial() override { return Material; }
	const video::SMaterial& getMaterial() const override { return Material; }
	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
	void recalculateBoundingBox() override;

	video::SMaterial Material;
	core::aabbox3df BoundingBox = core::aabbox3df(-1, -1, -1, 1, 1, 1);

private:
	IVertexBuffer* VertexBuffer = nullptr;
	IIndexBuffer* IndexBuffer = nullptr;
};
} // namespace scene
} // namespace zaz

#endif
