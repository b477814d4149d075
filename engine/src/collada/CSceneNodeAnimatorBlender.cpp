// The blender: children's values gathered in one buffer and mixed by weights into the real targets.
#include "collada/CSceneNodeAnimatorBlender.h"
#include "collada/IAnimationTrackEx.h"

#include <cstring>

namespace zaz
{
namespace collada
{
// Mixes the animations of several children into one set of targets. compile lays out a buffer with
// a slot per child for each target and redirects the children into it; blend has the children fill
// their slots, normalises the weights and writes the mix to the real targets. The first child
// defines the targets, their sizes and how they are mixed, and the others are matched to its
// channels. After adding a child, compile must run again, since blend does nothing while the
// counts differ.
CSceneNodeAnimatorBlender::~CSceneNodeAnimatorBlender()
{
	for (u32 i = 0; i < m_Animators.size(); ++i)
		m_Animators[i]->drop();
}

void CSceneNodeAnimatorBlender::addAnimator(ISceneNodeAnimator* child)
{
	if (!child)
		return;
	child->grab();
	m_Animators.push_back(child);
}

void CSceneNodeAnimatorBlender::compile(core::array<u8>* buffer)
{
	ISceneNodeAnimator* first = firstChild();
	const u32 n = m_Animators.size();
	const s32 count = first ? first->getTargetCount() : 0;
	const u32 size = first ? static_cast<u32>(first->getTargetsSize()) : 0;
	core::array<u8>& values = buffer ? *buffer : m_Buffer;
	// A given buffer must already hold the layout; the blender's own is sized to it.
	if (!buffer)
		values.set_used(size * n);

	m_Weights.set_used(n);
	// Weights start at zero for the owner to fill in after compile.
	for (u32 j = 0; j < n; ++j)
		m_Weights[j] = 0.f;
	m_ValuePtrs.set_used(static_cast<u32>(count));
	// A child may have no track for some channel and never write its slot, which then has to read
	// as zero rather than leftover memory. A buffer passed in is wiped whole.
	if (!values.empty())
		memset(values.pointer(), 0, values.size());

	// The slots of one target lie side by side, one per child. With 2 children and targets of 12
	// and 4 bytes, the first target uses offsets 0 and 12, the second 24 and 28, for 32 bytes in
	// all.
	u32 offset = 0;
	for (s32 t = 0; t < count; ++t)
	{
		const u32 d = static_cast<u32>(first->getTargetSize(t));
		u8* p = values.pointer() + offset;
		m_ValuePtrs[t] = p;
		first->setTarget(t, p);
		if (const SChannel* channel = first->getAnimationTrack(t))
			for (u32 j = 1; j < n; ++j)
				m_Animators[j]->setCompatibleTarget(*channel, p + j * d);
		offset += n * d;
	}

	m_Targets.set_used(static_cast<u32>(count));
	// Real targets are forgotten on each compile and must be set again before blend writes to
	// them.
	for (s32 t = 0; t < count; ++t)
		m_Targets[t] = nullptr;
	m_NeedsCompile = false;
	if (n > 0)
		forceBind();
}

void CSceneNodeAnimatorBlender::normaliseWeights()
{
	f32 sum = 0.f;
	for (u32 j = 0; j < m_Weights.size(); ++j)
		sum += m_Weights[j];
	// A zero sum cannot be scaled, so the first child gets full weight. Otherwise weights of 1 and
	// 3 become 0.25 and 0.75.
	if (sum == 0.f)
	{
		if (!m_Weights.empty())
			m_Weights[0] = 1.0f;
		return;
	}
	const f32 scale = 1.0f / sum;
	for (u32 j = 0; j < m_Weights.size(); ++j)
		m_Weights[j] *= scale;
}

void CSceneNodeAnimatorBlender::blend(u32 timeMs, bool apply)
{
	ISceneNodeAnimator* first = firstChild();
	// Weights written by the owner after compile must match the children; values laid out for another
	// child count or target count cannot be mixed.
	if (!first || m_Weights.size() != m_Animators.size() || m_ValuePtrs.size() != m_Targets.size())
		return;
	// Children of zero weight are not sampled, which saves their cost; their slots keep whatever
	// was there.
	for (u32 j = 0; j < m_Animators.size(); ++j)
		if (m_Weights[j] != 0.f)
			m_Animators[j]->computeAnimationValues(timeMs);
	normaliseWeights();
	const s32 n = static_cast<s32>(m_Weights.size());
	for (u32 t = 0; t < m_Targets.size(); ++t)
	{
		const IAnimationTrackEx* kind = first->getAnimationTrackEx(static_cast<s32>(t));
		if (!m_Targets[t] || !kind)
			continue;
		if (apply)
			kind->applyBlendedValue(m_ValuePtrs[t], m_Weights.const_pointer(), n, m_Targets[t]);
		else
			kind->getBlendedValue(m_ValuePtrs[t], m_Weights.const_pointer(), n, m_Targets[t]);
	}
}

// ---- tracks and targets of the first child

const SChannel* CSceneNodeAnimatorBlender::getAnimationTrack(s32 i)
{
	return firstChild() ? firstChild()->getAnimationTrack(i) : nullptr;
}

const IAnimationTrackEx* CSceneNodeAnimatorBlender::getAnimationTrackEx(s32 i)
{
	return firstChild() ? firstChild()->getAnimationTrackEx(i) : nullptr;
}

void CSceneNodeAnimatorBlender::setTarget(s32 i, void* target)
{
	// The real target is stored here and not handed to the first child, whose own target must stay
	// its slot in the buffer. Indices outside the compiled layout are ignored.
	if (i >= 0 && static_cast<u32>(i) < m_Targets.size())
		m_Targets[i] = target;
}

const c8* CSceneNodeAnimatorBlender::getBindURI(s32 i)
{
	return firstChild() ? firstChild()->getBindURI(i) : "";
}

s32 CSceneNodeAnimatorBlender::getTargetCount()
{
	return firstChild() ? firstChild()->getTargetCount() : 0;
}

s32 CSceneNodeAnimatorBlender::getTargetSize(s32 i)
{
	return firstChild() ? firstChild()->getTargetSize(i) : 0;
}

s32 CSceneNodeAnimatorBlender::getTargetsSize()
{
	return firstChild() ? firstChild()->getTargetsSize() : 0;
}

u32 CSceneNodeAnimatorBlender::getLength() const
{
	return firstChild() ? firstChild()->getLength() : 0;
}

} // namespace collada
} // namespace zaz
