// zaz::collada::CModularSkinnedMeshSceneNode: the node of a modular skinned mesh, with its category choices as attributes.
#ifndef ZAZ_C_MODULAR_SKINNED_MESH_SCENE_NODE_H
#define ZAZ_C_MODULAR_SKINNED_MESH_SCENE_NODE_H

#include "collada/CColladaModularSkinnedMesh.h"
#include "collada/CSkinnedMeshSceneNode.h"

namespace zaz
{
namespace collada
{
class CModularSkinnedMeshSceneNode : public CSkinnedMeshSceneNode
{
public:
	using CSkinnedMeshSceneNode::CSkinnedMeshSceneNode;

	scene::ESCENE_NODE_TYPE getType() const override { return scene::ESNT_COLLADA_MODULAR_SKIN_MESH; }
	//! The node's attributes, then per category an enumeration named by the category: the worn module's
	//! name out of the category's module names and "not used (-1)".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Wears the modules the category attributes name (any other text: none) and rebinds the materials.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! Wears a module and rebinds the materials of the rebuilt buffers.
	void setCategoryModule(s32 category, s32 module);
	void setCategoryModule(const c8* category, const c8* module);

	scene::CColladaModularSkinnedMesh* getModularMesh() const;
};
} // namespace collada
} // namespace zaz

#endif
