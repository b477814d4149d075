// zaz::scene::ISceneNodeAnimator: base of everything that moves or changes a scene node over time.
#ifndef ZAZ_I_SCENE_NODE_ANIMATOR_H
#define ZAZ_I_SCENE_NODE_ANIMATOR_H

#include "ESceneNodeTypes.h"
#include "IAttributeExchangingObject.h"
#include "IEventReceiver.h"
#include "ITimelineController.h"

namespace zaz
{
namespace scene
{
class ISceneNode;

class ISceneNodeAnimator : public io::IAttributeExchangingObject, public IEventReceiver
{
public:
	~ISceneNodeAnimator() override
	{
		if (TimelineCtrl)
			TimelineCtrl->drop();
	}

	virtual void animateNode(ISceneNode* node, u32 timeMs) = 0;
	virtual void updateTime(u32 /*timeMs*/) {}
	//! A new animator owned by the caller, or null when this kind cannot be copied.
	virtual ISceneNodeAnimator* createClone() = 0;
	virtual bool isEventReceiverEnabled() const { return false; }
	bool OnEvent(const SEvent& /*event*/) override { return false; }
	virtual ESCENE_NODE_ANIMATOR_TYPE getType() const { return ESNAT_UNKNOWN; }
	virtual void onBind(ISceneNode* /*node*/) {}
	virtual void onUnbind(ISceneNode* /*node*/) {}

	//! The clip operations answer -1 when the animator has no timeline to select in.
	virtual s32 setAnimationClip(s32 index) { return TimelineCtrl ? TimelineCtrl->setClip(index) : -1; }
	virtual s32 setAnimationClip(const c8* name) { return TimelineCtrl ? TimelineCtrl->setClip(name) : -1; }
	virtual s32 getAnimationClipIndex(const c8* name) { return TimelineCtrl ? TimelineCtrl->getClipIndex(name) : -1; }

	virtual void setTimelineCtrl(ITimelineController* ctrl)
	{
		if (ctrl)
			ctrl->grab();
		if (TimelineCtrl)
			TimelineCtrl->drop();
		TimelineCtrl = ctrl;
	}
	virtual const ITimelineController* getTimelineCtrl() const { return TimelineCtrl; }
	virtual ITimelineController* getTimelineCtrl() { return TimelineCtrl; }
	virtual u32 getLength() const { return 0; }
	virtual void computeAnimationValues(u32 /*timeMs*/) {}
	virtual void applyAnimationValues(u32 /*timeMs*/) {}

private:
	ITimelineController* TimelineCtrl = nullptr;
};
} // namespace scene
} // namespace zaz

#endif
