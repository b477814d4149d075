// zaz::scene::CSphereSceneNode: a sphere around the node's origin from the geometry creator, one material.
#ifndef ZAZ_C_SPHERE_SCENE_NODE_H
#define ZAZ_C_SPHERE_SCENE_NODE_H

#include "IMeshSceneNode.h"

namespace zaz
{
namespace scene
{
//! Keeps the counts it was given; the geometry creator raises counts below 2 and bounds their product.
class CSphereSceneNode : public IMeshSceneNode
{
public:
	//! rotation: Euler angles in radians. The node does not attach itself to parent; its creators do.
	CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode* parent, ISceneManager* manager, s32 id,
	                 const core::vector3df& position = core::vector3df(0, 0, 0),
	                 const core::vector3df& rotation = core::vector3df(0, 0, 0),
	                 const core::vector3df& scale = core::vector3df(1, 1, 1));
	~CSphereSceneNode() override;

	void OnRegisterSceneNode() override;
	//! Sets the world matrix; draws only for the render data it registered with (not null).
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override;
	//! The mesh's material for i = 0; null otherwise.
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return 1; }
	ESCENE_NODE_TYPE getType() const override { return ESNT_SPHERE; }
	//! The sphere keeps its own mesh.
	void setMesh(IMesh*) override {}
	IMesh* getMesh() override { return SphereMesh; }
	void setReadOnlyMaterials(bool) override {}
	bool isReadOnlyMaterials() const override { return false; }
	//! The base attributes, then "Radius", "PolyCountX" and "PolyCountY".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Rebuilds the mesh when the radius (at least 0.0001) or a count changed ("PolyCount" stands for
	//! both when both are 0), then reads the base attributes.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	//! A parentless copy of the same radius, counts and material; the caller's reference.
	ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

	f32 getRadius() const { return Radius; }
	u32 getPolyCountX() const { return PolyCountX; }
	u32 getPolyCountY() const { return PolyCountY; }

private:
	void rebuildMesh();

	IMesh* SphereMesh = nullptr;
	core::aabbox3df FallbackBox = core::aabbox3df(-1, -1, -1, 1, 1, 1);
	f32 Radius;
	u32 PolyCountX;
	u32 PolyCountY;
};
} // namespace scene
} // namespace zaz

#endif
