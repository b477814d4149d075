// zaz::scene::ISceneNodeAnimatorCameraMaya: orbits a camera around its target with mouse drags.
#ifndef ZAZ_I_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H
#define ZAZ_I_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H

#include "ISceneNodeAnimator.h"

namespace zaz
{
namespace scene
{
class ISceneNodeAnimatorCameraMaya : public ISceneNodeAnimator
{
public:
	//! Panning: units per unit of relative cursor movement.
	virtual f32 getMoveSpeed() const = 0;
	virtual void setMoveSpeed(f32 moveSpeed) = 0;
	//! Degrees per unit of relative cursor movement.
	virtual f32 getRotateSpeed() const = 0;
	virtual void setRotateSpeed(f32 rotateSpeed) = 0;
	//! Distance per unit of relative cursor movement.
	virtual f32 getZoomSpeed() const = 0;
	virtual void setZoomSpeed(f32 zoomSpeed) = 0;
};
} // namespace scene
} // namespace zaz

#endif
