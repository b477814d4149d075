// MyBatchNode: the level's batch node, whose segments carry their node and level-of-detail record.
#include "world/MyBatchNode.h"

#include "world/MyCallback.h"
#include "world/SceneNodeInformation.h"
#include "world/WorldManager.h"

#include "CBatchMesh.h"
#include "IVideoDriver.h"
#include "ISceneManager.h"

// Rebuilds the batch mesh from a scene subtree and tags its segments as they are compiled. Each
// compile drops the old mesh, allocates one with MySegment segments and installs a callback that
// records the node being rendered and, for Collada meshes, the detail record of its parent.
// Segment pointers taken before a compile must not be used after it.
void MyBatchNode::compile(zaz::scene::ISceneNode* root, bool skipPostCompile, zaz::u32 maxVertexBufferSize,
	zaz::u32 maxIndexBufferSize)
{
	if (BatchMesh)
		BatchMesh->drop();
	BatchMesh = allocateDefaultBatchMesh();
	MyCallback callback(SceneManager);
	BatchMesh->setCompileCallback(&callback);
	CBatchSceneNode<MySegment>::postCompile();
	CBatchSceneNode<MySegment>::compile(root, skipPostCompile, maxVertexBufferSize, maxIndexBufferSize);
	// The callback lives only for this compile.
	BatchMesh->setCompileCallback(nullptr);
}

zaz::scene::IBatchMesh* MyBatchNode::allocateDefaultBatchMesh() const
{
	return new zaz::scene::CBatchMesh<MySegment>();
}

void MyBatchNode::renderBatchBBoxes(zaz::video::IVideoDriver* driver, zaz::u32 batch)
{
	const SSegmentVisibilityInfo* info = getSegmentVisibilityInfo(batch);
	if (!driver || !BatchMesh || !info)
		return;
	zaz::video::SMaterial lines;
	lines.setFlag(zaz::video::EMF_LIGHTING, false);
	driver->setMaterial(lines);
	// The identity transform makes the box coordinates count as world coordinates, whatever was
	// drawn before.
	driver->setTransform(zaz::video::ETS_WORLD, zaz::core::matrix4());
	driver->draw3DBox(BatchMesh->getBatchBoundingBox(batch), zaz::video::SColor(0xFFFF0000));
	// The list holds segment indices within this batch, so entry i must be looked up through it
	// and not used as a segment number itself.
	const zaz::u32* visible = getVisibleSegments(batch);
	for (zaz::u32 i = 0; visible && i < info->Count; ++i)
		if (const zaz::core::aabbox3df* box = segment(batch, visible[i]).getBoundingBox())
			driver->draw3DBox(*box, zaz::video::SColor(0xFF00FF00));
}

void MyCallback::operator()(zaz::scene::IBatchList* list, zaz::u32 batch, zaz::u32 segment,
	const zaz::scene::SCompileInfo&)
{
	// The cast relies on allocateDefaultBatchMesh creating this exact mesh type; change both
	// together.
	auto* mesh = static_cast<zaz::scene::CBatchMesh<MySegment>*>(list);
	MySegment& record = mesh->segmentAt(batch, segment);
	zaz::scene::ISceneNode* node = m_sceneManager ? m_sceneManager->getCurrentRenderedNode() : nullptr;
	record.m_node = node;
	// Without a parent record the segment's detail pointer is left as it was.
	if (node && node->getType() == zaz::scene::ESNT_COLLADA_MESH)
		if (const SceneNodeInformation* parent = WorldManager::GetInformation(node->getParent()))
			record.m_batchNodeInformation = parent->m_batchLodInformation;
}
