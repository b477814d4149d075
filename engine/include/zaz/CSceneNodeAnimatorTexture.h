// zaz::scene::CSceneNodeAnimatorTexture: shows a list of textures one after another on a node's first texture layer.
#ifndef ZAZ_C_SCENE_NODE_ANIMATOR_TEXTURE_H
#define ZAZ_C_SCENE_NODE_ANIMATOR_TEXTURE_H

#include "ISceneNodeAnimator.h"
#include "zazArray.h"

namespace zaz
{
namespace video
{
class ITexture;
} // namespace video
namespace scene
{
//! Each non-null texture of the list holds one reference. Without loop, the last frame stays once the
//! frames have played; a time per frame of 0 or less shows the last frame at once.
class CSceneNodeAnimatorTexture : public ISceneNodeAnimator
{
public:
	CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures, s32 timePerFrame, bool loop, u32 now);
	~CSceneNodeAnimatorTexture() override;

	CSceneNodeAnimatorTexture(const CSceneNodeAnimatorTexture&) = delete;
	CSceneNodeAnimatorTexture& operator=(const CSceneNodeAnimatorTexture&) = delete;

	void animateNode(ISceneNode* node, u32 timeMs) override;
	//! With bit 2 of options->Flags, one more null texture follows the list, for editors to fill.
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_TEXTURE; }
	ISceneNodeAnimator* createClone() override;

private:
	void clearTextures();
	u32 frameAt(u32 timeMs) const;

	core::array<video::ITexture*> Textures;
	s32 TimePerFrame;
	u32 StartTime;
	u32 EndTime;
	bool Loop;
};
} // namespace scene
} // namespace zaz

#endif
