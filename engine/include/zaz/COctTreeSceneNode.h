// zaz::scene::COctTreeSceneNode: draws a static mesh through an oct tree, only what the camera may see.
#ifndef ZAZ_C_OCT_TREE_SCENE_NODE_H
#define ZAZ_C_OCT_TREE_SCENE_NODE_H

#include "ISceneNode.h"
#include "OctTree.h"
#include "S3DVertex.h"

namespace zaz
{
namespace scene
{
class IMesh;

//! Copies the mesh's buffers once (it keeps no reference to the mesh) and draws per buffer the triangles
//! of the tree nodes the view frustum does not cull, solid and transparent buffers in their passes. The
//! tree holds buffer 0's vertex kind with 16-bit indices: buffers of another kind, buffers whose indices
//! do not all name one of their vertices and buffers of more vertices than 16-bit indices reach are left
//! out with a log line.
class COctTreeSceneNode : public ISceneNode
{
public:
	COctTreeSceneNode(s32 id, s32 minimalPolysPerNode = 128);
	~COctTreeSceneNode() override;

	//! Replaces the tree by one built from mesh; false, with nothing changed, for a null mesh. The node
	//! is attached to a scene manager first, whose mesh cache names the mesh.
	bool createTree(IMesh* mesh);
	void deleteTree();

	void OnRegisterSceneNode() override;
	void render(void* renderData) override;
	const core::aabbox3df& getBoundingBox() const override { return MeshBox; }
	video::SMaterial* getMaterial(u32 i) override;
	u32 getMaterialCount() const override { return Materials.size(); }
	ESCENE_NODE_TYPE getType() const override { return ESNT_OCT_TREE; }
	//! The base attributes, then "MinimalPolysPerNode" and "Mesh".
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options = nullptr) const override;
	//! Rebuilds from "Mesh" (the current mesh when empty) when it or "MinimalPolysPerNode" changed.
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options = nullptr) override;

	//! The vertex kind of the tree; -1 before any mesh with buffers.
	s32 getTreeVertexType() const { return TreeVertexType; }
	//! Nodes of the current tree; 0 without one.
	u32 getTreeNodeCount() const;
	//! Indices drawn for chunk i by the last render call.
	s32 getDrawnIndexCount(u32 i) const;

private:
	template <class T>
	u32 buildTree(IMesh* mesh, core::array<typename OctTree<T>::SMeshChunk>& chunks, OctTree<T>*& tree);
	template <class T>
	void drawTree(video::IVideoDriver* driver, OctTree<T>* tree,
	              const core::array<typename OctTree<T>::SMeshChunk>& chunks, const SViewFrustum& frustum,
	              bool transparentPass);
	//! The node boxes the frustum's box meets (debug flag 32) and the mesh box (flag 1).
	template <class T>
	void drawDebugData(video::IVideoDriver* driver, OctTree<T>* tree, const SViewFrustum& frustum);
	bool isTransparent(video::IVideoDriver* driver, const video::SMaterial& material) const;

	core::aabbox3df MeshBox = core::aabbox3df(-1, -1, -1, 1, 1, 1);
	OctTree<video::S3DVertex>* StandardTree = nullptr;
	core::array<OctTree<video::S3DVertex>::SMeshChunk> StandardChunks;
	OctTree<video::S3DVertex2TCoords>* TwoCoordsTree = nullptr;
	core::array<OctTree<video::S3DVertex2TCoords>::SMeshChunk> TwoCoordsChunks;
	OctTree<video::S3DVertexTangents>* TangentsTree = nullptr;
	core::array<OctTree<video::S3DVertexTangents>::SMeshChunk> TangentsChunks;
	s32 TreeVertexType = -1;
	core::array<video::SMaterial> Materials;
	core::stringc MeshName;
	s32 MinimalPolysPerNode;
	s32 RenderPassCounter = 0;
};
} // namespace scene
} // namespace zaz

#endif
