// ComplexSkyBoxSceneNode: the sky mesh that follows the camera and draws after the solid nodes.
#include "effects/ComplexSkyBoxSceneNode.h"


#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "SMaterial.h"

using namespace zaz;

namespace
{
//! Render data selecting mesh buffer 0 (the mesh node draws buffer render data minus 1).
void* const FirstBuffer = reinterpret_cast<void*>(1);
} // namespace

ComplexSkyBoxSceneNode::ComplexSkyBoxSceneNode(scene::IColladaMesh* mesh, collada::IRootSceneNode* root,
                                               collada::SNode* node, s32 id, const core::vector3df& position,
                                               const core::quaternion& rotation, const core::vector3df& scale)
    : CColladaMeshSceneNode(mesh, root, node, id, position, rotation, scale)
{
	setAutomaticCulling(scene::EAC_OFF);
}

void ComplexSkyBoxSceneNode::applySkyMaterialFlags()
{
	// The faces' culling stays as the sky file sets it: culling both sides would hide every triangle.
	for (u32 i = 0; i < getMaterialCount(); ++i)
		if (video::SMaterial* material = getMaterial(i))
		{
			material->setFlag(video::EMF_ZBUFFER, true);
			material->setFlag(video::EMF_ZWRITE_ENABLE, false);
		}
}

void ComplexSkyBoxSceneNode::OnRegisterSceneNode()
{
	if (!isVisible())
		return;
	if (m_MaterialsChanged)
	{
		// The scene builder fills the materials after the node is made; they are set up on first use.
		applySkyMaterialFlags();
		onMaterialChanged();
		m_MaterialsChanged = false;
	}
	if (scene::ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr)
	{
		setPosition(camera->getAbsolutePosition());
		updateAbsolutePosition(false);
	}
	if (SceneManager && m_pMesh->getMeshBufferCount() > 0 && m_pMesh->getMeshBuffer(0))
		SceneManager->registerNodeForRendering(this, &drawnMaterial(0), FirstBuffer, scene::ESNRP_SKY_BOX, nullptr,
		                                       scene::NODE_OWN_LAYER);
	ISceneNode::OnRegisterSceneNode();
}

void ComplexSkyBoxSceneNode::render(void* renderData)
{
	if (!SceneManager || !SceneManager->getActiveCamera())
		return;
	CColladaMeshSceneNode::render(renderData);
}
