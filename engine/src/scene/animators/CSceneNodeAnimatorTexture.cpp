// The texture animator.
#include "CSceneNodeAnimatorTexture.h"

#include "IAttributes.h"
#include "ISceneNode.h"
#include "ITexture.h"

#include <string>

namespace zaz
{
namespace scene
{
namespace
{
// Shows a list of textures in turn on a node's first texture slot, each for TimePerFrame
// milliseconds. The animator holds a reference to each non-null texture in its list, which
// clearTextures gives back. EndTime depends on the start, the frame time and the number of
// textures, so it is recomputed after the list is filled.
constexpr s32 EditorListFlag = 2;

std::string textureName(u32 oneBasedIndex) { return "Texture" + std::to_string(oneBasedIndex); }
} // namespace

CSceneNodeAnimatorTexture::CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures,
                                                     s32 timePerFrame, bool loop, u32 now)
    : TimePerFrame(timePerFrame), StartTime(now), Loop(loop)
{
	for (u32 i = 0; i < textures.size(); ++i)
	{
		if (textures[i])
			textures[i]->grab();
		// Null entries keep their place and their share of the time.
		Textures.push_back(textures[i]);
	}
	EndTime = StartTime + u32(TimePerFrame) * Textures.size();
}

CSceneNodeAnimatorTexture::~CSceneNodeAnimatorTexture() { clearTextures(); }

void CSceneNodeAnimatorTexture::clearTextures()
{
	for (u32 i = 0; i < Textures.size(); ++i)
		if (Textures[i])
			Textures[i]->drop();
	Textures.clear();
}

u32 CSceneNodeAnimatorTexture::frameAt(u32 timeMs) const
{
	const u32 count = Textures.size();
	// The list must not be empty, or count - 1 would wrap; animateNode checks that first. A frame
	// time of 0 is caught before the division. With 3 textures of 100 ms from 1000, time 1250
	// gives index 2; at 1350 a loop gives 0, while a single run stays at 2.
	if (TimePerFrame == 0 || (!Loop && timeMs >= EndTime))
		return count - 1;
	return ((timeMs - StartTime) / u32(TimePerFrame)) % count;
}

void CSceneNodeAnimatorTexture::animateNode(ISceneNode* node, u32 timeMs)
{
	if (Textures.empty() || !node)
		return;
	node->setMaterialTexture(0, Textures[frameAt(timeMs)]);
}

void CSceneNodeAnimatorTexture::serializeAttributes(io::IAttributes* out,
                                                    io::SAttributeReadWriteOptions* options) const
{
	out->addInt("TimePerFrame", TimePerFrame);
	out->addBool("Loop", Loop);
	u32 count = Textures.size();
	if (options && (options->Flags & EditorListFlag))
		++count;
	for (u32 i = 0; i < count; ++i)
		out->addTexture(textureName(i + 1).c_str(), i < Textures.size() ? Textures[i] : nullptr);
}

void CSceneNodeAnimatorTexture::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	TimePerFrame = in->getAttributeAsInt("TimePerFrame");
	Loop = in->getAttributeAsBool("Loop");
	clearTextures();
	// Names count from Texture1 and reading stops at the first missing number. An entry that
	// yields null is skipped without ending the list, so the extra empty entry written for an
	// editor isn't kept.
	for (u32 i = 1; in->existsAttribute(textureName(i).c_str()); ++i)
		if (video::ITexture* texture = in->getAttributeAsTexture(textureName(i).c_str()))
		{
			texture->grab();
			Textures.push_back(texture);
		}
	EndTime = StartTime + u32(TimePerFrame) * Textures.size();
}

ISceneNodeAnimator* CSceneNodeAnimatorTexture::createClone()
{
	return new CSceneNodeAnimatorTexture(Textures, TimePerFrame, Loop, StartTime);
}
} // namespace scene
} // namespace zaz
