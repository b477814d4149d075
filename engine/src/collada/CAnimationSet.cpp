// Animation sets: the channels of several animation files and how each file supplies them.
#include "collada/CAnimationSet.h"
#include "collada/AnimationTrackKinds.h"

#include <cstring>

namespace zaz
{
namespace collada
{
// Gathers the distinct channels of several animation libraries and records, for each library and
// channel, the animation or default value that supplies it. Libraries are added first; compile
// then collects channels, drops unmatched ones if asked to, and fills the binding table that
// getBinding reads, so a library added later needs another compile. m_Channels and m_Tracks run in
// parallel and must change together. The channel list holds pointers into the animations, which
// therefore have to outlive the set.
s32 CAnimationSet::addAnimation(const SAnimation* animation)
{
	const SChannel* channel = animation ? animation->firstChannel() : nullptr;
	if (!channel)
		return -1;
	for (u32 i = 0; i < m_Channels.size(); ++i)
	{
		const SChannel& known = *m_Channels[i];
		// Same type, reserved0 and target name count as one channel, so a second library's
		// animation gets the existing index and a repeated compile adds no duplicates.
		if (known.type == channel->type && known.reserved0 == channel->reserved0 &&
		    strcmp(known.target.c_str(), channel->target.c_str()) == 0)
			return static_cast<s32>(i);
	}
	const CAnimationTrackEx* kind = collada::getAnimationTrackEx(animation);
	if (!kind)
		return -1;
	m_Channels.push_back(channel);
	m_Tracks.push_back(kind);
	return static_cast<s32>(m_Channels.size() - 1);
}

s32 CAnimationSet::addAnimationLibrary(const CColladaDatabase& library)
{
	m_Libraries.push_back(library);
	return static_cast<s32>(m_Libraries.size() - 1);
}

// Either a blendable animation or a default value is enough; the value itself is discarded.
bool CAnimationSet::supplies(const CColladaDatabase& library, const SChannel* channel)
{
	void* stored = nullptr;
	return library.getBlendableAnimation(channel) || library.getDefaultValue(channel, &stored);
}

void CAnimationSet::compile()
{
	for (u32 l = 0; l < m_Libraries.size(); ++l)
	{
		const SCollada* root = m_Libraries[l].getRoot();
		if (!root)
			continue;
		for (const SAnimation& animation : root->libraryAnimations.animations)
			addAnimation(&animation);
	}

	if (m_MismatchBehavior == EMB_REMOVE_CHANNEL)
	{
		for (u32 l = 0; l < m_Libraries.size(); ++l)
			for (u32 c = 0; c < m_Channels.size();)
			{
				// A channel stays only if every library supplies it. After an erase c is not
				// advanced, because the next channel has moved into its place.
				if (supplies(m_Libraries[l], m_Channels[c]))
				{
					++c;
					continue;
				}
				m_Channels.erase(c);
				m_Tracks.erase(c);
			}
	}

	m_AnimatedTrackCount = m_Channels.size();
	m_Bindings.set_used(m_Libraries.size() * m_AnimatedTrackCount);
	for (u32 l = 0; l < m_Libraries.size(); ++l)
		for (u32 c = 0; c < m_AnimatedTrackCount; ++c)
		{
			// One row per library: with 3 tracks, track 2 of library 1 is binding 1 * 3 + 2 = 5.
			// getBinding takes this flat index.
			SBinding& binding = m_Bindings[l * m_AnimatedTrackCount + c];
			// Cleared first, so a lookup that writes nothing leaves null and not an old pointer.
			binding.defaultValue = nullptr;
			m_Libraries[l].getDefaultValue(m_Channels[c], &binding.defaultValue);
			binding.animation = m_Libraries[l].getBlendableAnimation(m_Channels[c]);
			binding.type = binding.animation ? 2 : 1;
		}
}

const CColladaDatabase* CAnimationSet::getDatabase(s32 i) const
{
	return i >= 0 && static_cast<u32>(i) < m_Libraries.size() ? &m_Libraries[i] : nullptr;
}

const CAnimationSet::SBinding* CAnimationSet::getBinding(s32 i) const
{
	return i >= 0 && static_cast<u32>(i) < m_Bindings.size() ? &m_Bindings[i] : nullptr;
}

// Reads only the first sampler of the library's first animation, and takes its first and last
// times as the range, which relies on ascending times.
bool CAnimationSet::firstAnimationKeys(s32 i, s32& first, s32& last) const
{
	const CColladaDatabase* library = getDatabase(i);
	const SAnimation* animation = library ? library->getAnimation(0) : nullptr;
	const SSampler* sampler = animation ? animation->samplers.at(0) : nullptr;
	const SSource* times = sampler ? sampler->pInput.get() : nullptr;
	if (!times || times->type != EST_INT || times->iData.empty())
		return false;
	first = times->iData[0];
	last = times->iData[times->iData.size() - 1];
	return true;
}

s32 CAnimationSet::getAnimationStart(s32 i) const
{
	s32 first = 0, last = 0;
	return firstAnimationKeys(i, first, last) ? first : 0;
}

s32 CAnimationSet::getAnimationEnd(s32 i) const
{
	s32 first = 0, last = 0;
	return firstAnimationKeys(i, first, last) ? last : 0;
}

} // namespace collada
} // namespace zaz
