// The release of a skinned buffer, shared by the skinned mesh kinds.
#include "collada/IColladaSkinnedMesh.h"

#include "IVideoDriver.h"

namespace zaz
{
namespace scene
{
void IColladaSkinnedMesh::releaseProcessBuffer(video::IVideoDriver* driver, u32 bufferIndex)
{
	IMeshBuffer* buffer = getMeshBuffer(bufferIndex);
	if (!buffer || !driver)
		return;
	const bool wasOff = !m_IsSkinningEnabled;
	if (wasOff)
		setIsSkinningEnabled(true);
	video::S3DVertexComponentArrays& arrays = *static_cast<video::S3DVertexComponentArrays*>(buffer->getVertices());
	if (arrays.Position)
		driver->releaseProcessBuffer(video::EPBT_TEMPORARY, arrays.Position, buffer->getVertexIndexStart(),
		                             arrays.PositionStride);
	arrays.Position = nullptr;
	arrays.Normal = nullptr;
	m_BufferPrepared = false;
	if (wasOff)
		setIsSkinningEnabled(false);
}
} // namespace scene
} // namespace zaz
