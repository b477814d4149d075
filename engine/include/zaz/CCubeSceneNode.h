// zaz::scene::CCubeSceneNode: an axis-aligned cube of a given edge around the node's origin, one material.
#ifndef ZAZ_C_CUBE_SCENE_NODE_H
#define ZAZ_C_CUBE_SCENE_NODE_H

#include "IMeshSceneNode.h"
#include "SMesh.h"

namespace zaz
{
namespace scene
{
//! 12 vertices and 12 triangles wound counter-clockwise seen from outside; the top and bottom faces
//! have vertices of their own for their texture coordinates.
class CCubeSceneNode : public IMeshSceneNode
{
public:
	//! rotation: Euler angles in radians. The size is taken as given (a negative one mirrors the cube).
	CCubeSceneNode(f32 size, s32 id, const core::vector3df& position = core::vector3df(0, 0, 0),
	               const core::vector3df& rotation = core::vector3df(0, 0, 0),
	               const core::vector3df& scale = core::vector3df(1, 1, 1));

	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override;
	//! The one material, whatever i is.
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return 1; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_CUBE; }
	//! A parentless copy of the same edge, material and node settings; the caller's reference.
	ISceneNode* clone() override;
	//! The cube keeps its own mesh.
	void setMesh(IMesh*) override {}
	IMesh* getMesh() override { return &CubeMesh; }
	void setReadOnlyMaterials(bool) override {}
	bool isReadOnlyMaterials() const override { return false; }
	//! The base attributes, then "Size".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! "Size" (at least 0.0001), then the base attributes.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	f32 getSize() const { return Size; }

private:
	//! Rebuilds the vertices and the box for Size.
	void setSize();

	SMesh CubeMesh;
	f32 Size;
};
} // namespace scene
} // namespace zaz

#endif
