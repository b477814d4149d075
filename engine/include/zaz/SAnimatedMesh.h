// zaz::scene::SAnimatedMesh: an animated mesh holding one static mesh per frame.
#ifndef ZAZ_S_ANIMATED_MESH_H
#define ZAZ_S_ANIMATED_MESH_H

#include "IAnimatedMesh.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
//! Buffer queries are answered by frame 0; the box changes only through setBoundingBox and
//! recalculateBoundingBox.
class SAnimatedMesh : public IAnimatedMesh
{
public:
	//! mesh, when not null, becomes frame 0 (grabbed); the box is then recalculated.
	explicit SAnimatedMesh(IMesh* mesh = nullptr, E_ANIMATED_MESH_TYPE type = EAMT_UNKNOWN);
	//! Drops every frame.
	~SAnimatedMesh() override;

	//! Grabs mesh and appends it as the next frame; null is ignored. The box is not updated.
	void addMesh(IMesh* mesh);
	//! The union of the frames' boxes; the zero box without frames.
	void recalculateBoundingBox();

	u32 getFrameCount() const override { return FrameMeshes.size(); }
	//! The mesh of frame; frames past the last give the last one, frames below 0 the first, and null
	//! without frames.
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	E_ANIMATED_MESH_TYPE getMeshType() const override { return MeshType; }

	u32 getMeshBufferCount() const override;
	IMeshBuffer* getMeshBuffer(u32 index) const override;
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
	//! Sets the switch on every frame's mesh.
	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) override;

	core::aabbox3df BoundingBox;
	core::array<IMesh*> FrameMeshes;
	E_ANIMATED_MESH_TYPE MeshType;
};
} // namespace scene
} // namespace zaz

#endif
