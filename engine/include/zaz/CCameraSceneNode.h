// zaz::scene::CCameraSceneNode: perspective or orthographic camera with its view frustum.
#ifndef ZAZ_C_CAMERA_SCENE_NODE_H
#define ZAZ_C_CAMERA_SCENE_NODE_H

#include "ICameraSceneNode.h"

namespace zaz
{
namespace scene
{
class CCameraSceneNode : public ICameraSceneNode
{
public:
	CCameraSceneNode(s32 id, const core::vector3df& position = core::vector3df(0, 0, 0),
	                 const core::vector3df& lookat = core::vector3df(0, 0, 100));

	void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal) override;
	const core::matrix4& getProjectionMatrix() const override { return ViewArea.Matrices[video::ETS_PROJECTION]; }
	const core::matrix4& getViewMatrix() const override { return ViewArea.Matrices[video::ETS_VIEW]; }
	//! Offers the event to the animators that receive events, in order; true when one consumed it.
	bool OnEvent(const SEvent& event) override;
	void setTarget(const core::vector3df& target) override { Target = target; }
	const core::vector3df& getTarget() const override { return Target; }
	void setUpVector(const core::vector3df& up) override { UpVector = up; }
	const core::vector3df& getUpVector() const override { return UpVector; }
	f32 getNearValue() const override { return ZNear; }
	f32 getFarValue() const override { return ZFar; }
	f32 getAspectRatio() const override { return Aspect; }
	f32 getFOV() const override { return Fovy; }
	void setNearValue(f32 zn) override;
	void setFarValue(f32 zf) override;
	void setAspectRatio(f32 aspect) override;
	void setFOV(f32 fovy) override;
	const SViewFrustum* getViewFrustum() const override { return &ViewArea; }
	void setInputReceiverEnabled(bool enabled) override { InputReceiverEnabled = enabled; }
	bool isInputReceiverEnabled() const override { return InputReceiverEnabled; }

	//! The half-height of the view volume in orthographic mode.
	virtual void setMAG(f32 halfHeight);
	virtual void recalculateProjectionMatrix();

	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	//! Rebuilds the view matrix and frustum; the active camera registers for the camera pass.
	void OnRegisterSceneNode() override;
	//! Hands the projection and view matrices to the driver.
	void render(void* renderData) override;
	//! The frustum's box, already in world space.
	const core::aabbox3df& getBoundingBox() const override { return ViewArea.boundingBox; }
	//! The frustum's box as it is: it is in world space already and must not be moved again.
	const core::aabbox3df& getTransformedBoundingBox() const override { return ViewArea.boundingBox; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA; }
	void onChangedSceneManager() override;

protected:
	void recalculateViewArea();
	//! The driver of this camera's scene manager, or null.
	video::IVideoDriver* getDriver() const;
	void adoptRenderTargetAspect();
	void rebuildViewMatrix();

	core::vector3df Target;
	core::vector3df UpVector = core::vector3df(0, 1, 0);
	f32 Fovy = 3.14159265359f / 2.5f;
	f32 Aspect = 4.0f / 3.0f;
	f32 ZNear = 1.0f;
	f32 ZFar = 3000.0f;
	SViewFrustum ViewArea;
	bool InputReceiverEnabled = true;
};
} // namespace scene
} // namespace zaz

#endif
