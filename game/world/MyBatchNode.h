// MyBatchNode: the level's batch node, whose segments carry their node and level-of-detail record.
#ifndef GAME_WORLD_MY_BATCH_NODE_H
#define GAME_WORLD_MY_BATCH_NODE_H

#include "world/MySegment.h"

#include "CBatchSceneNode.h"

class MyBatchNode : public zaz::scene::CBatchSceneNode<MySegment>
{
public:
	//! Registers itself as a whole in the automatic pass.
	MyBatchNode() : CBatchSceneNode<MySegment>(-1, nullptr, true) {}

	//! Compiles into a fresh mesh whose segments learn their node and record (see MyCallback).
	void compile(zaz::scene::ISceneNode* root, bool skipPostCompile, zaz::u32 maxVertexBufferSize,
		zaz::u32 maxIndexBufferSize) override;
	using CBatchSceneNode<MySegment>::compile;
	zaz::scene::IBatchMesh* allocateDefaultBatchMesh() const override;
	//! Debug drawing: the batch's box in red, the boxes of the segments it shows this frame in green.
	void renderBatchBBoxes(zaz::video::IVideoDriver* driver, zaz::u32 batch) override;
	//! Calls visit(MySegment&) for every segment of every batch.
	template <class Visit>
	void VisitSegments(const Visit& visit)
	{
		forEachSegment([&visit](zaz::u32, zaz::u32, MySegment& segment) { visit(segment); });
	}
};

#endif
