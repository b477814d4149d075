// SunGlowSceneNode: the additive sun billboard.
#include "effects/SunGlowSceneNode.h"

#include "ISceneManager.h"
#include "ITexture.h"
#include "SMaterial.h"

using namespace zaz;

namespace
{
constexpr s32 GlowLayer = -1000;
}

// The base is built at the origin and position is only stored, so the billboard reaches its place
// at the first OnAnimate with an active camera.
SunGlowSceneNode::SunGlowSceneNode(s32 id, video::ITexture* texture, const core::vector3df& position,
                                   const core::dimension2df& size)
    : CBillboardSceneNode(id, core::vector3df(0, 0, 0), size, video::SColor(255, 255, 255, 255),
                          video::SColor(255, 255, 255, 255)),
      m_relativePosition(position)
{
	video::SMaterial& material = *getMaterial(0);
	material.setTexture(0, texture);
	material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	material.setFlag(video::EMF_LIGHTING, false);
	material.setFlag(video::EMF_ZBUFFER, false);
	// Without depth writes, nodes drawn later are not hidden by the billboard's rectangle.
	material.setFlag(video::EMF_ZWRITE_ENABLE, false);
	material.setFlag(video::EMF_BACK_FACE_CULLING, false);
	setRenderingLayer(GlowLayer);
	setVisible(true);
}

void SunGlowSceneNode::OnAnimate(u32 timeMs)
{
	if (!SceneManager || !SceneManager->getActiveCamera())
		return;
	// Set before the base animates, so a position given through setPosition lasts only until the
	// next call that gets this far.
	setPosition(m_relativePosition);
	CBillboardSceneNode::OnAnimate(timeMs);
}
