// The proxy of a source buffer: its own vertex arrays (read through the shared base), everything else forwarded.
#include "collada/CMeshBufferProxy.h"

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
} // namespace collada
} // namespace zaz
