// The referencing mesh buffer: borrowed vertices, indices and box that its owner re-points.
#include "collada/CColladaMeshBufferRef.h"

namespace zaz
{
namespace scene
{
// Draws on data that belongs to others: the material and the box are held by address, so both must
// outlive this buffer or be replaced through setReferences. That method overwrites the same set of
// fields as the constructor and then marks the buffer as changed.
CColladaMeshBufferRef::CColladaMeshBufferRef(video::SMaterial& material,
                                             const video::S3DVertexComponentArrays& arrays, u32 vertexStart,
                                             u32 vertexEnd, u16* indices, u32 indexCount,
                                             const core::aabbox3df& box)
    : CComponentArraysMeshBuffer(arrays)
    , m_pMaterial(&material)
    , m_VertexStart(vertexStart)
    , m_VertexEnd(vertexEnd)
    , m_pIndices(indices)
    , m_IndexCount(indexCount)
    , m_pBoundingBox(&box)
{
	setDynamic(true);
}

void CColladaMeshBufferRef::setReferences(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays,
                                          u32 vertexStart, u32 vertexEnd, u16* indices, u32 indexCount,
                                          const core::aabbox3df& box)
{
	m_pMaterial = &material;
	m_Vertices = arrays;
	m_VertexStart = vertexStart;
	m_VertexEnd = vertexEnd;
	m_pIndices = indices;
	m_IndexCount = indexCount;
	m_pBoundingBox = &box;
	// Comes after the fields are replaced and covers vertices and indices together, since either
	// may have moved; old and new values are not compared.
	setDirty(EBT_VERTEX_AND_INDEX);
}
} // namespace scene
} // namespace zaz
