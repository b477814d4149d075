// AnimatedWorldObject: a level object whose model mixes three animator sets (current clip, clip fading out,
// static overlay) through a blender, recorded into replays.
#ifndef GAME_WORLD_ANIMATED_WORLD_OBJECT_H
#define GAME_WORLD_ANIMATED_WORLD_OBJECT_H

#include "replay/IReplayable.h"
#include "world/LevelObject.h"

#include "zazTypes.h"

namespace zaz
{
namespace scene
{
class ITimelineController;
} // namespace scene
namespace collada
{
class CAnimationSet;
class CSceneNodeAnimatorBlender;
class CSceneNodeAnimatorSet;
} // namespace collada
} // namespace zaz

class AnimatedWorldObject : public LevelObject, public IReplayable
{
public:
	enum ESet
	{
		SET_CURRENT = 0,
		SET_BLEND_OUT = 1,
		SET_STATIC = 2,
		SET_COUNT = 3
	};
	//! Replay bytes per frame: (clip, time, weight) of each set.
	static constexpr int REPLAY_SIZE = 36;
	//! A recorded triple is applied only inside these limits (a damaged frame changes nothing).
	static constexpr unsigned MAX_REPLAY_CLIP = 1000;
	static constexpr float MIN_REPLAY_WEIGHT = -10000.0f;
	static constexpr float MAX_REPLAY_WEIGHT = 100000.0f;

	explicit AnimatedWorldObject(int type);
	~AnimatedWorldObject() override;

	//! Builds the model and the blending rig over the animation file `anim`; false when either fails.
	bool Load(const char* model, const char* anim);
	using LevelObject::Load;

	void Update(int dt) override;
	//! Advances a running cross-fade by dt ms and writes the three blender weights.
	virtual void UpdateWeight(int dt);
	int CalculateReplaySize() const override { return REPLAY_SIZE; }
	void UpdateRecordReplay(BufferStream& buf) override;
	void UpdatePlaybackReplay(BufferStream& buf) override;
	//! Switches the current clip; with blendTime > 0 (ms) the clip it replaces (unless clip 0) fades
	//! out frozen at its frame.
	virtual void SetAnim(const char* animName, bool loop, int blendTime, float scale);
	virtual void PlayCurAnimFromStart();
	//! Starts the looping overlay clip at half weight.
	virtual void SetStaticAnim(const char* animName);
	virtual void SetStaticAnimWeight(float weight) { m_primaryAnimWeight = 1.0f - weight; }
	virtual void PlayStaticAnimFromStart();
	virtual void StopStaticAnim();
	virtual float GetAnimTotalTime() const;
	virtual float GetAnimCurrentTime();
	//! Hook for subclasses to install their end-of-clip callback; sets nothing here.
	virtual void SetAnimationCallback(zaz::collada::CSceneNodeAnimatorSet*, bool) {}

	void SetScale(float scale);
	using LevelObject::SetScale;
	//! Puts the timeline of animation set `animset` at time `frame` (ms); nothing for a set it does not have.
	void SetAnimFrame(int animset, int frame);
	const char* GetCurrentAnimName();
	bool IsLooping();
	zaz::scene::ISceneNode* FindSceneNode(const char* name) const;
	static zaz::scene::ITimelineController* GetTimeline(zaz::collada::CSceneNodeAnimatorSet* set);
	//! Blender weight of a set; 0 without a rig.
	float GetWeight(int set) const;

	int m_curAnim = -1;
	zaz::collada::CAnimationSet* m_pAnimationSet = nullptr;
	zaz::collada::CSceneNodeAnimatorBlender* m_pAnimationBlender = nullptr;
	zaz::collada::CSceneNodeAnimatorSet* m_pAnimatorSet[SET_COUNT] = {};
	float m_blendTime[SET_COUNT] = {-1.0f, -1.0f, -1.0f};
	float m_blendTimeMax[SET_COUNT] = {-1.0f, -1.0f, -1.0f};
	int m_blendFrame[SET_COUNT] = {};
	float m_primaryAnimWeight = 1.0f;

private:
	//! Inside the stored limits and naming a clip the timeline has (NaN weights fail too).
	static bool isReplayTripleSane(const zaz::scene::ITimelineController& timeline, zaz::s32 clip, float weight);
	bool hasRig() const { return m_pAnimationBlender != nullptr; }
	void setWeight(int set, float weight);
	void releaseRig();
};

#endif
