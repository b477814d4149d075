// zaz::collada::CSkinnedMeshSceneNode: the mesh node of a skinned mesh, drawing world-space vertices.
#ifndef ZAZ_C_SKINNED_MESH_SCENE_NODE_H
#define ZAZ_C_SKINNED_MESH_SCENE_NODE_H

#include "collada/CColladaMeshSceneNode.h"

namespace zaz
{
namespace collada
{
class CSkinnedMeshSceneNode : public scene::CColladaMeshSceneNode
{
public:
	CSkinnedMeshSceneNode(scene::IColladaMesh* mesh, IRootSceneNode* root, SNode* node, s32 id,
	                      const core::vector3df& position, const core::quaternion& rotation,
	                      const core::vector3df& scale);

	//! Skinned vertices are drawn as they are (world space); unskinned ones by the node and the bind shape.
	//! A buffer the driver could not give vertices for is not drawn.
	void render(void* renderData) override;
	//! The mesh's box as it is: it is in world space already.
	const core::aabbox3df& getTransformedBoundingBox() const override { return m_pMesh->getBoundingBox(); }
	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_SKIN_MESH; }
	void setIsSkinningEnabled(bool enabled);

private:
	core::matrix4 worldTransform() const;
};
} // namespace collada
} // namespace zaz

#endif
