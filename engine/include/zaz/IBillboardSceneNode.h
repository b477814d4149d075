// zaz::scene::IBillboardSceneNode: a scene node drawn as a camera-facing quad.
#ifndef ZAZ_I_BILLBOARD_SCENE_NODE_H
#define ZAZ_I_BILLBOARD_SCENE_NODE_H

#include "IBillboard.h"
#include "ISceneNode.h"

namespace zaz
{
namespace scene
{
class IBillboardSceneNode : public IBillboard, public ISceneNode
{
public:
	IBillboardSceneNode(s32 id, const core::vector3df& position) : ISceneNode(id, position) {}
};
} // namespace scene
} // namespace zaz

#endif
