// zaz::scene::IMeshSceneNode: the interface of every node that shows a mesh.
#ifndef ZAZ_I_MESH_SCENE_NODE_H
#define ZAZ_I_MESH_SCENE_NODE_H

#include "ISceneNode.h"

namespace zaz
{
namespace scene
{
class IMesh;

class IMeshSceneNode : public ISceneNode
{
public:
	IMeshSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
	               const core::vector3df& scale)
	    : ISceneNode(id, position, rotation, scale)
	{
	}

	//! Shows mesh; null keeps the current mesh.
	virtual void setMesh(IMesh* mesh) = 0;
	virtual IMesh* getMesh() = 0;
	//! True: draw with the mesh buffers' own materials instead of the node's copies.
	virtual void setReadOnlyMaterials(bool readonly) = 0;
	virtual bool isReadOnlyMaterials() const = 0;
};
} // namespace scene
} // namespace zaz

#endif
