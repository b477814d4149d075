// AnimatedWorldObject: a level object whose model mixes three animator sets (current clip, clip fading out,
// static overlay) through a blender, recorded into replays.
#include "world/AnimatedWorldObject.h"

#include "effects/SceneNodeTraverseTools.h"
#include "io/BufferStream.h"

#include "ISceneNode.h"
#include "ITimelineController.h"
#include "collada/CAnimationSet.h"
#include "collada/CSceneNodeAnimatorBlender.h"
#include "collada/CSceneNodeAnimatorSet.h"


using zaz::collada::CSceneNodeAnimatorSet;
using zaz::scene::ITimelineController;

// Plays one clip at a time on a model, with an optional fade from the clip before and an optional
// overlay. Load builds one blender over three animator sets that share a clip library. SetAnim and
// SetStaticAnim choose clips and timing, and UpdateWeight then shares out the weights on each
// step. Without a rig the clip calls do nothing and the getters return neutral values. Recording
// stores the state of the three sets, and playback writes it back directly.
AnimatedWorldObject::AnimatedWorldObject(int type)
	: LevelObject(type)
{
}

AnimatedWorldObject::~AnimatedWorldObject()
{
	releaseSceneNode();
	releaseRig();
}

// The pointers are nulled after their references are dropped, so a second call does nothing and
// hasRig turns false. Load relies on this when it is called again.
void AnimatedWorldObject::releaseRig()
{
	if (m_pAnimationBlender)
		m_pAnimationBlender->drop();
	for (CSceneNodeAnimatorSet*& set : m_pAnimatorSet)
	{
		if (set)
			set->drop();
		set = nullptr;
	}
	if (m_pAnimationSet)
		m_pAnimationSet->drop();
	m_pAnimationBlender = nullptr;
	m_pAnimationSet = nullptr;
}

bool AnimatedWorldObject::Load(const char* model, const char* anim)
{
	// Intended: crash: a model that could not be built left no root node, and the rig was hung on it through null.
	if (!LevelObject::Load(model))
		return false;
	// Reached only once the new model has loaded, so a failed load does not release the rig here.
	releaseRig();
	// No clip is current in the new rig; an index left from the old one could make SetAnim skip
	// its first clip.
	m_curAnim = -1;
	m_pAnimationSet = new zaz::collada::CAnimationSet();
	m_pAnimationSet->addAnimationLibrary(zaz::collada::CColladaDatabase(anim));
	m_pAnimationSet->compile();
	m_pAnimationBlender = new zaz::collada::CSceneNodeAnimatorBlender();
	for (CSceneNodeAnimatorSet*& set : m_pAnimatorSet)
	{
		set = new CSceneNodeAnimatorSet(m_pAnimationSet);
		// The order of adding matters: each set's slot in the blender must equal its ESet value,
		// which is how the weights are indexed.
		m_pAnimationBlender->addAnimator(set);
	}
	m_pAnimationBlender->compile(nullptr);
	setWeight(SET_CURRENT, 1.0f);
	setWeight(SET_BLEND_OUT, 0.0f);
	setWeight(SET_STATIC, 0.0f);
	// A negative time means that no fade is running.
	for (float& time : m_blendTime)
		time = -1.0f;
	m_rootSceneNode->removeAnimators();
	m_rootSceneNode->addAnimator(m_pAnimationBlender);
	return true;
}

ITimelineController* AnimatedWorldObject::GetTimeline(CSceneNodeAnimatorSet* set)
{
	return set ? set->getTimelineCtrl() : nullptr;
}

float AnimatedWorldObject::GetWeight(int set) const
{
	if (!hasRig() || set < 0 || static_cast<zaz::u32>(set) >= m_pAnimationBlender->m_Weights.size())
		return 0.0f;
	return m_pAnimationBlender->m_Weights[set];
}

void AnimatedWorldObject::setWeight(int set, float weight)
{
	// The cast turns a negative index into a huge one, so a single comparison rejects both ends.
	if (hasRig() && static_cast<zaz::u32>(set) < m_pAnimationBlender->m_Weights.size())
		m_pAnimationBlender->m_Weights[set] = weight;
}

void AnimatedWorldObject::Update(int dt)
{
	LevelObject::Update(dt);
	UpdateWeight(dt);
}

void AnimatedWorldObject::UpdateWeight(int dt)
{
	float primary = 1.0f, blendOut = 0.0f;
	if (m_blendTime[SET_BLEND_OUT] > 0.0f)
	{
		m_blendTime[SET_BLEND_OUT] -= static_cast<float>(dt);
		if (m_blendTime[SET_BLEND_OUT] >= 0.0f)
		{
			// With 200 ms in total and 150 left, the old clip gets 0.75 and the rest share 0.25.
			// At a primary weight of 0.5 the current clip and the overlay then get 0.125 each, so
			// the three still add up to 1.
			blendOut = m_blendTime[SET_BLEND_OUT] / m_blendTimeMax[SET_BLEND_OUT];
			primary = 1.0f - blendOut;
			if (ITimelineController* held = GetTimeline(m_pAnimatorSet[SET_BLEND_OUT]))
				held->jumpTo(m_blendFrame[SET_BLEND_OUT]); // the old clip stays at its frame
		}
		else
		{
			m_blendTime[SET_BLEND_OUT] = -1.0f;
		}
	}
	setWeight(SET_CURRENT, primary * m_primaryAnimWeight);
	setWeight(SET_BLEND_OUT, blendOut);
	setWeight(SET_STATIC, primary * (1.0f - m_primaryAnimWeight));
}

void AnimatedWorldObject::SetAnim(const char* animName, bool loop, int blendTime, float scale)
{
	if (!hasRig())
		return;
	CSceneNodeAnimatorSet* current = m_pAnimatorSet[SET_CURRENT];
	const int index = current->getAnimationClipIndex(animName);
	// The clip already current keeps running: the new loop and scale are not applied, and
	// restarting it takes PlayCurAnimFromStart.
	if (index == m_curAnim)
		return;
	// Only one old clip can fade at a time, so a fade still in progress is dropped.
	m_blendTimeMax[SET_BLEND_OUT] = m_blendTime[SET_BLEND_OUT] = -1.0f;
	setWeight(SET_BLEND_OUT, 0.0f);
	// Clip 0 is never faded out.
	if (m_curAnim > 0 && blendTime > 0)
	{
		m_blendTime[SET_BLEND_OUT] = m_blendTimeMax[SET_BLEND_OUT] = static_cast<float>(blendTime);
		m_pAnimatorSet[SET_BLEND_OUT]->setAnimationClip(m_curAnim);
		// Must be read before the current set switches clips below, as the old clip's position is
		// taken from that same timeline.
		m_blendFrame[SET_BLEND_OUT] = GetTimeline(current) ? GetTimeline(current)->m_CtrlTime : 0;
	}
	current->setAnimationClip(index);
	m_curAnim = index;
	// The new clip holds the whole primary weight until the next UpdateWeight works out the split
	// with the fading one.
	setWeight(SET_CURRENT, m_primaryAnimWeight);
	SetAnimationCallback(current, loop);
	if (ITimelineController* t = GetTimeline(current))
		t->setScale(scale);
	PlayCurAnimFromStart();
}

void AnimatedWorldObject::PlayCurAnimFromStart()
{
	if (ITimelineController* t = GetTimeline(m_pAnimatorSet[SET_CURRENT]))
		t->jumpTo(t->m_StartMs);
}

void AnimatedWorldObject::PlayStaticAnimFromStart()
{
	if (ITimelineController* t = GetTimeline(m_pAnimatorSet[SET_STATIC]))
		t->jumpTo(t->m_StartMs);
}

void AnimatedWorldObject::SetStaticAnim(const char* animName)
{
	if (!hasRig())
		return;
	m_pAnimatorSet[SET_STATIC]->setAnimationClip(animName);
	m_primaryAnimWeight = 0.5f;
	SetAnimationCallback(m_pAnimatorSet[SET_STATIC], true);
	ITimelineController* overlay = GetTimeline(m_pAnimatorSet[SET_STATIC]);
	ITimelineController* current = GetTimeline(m_pAnimatorSet[SET_CURRENT]);
	// The overlay copies the current clip's speed once; a later SetAnim or SetScale does not
	// change it.
	if (overlay && current)
		overlay->setScale(current->getScale());
	PlayStaticAnimFromStart();
}

void AnimatedWorldObject::StopStaticAnim()
{
	if (!hasRig())
		return;
	ITimelineController* overlay = GetTimeline(m_pAnimatorSet[SET_STATIC]);
	if (overlay)
		overlay->setLoop(false);
	// Without this, the next UpdateWeight would give the overlay its share back.
	m_primaryAnimWeight = 1.0f;
	setWeight(SET_STATIC, 0.0f);
	if (overlay)
		overlay->jumpTo(overlay->getCurrentClipEnd());
}

float AnimatedWorldObject::GetAnimTotalTime() const
{
	ITimelineController* t = GetTimeline(m_pAnimatorSet[SET_CURRENT]);
	return t ? static_cast<float>(t->getCurrentClipLength()) : 0.0f;
}

float AnimatedWorldObject::GetAnimCurrentTime()
{
	ITimelineController* t = GetTimeline(m_pAnimatorSet[SET_CURRENT]);
	// Timeline time is turned into time within the clip: a clip starting at 2000 with the control
	// at 2350 gives 350.
	return t ? static_cast<float>(t->m_CtrlTime - t->getCurrentClipStart()) : 0.0f;
}

void AnimatedWorldObject::SetScale(float scale)
{
	if (ITimelineController* t = GetTimeline(m_pAnimatorSet[SET_CURRENT]))
		t->setScale(scale);
}

void AnimatedWorldObject::SetAnimFrame(int animset, int frame)
{
	if (animset < 0 || animset >= SET_COUNT)
		return;
	if (ITimelineController* t = GetTimeline(m_pAnimatorSet[animset]))
		t->jumpTo(frame);
}

const char* AnimatedWorldObject::GetCurrentAnimName()
{
	ITimelineController* t = GetTimeline(m_pAnimatorSet[SET_CURRENT]);
	const char* name = t && m_curAnim >= 0 ? t->getClipName(m_curAnim) : nullptr;
	// Never null, so callers can build a string from it directly.
	return name ? name : "";
}

bool AnimatedWorldObject::IsLooping()
{
	ITimelineController* t = GetTimeline(m_pAnimatorSet[SET_CURRENT]);
	return t && t->getLoop();
}

zaz::scene::ISceneNode* AnimatedWorldObject::FindSceneNode(const char* name) const
{
	return SceneNodeTraverseTools::FindSceneNode(m_rootSceneNode, name);
}

void AnimatedWorldObject::UpdateRecordReplay(BufferStream& buf)
{
	// Three sets of 12 bytes make the 36 of REPLAY_SIZE. A set without a timeline still writes its
	// triple, which keeps the frame size fixed.
	for (int i = 0; i < SET_COUNT; ++i)
	{
		ITimelineController* t = GetTimeline(m_pAnimatorSet[i]);
		const zaz::s32 clip = t ? t->getCurrentClipIndex() : 0;
		const zaz::s32 time = t ? t->m_CtrlTime : 0;
		const float weight = GetWeight(i);
		buf.Write(&clip, 4);
		buf.Write(&time, 4);
		buf.Write(&weight, 4);
	}
}

bool AnimatedWorldObject::isReplayTripleSane(const ITimelineController& timeline, zaz::s32 clip, float weight)
{
	// Intended: crash: a clip the timeline does not have would select past its clip table, whatever the stored limit.
	const zaz::s32 clips = timeline.getClipCount() > 0 ? timeline.getClipCount() : 1;
	// The cast makes a negative clip fail the upper limit: -1 becomes 4294967295. Clip 0 passes
	// even when the timeline reports no clips.
	return static_cast<zaz::u32>(clip) <= MAX_REPLAY_CLIP && clip < clips && weight >= MIN_REPLAY_WEIGHT &&
	       weight <= MAX_REPLAY_WEIGHT;
}

void AnimatedWorldObject::UpdatePlaybackReplay(BufferStream& buf)
{
	for (int i = 0; i < SET_COUNT; ++i)
	{
		// The whole triple is read before it is judged, so a rejected one still leaves the buffer
		// at the next set.
		zaz::s32 clip = 0, time = 0;
		float weight = 0.0f;
		buf.Read(&clip, 4);
		buf.Read(&time, 4);
		buf.Read(&weight, 4);
		ITimelineController* t = GetTimeline(m_pAnimatorSet[i]);
		if (!t || !isReplayTripleSane(*t, clip, weight))
			continue;
		m_pAnimatorSet[i]->setAnimationClip(clip);
		t->jumpTo(time);
		// Fade times and the primary weight are not restored, so an UpdateWeight after this call
		// overwrites the replayed weights.
		setWeight(i, weight);
		// Keeps the index in step with the set, since SetAnim compares against it.
		if (i == SET_CURRENT)
			m_curAnim = clip;
	}
}
