// zaz::scene::CMeshSceneNode: shows a static mesh, drawing solid and transparent buffers in their passes.
#ifndef ZAZ_C_MESH_SCENE_NODE_H
#define ZAZ_C_MESH_SCENE_NODE_H

#include "IMeshSceneNode.h"
#include "zazArray.h"

namespace zaz
{
namespace video
{
class IVideoDriver;
} // namespace video
namespace scene
{
class IMeshBuffer;

class CMeshSceneNode : public IMeshSceneNode
{
public:
	CMeshSceneNode(IMesh* mesh, s32 id, const core::vector3df& position = core::vector3df(0, 0, 0),
	               const core::quaternion& rotation = core::quaternion(),
	               const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));
	~CMeshSceneNode() override;

	//! Registers for the solid pass, the transparent pass or both, from the buffers' materials.
	void OnRegisterSceneNode() override;
	//! Draws the buffers that belong to the current pass, and debug data in the first call of a frame.
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override;
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override;
	ESCENE_NODE_TYPE getType() const override { return ESNT_MESH; }
	//! The base attributes, then "Mesh" (the mesh cache's name of the mesh) and "ReadOnlyMaterials".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Loads a "Mesh" other than the current one through the scene manager (a name that does not load
	//! keeps the current mesh), then reads the base attributes.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;
	//! A parentless copy showing the same mesh with this node's material copies, owned by the caller.
	ISceneNode* clone() override;

	void setMesh(IMesh* mesh) override;
	IMesh* getMesh() override { return Mesh; }
	void setReadOnlyMaterials(bool readonly) override { ReadOnlyMaterials = readonly; }
	bool isReadOnlyMaterials() const override { return ReadOnlyMaterials; }

private:
	void copyMaterials();
	//! The mesh cache's name of the mesh; empty without one.
	core::stringc cachedMeshName() const;
	//! The material buffer i is drawn with: the buffer's own in read-only mode, or when the mesh gained
	//! buffers the node has no copy for; otherwise the node's copy.
	video::SMaterial& drawingMaterial(u32 i, IMeshBuffer* buffer);
	bool isTransparent(video::IVideoDriver* driver, const video::SMaterial& material) const;
	void drawHalfTransparent(video::IVideoDriver* driver);
	//! The buffers of the call's kind; every buffer in a solid call while transparent registers as solid.
	void drawBuffersOfPass(video::IVideoDriver* driver, bool transparentCall);
	void drawDebugData(video::IVideoDriver* driver);
	//! One arrow along each vertex normal, from the scene manager's cached arrow mesh.
	void drawNormalArrows(video::IVideoDriver* driver);
	//! Turns +Y onto normal, moves to pos, then applies the node's world matrix.
	core::matrix4 arrowMatrix(const core::vector3df& pos, const core::vector3df& normal) const;

	core::array<video::SMaterial> Materials;
	core::aabbox3df Box = core::aabbox3df(-1, -1, -1, 1, 1, 1);
	video::SMaterial ReadOnlyMaterial;
	IMesh* Mesh = nullptr;
	s32 PassCount = 0;
	bool ReadOnlyMaterials = false;
};
} // namespace scene
} // namespace zaz

#endif
