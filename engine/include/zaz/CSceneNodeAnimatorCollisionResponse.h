// zaz::scene::CSceneNodeAnimatorCollisionResponse: slides its node along a selector's triangles and lets it fall.
#ifndef ZAZ_C_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H
#define ZAZ_C_SCENE_NODE_ANIMATOR_COLLISION_RESPONSE_H

#include "ISceneNodeAnimatorCollisionResponse.h"

namespace zaz
{
namespace scene
{
class ISceneManager;
class ISceneNode;

//! Each pass takes the distance the node was moved since the previous pass, adds a gravity step that
//! grows while the node falls, and puts the node where the collision manager's ellipsoid comes to rest.
//! A camera's target moves along with the correction. One node at a time: a pass with another node
//! adopts it and moves nothing. Neither the node nor the scene manager is grabbed.
class CSceneNodeAnimatorCollisionResponse : public ISceneNodeAnimatorCollisionResponse
{
public:
	//! gravityPerSecond is stored per millisecond.
	CSceneNodeAnimatorCollisionResponse(ISceneManager* scenemanager, ITriangleSelector* world, ISceneNode* object,
	                                    const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
	                                    const core::vector3df& gravityPerSecond = core::vector3df(0, -100.0f, 0),
	                                    const core::vector3df& ellipsoidTranslation = core::vector3df(0, 0, 0),
	                                    f32 slidingSpeed = 0.0005f);
	~CSceneNodeAnimatorCollisionResponse() override;

	CSceneNodeAnimatorCollisionResponse(const CSceneNodeAnimatorCollisionResponse&) = delete;
	CSceneNodeAnimatorCollisionResponse& operator=(const CSceneNodeAnimatorCollisionResponse&) = delete;

	bool isFalling() const override { return Falling; }
	void setEllipsoidRadius(const core::vector3df& radius) override { Radius = radius; }
	core::vector3df getEllipsoidRadius() const override { return Radius; }
	void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
	core::vector3df getGravity() const override { return Gravity; }
	void setEllipsoidTranslation(const core::vector3df& translation) override { Translation = translation; }
	core::vector3df getEllipsoidTranslation() const override { return Translation; }
	void setWorld(ITriangleSelector* newWorld) override;
	ITriangleSelector* getWorld() const override { return World; }

	void animateNode(ISceneNode* node, u32 timeMs) override;
	//! Radius, gravity (per millisecond), translation and whether a camera's target follows.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_COLLISION_RESPONSE; }
	ISceneNodeAnimator* createClone() override;

	//! Follows node from now on, starting from its current position.
	void setNode(ISceneNode* node);

private:
	core::vector3df LastPosition;
	core::vector3df Radius;
	core::vector3df Gravity;
	core::vector3df Translation;
	ITriangleSelector* World;
	ISceneNode* Object = nullptr;
	ISceneManager* SceneManager;
	u32 LastTime;
	u32 FallStartTime;
	f32 SlidingSpeed;
	bool Falling = false;
	bool IsCamera = false;
	bool AnimateCameraTarget = true;
};
} // namespace scene
} // namespace zaz

#endif
