// zaz::collada::ISceneNodeAnimator: the base of scene-file animators: binding targets by URI, the time update
// with triggered events, and the events callback.
#ifndef ZAZ_I_COLLADA_SCENE_NODE_ANIMATOR_H
#define ZAZ_I_COLLADA_SCENE_NODE_ANIMATOR_H

#include "../ISceneNodeAnimator.h"
#include "collada/CEventsManager.h"

namespace zaz
{
namespace collada
{
class IAnimationTrackEx;

//! Each track i names its target by getBindURI(i): a node UID, or the id of a morph, image, light or
//! effect. Binding to the root of a built scene resolves those into addresses once; a target that
//! cannot be found stays null and its track is skipped.
class ISceneNodeAnimator : public scene::ISceneNodeAnimator
{
public:
	~ISceneNodeAnimator() override;

	//! Advances the timeline to the absolute time timeMs and delivers the events it passed.
	void updateTime(u32 timeMs) override;
	//! Scene-file animators are not cloned.
	scene::ISceneNodeAnimator* createClone() override { return nullptr; }
	//! Binds to node (once: binding to the bound node again does nothing).
	void onBind(scene::ISceneNode* node) override;
	//! Clears the targets that node's UID names.
	void onUnbind(scene::ISceneNode* node) override;
	u32 getLength() const override { return static_cast<u32>(m_Length); }

	// ---- tracks and targets
	//! The channel of track i.
	virtual const SChannel* getAnimationTrack(s32 i) = 0;
	virtual const IAnimationTrackEx* getAnimationTrackEx(s32 i) = 0;
	//! Whether some track has channel's target and kind (for a morph weight, its target index).
	virtual bool hasCompatibleTarget(const SChannel& channel);
	//! Gives target to the first such track; false when there is none.
	virtual bool setCompatibleTarget(const SChannel& channel, void* target);
	//! Gives target to the first track whose URI is uri.
	virtual void setTarget(const c8* uri, void* target);
	virtual void setTarget(s32 i, void* target) = 0;
	virtual const c8* getBindURI(s32 i) = 0;
	virtual s32 getTargetCount() = 0;
	virtual s32 getTargetSize(s32 i) = 0;
	virtual s32 getTargetsSize() = 0;
	virtual void onUnbindAll() { forceUnbindAll(); }

	//! Every track whose URI is name loses its target.
	void forceUnbind(const c8* name);
	//! Unbinds every track, tells their nodes, and forgets the bound node.
	void forceUnbindAll();
	//! Resolves every track's target in the bound node's scene.
	void forceBind();

	//! The callback later events managers of this animator copy (the default logs the event).
	void setEventsCallback(FxEventsCallback callback, void* data)
	{
		m_EventsCallback = callback;
		m_pEventsCallbackData = data;
	}
	//! Replaces the events manager (grabbed; null for none).
	void setEventsManager(CEventsManager* manager);
	CEventsManager* getEventsManager() const { return m_pEventsManager; }

	//! 1 holds every key; any other value interpolates between keys.
	s32 m_InterpolationMode = 0;
	scene::ISceneNode* m_BoundNode = nullptr;
	//! Time modulus without a timeline, milliseconds.
	s32 m_Length = 0;
	CEventsManager* m_pEventsManager = nullptr;
	FxEventsCallback m_EventsCallback = FxEchoNotHandledEvents;
	void* m_pEventsCallbackData = nullptr;

protected:
	//! The timeline's time after an update, or timeMs modulo m_Length without a timeline.
	s32 getAnimationTime(u32 timeMs);
	bool interpolates() const { return m_InterpolationMode != 1; }

private:
	//! Where a channel's value goes in the bound scene, with the side effects of binding it.
	void* resolveTarget(const SChannel& channel);
	//! Whether track i answers channel as hasCompatibleTarget describes.
	bool isCompatible(s32 i, const SChannel& channel);
};
} // namespace collada
} // namespace zaz

#endif
