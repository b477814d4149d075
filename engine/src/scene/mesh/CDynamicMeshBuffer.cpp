// The dynamic mesh buffer: its two buffers, the operations forwarded to them and the bounding box.
#include "CDynamicMeshBuffer.h"

#include "CIndexBuffer.h"
#include "CVertexBuffer.h"

namespace zaz
{
namespace scene
{
namespace
{
//! The first set whatever set is asked for: the second is reached through the vertex buffer.
core::vector2d<f32>& tcoordsOf(IVertexBuffer& vertices, u32 i)
{
	return vertices[i].TCoords;
}

//! Whether an operation addressed to buffer reaches the vertices (bit 1) or the indices (bit 2).
bool reaches(E_BUFFER_TYPE buffer, E_BUFFER_TYPE part)
{
	return (buffer == part || buffer == EBT_VERTEX_AND_INDEX);
}
} // namespace

const core::vector2d<f32>& IDynamicMeshBuffer::getTCoords(u32 i, u32) const
{
	return tcoordsOf(getVertexBuffer(), i);
}

core::vector2d<f32>& IDynamicMeshBuffer::getTCoords(u32 i, u32) { return tcoordsOf(getVertexBuffer(), i); }

// Dynamic mesh buffers are filled through their vertex and index buffers: appending does nothing.
void IDynamicMeshBuffer::append(const void*, u32, const u16*, u32) {}

void IDynamicMeshBuffer::append(const IMeshBuffer*) {}

void IDynamicMeshBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
	if (reaches(buffer, EBT_VERTEX))
		getVertexBuffer().setHardwareMappingHint(hint);
	if (reaches(buffer, EBT_INDEX))
		getIndexBuffer().setHardwareMappingHint(hint);
}

void IDynamicMeshBuffer::setDirty(E_BUFFER_TYPE buffer)
{
	if (reaches(buffer, EBT_VERTEX))
		getVertexBuffer().setDirty();
	if (reaches(buffer, EBT_INDEX))
		getIndexBuffer().setDirty();
}

CDynamicMeshBuffer::CDynamicMeshBuffer(video::E_VERTEX_TYPE vertexType, video::E_INDEX_TYPE indexType)
    : VertexBuffer(new CVertexBuffer(vertexType)), IndexBuffer(new CIndexBuffer(indexType))
{
}

CDynamicMeshBuffer::~CDynamicMeshBuffer()
{
	if (VertexBuffer)
		VertexBuffer->drop();
	if (IndexBuffer)
		IndexBuffer->drop();
}

void CDynamicMeshBuffer::setVertexBuffer(IVertexBuffer* vertexBuffer)
{
	if (vertexBuffer)
		vertexBuffer->grab();
	if (VertexBuffer)
		VertexBuffer->drop();
	VertexBuffer = vertexBuffer;
}

void CDynamicMeshBuffer::setIndexBuffer(IIndexBuffer* indexBuffer)
{
	if (indexBuffer)
		indexBuffer->grab();
	if (IndexBuffer)
		IndexBuffer->drop();
	IndexBuffer = indexBuffer;
}

void CDynamicMeshBuffer::recalculateBoundingBox()
{
	IVertexBuffer& vertices = getVertexBuffer();
	if (vertices.size() == 0)
	{
		BoundingBox.reset(core::vector3df(0, 0, 0));
		return;
	}
	BoundingBox.reset(vertices[0].Pos);
	for (u32 i = 1; i < vertices.size(); ++i)
		BoundingBox.addInternalPoint(vertices[i].Pos);
}
} // namespace scene
} // namespace zaz
