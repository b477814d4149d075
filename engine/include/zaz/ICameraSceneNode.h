// zaz::scene::ICameraSceneNode: the camera interface the engine and the game use.
// The world is right-handed and the camera shows it unmirrored: looking down +Z with up +Y, world +X is on
// the left of the picture. Content is wound counter-clockwise as seen from outside, which is the front face;
// materials cull back faces by default.
#ifndef ZAZ_I_CAMERA_SCENE_NODE_H
#define ZAZ_I_CAMERA_SCENE_NODE_H

#include "IEventReceiver.h"
#include "ISceneNode.h"
#include "SViewFrustum.h"

namespace zaz
{
namespace scene
{
class ICameraSceneNode : public ISceneNode, public IEventReceiver
{
public:
	ICameraSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position)
	    : ISceneNode(parent, mgr, id, position)
	{
	}
	explicit ICameraSceneNode(s32 id, const core::vector3df& position) : ISceneNode(id, position) {}

	virtual void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal) = 0;
	virtual const core::matrix4& getProjectionMatrix() const = 0;
	virtual const core::matrix4& getViewMatrix() const = 0;
	bool OnEvent(const SEvent& event) override = 0;
	virtual void setTarget(const core::vector3df& target) = 0;
	virtual const core::vector3df& getTarget() const = 0;
	virtual const ISceneNode* getTargetNode() const { return nullptr; }
	virtual ISceneNode* getTargetNode() { return nullptr; }
	virtual void setUpVector(const core::vector3df& up) = 0;
	virtual const core::vector3df& getUpVector() const = 0;
	virtual f32 getNearValue() const = 0;
	virtual f32 getFarValue() const = 0;
	virtual f32 getAspectRatio() const = 0;
	virtual f32 getFOV() const = 0;
	virtual void setNearValue(f32 zn) = 0;
	virtual void setFarValue(f32 zf) = 0;
	virtual void setAspectRatio(f32 aspect) = 0;
	virtual void setFOV(f32 fovy) = 0;
	virtual const SViewFrustum* getViewFrustum() const = 0;
	virtual void setInputReceiverEnabled(bool enabled) = 0;
	virtual bool isInputReceiverEnabled() const = 0;
	virtual bool isOrthogonal() const { return IsOrthogonal; }

protected:
	bool IsOrthogonal = false;
};
} // namespace scene
} // namespace zaz

#endif
