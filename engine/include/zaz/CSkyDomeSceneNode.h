// zaz::scene::CSkyDomeSceneNode: a textured part of a sphere around the camera, drawn behind everything else.
#ifndef ZAZ_C_SKY_DOME_SCENE_NODE_H
#define ZAZ_C_SKY_DOME_SCENE_NODE_H

#include "CMeshBuffer.h"
#include "ISceneNode.h"

namespace zaz
{
namespace video
{
class ITexture;
} // namespace video
namespace scene
{
//! Radius 1000 around a point 50 above the node's origin, re-centred on the camera each frame and drawn
//! in the sky-box pass without depth test or write; nothing is drawn for an orthogonal camera. Built once:
//! (H + 1) columns of (V + 1) vertices from the pole down, wound counter-clockwise seen from inside.
//! Column k stands at azimuth 2 pi k / H from +Z towards -X, so that seen from inside the texture's u
//! grows to the right: the picture is unmirrored.
class CSkyDomeSceneNode : public ISceneNode
{
public:
	//! Resolutions below 1 become 1; a grid past 65536 vertices has its larger resolution lowered so that
	//! 16-bit indices reach every vertex. spherePercentage: 1 down to the horizon, 2 the whole sphere
	//! (its magnitude, at most 2); texturePercentage: the v coordinate of the lowest row.
	CSkyDomeSceneNode(video::ITexture* texture, u32 horizontalResolution, u32 verticalResolution,
	                  f64 texturePercentage, f64 spherePercentage, s32 id);
	~CSkyDomeSceneNode() override;

	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return Buffer->getBoundingBox(); }
	//! The one material, whatever i is.
	video::SMaterial* getMaterial(u32) override { return &Buffer->Material; }
	u32 getMaterialCount() const override { return 1; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_SKY_BOX; }

	const CMeshBuffer<video::S3DVertex>* getBuffer() const { return Buffer; }

private:
	CMeshBuffer<video::S3DVertex>* Buffer;
};
} // namespace scene
} // namespace zaz

#endif
