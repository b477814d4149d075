// zaz::scene::ISceneNodeAnimatorCameraFPS: turns a camera with the mouse and moves it with mapped keys.
#ifndef ZAZ_I_SCENE_NODE_ANIMATOR_CAMERA_FPS_H
#define ZAZ_I_SCENE_NODE_ANIMATOR_CAMERA_FPS_H

#include "ISceneNodeAnimator.h"
#include "SCameraKeyMap.h"

namespace zaz
{
namespace scene
{
class ISceneNodeAnimatorCameraFPS : public ISceneNodeAnimator
{
public:
	//! Units per millisecond.
	virtual f32 getMoveSpeed() const = 0;
	virtual void setMoveSpeed(f32 moveSpeed) = 0;
	//! Degrees per unit of relative cursor offset from the screen centre.
	virtual f32 getRotateSpeed() const = 0;
	virtual void setRotateSpeed(f32 rotateSpeed) = 0;
	//! Replaces the key map with the rows of map whose action is a known one.
	virtual void setKeyMap(const SCameraKeyMap* map, u32 count) = 0;
	//! Whether forward and sideways moves may change the height.
	virtual void setVerticalMovement(bool allow) = 0;
};
} // namespace scene
} // namespace zaz

#endif
