// zaz::scene::CColladaMeshSceneNode: draws any mesh of a binary scene file, buffer by buffer, with shared materials.
#ifndef ZAZ_C_COLLADA_MESH_SCENE_NODE_H
#define ZAZ_C_COLLADA_MESH_SCENE_NODE_H

#include "../IMeshSceneNode.h"
#include "collada/IAnimatableNode.h"
#include "collada/IColladaMesh.h"

namespace zaz
{
namespace collada
{
class CMaterial;
class IRootSceneNode;
} // namespace collada
namespace scene
{
//! Each buffer is registered on its own, in the solid or the transparent pass by its material, with the
//! render data (buffer index + 1). Materials are the root's shared CMaterials, one per buffer.
class CColladaMeshSceneNode : public IMeshSceneNode, public collada::IAnimatableNode
{
public:
	CColladaMeshSceneNode(IColladaMesh* mesh, collada::IRootSceneNode* root, collada::SNode* node, s32 id,
	                      const core::vector3df& position, const core::quaternion& rotation,
	                      const core::vector3df& scale);
	~CColladaMeshSceneNode() override;

	//! Binds each buffer's stored material to the root's shared CMaterial of its id (made when missing).
	void prepareMaterial();

	void OnRegisterSceneNode() override;
	void OnAnimate(u32 timeMs) override;
	void render(void* renderData) override;
	s32 getRenderVertexCount(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return m_pMesh->getBoundingBox(); }
	//! Hiding also clears every buffer's visible flag.
	void setVisible(bool visible) override;
	void notifyVisibilityChanged(bool visible) override;
	const c8* getUID() const override;
	//! The node's material of buffer i (its shared material, or the buffer's own when it has none).
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return m_Materials.size(); }
	void notifyMaterialChanged() override { m_MaterialsChanged = true; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_COLLADA_MESH; }
	//! Sorts the buffers into the solid and transparent passes by their materials' renderers.
	void onMaterialChanged() override;
	//! The mesh is fixed at construction.
	void setMesh(IMesh*) override {}
	IMesh* getMesh() override { return m_pMesh; }
	void setReadOnlyMaterials(bool readonly) override { m_ReadOnlyMaterials = readonly; }
	bool isReadOnlyMaterials() const override { return m_ReadOnlyMaterials; }
	IMeshBuffer* getMeshBuffer(u32 i) const { return m_pMesh->getMeshBuffer(i); }

	u32 getTransparentCount() const { return m_TransparentCount; }
	u32 getSolidCount() const { return m_SolidCount; }

	core::vector3df* getAnimatedPosition() override { return &Position; }
	core::quaternion* getAnimatedRotation() override { return &Rotation; }
	core::vector3df* getAnimatedScale() override { return &Scale; }

protected:
	//! The material buffer i is drawn with.
	const video::SMaterial& drawnMaterial(u32 i);
	bool isTransparentBuffer(u32 i) const;
	//! Marks buffers first and up not shown (a culled node leaves buffer 0 as it was; a hidden one clears all).
	void clearBufferVisibility(u32 first = 0);
	void dropMaterials();

	collada::SNode* m_pNode;
	IColladaMesh* m_pMesh;
	collada::IRootSceneNode* m_pRootNode;
	bool m_ReadOnlyMaterials = false;
	bool m_MaterialsChanged = true;
	u32 m_TransparentCount = 0;
	u32 m_SolidCount = 0;
	//! Null where the buffer has no bound material: the buffer's own is drawn.
	core::array<collada::CMaterial*> m_Materials;
	core::array<bool> m_IsTransparent;
};
} // namespace scene
} // namespace zaz

#endif
