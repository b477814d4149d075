// Sorting a batch mesh: solid batches before transparent ones, static segments before dynamic ones with their
// data moved along, the sort callback and the source bindings told where segments went.
#include "BatchMeshFixture.h"

#include <tuple>

namespace zaz
{
namespace scene
{
namespace test
{
namespace
{
struct RecordingSortCallback : IBatchSortCallback
{
	void operator()(IBatchMesh*, u32 oldBatch, u32 oldSegment, u32 newBatch, u32 newSegment) override
	{
		Calls.emplace_back(oldBatch, oldSegment, newBatch, newSegment);
	}
	std::vector<std::tuple<u32, u32, u32, u32>> Calls;
};

using BatchMeshSortTest = BatchMeshFixture;

TEST_F(BatchMeshSortTest, EmptyMeshSortsToNothing)
{
	EXPECT_EQ(Mesh->sort(&Driver), 0u);
	EXPECT_EQ(Mesh->getBatchCount(), 0u);
}

TEST_F(BatchMeshSortTest, TransparentBatchesGoLastByExchange)
{
	const u32 a = openBatch(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	addSegment(a, 3);
	const u32 b = openBatch();
	addSegment(b, 3);
	const u32 c = openBatch();
	addSegment(c, 3);
	const CBatchBuffer* buffers[3] = {Mesh->getBuffer(a), Mesh->getBuffer(b), Mesh->getBuffer(c)};

	EXPECT_EQ(Mesh->sort(&Driver), 2u);

	// C, B, A: entry p of the order is the old batch now at p (2, 1, 0).
	EXPECT_EQ(Mesh->getBuffer(0), buffers[2]);
	EXPECT_EQ(Mesh->getBuffer(1), buffers[1]);
	EXPECT_EQ(Mesh->getBuffer(2), buffers[0]);
	EXPECT_EQ(Mesh->getDynamicBatchCount(), 0u);
}

TEST_F(BatchMeshSortTest, MovedBatchTellsItsSourceBindingsWithoutSortCallbacks)
{
	RecordingSortCallback callback;
	Mesh->setSortCallback(&callback);
	const u32 a = openBatch(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	addSegment(a, 3);
	addSegment(a, 4);
	IMeshBuffer* first = makeDynamic(a, 0);
	IMeshBuffer* second = makeDynamic(a, 1);
	addSegment(openBatch(), 3);
	CMeshBuffer<video::S3DVertex> staticSource;
	bindToSegment(&staticSource, Mesh, 1, 0);

	EXPECT_EQ(Mesh->sort(&Driver), 1u);

	// Static buffers drawn into the mesh follow their segment too.
	EXPECT_EQ(bindingOf(&staticSource)->getBatch(), 0u);
	EXPECT_EQ(bindingOf(&staticSource)->getSegment(), 0u);
	// The all-dynamic batch moved to position 1; its segments kept their order and their data.
	EXPECT_EQ(bindingOf(first)->getBatch(), 1u);
	EXPECT_EQ(bindingOf(first)->getSegment(), 0u);
	EXPECT_EQ(bindingOf(second)->getSegment(), 1u);
	EXPECT_EQ(bindingOf(second)->getBatchList(), Mesh);
	EXPECT_EQ(Mesh->getDynamicBatchCount(), 1u);
	EXPECT_EQ(Mesh->getStaticSegmentCount(1), 0u);
	EXPECT_EQ(trianglePositions(1, 1), (std::vector<f32>{3, 4, 5, 3, 5, 6}));
	EXPECT_TRUE(callback.Calls.empty());
}

TEST_F(BatchMeshSortTest, MixedBatchPutsStaticSegmentsAndTheirDataFirst)
{
	RecordingSortCallback callback;
	Mesh->setSortCallback(&callback);
	const u32 batch = openBatch();
	const u32 sizes[4] = {4, 3, 5, 6}; // D1, S1, D2, S2
	for (u32 size : sizes)
		addSegment(batch, size);
	IMeshBuffer* d1 = makeDynamic(batch, 0);
	IMeshBuffer* d2 = makeDynamic(batch, 2);
	CMeshBuffer<video::S3DVertex> s2;
	bindToSegment(&s2, Mesh, batch, 3);
	std::vector<f32> before[4];
	for (u32 s = 0; s < 4; ++s)
		before[s] = trianglePositions(batch, s);

	Mesh->sort(&Driver);

	// S1, S2, D1, D2: each segment's triangles still address the vertices they did.
	const u32 oldOf[4] = {1, 3, 0, 2};
	u32 vertexAt = 0, indexAt = 0;
	for (u32 s = 0; s < 4; ++s)
	{
		EXPECT_EQ(trianglePositions(batch, s), before[oldOf[s]]) << "segment " << s;
		u16 vStart, vEnd;
		u32 iStart, iEnd;
		Mesh->getSegmentVertexRange(batch, s, vStart, vEnd);
		Mesh->getSegmentIndexRange(batch, s, iStart, iEnd);
		EXPECT_EQ(vStart, vertexAt);
		EXPECT_EQ(iStart, indexAt);
		vertexAt = vEnd;
		indexAt = iEnd;
	}
	EXPECT_EQ(Mesh->getStaticSegmentCount(batch), 2u);
	EXPECT_EQ(Mesh->getDynamicBatchCount(), 1u);
	EXPECT_EQ(Mesh->segmentAt(batch, 2).getSourceBuffer(), d1);
	EXPECT_EQ(Mesh->segmentAt(batch, 3).getSourceBuffer(), d2);
	EXPECT_EQ(bindingOf(d1)->getSegment(), 2u);
	EXPECT_EQ(bindingOf(d2)->getSegment(), 3u);
	EXPECT_EQ(bindingOf(&s2)->getSegment(), 1u);
	using Call = std::tuple<u32, u32, u32, u32>;
	EXPECT_EQ(callback.Calls, (std::vector<Call>{Call(0, 1, 0, 0), Call(0, 3, 0, 1), Call(0, 0, 0, 2), Call(0, 2, 0, 3)}));
}

TEST_F(BatchMeshSortTest, AddSegmentCountsInsideTheLastBatchOnly)
{
	const u32 first = openBatch();
	addSegment(first, 3);
	const u32 batch = openBatch();
	EXPECT_EQ(addSegment(batch, 3), 0u);
	EXPECT_EQ(addSegment(batch, 3), 1u);
	EXPECT_EQ(addSegment(batch, 3), 2u);
	EXPECT_EQ(Mesh->getSegmentCount(batch), 3u);

	// A segment for an earlier batch would land inside the last one: refused.
	EXPECT_EQ(Mesh->addSegment(first, 0, 3, 0, 3), 0xFFFFFFFFu);
	EXPECT_EQ(Mesh->getSegmentCount(first), 1u);
	EXPECT_EQ(Mesh->getSegmentCount(batch), 3u);
}

TEST_F(BatchMeshSortTest, AfterASortNoBatchTakesASegmentThatWouldOverlapAnother)
{
	const u32 transparent = openBatch(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	addSegment(transparent, 3);
	addSegment(openBatch(), 3);
	addSegment(1, 3);
	ASSERT_EQ(Mesh->sort(&Driver), 1u);

	// The transparent batch is now last, but its segments lie before the solid batch's in the array.
	EXPECT_EQ(Mesh->addSegment(1, 0, 3, 0, 3), 0xFFFFFFFFu);
	EXPECT_EQ(Mesh->getSegmentCount(0), 2u);
	EXPECT_EQ(Mesh->getSegmentCount(1), 1u);
	EXPECT_EQ(trianglePositions(0, 1), (std::vector<f32>{6, 7, 8}));
}
} // namespace
} // namespace test
} // namespace scene
} // namespace zaz
