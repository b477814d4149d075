// zaz::scene::ISceneNodeAnimatorCollisionResponse: an animator that makes its node a solid ellipsoid among a selector's triangles.
#ifndef ZAZ_I_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H
#define ZAZ_I_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H

#include "ISceneNodeAnimator.h"
#include "vector3d.h"

namespace zaz
{
namespace scene
{
class ITriangleSelector;

class ISceneNodeAnimatorCollisionResponse : public ISceneNodeAnimator
{
public:
	//! Whether the last collision query found nothing under the node.
	virtual bool isFalling() const = 0;
	//! Radii of the ellipsoid along X, Y and Z.
	virtual void setEllipsoidRadius(const core::vector3df& radius) = 0;
	virtual core::vector3df getEllipsoidRadius() const = 0;
	//! Gravity as the step per millisecond (the scene manager's create operation takes it per second).
	virtual void setGravity(const core::vector3df& gravity) = 0;
	virtual core::vector3df getGravity() const = 0;
	//! Offset from the ellipsoid's centre to the node's position.
	virtual void setEllipsoidTranslation(const core::vector3df& translation) = 0;
	virtual core::vector3df getEllipsoidTranslation() const = 0;
	//! The triangles collided against (grabbed; null makes the animator inert); ends any fall.
	virtual void setWorld(ITriangleSelector* newWorld) = 0;
	//! Not grabbed for the caller.
	virtual ITriangleSelector* getWorld() const = 0;
};
} // namespace scene
} // namespace zaz

#endif
