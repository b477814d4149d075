// The shared part of the mesh buffers over component arrays: element access, mapping hints, change counters.
#include "collada/CComponentArraysMeshBuffer.h"

#include "VertexComponentAccess.h"

namespace zaz
{
namespace scene
{
using collada::elementAt;

// Gives indexed access to vertices whose components each have their own base pointer and stride.
// The read-only position getter answers with a shared origin when positions are missing or not
// stored as floats; the other accessors go straight to their array and need it to be present.
// Mapping hints and change counters are kept apart for vertices and indices.
const core::vector3df& CComponentArraysMeshBuffer::getPosition(u32 i) const
{
	static const core::vector3df origin(0, 0, 0);
	if (!m_Vertices.Position || m_Vertices.PositionType != video::S3DVertexComponentArrays::ECT_FLOAT)
		return origin;
	return elementAt<const core::vector3df>(m_Vertices.Position, i, m_Vertices.PositionStride);
}

core::vector3df& CComponentArraysMeshBuffer::getPosition(u32 i)
{
	return elementAt<core::vector3df>(m_Vertices.Position, i, m_Vertices.PositionStride);
}

const core::vector3df& CComponentArraysMeshBuffer::getNormal(u32 i) const
{
	return elementAt<const core::vector3df>(m_Vertices.Normal, i, m_Vertices.NormalStride);
}

core::vector3df& CComponentArraysMeshBuffer::getNormal(u32 i)
{
	return elementAt<core::vector3df>(m_Vertices.Normal, i, m_Vertices.NormalStride);
}

const core::vector2d<f32>& CComponentArraysMeshBuffer::getTCoords(u32 i, u32 set) const
{
	// There are two coordinate sets, so any set number above 1 reads set 1.
	const auto& uv = m_Vertices.TexCoord[set < 2 ? set : 1];
	return elementAt<const core::vector2d<f32>>(uv.Coord, i, uv.Stride);
}

core::vector2d<f32>& CComponentArraysMeshBuffer::getTCoords(u32 i, u32 set)
{
	auto& uv = m_Vertices.TexCoord[set < 2 ? set : 1];
	return elementAt<core::vector2d<f32>>(uv.Coord, i, uv.Stride);
}

void CComponentArraysMeshBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
	// The buffer type is tested bit by bit, so a value with both bits set updates both hints.
	if (buffer & EBT_VERTEX)
		m_MappingHint_Vertex = hint;
	if (buffer & EBT_INDEX)
		m_MappingHint_Index = hint;
}

void CComponentArraysMeshBuffer::setDirty(E_BUFFER_TYPE buffer)
{
	if (buffer & EBT_VERTEX)
		++m_ChangedID_Vertex;
	if (buffer & EBT_INDEX)
		++m_ChangedID_Index;
}
} // namespace scene
} // namespace zaz
