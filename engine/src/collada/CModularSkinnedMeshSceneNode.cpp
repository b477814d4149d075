// The modular skinned mesh node: category choices forwarded to the mesh and exchanged as attributes.
#include "collada/CModularSkinnedMeshSceneNode.h"

#include "IAttributes.h"

#include <vector>

namespace zaz
{
namespace collada
{
namespace
{
// Lets a scene node choose one module per category of a modular skinned mesh, and saves and loads
// those choices as enumeration attributes. Each setter passes the choice to the mesh and then
// prepares the materials again. If the node's mesh is of another kind, the setters do nothing and
// only the base class's attributes are exchanged.
const c8* const NotUsed = "not used (-1)";
} // namespace

scene::CColladaModularSkinnedMesh* CModularSkinnedMeshSceneNode::getModularMesh() const
{
	// Gives null for a missing mesh as well as for one of another type, so callers must test the
	// result.
	return dynamic_cast<scene::CColladaModularSkinnedMesh*>(m_pMesh);
}

void CModularSkinnedMeshSceneNode::setCategoryModule(s32 category, s32 module)
{
	if (scene::CColladaModularSkinnedMesh* mesh = getModularMesh())
	{
		mesh->setCategoryModule(category, module);
		// Has to follow the change of module, so that the materials are prepared for the new
		// choice.
		prepareMaterial();
	}
}

void CModularSkinnedMeshSceneNode::setCategoryModule(const c8* category, const c8* module)
{
	if (scene::CColladaModularSkinnedMesh* mesh = getModularMesh())
	{
		mesh->setCategoryModule(category, module);
		prepareMaterial();
	}
}

void CModularSkinnedMeshSceneNode::serializeAttributes(io::IAttributes* out,
                                                       io::SAttributeReadWriteOptions* options) const
{
	CSkinnedMeshSceneNode::serializeAttributes(out, options);
	const scene::CColladaModularSkinnedMesh* mesh = getModularMesh();
	for (u32 category = 0; mesh && category < mesh->getCategoryCount(); ++category)
	{
		std::vector<const c8*> literals;
		for (u32 module = 0; module < mesh->getCategoryModuleCount(s32(category)); ++module)
			literals.push_back(mesh->getModuleName(s32(category), s32(module)));
		// The extra entry comes after the module names: with three modules it has index 3. The
		// null pointer ends the list for addEnum.
		literals.push_back(NotUsed);
		literals.push_back(nullptr);
		out->addEnum(mesh->getCategoryName(s32(category)), mesh->getCurrentModuleId(s32(category)), literals.data());
	}
}

void CModularSkinnedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	CSkinnedMeshSceneNode::deserializeAttributes(in, options);
	scene::CColladaModularSkinnedMesh* mesh = getModularMesh();
	for (u32 category = 0; mesh && category < mesh->getCategoryCount(); ++category)
	{
		// The choice is read back as text and looked up by name, so it does not depend on the
		// order of the modules.
		const c8* chosen = in->getAttributeAsEnumeration(mesh->getCategoryName(s32(category)));
		mesh->setCategoryModule(s32(category), mesh->getModuleId(chosen));
	}
	// Runs once after all categories are set, not once per category.
	prepareMaterial();
}
} // namespace collada
} // namespace zaz
