// SunGlowSceneNode: the sun of the level's sky, a large camera-facing billboard with an additive glow.
#ifndef GAME_EFFECTS_SUN_GLOW_SCENE_NODE_H
#define GAME_EFFECTS_SUN_GLOW_SCENE_NODE_H

#include "CBillboardSceneNode.h"

namespace zaz
{
namespace video
{
class ITexture;
} // namespace video
} // namespace zaz

//! Without depth test it shows through geometry and brightens what lies behind it; on layer -1000 it is
//! among the last transparent nodes drawn. It stays at the position it was given.
class SunGlowSceneNode : public zaz::scene::CBillboardSceneNode
{
public:
	SunGlowSceneNode(zaz::s32 id, zaz::video::ITexture* texture, const zaz::core::vector3df& position,
	                 const zaz::core::dimension2df& size);
	~SunGlowSceneNode() override = default;

	//! Returns to the given position and animates as a node, only while there is an active camera.
	void OnAnimate(zaz::u32 timeMs) override;

private:
	zaz::core::vector3df m_relativePosition;
};

#endif
