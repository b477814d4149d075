// zaz::scene::CSceneNodeAnimatorCameraFPS: the first-person camera animator.
#ifndef ZAZ_C_SCENE_NODE_ANIMATOR_CAMERA_FPS_H
#define ZAZ_C_SCENE_NODE_ANIMATOR_CAMERA_FPS_H

#include "ISceneNodeAnimatorCameraFPS.h"
#include "position2d.h"
#include "vector3d.h"
#include "zazArray.h"

namespace zaz
{
namespace gui
{
class ICursorControl;
} // namespace gui
namespace scene
{
class CSceneNodeAnimatorCameraFPS : public ISceneNodeAnimatorCameraFPS
{
public:
	//! moveSpeed in units per second, jumpSpeed in units per millisecond. A null or empty key map gives
	//! the arrow keys and J; the rows given are copied (clones are made from this copy).
	CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed = 100.0f,
	                            f32 moveSpeed = 500.0f, f32 jumpSpeed = 0.0f, const SCameraKeyMap* keyMapArray = nullptr,
	                            u32 keyMapSize = 0, bool noVerticalMovement = false);
	~CSceneNodeAnimatorCameraFPS() override;

	//! Turns and moves a camera node; other nodes are left alone.
	void animateNode(ISceneNode* node, u32 timeMs) override;
	//! Mouse moves and the keys of the key map are consumed.
	bool OnEvent(const SEvent& event) override;
	bool isEventReceiverEnabled() const override { return true; }
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_CAMERA_FPS; }
	//! A fresh animator with the same cursor control, speeds, constructor key map and vertical setting.
	ISceneNodeAnimator* createClone() override;

	f32 getMoveSpeed() const override { return MoveSpeed; }
	void setMoveSpeed(f32 moveSpeed) override { MoveSpeed = moveSpeed; }
	f32 getRotateSpeed() const override { return RotateSpeed; }
	void setRotateSpeed(f32 rotateSpeed) override { RotateSpeed = rotateSpeed; }
	void setKeyMap(const SCameraKeyMap* map, u32 count) override;
	void setVerticalMovement(bool allow) override { NoVerticalMovement = !allow; }
	void allKeysUp();

private:
	gui::ICursorControl* CursorControl;
	const f32 MaxVerticalAngle = 88.0f;
	f32 MoveSpeed;
	f32 RotateSpeed;
	f32 JumpSpeed;
	u32 LastAnimationTime = 0;
	core::array<SCameraKeyMap> KeyMap;
	//! The key map the animator was made with, which clones are made with.
	core::array<SCameraKeyMap> KeyMapSource;
	core::position2d<f32> CenterCursor{0.0f, 0.0f};
	core::position2d<f32> CursorPos{0.0f, 0.0f};
	bool ActionDown[EKA_COUNT] = {};
	bool FirstUpdate = true;
	bool NoVerticalMovement;

	void installDefaultKeyMap();
	//! The new pitch with the vertical limit applied.
	f32 limitPitch(f32 pitch) const;
};
} // namespace scene
} // namespace zaz

#endif
