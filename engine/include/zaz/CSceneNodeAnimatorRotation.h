// zaz::scene::CSceneNodeAnimatorRotation: turns a node at a constant rate.
#ifndef ZAZ_C_SCENE_NODE_ANIMATOR_ROTATION_H
#define ZAZ_C_SCENE_NODE_ANIMATOR_ROTATION_H

#include "ISceneNodeAnimator.h"
#include "quaternion.h"

namespace zaz
{
namespace scene
{
class CSceneNodeAnimatorRotation : public ISceneNodeAnimator
{
public:
	//! rotation is the turn made every 10 ms; time is when the node last turned.
	CSceneNodeAnimatorRotation(u32 time, const core::quaternion& rotation);

	//! Turns the node by the share of rotation that the time since the last pass stands for.
	void animateNode(ISceneNode* node, u32 timeMs) override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_ROTATION; }
	ISceneNodeAnimator* createClone() override;

private:
	core::quaternion Rotation;
	u32 LastTime;
};
} // namespace scene
} // namespace zaz

#endif
