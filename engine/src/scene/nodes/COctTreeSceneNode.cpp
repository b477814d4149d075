// The oct tree node: copying a mesh into chunks, building the tree of its vertex kind, registration by
// material transparency, frustum queries in the node's space, drawing, debug boxes and attributes.
#include "COctTreeSceneNode.h"

#include "IAnimatedMesh.h"
#include "IAttributes.h"
#include "IMaterialRenderer.h"
#include "IMesh.h"
#include "IMeshBuffer.h"
#include "IMeshCache.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "osPrinter.h"
#include "osTimer.h"

#include <cstdio>

namespace zaz
{
namespace scene
{
namespace
{
//! The largest vertex count 16-bit indices reach.
const u32 INDEXABLE_VERTICES = 65536;

// Left without a body, so using a vertex type that has no specialisation below fails at link time.
template <class T>
video::E_VERTEX_TYPE kindOf();
template <>
video::E_VERTEX_TYPE kindOf<video::S3DVertex>()
{
	return video::EVT_STANDARD;
}
template <>
video::E_VERTEX_TYPE kindOf<video::S3DVertex2TCoords>()
{
	return video::EVT_2TCOORDS;
}
template <>
video::E_VERTEX_TYPE kindOf<video::S3DVertexTangents>()
{
	return video::EVT_TANGENTS;
}

//! Index i of a buffer of either width.
u32 indexOf(const IMeshBuffer* buffer, u32 i)
{
	// getIndices is typed for 16-bit indices, so a 32-bit buffer has to be reinterpreted before
	// indexing; otherwise i would step through half-indices.
	if (buffer->getIndexType() == video::EIT_32BIT)
		return reinterpret_cast<const u32*>(buffer->getIndices())[i];
	return buffer->getIndices()[i];
}

//! Why a buffer cannot go into a tree of kind; null when it can.
const c8* unusableBecause(const IMeshBuffer* buffer, video::E_VERTEX_TYPE kind)
{
	// Intended: crash: a buffer of another vertex kind than the first, of more vertices than 16 bits index, or with an index past its vertices made the tree read outside the vertex copy; such buffers are left out.
	if (buffer->getVertexType() != kind)
		return "Oct tree: a mesh buffer of another vertex kind than the first buffer's is left out.";
	if (buffer->getVertexCount() > INDEXABLE_VERTICES)
		return "Oct tree: a mesh buffer of more vertices than 16-bit indices reach is left out.";
	for (u32 i = 0; i < buffer->getIndexCount(); ++i)
		if (indexOf(buffer, i) >= buffer->getVertexCount())
			return "Oct tree: a mesh buffer with an index past its vertices is left out.";
	return nullptr;
}

// Can be called repeatedly: the pointer is nulled after deletion, and deleting a null pointer does
// nothing.
template <class T>
void destroyTree(OctTree<T>*& tree, core::array<typename OctTree<T>::SMeshChunk>& chunks)
{
	delete tree;
	tree = nullptr;
	chunks.clear();
}
} // namespace

// Only stores the setting; there is nothing to draw until createTree has been given a mesh.
COctTreeSceneNode::COctTreeSceneNode(s32 id, s32 minimalPolysPerNode)
    : ISceneNode(id), MinimalPolysPerNode(minimalPolysPerNode)
{
}

COctTreeSceneNode::~COctTreeSceneNode() { deleteTree(); }

// Clears all three kinds, whichever was in use, because the next mesh may have another vertex
// kind. The materials go too, as their indices match the chunks.
void COctTreeSceneNode::deleteTree()
{
	destroyTree(StandardTree, StandardChunks);
	destroyTree(TwoCoordsTree, TwoCoordsChunks);
	destroyTree(TangentsTree, TangentsChunks);
	Materials.clear();
}

// Copies each usable buffer into a chunk with its material, then builds the tree over those
// chunks. Returns the number of indices copied. The vertex kind T has to be that of the mesh's
// first buffer, which createTree ensures.
template <class T>
u32 COctTreeSceneNode::buildTree(IMesh* mesh, core::array<typename OctTree<T>::SMeshChunk>& chunks,
                                 OctTree<T>*& tree)
{
	u32 indexTotal = 0;
	for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
	{
		const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
		// Null or empty buffers are passed over without a warning.
		if (!buffer || !buffer->getVertexCount() || !buffer->getIndexCount())
			continue;
		if (const c8* reason = unusableBecause(buffer, kindOf<T>()))
		{
			os::Printer::log(reason, ELL_WARNING);
			continue;
		}
		// Material and chunk are pushed together, so one index serves both. If buffer 1 of three
		// is left out, buffer 2 becomes material 1 and chunk 1; material numbers here can thus
		// differ from the mesh's buffer numbers.
		Materials.push_back(buffer->getMaterial());
		chunks.push_back(typename OctTree<T>::SMeshChunk());
		// The reference is used only until the next push_back, which may move the array's
		// elements.
		typename OctTree<T>::SMeshChunk& chunk = chunks.getLast();
		chunk.materialIndex = s32(Materials.size()) - 1;
		// Valid because unusableBecause has already turned away buffers of another vertex kind.
		const T* vertices = static_cast<const T*>(buffer->getVertices());
		chunk.vertices.reallocate(buffer->getVertexCount());
		for (u32 i = 0; i < buffer->getVertexCount(); ++i)
			chunk.vertices.push_back(vertices[i]);
		chunk.indices.reallocate(buffer->getIndexCount());
		// Narrowing loses nothing: the check above ensured each index is below a vertex count of
		// at most 65536, so the largest is 65535.
		for (u32 i = 0; i < buffer->getIndexCount(); ++i)
			chunk.indices.push_back(u16(indexOf(buffer, i)));
		indexTotal += buffer->getIndexCount();
	}
	tree = new OctTree<T>(chunks, MinimalPolysPerNode);
	return indexTotal;
}

// Replaces any earlier tree. The result is false only for a null mesh; a mesh whose first buffer
// is missing still returns true but gets no tree.
bool COctTreeSceneNode::createTree(IMesh* mesh)
{
	if (!mesh)
		return false;
	IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
	const c8* name = cache ? cache->getMeshFilename(mesh) : nullptr;
	// Remembered for the attributes, so that deserializing can tell whether the mesh has changed.
	MeshName = name ? name : "";
	deleteTree();
	const u32 startTime = os::Timer::getRealTime();
	u32 indexTotal = 0;
	MeshBox = mesh->getBoundingBox();
	if (mesh->getMeshBufferCount() && mesh->getMeshBuffer(0))
	{
		// The first buffer decides the vertex kind of the whole tree; buildTree leaves out buffers
		// of other kinds.
		TreeVertexType = mesh->getMeshBuffer(0)->getVertexType();
		switch (TreeVertexType)
		{
		case video::EVT_STANDARD:
			indexTotal = buildTree(mesh, StandardChunks, StandardTree);
			break;
		case video::EVT_2TCOORDS:
			indexTotal = buildTree(mesh, TwoCoordsChunks, TwoCoordsTree);
			break;
		case video::EVT_TANGENTS:
			indexTotal = buildTree(mesh, TangentsChunks, TangentsTree);
			break;
		default:
			break;
		}
	}
	c8 text[128];
	// Three indices make a triangle, so 36 copied indices are reported as 12 polys.
	std::snprintf(text, sizeof(text), "Needed %ums to create OctTree SceneNode.(%u nodes, %u polys)",
	              os::Timer::getRealTime() - startTime, getTreeNodeCount(), indexTotal / 3);
	os::Printer::log(text, ELL_INFORMATION);
	return true;
}

u32 COctTreeSceneNode::getTreeNodeCount() const
{
	switch (TreeVertexType)
	{
	case video::EVT_STANDARD:
		return StandardTree ? StandardTree->nodeCount : 0;
	case video::EVT_2TCOORDS:
		return TwoCoordsTree ? TwoCoordsTree->nodeCount : 0;
	case video::EVT_TANGENTS:
		return TangentsTree ? TangentsTree->nodeCount : 0;
	default:
		return 0;
	}
}

// Gives the result of the latest frustum query, not a total. An index past the results or a
// missing tree gives 0.
s32 COctTreeSceneNode::getDrawnIndexCount(u32 i) const
{
	// A generic lambda, because the three trees are unrelated types that merely share these member
	// names.
	auto used = [i](const auto* tree) {
		return tree && i < tree->indexResultCount ? tree->indexResults[i].usedCount : 0;
	};
	switch (TreeVertexType)
	{
	case video::EVT_STANDARD:
		return used(StandardTree);
	case video::EVT_2TCOORDS:
		return used(TwoCoordsTree);
	case video::EVT_TANGENTS:
		return used(TangentsTree);
	default:
		return 0;
	}
}

video::SMaterial* COctTreeSceneNode::getMaterial(u32 i)
{
	return i < Materials.size() ? &Materials[i] : ISceneNode::getMaterial(i);
}

bool COctTreeSceneNode::isTransparent(video::IVideoDriver* driver, const video::SMaterial& material) const
{
	// Without a driver or a renderer for the type, the material counts as solid.
	video::IMaterialRenderer* renderer = driver ? driver->getMaterialRenderer(u32(material.MaterialType)) : nullptr;
	return renderer && renderer->isTransparent();
}

void COctTreeSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	// Reset at each registration so that drawTree can recognise the first render call that
	// follows.
	RenderPassCounter = 0;
	u32 solid = 0, transparent = 0;
	// Increments whichever counter fits the material and stops once both kinds are found, since
	// only zero or non-zero matters.
	for (u32 i = 0; i < Materials.size() && !(solid && transparent); ++i)
		++(isTransparent(driver, Materials[i]) ? transparent : solid);
	if (SceneManager && solid)
		SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_SOLID, nullptr, NODE_OWN_LAYER);
	if (SceneManager && transparent)
		SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_TRANSPARENT, nullptr, NODE_OWN_LAYER);
	ISceneNode::OnRegisterSceneNode();
}

// Queries the tree for the frustum, then draws the visible part of each chunk whose material
// belongs to the current pass. The frustum has to be in the node's own space.
template <class T>
void COctTreeSceneNode::drawTree(video::IVideoDriver* driver, OctTree<T>* tree,
                                 const core::array<typename OctTree<T>::SMeshChunk>& chunks,
                                 const SViewFrustum& frustum, bool transparentPass)
{
	if (!tree)
		return;
	// Fills indexResults, which the loop reads, so it has to run first. It is repeated in each
	// pass.
	tree->calculatePolys(frustum);
	for (u32 i = 0; i < Materials.size() && i < tree->indexResultCount; ++i)
	{
		const typename OctTree<T>::SIndexData& result = tree->indexResults[i];
		// Skips chunks with nothing in view as well as those that belong to the other pass.
		if (!result.usedCount || isTransparent(driver, Materials[i]) != transparentPass)
			continue;
		driver->setMaterial(Materials[i]);
		// The chunk's full vertex array goes along with just the visible indices; 36 used indices
		// mean 12 triangles.
		driver->drawVertexPrimitiveList(chunks[i].vertices.const_pointer(), result.indices, 0, chunks[i].vertices.size(),
		                                u32(result.usedCount) / 3, kindOf<T>(), EPT_TRIANGLES, video::EIT_16BIT,
		                                nullptr);
	}
	// A node with both kinds of material is rendered twice, so debug data is limited to the first
	// call.
	if (DebugDataVisible && !Materials.empty() && RenderPassCounter == 1)
		drawDebugData(driver, tree, frustum);
}

template <class T>
void COctTreeSceneNode::drawDebugData(video::IVideoDriver* driver, OctTree<T>* tree, const SViewFrustum& frustum)
{
	video::SMaterial debugMaterial;
	debugMaterial.setFlag(video::EMF_LIGHTING, false);
	driver->setMaterial(debugMaterial);
	if (DebugDataVisible & 32)
	{
		// Holds pointers to boxes that the array does not own, so they are used at once and not
		// kept.
		core::array<const core::aabbox3df*> boxes;
		tree->rootNode->getBoundingBoxes(frustum.boundingBox, boxes);
		for (u32 i = 0; i < boxes.size(); ++i)
			driver->draw3DBox(*boxes[i], video::SColor(255, 255, 255, 255));
	}
	if (DebugDataVisible & 1)
		driver->draw3DBox(MeshBox, video::SColor(0, 255, 0, 0));
}

void COctTreeSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	// A vertex type of -1 means that no tree kind has been chosen.
	if (!driver || TreeVertexType == -1)
		return;
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (!camera)
		return;
	const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ESNRP_TRANSPARENT;
	// Counted after the early returns, so a call that draws nothing does not use up the first
	// pass.
	++RenderPassCounter;
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

	// The frustum in the node's own space, where the tree's boxes are.
	SViewFrustum frustum = *camera->getViewFrustum();
	core::matrix4 toLocal = AbsoluteTransformation;
	if (!toLocal.getDefinitelyIdentityMatrix())
	{
		core::matrix4 inverse(core::matrix4::EM4CONST_NOTHING);
		if (toLocal.getInverse(inverse))
			toLocal = inverse;
	}
	// Works on a copy, leaving the camera's frustum as it was. For a node moved 10 along X, a
	// frustum corner at x = 12 becomes x = 2, so the tree's boxes need no transforming.
	frustum.transform(toLocal);

	switch (TreeVertexType)
	{
	case video::EVT_STANDARD:
		drawTree(driver, StandardTree, StandardChunks, frustum, transparentPass);
		break;
	case video::EVT_2TCOORDS:
		drawTree(driver, TwoCoordsTree, TwoCoordsChunks, frustum, transparentPass);
		break;
	case video::EVT_TANGENTS:
		drawTree(driver, TangentsTree, TangentsChunks, frustum, transparentPass);
		break;
	default:
		break;
	}
}

void COctTreeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ISceneNode::serializeAttributes(out, options);
	out->addInt("MinimalPolysPerNode", MinimalPolysPerNode, false);
	out->addString("Mesh", MeshName.c_str(), false);
}

void COctTreeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	const s32 oldMinimal = MinimalPolysPerNode;
	// Set before createTree runs, because buildTree passes this value to the new tree.
	MinimalPolysPerNode = in->getAttributeAsInt("MinimalPolysPerNode");
	core::stringc name = in->getAttributeAsString("Mesh");
	// A missing name means the current mesh, so a changed polygon limit alone can still rebuild
	// the tree.
	if (name.size() == 0)
		name = MeshName;
	IAnimatedMesh* animated = SceneManager && name.size() ? SceneManager->getMesh(name.c_str()) : nullptr;
	if (IMesh* mesh = animated ? animated->getMesh(0, 255, -1, -1) : nullptr)
		if (!(name == MeshName) || MinimalPolysPerNode != oldMinimal)
			createTree(mesh);
	ISceneNode::deserializeAttributes(in, options);
}
} // namespace scene
} // namespace zaz
