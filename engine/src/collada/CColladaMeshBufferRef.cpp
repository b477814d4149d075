// The referencing mesh buffer: borrowed vertices, indices and box that its owner re-points.
#include "collada/CColladaMeshBufferRef.h"

#include "VertexComponentAccess.h"

namespace zaz
{
namespace scene
{
using collada::elementAt;

CColladaMeshBufferRef::CColladaMeshBufferRef(video::SMaterial& material,
                                             const video::S3DVertexComponentArrays& arrays, u32 vertexStart,
                                             u32 vertexEnd, u16* indices, u32 indexCount,
                                             const core::aabbox3df& box)
    : m_pMaterial(&material)
    , m_Vertices(arrays)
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
	++m_ChangedID_Vertex;
	++m_ChangedID_Index;
}

const core::vector3df& CColladaMeshBufferRef::getPosition(u32 i) const
{
	return elementAt<const core::vector3df>(m_Vertices.Position, i, m_Vertices.PositionStride);
}

core::vector3df& CColladaMeshBufferRef::getPosition(u32 i)
{
	return elementAt<core::vector3df>(m_Vertices.Position, i, m_Vertices.PositionStride);
}

const core::vector3df& CColladaMeshBufferRef::getNormal(u32 i) const
{
	return elementAt<const core::vector3df>(m_Vertices.Normal, i, m_Vertices.NormalStride);
}

core::vector3df& CColladaMeshBufferRef::getNormal(u32 i)
{
	return elementAt<core::vector3df>(m_Vertices.Normal, i, m_Vertices.NormalStride);
}

const core::vector2d<f32>& CColladaMeshBufferRef::getTCoords(u32 i, u32 set) const
{
	const auto& uv = m_Vertices.TexCoord[set < 2 ? set : 1];
	return elementAt<const core::vector2d<f32>>(uv.Coord, i, uv.Stride);
}

core::vector2d<f32>& CColladaMeshBufferRef::getTCoords(u32 i, u32 set)
{
	auto& uv = m_Vertices.TexCoord[set < 2 ? set : 1];
	return elementAt<core::vector2d<f32>>(uv.Coord, i, uv.Stride);
}

void CColladaMeshBufferRef::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
	if (buffer & EBT_VERTEX)
		m_MappingHint_Vertex = hint;
	if (buffer & EBT_INDEX)
		m_MappingHint_Index = hint;
}

void CColladaMeshBufferRef::setDirty(E_BUFFER_TYPE buffer)
{
	if (buffer & EBT_VERTEX)
		++m_ChangedID_Vertex;
	if (buffer & EBT_INDEX)
		++m_ChangedID_Index;
}
} // namespace scene
} // namespace zaz
