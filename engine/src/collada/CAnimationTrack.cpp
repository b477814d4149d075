// Tracks of stored animations by channel kind, and the image-list track's wrapped time.
#include "collada/CAnimationTrack.h"
#include "collada/AnimationTrackKinds.h"
#include "collada/CColladaDatabase.h"

namespace zaz
{
namespace collada
{
CAnimationTrack* CAnimationTrack::create(SAnimation& animation)
{
	const SChannel* channel = animation.firstChannel();
	if (!channel)
		return nullptr;
	// Single scales and image lists have a track of their own but no shared kind.
	switch (channel->type)
	{
	case SChannel::CT_SCALE_X: return new CAnimationTrack(animation, animation_track::CPositionXEx::s_Instance);
	case SChannel::CT_SCALE_Y: return new CAnimationTrack(animation, animation_track::CPositionYEx::s_Instance);
	case SChannel::CT_SCALE_Z: return new CAnimationTrack(animation, animation_track::CPositionZEx::s_Instance);
	case SChannel::CT_IFL: return new animation_track::CImageFileList(animation);
	default: break;
	}
	const CAnimationTrackEx* kind = collada::getAnimationTrackEx(&animation);
	if (kind == &animation_track::CTextureTransformEx::s_Instance)
		return new animation_track::CTextureTransform(animation);
	return kind ? new CAnimationTrack(animation, *kind) : nullptr;
}

bool CAnimationTrack::getKeyRange(s32& first, s32& last) const
{
	const s32 n = m_Kind.getKeyCount(m_Animation);
	if (n <= 0)
		return false;
	const s32* times = m_Animation.samplers[0].pInput.get()->iData.begin();
	first = times[0];
	last = times[n - 1];
	return true;
}

namespace animation_track
{
namespace
{
s32 lastTimeOfFirstSource(const SAnimation& animation)
{
	const SSource* first = animation.sources.at(0);
	return first && first->type == EST_INT && !first->iData.empty() ? first->iData[first->iData.size() - 1] : 0;
}
} // namespace

CImageFileList::CImageFileList(SAnimation& animation)
    : CAnimationTrack(animation, CImageFileListKind::s_Instance), m_TotalTime(lastTimeOfFirstSource(animation))
{
}

void CImageFileList::getValue(s32 timeMs, void* out) const
{
	// A list whose last key is not after 0 has no length to wrap by.
	const s32 wrapped = m_TotalTime > 0 ? timeMs % m_TotalTime : timeMs;
	m_Kind.getValue(m_Animation, wrapped, out, false);
}

void CImageFileList::getValue(s32 timeMs, void* out, s32&) const { getValue(timeMs, out); }

CTextureTransform::CTextureTransform(SAnimation& animation)
    : CAnimationTrack(animation, CTextureTransformEx::s_Instance)
{
}
} // namespace animation_track
} // namespace collada
} // namespace zaz
