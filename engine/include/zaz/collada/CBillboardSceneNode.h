// zaz::collada::CBillboardSceneNode: a stored node that turns toward the active camera at every update.
#ifndef ZAZ_C_COLLADA_BILLBOARD_SCENE_NODE_H
#define ZAZ_C_COLLADA_BILLBOARD_SCENE_NODE_H

#include "collada/CSceneNode.h"

namespace zaz
{
namespace collada
{
//! The record's billboard data say how: type 2 turns about the billboard's up axis only, any other type
//! faces fully; orientation 2 lies parallel to the screen, any other value faces the camera's position.
class CBillboardSceneNode : public CSceneNode
{
public:
	CBillboardSceneNode(const CColladaDatabase& collada, SNode* node);

	//! Recomputed at every call. Without a parent, an active camera or billboard data the node is placed
	//! as a plain node.
	void updateAbsolutePosition(bool recursive) override;

private:
	//! The turn that shows the billboard to the camera, applied in the parent's frame at the parent.
	core::matrix4 facing(const core::matrix4& parentTurn, const core::vector3df& parentPosition,
	                     const core::vector3df& cameraPosition, const core::matrix4& view) const;
};
} // namespace collada
} // namespace zaz

#endif
