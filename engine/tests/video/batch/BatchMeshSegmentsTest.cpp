// Batch mesh segments after a bake: centres, boxes refreshed once per tick, content rewrites within the
// segment's storage, hardware transfer by budget, and the bindings between source buffers and the mesh.
#include "BatchMeshFixture.h"

#include "osTimer.h"

namespace zaz
{
namespace scene
{
namespace test
{
namespace
{
// Keeps the arguments of the latest call and counts the calls, so a test can tell a refused
// rewrite, with zero calls, from one that reported what it wrote.
struct RecordingContentCallback : IBatchSegmentContentUpdateCallback
{
	void operator()(IBatchMesh*, u32 batch, u32 segment, bool vertices, bool indices) override
	{
		++Calls;
		Batch = batch;
		Segment = segment;
		Vertices = vertices;
		Indices = indices;
	}
	// The start values are ones that the tests do not expect: no test has a batch or segment 99,
	// and the flags start true because the rewrite that writes nothing must turn them false.
	u32 Calls = 0, Batch = 99, Segment = 99;
	bool Vertices = true, Indices = true;
};

//! A content buffer whose vertex range is 65534 to 65537 of 65537 vertices.
struct BeyondSixteenBits : CMeshBuffer<video::S3DVertex>
{
	// The last vertex gets number 65536, one more than a u16 index can hold.
	BeyondSixteenBits() { Vertices.set_used(65537); }
	u32 getVertexIndexStart() const override { return 65534; }
};

//! A content buffer of n vertices at x = 100 + i and a fan of triangles over them.
CMeshBuffer<video::S3DVertex>* makeContent(u32 n)
{
	// The caller owns the returned buffer and has to drop it.
	auto* content = new CMeshBuffer<video::S3DVertex>();
	for (u32 v = 0; v < n; ++v)
		content->Vertices.push_back(video::S3DVertex(100.f + v, 0, 0, 0, 0, 1, video::SColor(255, 1, 2, 3), 0, 0));
	// Writing the bound as v + 1 < n keeps n = 0 from wrapping around. n = 4 gives the triangles
	// (0, 1, 2) and (0, 2, 3), so six indices; fewer than three vertices give none.
	for (u32 v = 1; v + 1 < n; ++v)
	{
		content->Indices.push_back(0);
		content->Indices.push_back(static_cast<u16>(v));
		content->Indices.push_back(static_cast<u16>(v + 1));
	}
	return content;
}

using BatchMeshSegmentsTest = BatchMeshFixture;

// The second segment's baked vertices have x 3 to 5, so a centre taken from them would be (4, 1,
// 0). The expected (11, 22, 33) is the middle of the source's box, for example (10 + 12) / 2 = 11,
// which shows that a dynamic segment is placed by its source alone.
TEST_F(BatchMeshSegmentsTest, CentreOfStaticSegmentIsItsVertexBoxAndOfDynamicItsSourceBox)
{
	const u32 batch = openBatch();
	addSegment(batch, 3); // x 0..2, y 0..2
	addSegment(batch, 3);
	makeDynamic(batch, 1, core::aabbox3df(10, 20, 30, 12, 24, 36));

	EXPECT_EQ(Mesh->getSegmentCenter(batch, 0), core::vector3df(1, 1, 0));
	EXPECT_EQ(Mesh->getSegmentCenter(batch, 1), core::vector3df(11, 22, 33));
}

// The mesh box joins the static box, which stays as it is, with the boxes the dynamic sources have
// now. It is refreshed at most once per tick, so the test moves the source box and then the tick
// by hand.
TEST_F(BatchMeshSegmentsTest, BoxesFollowDynamicSourcesOncePerTick)
{
	const u32 batch = openBatch();
	addSegment(batch, 3); // static: (0,0,0)-(2,2,0)
	addSegment(batch, 3);
	IMeshBuffer* source = makeDynamic(batch, 1, core::aabbox3df(0, 0, 0, 5, 5, 5));
	Mesh->sort(&Driver);
	Mesh->updateBoundingBox();
	EXPECT_EQ(Mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 5, 5, 5));

	// Within one tick the box is not recomputed; the next tick follows the source.
	source->setBoundingBox(core::aabbox3df(-3, 0, 0, 1, 1, 1));
	EXPECT_EQ(Mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 5, 5, 5));
	// The tick counter is global and stands for the frame: raising it is what makes the next
	// getBoundingBox look at the sources again.
	++os::Timer::TickCount;
	// The static (0,0,0)-(2,2,0) joined with the source's (-3,0,0)-(1,1,1). The maximum x is 2 and
	// not 5, so the dynamic segment's baked vertices at x 3 to 5 take no part.
	EXPECT_EQ(Mesh->getBoundingBox(), core::aabbox3df(-3, 0, 0, 2, 2, 1));
	EXPECT_EQ(Mesh->getBatchBoundingBox(batch), core::aabbox3df(-3, 0, 0, 2, 2, 1));
	EXPECT_EQ(Mesh->getStaticBoundingBox(), core::aabbox3df(0, 0, 0, 2, 2, 0));
}

TEST_F(BatchMeshSegmentsTest, BoxOfAMeshOfDynamicBatchesOnlyIsTheirSourcesBoxes)
{
	const u32 batch = openBatch();
	addSegment(batch, 3);
	addSegment(batch, 3);
	makeDynamic(batch, 0, core::aabbox3df(10, 10, 10, 12, 12, 12));
	makeDynamic(batch, 1, core::aabbox3df(20, 0, 0, 21, 1, 1));
	Mesh->sort(&Driver);
	Mesh->updateBoundingBox();
	// A batch without static segments contributes the default box to the static box, but neither its own
	// box nor the mesh's holds it.
	EXPECT_EQ(Mesh->getStaticBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
	// The two source boxes joined: x from 10 to 21, y and z from 0 to 12. Had the default box been
	// merged in, the minimum edge would be -1 on each axis.
	EXPECT_EQ(Mesh->getBatchBoundingBox(batch), core::aabbox3df(10, 0, 0, 21, 12, 12));
	EXPECT_EQ(Mesh->getBoundingBox(), core::aabbox3df(10, 0, 0, 21, 12, 12));
}

// Two things can replace a box set by hand: a static update still pending from a sort, and the
// first read in a later tick. The three reads below meet the pending update, neither of them, and
// the later tick, in that order.
TEST_F(BatchMeshSegmentsTest, BoxSetByHandHoldsForItsTickUnlessAStaticUpdateIsPending)
{
	const u32 batch = openBatch();
	addSegment(batch, 3);
	addSegment(batch, 3);
	makeDynamic(batch, 1, core::aabbox3df(0, 0, 0, 5, 5, 5));
	const core::aabbox3df byHand(7, 7, 7, 8, 8, 8);
	Mesh->sort(&Driver);
	Mesh->setBoundingBox(byHand);
	EXPECT_EQ(Mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 5, 5, 5)) << "the sort's static update comes first";

	++os::Timer::TickCount;
	// The tick has just advanced, so a read would normally recompute the box. That the next read
	// returns byHand shows that the setter itself counts as this tick's refresh.
	Mesh->setBoundingBox(byHand);
	EXPECT_EQ(Mesh->getBoundingBox(), byHand);
	++os::Timer::TickCount;
	EXPECT_EQ(Mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 5, 5, 5));
}

// A mask of 0 and no indices is a valid request that writes nothing: it succeeds, leaves the
// segment as it was and still reports to the callback, with both flags false.
TEST_F(BatchMeshSegmentsTest, RewriteWithNothingToWriteStillCallsBack)
{
	RecordingContentCallback callback;
	Mesh->setSegmentContentUpdateCallback(&callback);
	const u32 batch = openBatch();
	addSegment(batch, 4);
	const std::vector<f32> before = trianglePositions(batch, 0);
	// One vertex fewer than the segment holds, so a range shrunk to the content by mistake would
	// show as three indices where six were before.
	CMeshBuffer<video::S3DVertex>* content = makeContent(3);

	EXPECT_TRUE(Mesh->updateSegmentContent(batch, 0, content, 0, false, false));

	EXPECT_EQ(trianglePositions(batch, 0), before);
	EXPECT_EQ(callback.Calls, 1u);
	EXPECT_FALSE(callback.Vertices);
	EXPECT_FALSE(callback.Indices);
	content->drop();
}

// The content may be smaller than the segment: its ranges shrink to what was written, while its
// start and the neighbouring segments stay in place. Positions pass through the driver's world
// transform on the way in.
TEST_F(BatchMeshSegmentsTest, RewriteBakesContentThroughTheWorldTransformIntoTheSegment)
{
	RecordingContentCallback callback;
	Mesh->setSegmentContentUpdateCallback(&callback);
	const u32 batch = openBatch();
	addSegment(batch, 3);
	addSegment(batch, 5); // vertices 3..7, 9 indices
	addSegment(batch, 3);
	core::matrix4 world;
	world.setTranslation(core::vector3df(0, 0, 7));
	Driver.setTransform(video::ETS_WORLD, world);
	CMeshBuffer<video::S3DVertex>* content = makeContent(4);

	// Mask 1 selects positions, the one component these batches have. ASSERT stops the test here
	// on a refusal, since the checks below read what this call wrote.
	ASSERT_TRUE(Mesh->updateSegmentContent(batch, 1, content, 1, true, false));

	u16 vStart, vEnd;
	u32 iStart, iEnd;
	Mesh->getSegmentVertexRange(batch, 1, vStart, vEnd);
	Mesh->getSegmentIndexRange(batch, 1, iStart, iEnd);
	// Four of the segment's five vertices and six of its nine indices are in use now.
	EXPECT_EQ(vEnd - vStart, 4);
	EXPECT_EQ(iEnd - iStart, 6u);
	EXPECT_EQ(trianglePositions(batch, 1), (std::vector<f32>{100, 101, 102, 100, 102, 103}));
	// The content lies at z = 0, so the 7 comes from the world translation. The x values keep
	// their 100 to 103 because the translation leaves x alone.
	EXPECT_EQ(Mesh->getBuffer(batch)->getPosition(vStart).Z, 7.f);
	// Segment 2 still begins after the full storage of segments 0 and 1, at vertex 3 + 5 = 8.
	EXPECT_EQ(trianglePositions(batch, 2), (std::vector<f32>{8, 9, 10}));
	EXPECT_EQ(callback.Batch, batch);
	EXPECT_EQ(callback.Segment, 1u);
	EXPECT_TRUE(callback.Vertices && callback.Indices);
	content->drop();
}

// Indices in a batch count from the batch's first vertex, so a rewrite has to take off the
// content's vertex start and add the segment's. Here index 2 becomes 2 - 2 + 3 = 3, the segment's
// first vertex, which holds x = 102. Without taking off the start it would be 5 and address x =
// 104.
TEST_F(BatchMeshSegmentsTest, RewriteOfContentWhoseVerticesStartLaterKeepsEachIndexOnItsVertex)
{
	// Vertices 2 to 5 of six at x = 100 + i; its indices count from vertex 0.
	struct LaterVertices : CMeshBuffer<video::S3DVertex>
	{
		u32 getVertexIndexStart() const override { return 2; }
	};
	// Lives on the stack, so it is not dropped as the buffers from makeContent are.
	LaterVertices content;
	for (u32 v = 0; v < 6; ++v)
		content.Vertices.push_back(video::S3DVertex(100.f + v, 0, 0, 0, 0, 1, video::SColor(255, 1, 2, 3), 0, 0));
	for (u16 index : {2, 3, 4, 2, 4, 5})
		content.Indices.push_back(index);
	const u32 batch = openBatch();
	addSegment(batch, 3);
	addSegment(batch, 5);

	ASSERT_TRUE(Mesh->updateSegmentContent(batch, 1, &content, 1, true, false));
	EXPECT_EQ(trianglePositions(batch, 1), (std::vector<f32>{102, 103, 104, 102, 104, 105}));
}

// A rewrite is checked as a whole before anything is written. Each refused call must leave the
// triangles of both segments as they were and must not reach the callback.
TEST_F(BatchMeshSegmentsTest, RewriteLargerThanTheSegmentStorageIsRefused)
{
	RecordingContentCallback callback;
	Mesh->setSegmentContentUpdateCallback(&callback);
	const u32 batch = openBatch();
	addSegment(batch, 3);
	addSegment(batch, 3);
	CMeshBuffer<video::S3DVertex>* tooManyVertices = makeContent(4);
	CMeshBuffer<video::S3DVertex>* tooManyIndices = makeContent(3);
	// Six indices for a segment with room for three; the vertex count still fits.
	tooManyIndices->Indices.push_back(0);
	tooManyIndices->Indices.push_back(1);
	tooManyIndices->Indices.push_back(2);
	CMeshBuffer<video::S3DVertex>* strayIndex = makeContent(3);
	// Both counts fit here, but index 3 is past the content's vertices 0 to 2. Written into
	// segment 0 it would address the first vertex of segment 1.
	strayIndex->Indices[2] = 3;
	const struct
	{
		IMeshBuffer* content;
		u32 mask;
		bool indices;
	} cases[] = {{tooManyVertices, 1, false}, {tooManyIndices, 0, true}, {strayIndex, 1, true}, {nullptr, 1, true}};

	for (const auto& c : cases)
		EXPECT_FALSE(Mesh->updateSegmentContent(batch, 0, c.content, c.mask, c.indices, false));
	// In these two calls the target is missing: the batch holds segments 0 and 1, and the mesh
	// holds only batch 0.
	EXPECT_FALSE(Mesh->updateSegmentContent(batch, 2, tooManyIndices, 1, false, false));
	EXPECT_FALSE(Mesh->updateSegmentContent(7, 0, tooManyIndices, 1, false, false));
	// Three vertices that fit the storage, but past what the batch's 16-bit vertex numbers can address.
	BeyondSixteenBits beyond;
	EXPECT_FALSE(Mesh->updateSegmentContent(batch, 0, &beyond, 1, false, false));

	EXPECT_EQ(trianglePositions(batch, 0), (std::vector<f32>{0, 1, 2}));
	EXPECT_EQ(trianglePositions(batch, 1), (std::vector<f32>{3, 4, 5}));
	EXPECT_EQ(callback.Calls, 0u);
	for (auto* content : {tooManyVertices, tooManyIndices, strayIndex})
		content->drop();
}

// Reads through a missing batch or segment give an empty range, null, zero or the default box, or
// leave the caller's box untouched. Writes are ignored. The checks after the loops make sure that
// the one real segment noticed none of it.
TEST_F(BatchMeshSegmentsTest, BatchesAndSegmentsThatDoNotExistAreReadAsEmptyAndNeverWritten)
{
	const u32 batch = openBatch();
	addSegment(batch, 3);
	Mesh->setRenderLayer(batch, 0, 4);
	const u32 far = 100000;
	const struct
	{
		// Each kind is tried one past the end, where a wrong bound would reach a neighbour, and
		// far past it.
		u32 batch, segment;
	} missing[] = {{batch, 1}, {batch, far}, {1, 0}, {far, 0}};

	for (const auto& m : missing)
	{
		u16 firstVertex = 9, endVertex = 9;
		u32 firstIndex = 9, endIndex = 9;
		Mesh->getSegmentVertexRange(m.batch, m.segment, firstVertex, endVertex);
		Mesh->getSegmentIndexRange(m.batch, m.segment, firstIndex, endIndex);
		// Only start == end is demanded: where an empty range lies does not matter.
		EXPECT_EQ(firstVertex, endVertex);
		EXPECT_EQ(firstIndex, endIndex);
		core::aabbox3df box(7, 7, 7, 8, 8, 8);
		Mesh->getSegmentBoundingBox(m.batch, m.segment, box);
		EXPECT_EQ(box, core::aabbox3df(7, 7, 7, 8, 8, 8));
		EXPECT_EQ(Mesh->getSegmentData(m.batch, m.segment), nullptr);
		EXPECT_EQ(Mesh->getSegmentCenter(m.batch, m.segment), core::vector3df(0, 0, 0));
		Mesh->setRenderLayer(m.batch, m.segment, 9);
		EXPECT_EQ(Mesh->getRenderLayer(m.batch, m.segment), 0);
	}
	for (u32 absent : {1u, far})
	{
		EXPECT_EQ(Mesh->getSegmentCount(absent), 0u);
		EXPECT_EQ(Mesh->getBuffer(absent), nullptr);
		// The mesh must not take a reference to a buffer it has no place for. The count of 1
		// checked below is the one it holds for the real batch.
		Mesh->setBuffer(absent, Mesh->getBuffer(batch));
		EXPECT_EQ(Mesh->getBatchBoundingBox(absent), core::aabbox3df(-1, -1, -1, 1, 1, 1));
	}
	EXPECT_EQ(Mesh->getBuffer(batch)->getReferenceCount(), 1);
	EXPECT_EQ(Mesh->getRenderLayer(batch, 0), 4);
	EXPECT_EQ(trianglePositions(batch, 0), (std::vector<f32>{0, 1, 2}));
}

// Batches are taken in order while their vertex bytes fit what is left of the budget, and one that
// does not fit is passed over without ending the search. Of 100 bytes, batch 0 takes 60 and leaves
// 40, batch 1 needs 48 and is skipped, batch 2 takes 36. Index bytes do not count: with them,
// batches 0 and 2 would need 78 + 42 = 120.
TEST_F(BatchMeshSegmentsTest, HardwareTransferTakesWhatFitsTheBudgetAndSkipsDynamicBatches)
{
	const u32 vertexCounts[4] = {5, 4, 3, 2}; // 60, 48, 36 and 24 bytes
	for (u32 count : vertexCounts)
		addSegment(openBatch(), count);
	makeDynamic(3, 0);
	Mesh->sort(&Driver);

	Mesh->transferToHardwareBuffers(EHM_STATIC, 100);

	const bool transferred[4] = {true, false, true, false};
	for (u32 b = 0; b < 4; ++b)
	{
		// A null VertexStart marks a batch whose vertices are no longer held in main memory. Its
		// vertex count must stay, as the next check shows.
		EXPECT_EQ(Mesh->getBuffer(b)->getBuffers().VertexStart == nullptr, transferred[b]) << "batch " << b;
		EXPECT_EQ(Mesh->getBuffer(b)->getVertexCount(), vertexCounts[b]);
	}
	EXPECT_EQ(Mesh->getBuffer(0)->getHardwareMappingHint_Vertex(), EHM_STATIC);
}

// Once the vertices have left main memory, whatever needs to read or change them has to do nothing
// and say so where it can: getters give zero, a box passed in stays as it was, and a rewrite
// returns false.
TEST_F(BatchMeshSegmentsTest, TransferredBatchRefusesBoxesQuantisingAndRewrites)
{
	const u32 batch = openBatch();
	// Comes before any vertex is added, so the segment is stored with a normal, which the checks
	// below need.
	Mesh->getBuffer(batch)->commitMaterialChanges(0x13);
	addSegment(batch, 3);
	Mesh->sort(&Driver);
	// A budget of 0 sets no limit: the batch is transferred although it has vertices.
	Mesh->transferToHardwareBuffers(EHM_STATIC, 0);
	ASSERT_EQ(Mesh->getBuffer(batch)->getBuffers().VertexStart, nullptr);

	const CBatchBuffer* buffer = Mesh->getBuffer(batch);
	// The component pointer is still not null although there is no memory behind it. A null check
	// on it alone would therefore not keep getNormal from reading through it.
	ASSERT_NE(buffer->Vertices.Normal, nullptr);
	EXPECT_EQ(buffer->getNormal(2), core::vector3df(0, 0, 0));
	EXPECT_EQ(buffer->getTCoords(2, 0), core::vector2df(0, 0));
	core::aabbox3df box(1, 2, 3, 4, 5, 6);
	Mesh->getSegmentBoundingBox(batch, 0, box);
	EXPECT_EQ(box, core::aabbox3df(1, 2, 3, 4, 5, 6));
	Mesh->quantizeComponents(true, true);
	Mesh->updateBoundingBox();
	EXPECT_EQ(Mesh->getBuffer(batch)->getBuffers().VertexStart, nullptr);
	CMeshBuffer<video::S3DVertex>* content = makeContent(3);
	EXPECT_FALSE(Mesh->updateSegmentContent(batch, 0, content, 1, false, false));
	content->drop();
	// A second transfer must pass over the batch and not count its vertices as gone.
	Mesh->transferToHardwareBuffers(EHM_STATIC, 0);
	EXPECT_EQ(Mesh->getBuffer(batch)->getVertexCount(), 3u);
}

// One dynamic segment keeps its whole batch in floats, as the component type belongs to the buffer
// and not to a segment. The static batch beside it becomes shorts.
TEST_F(BatchMeshSegmentsTest, QuantisingLeavesBatchesWithDynamicSegmentsInFloats)
{
	addSegment(openBatch(), 3);
	addSegment(openBatch(), 3);
	makeDynamic(1, 0);
	Mesh->sort(&Driver);

	Mesh->quantizeComponents(false, true);

	EXPECT_EQ(Mesh->getBuffer(0)->Vertices.PositionType, video::S3DVertexComponentArrays::ECT_SHORT);
	EXPECT_EQ(Mesh->getBuffer(1)->Vertices.PositionType, video::S3DVertexComponentArrays::ECT_FLOAT);
}

// Batches 1 and 2 both suit a solid material, and the lower index wins. The transparent batch 0 is
// passed over, and a type that no batch has gives null.
TEST_F(BatchMeshSegmentsTest, MaterialSearchFindsTheFirstBatchCompatibleBuffer)
{
	addSegment(openBatch(video::EMT_TRANSPARENT_ALPHA_CHANNEL), 3);
	addSegment(openBatch(), 3);
	addSegment(openBatch(), 3);
	video::SMaterial solid;
	solid.setMaterialType(video::EMT_SOLID);
	EXPECT_EQ(Mesh->getMeshBuffer(solid), Mesh->getBuffer(1));
	solid.setMaterialType(video::EMT_LIGHTMAP);
	EXPECT_EQ(Mesh->getMeshBuffer(solid), nullptr);
}

// The mesh knows the dynamic source through its segment but the static one only through its
// binding. Both bindings have to lose their list, whether the mesh is cleared or destroyed, or
// they would go on naming batches that are gone.
TEST_F(BatchMeshSegmentsTest, ClearAndDestructionResetEveryBindingNamingTheMesh)
{
	const u32 batch = openBatch();
	addSegment(batch, 3);
	addSegment(batch, 3);
	IMeshBuffer* dynamic = makeDynamic(batch, 0);
	CMeshBuffer<video::S3DVertex> staticSource;
	bindToSegment(&staticSource, Mesh, batch, 1);

	Mesh->clear();
	EXPECT_EQ(bindingOf(dynamic)->getBatchList(), nullptr);
	EXPECT_EQ(bindingOf(&staticSource)->getBatchList(), nullptr);
	EXPECT_EQ(Mesh->getBatchCount(), 0u);

	addSegment(openBatch(), 3);
	bindToSegment(dynamic, Mesh, 0, 0);
	bindToSegment(&staticSource, Mesh, 0, 0);
	Mesh->drop();
	// The fixture's destructor drops Mesh, so it needs a live one again.
	Mesh = new TestMesh();
	EXPECT_EQ(bindingOf(dynamic)->getBatchList(), nullptr);
	EXPECT_EQ(bindingOf(&staticSource)->getBatchList(), nullptr);
}

// The segment does not keep its source alive. When the source goes, the segment loses both the
// source and its box, so the next refresh uses the static segment alone.
TEST_F(BatchMeshSegmentsTest, SourceBufferThatDiesFirstIsForgotten)
{
	const u32 batch = openBatch();
	addSegment(batch, 3);
	addSegment(batch, 3);
	IMeshBuffer* source = makeDynamic(batch, 1, core::aabbox3df(0, 0, 0, 9, 9, 9));
	Mesh->sort(&Driver);
	// Takes the source off the fixture's list first, as TearDown would otherwise drop it a second
	// time.
	Sources.clear();
	source->drop();

	EXPECT_EQ(Mesh->segmentAt(batch, 1).getSourceBuffer(), nullptr);
	EXPECT_EQ(Mesh->segmentAt(batch, 1).getBoundingBox(), nullptr);
	++os::Timer::TickCount;
	EXPECT_EQ(Mesh->getBoundingBox(), core::aabbox3df(0, 0, 0, 2, 2, 0));
}

// A binding names one list at a time, so binding the source to another mesh also makes the old
// segment forget it. Dropping that other mesh then clears the binding.
TEST_F(BatchMeshSegmentsTest, SourceCompiledIntoAnotherListLeavesThisOne)
{
	const u32 batch = openBatch();
	addSegment(batch, 3);
	IMeshBuffer* source = makeDynamic(batch, 0);
	TestMesh* other = new TestMesh();
	bindToSegment(source, other, 0, 0);

	EXPECT_EQ(Mesh->segmentAt(batch, 0).getSourceBuffer(), nullptr);
	other->drop();
	EXPECT_EQ(bindingOf(source)->getBatchList(), nullptr);
}
} // namespace
} // namespace test
} // namespace scene
} // namespace zaz
