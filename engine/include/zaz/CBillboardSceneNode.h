// zaz::scene::CBillboardSceneNode: one textured quad rebuilt to face the active camera each time it renders.
#ifndef ZAZ_C_BILLBOARD_SCENE_NODE_H
#define ZAZ_C_BILLBOARD_SCENE_NODE_H

#include "IBillboardSceneNode.h"
#include "S3DVertex.h"

namespace zaz
{
namespace scene
{
class CBillboardSceneNode : public IBillboardSceneNode
{
public:
	CBillboardSceneNode(s32 id, const core::vector3df& position, const core::dimension2df& size,
	                    video::SColor colorTop = video::SColor(0xFFFFFFFF),
	                    video::SColor colorBottom = video::SColor(0xFFFFFFFF));

	//! Zero sides become 1; the box is a cube of half-size (width + height) / 6 of the size given.
	void setSize(const core::dimension2df& size) override;
	const core::dimension2df& getSize() const override { return Size; }
	void setColor(const video::SColor& overall) override;
	void setColor(const video::SColor& top, const video::SColor& bottom) override;
	void getColor(video::SColor& top, video::SColor& bottom) const override;

	void OnRegisterSceneNode() override;
	//! Rebuilds the corners for the active camera; draws them unless renderData is null.
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return BBox; }
	video::SMaterial* getMaterial(u32) override { return &Material; }
	u32 getMaterialCount() const override { return 1; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_BILLBOARD; }
	//! A parentless copy with white corners, owned by the caller.
	ISceneNode* clone() override;
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! The quad as last rendered, in world space.
	const video::S3DVertex* getVertices() const { return Vertices; }

private:
	void rebuildCorners(const core::vector3df& view, const core::vector3df& up);

	core::dimension2df Size;
	core::aabbox3df BBox;
	video::SMaterial Material;
	video::S3DVertex Vertices[4];
	u16 Indices[6] = {0, 1, 2, 0, 2, 3};
};
} // namespace scene
} // namespace zaz

#endif
