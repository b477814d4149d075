// zaz::collada::CLightSceneNode: an engine light whose data come from a stored light record.
#ifndef ZAZ_C_COLLADA_LIGHT_SCENE_NODE_H
#define ZAZ_C_COLLADA_LIGHT_SCENE_NODE_H

#include "../CLightSceneNode.h"
#include "collada/IAnimatableNode.h"
#include "collada/IObject.h"

namespace zaz
{
namespace collada
{
class CLightSceneNode : public scene::CLightSceneNode, public IObject, public IAnimatableNode
{
public:
	CLightSceneNode(const CColladaDatabase& collada, SLight& light);

	const c8* getUID() const override;
	//! The stored record; animators find a light by its id.
	SLight* getLightID() const { return m_pLight; }

	core::vector3df* getAnimatedPosition() override { return &Position; }
	core::quaternion* getAnimatedRotation() override { return &Rotation; }
	core::vector3df* getAnimatedScale() override { return &Scale; }

	//! The engine light the record describes (colours scaled by the intensity).
	static video::SLight lightOf(const SLight& light);

private:
	SLight* m_pLight;
};
} // namespace collada
} // namespace zaz

#endif
