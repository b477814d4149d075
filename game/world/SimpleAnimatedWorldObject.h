// SimpleAnimatedWorldObject: a level object whose model one animator drives, one clip at a time.
#ifndef GAME_WORLD_SIMPLE_ANIMATED_WORLD_OBJECT_H
#define GAME_WORLD_SIMPLE_ANIMATED_WORLD_OBJECT_H

#include "world/LevelObject.h"

#include "collada/CColladaDatabase.h"

namespace zaz
{
namespace scene
{
class ITimelineController;
class ISceneNodeAnimator;
} // namespace scene
namespace collada
{
class CSceneNodeAnimator;
} // namespace collada
} // namespace zaz

class SimpleAnimatedWorldObject : public LevelObject
{
public:
	typedef void (*AnimationCallback)(zaz::scene::ITimelineController* timeline, void* data);

	explicit SimpleAnimatedWorldObject(int type);
	~SimpleAnimatedWorldObject() override;

	//! Builds the model and its animator from the animation file `anim`; the animator replaces every
	//! animator of the root node. False when the model or the animator cannot be built.
	bool Load(const char* model, const char* anim);
	using LevelObject::Load;

	void Update(int dt) override;
	//! Switches to the clip of that name (a running clip of the same index is not restarted) and plays
	//! it from its start at `scale` speed; nothing without an animator.
	virtual void SetAnim(const char* animName, bool loop, float scale);
	virtual void PlayCurAnimFromStart();
	//! Length of the current clip, and the time played in it (ms).
	virtual float GetAnimTotalTime();
	virtual float GetAnimCurrentTime();
	//! Playback speed.
	virtual void SetScale(float scale);
	virtual void SetAnimationCallback(AnimationCallback callback, bool loop);
	using LevelObject::SetScale;

	//! The callback installed by SetAnim; null restores the default (clears the playing state at the
	//! end of a clip that does not loop).
	void OverrideCallback(AnimationCallback callback) { m_callback = callback; }
	const char* GetCurrentAnimName();
	bool IsLooping();
	zaz::scene::ISceneNode* FindSceneNode(const char* name) const;
	static zaz::scene::ITimelineController* GetTimeline(zaz::scene::ISceneNodeAnimator* animator);

	int m_curAnim = -1;
	bool m_isAnimPlaying = false;
	zaz::collada::CSceneNodeAnimator* m_pAnimator = nullptr;
	zaz::collada::CColladaDatabase m_animDatabase;
	AnimationCallback m_callback = nullptr;

private:
	static void SimpleAnimationCallback(zaz::scene::ITimelineController* timeline, void* object);
	zaz::scene::ITimelineController* timeline() const;
	void releaseAnimator();
};

#endif
