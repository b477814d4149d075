// The skinned mesh node: world-space skinned vertices drawn unmoved, stored ones by the node and bind shape.
#include "collada/CSkinnedMeshSceneNode.h"

#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "collada/CColladaSkinnedMesh.h"

#include <cstdint>

namespace zaz
{
namespace collada
{
// Draws one mesh buffer per render() call, having its skinned vertices prepared first when that is
// still to be done, and gives them back after the draw. The world matrix comes from
// worldTransform(), whose answer depends on whether the vertices already are in world space. The
// mesh kind and skinning state are looked up on each call, so skinning can be switched between
// draws.
CSkinnedMeshSceneNode::CSkinnedMeshSceneNode(scene::IColladaMesh* mesh, IRootSceneNode* root, SNode* node, s32 id,
                                             const core::vector3df& position, const core::quaternion& rotation,
                                             const core::vector3df& scale)
    : CColladaMeshSceneNode(mesh, root, node, id, position, rotation, scale)
{
	setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
}

void CSkinnedMeshSceneNode::setIsSkinningEnabled(bool enabled)
{
	if (auto* skinned = dynamic_cast<scene::IColladaSkinnedMesh*>(m_pMesh))
		skinned->setIsSkinningEnabled(enabled);
}

core::matrix4 CSkinnedMeshSceneNode::worldTransform() const
{
	auto* skinned = dynamic_cast<scene::IColladaSkinnedMesh*>(m_pMesh);
	// A prepared buffer counts even with skinning switched off: its vertices are already in world
	// space, and the node's transform would move them a second time.
	if (skinned && (skinned->isSkinningEnabled() || m_pMesh->m_BufferPrepared))
		return core::matrix4();
	auto* skin = dynamic_cast<scene::CColladaSkinnedMesh*>(m_pMesh);
	if (!skin || skin->isBindShapeIdentity())
		return AbsoluteTransformation;
	core::matrix4 bindShape(core::matrix4::EM4CONST_NOTHING);
	for (u32 i = 0; i < 16; ++i)
		bindShape[i] = skin->getSkin()->bindShapeMatrix.M[i];
	return AbsoluteTransformation.getDefinitelyIdentityMatrix() ? bindShape : AbsoluteTransformation * bindShape;
}

void CSkinnedMeshSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	// renderData carries the buffer index plus one, so a value of 3 selects buffer 2.
	const u32 index = static_cast<u32>(reinterpret_cast<uintptr_t>(renderData) - 1);
	scene::IMeshBuffer* buffer = m_pMesh->getMeshBuffer(index);
	if (!buffer)
		return;
	driver->setTransform(video::ETS_WORLD, worldTransform());
	auto* skinned = dynamic_cast<scene::IColladaSkinnedMesh*>(m_pMesh);
	const bool skinning = skinned && skinned->isSkinningEnabled();
	// Only a buffer filled by this very call is released below. One that was prepared earlier is
	// drawn as it is and stays prepared.
	const bool release =
	    skinning && !m_pMesh->m_BufferPrepared &&
	    (m_pMesh->onPrepareBufferForRendering(scene::EPBS_RENDERING, driver, index) & scene::EPBR_FILLED) != 0;
	// Without vertices (no process buffer could be had) there is nothing to draw.
	if (static_cast<const video::S3DVertexComponentArrays*>(buffer->getVertices())->Position)
	{
		driver->setMaterial(drawnMaterial(index));
		driver->drawMeshBuffer(buffer);
	}
	if (release)
		m_pMesh->releaseProcessBuffer(driver, index);
}
} // namespace collada
} // namespace zaz
