// zaz::scene::IShadowVolumeSceneNode: a stencil shadow cast by its parent node for the lights near it.
#ifndef ZAZ_I_SHADOW_VOLUME_SCENE_NODE_H
#define ZAZ_I_SHADOW_VOLUME_SCENE_NODE_H

#include "ISceneNode.h"

namespace zaz
{
namespace scene
{
class IMesh;

class IShadowVolumeSceneNode : public ISceneNode
{
public:
	using ISceneNode::ISceneNode;

	//! Referenced; the volumes follow it at the next update.
	virtual void setShadowMesh(const IMesh* mesh) = 0;
	//! Rebuilds one volume per shadow-casting dynamic light within twice its radius of the parent.
	virtual void updateShadowVolumes() = 0;
};
} // namespace scene
} // namespace zaz

#endif
