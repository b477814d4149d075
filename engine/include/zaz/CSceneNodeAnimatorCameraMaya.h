// zaz::scene::CSceneNodeAnimatorCameraMaya: the orbit camera animator.
#ifndef ZAZ_C_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H
#define ZAZ_C_SCENE_NODE_ANIMATOR_CAMERA_MAYA_H

#include "ISceneNodeAnimatorCameraMaya.h"
#include "position2d.h"
#include "vector3d.h"

namespace zaz
{
namespace gui
{
class ICursorControl;
} // namespace gui
namespace scene
{
class CSceneNodeAnimatorCameraMaya : public ISceneNodeAnimatorCameraMaya
{
public:
	CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursorControl, f32 rotateSpeed = -1500.0f,
	                             f32 zoomSpeed = 200.0f, f32 translationSpeed = 1500.0f);
	~CSceneNodeAnimatorCameraMaya() override;

	//! Places a camera node from its target, the distance and the two angles; time plays no part.
	void animateNode(ISceneNode* node, u32 timeMs) override;
	//! Button presses, releases and moves are consumed; the wheel is not.
	bool OnEvent(const SEvent& event) override;
	bool isEventReceiverEnabled() const override { return true; }
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_CAMERA_MAYA; }
	//! A fresh animator with the same cursor control and speeds.
	ISceneNodeAnimator* createClone() override;

	f32 getMoveSpeed() const override { return MoveSpeed; }
	void setMoveSpeed(f32 moveSpeed) override { MoveSpeed = moveSpeed; }
	f32 getRotateSpeed() const override { return RotateSpeed; }
	void setRotateSpeed(f32 rotateSpeed) override { RotateSpeed = rotateSpeed; }
	f32 getZoomSpeed() const override { return ZoomSpeed; }
	void setZoomSpeed(f32 zoomSpeed) override { ZoomSpeed = zoomSpeed; }

	//! Button i: 0 left, 1 middle, 2 right; false outside.
	bool isMouseKeyDown(s32 i) const { return i >= 0 && i < 3 && MouseKeys[i]; }
	void allKeysUp();
	//! Takes the angles and the distance back from the last placement.
	void updateAnimationState();
	f32 getCurrentZoom() const { return CurrentZoom; }

private:
	bool MouseKeys[3] = {};
	gui::ICursorControl* CursorControl;
	core::vector3df Pos;
	bool Zooming = false;
	bool Rotating = false;
	bool Translating = false;
	f32 ZoomSpeed;
	f32 RotateSpeed;
	f32 MoveSpeed;
	core::position2d<f32> RotateStart{0.0f, 0.0f};
	core::position2d<f32> ZoomStart{0.0f, 0.0f};
	core::position2d<f32> TranslateStart{0.0f, 0.0f};
	f32 CurrentZoom = 70.0f;
	f32 RotX = 0.0f;
	f32 RotY = 0.0f;
	core::vector3df Target;
	core::vector3df OldTarget;
	const ISceneNode* OldCamera = nullptr;
	core::position2d<f32> MousePos{0.5f, 0.5f};
};
} // namespace scene
} // namespace zaz

#endif
