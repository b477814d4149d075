// zaz::scene::SMesh: the plain mesh: buffers in drawing order, one reference each, and a box.
#ifndef ZAZ_S_MESH_H
#define ZAZ_S_MESH_H

#include "IMesh.h"
#include "zazArray.h"

namespace zaz
{
namespace scene
{
class SMesh : public IMesh
{
public:
	SMesh() = default;
	//! Drops every buffer.
	~SMesh() override;

	u32 getMeshBufferCount() const override { return MeshBuffers.size(); }
	IMeshBuffer* getMeshBuffer(u32 index) const override;
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
	const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) override;
	core::stringc getUserProperty() const override { return userProperties; }

	//! Grabs buffer and appends it; null is ignored. The box is not touched.
	void addMeshBuffer(IMeshBuffer* buffer);
	//! The union of the buffers' boxes as they stand; the zero box without buffers.
	void recalculateBoundingBox();

	core::stringc userProperties;
	core::array<IMeshBuffer*> MeshBuffers;
	core::aabbox3df BoundingBox;
};
} // namespace scene
} // namespace zaz

#endif
