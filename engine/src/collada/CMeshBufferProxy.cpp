// The proxy of a source buffer: its own vertex arrays, everything else forwarded.
#include "collada/CMeshBufferProxy.h"

#include "VertexComponentAccess.h"

namespace zaz
{
namespace collada
{

CMeshBufferProxy::CMeshBufferProxy(scene::IMeshBuffer* source, const core::aabbox3df* box)
    : m_pSource(source), m_pBoundingBox(box)
{
	if (source->getVertexType() == video::EVT_COMPONENT_ARRAYS)
		m_Vertices = getSourceVertices();
	setDynamic(true);
}

const video::S3DVertexComponentArrays& CMeshBufferProxy::getSourceVertices() const
{
	return *static_cast<const video::S3DVertexComponentArrays*>(m_pSource->getVertices());
}

const core::vector3df& CMeshBufferProxy::getPosition(u32 i) const
{
	return elementAt<const core::vector3df>(m_Vertices.Position, i, m_Vertices.PositionStride);
}

core::vector3df& CMeshBufferProxy::getPosition(u32 i)
{
	return elementAt<core::vector3df>(m_Vertices.Position, i, m_Vertices.PositionStride);
}

const core::vector3df& CMeshBufferProxy::getNormal(u32 i) const
{
	return elementAt<const core::vector3df>(m_Vertices.Normal, i, m_Vertices.NormalStride);
}

core::vector3df& CMeshBufferProxy::getNormal(u32 i)
{
	return elementAt<core::vector3df>(m_Vertices.Normal, i, m_Vertices.NormalStride);
}

const core::vector2d<f32>& CMeshBufferProxy::getTCoords(u32 i, u32 set) const
{
	const auto& uv = m_Vertices.TexCoord[set < 2 ? set : 1];
	return elementAt<const core::vector2d<f32>>(uv.Coord, i, uv.Stride);
}

core::vector2d<f32>& CMeshBufferProxy::getTCoords(u32 i, u32 set)
{
	auto& uv = m_Vertices.TexCoord[set < 2 ? set : 1];
	return elementAt<core::vector2d<f32>>(uv.Coord, i, uv.Stride);
}
} // namespace collada
} // namespace zaz
