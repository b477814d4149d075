// zaz::scene::ILightSceneNode: a node that places a dynamic light in the scene.
#ifndef ZAZ_I_LIGHT_SCENE_NODE_H
#define ZAZ_I_LIGHT_SCENE_NODE_H

#include "ISceneNode.h"
#include "SLight.h"

namespace zaz
{
namespace scene
{
class ILightSceneNode : public ISceneNode
{
public:
	ILightSceneNode(s32 id, const core::vector3df& position) : ISceneNode(id, position) {}

	//! Copies every field; derived data are recomputed at the next registration.
	virtual void setLightData(const video::SLight& light) = 0;
	virtual const video::SLight& getLightData() const = 0;
	virtual video::SLight& getLightData() = 0;
};
} // namespace scene
} // namespace zaz

#endif
