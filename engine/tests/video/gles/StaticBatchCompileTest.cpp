// The driver's compile mode on the real OpenGL ES driver: draws become batches and segments of a batch mesh,
// baked with their world transforms; material changes end batches; what a batch cannot hold is dropped; the
// driver's storage and options come back afterwards.
#include "GLESDriverTestSupport.h"

#include "CBatchListCompileData.h"
#include "CBatchMesh.h"
#include "CMeshBuffer.h"
#include "../../LogCapture.h"

#include <vector>

namespace zaz
{
namespace test
{
namespace
{
using Mesh = scene::CBatchMesh<scene::SBoundedSegment>;

//! A square of size s with its lower-left corner at (x, y) in clip space, as two triangles.
scene::CMeshBuffer<video::S3DVertex>* makeSquare(f32 x, f32 y, f32 s, const video::SMaterial& material)
{
	// The caller owns the returned buffer and must drop it. Corners run anticlockwise from the
	// lower left, so the index pattern 0, 1, 2, 0, 2, 3 splits the square along the diagonal from
	// corner 0 to corner 2.
	auto* square = new scene::CMeshBuffer<video::S3DVertex>();
	const f32 corners[4][2] = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}};
	for (const auto& c : corners)
		square->Vertices.push_back(video::S3DVertex(c[0], c[1], 0.f, 0.f, 0.f, -1.f,
		                                            video::SColor(255, 255, 255, 255), 0.f, 0.f));
	for (u16 index : {0, 1, 2, 0, 2, 3})
		square->Indices.push_back(index);
	square->Material = material;
	// The box is computed from the vertices, so this has to follow the loop that adds them.
	square->recalculateBoundingBox();
	return square;
}

// The fixture supplies three squares, a batch mesh and an open, black frame. Tests wrap drawSquare
// calls between beginCompile and endCompile, then inspect the batches, segments and bindings that
// the draws left behind. Squares 0 and 1 share a material and square 2 has another, so the order
// of the draws decides how many batches result.
class StaticBatchCompile : public GLESDriverTest
{
protected:
	void SetUp() override
	{
		GLESDriverTest::SetUp();
		Driver->beginScene();
		clearTo(video::SColor(255, 0, 0, 0));
		// Without lighting the white vertex colours reach the screen as they are. The names Red
		// and Green only tell the two materials apart; both draw white squares.
		Red.setFlag(video::EMF_LIGHTING, false);
		Red.setMaterialType(video::EMT_SOLID);
		Green = Red;
		Green.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
		Squares = {makeSquare(-0.9f, -0.9f, 0.3f, Red), makeSquare(0.f, 0.f, 0.2f, Red),
		           makeSquare(-0.5f, 0.5f, 0.2f, Green)};
	}

	void TearDown() override
	{
		// The batch mesh and the squares are dropped before the base fixture tears the driver
		// down, so their bindings do not outlive it.
		BatchMesh->drop();
		for (auto* square : Squares)
			square->drop();
		if (Driver)
			Driver->endScene();
		GLESDriverTest::TearDown();
	}

	//! Draws square i with its material, moved by offset.
	void drawSquare(u32 i, const core::vector3df& offset)
	{
		// The transform has to be set before the draw, because a compile bakes it into the
		// vertices. It also stays set afterwards, which matters to a test that draws baked
		// vertices next.
		core::matrix4 world;
		world.setTranslation(offset);
		Driver->setTransform(video::ETS_WORLD, world);
		Driver->setMaterial(Squares[i]->Material);
		Driver->drawMeshBuffer(Squares[i]);
	}

	//! The three squares, the first two red (one batch) and the third of another material.
	void compileThreeSquares(u32 vertexBytes = 4096, u32 indexBytes = 1024)
	{
		// The compile data lives on the stack, so the compile has to end before this function
		// returns.
		video::CBatchListCompileData data(BatchMesh, vertexBytes, indexBytes);
		Driver->beginCompile(&data);
		drawSquare(0, core::vector3df(0.1f, 0, 0));
		drawSquare(1, core::vector3df(0, 0.2f, 0));
		drawSquare(2, core::vector3df(0, 0, 0));
		Driver->endCompile();
	}

	// Ranges exclude their end: a segment with vertices 4 to 8 holds vertices 4, 5, 6 and 7.
	void expectSegment(u32 batch, u32 segment, u16 vStart, u16 vEnd, u32 iStart, u32 iEnd)
	{
		u16 v0, v1;
		u32 i0, i1;
		BatchMesh->getSegmentVertexRange(batch, segment, v0, v1);
		BatchMesh->getSegmentIndexRange(batch, segment, i0, i1);
		EXPECT_EQ(v0, vStart);
		EXPECT_EQ(v1, vEnd);
		EXPECT_EQ(i0, iStart);
		EXPECT_EQ(i1, iEnd);
	}

	static video::IBatchBinding* bindingOf(const scene::IMeshBuffer* buffer)
	{
		// The cast yields null both for a buffer without a binding and for one whose binding is of
		// another kind, so null means "not in a batch".
		return dynamic_cast<video::IBatchBinding*>(buffer->getDriverBinding());
	}

	std::vector<uint8_t> copyFrame()
	{
		// The pixels are copied, 320 x 480 x 4 = 614400 bytes, so that a picture can be kept while
		// another is drawn and read.
		const uint8_t* bytes = frame();
		return std::vector<uint8_t>(bytes, bytes + 320 * 480 * 4);
	}

	video::SMaterial Red, Green;
	std::vector<scene::CMeshBuffer<video::S3DVertex>*> Squares;
	// Created along with the fixture object, which GoogleTest makes anew for each test, so every
	// test starts with an empty batch mesh.
	Mesh* BatchMesh = new Mesh();
};

TEST_F(StaticBatchCompile, DrawsBecomeBatchesPerMaterialWithRebasedIndicesAndBakedVertices)
{
	compileThreeSquares();

	ASSERT_EQ(BatchMesh->getBatchCount(), 2u);
	ASSERT_EQ(BatchMesh->getSegmentCount(0), 2u);
	ASSERT_EQ(BatchMesh->getSegmentCount(1), 1u);
	expectSegment(0, 0, 0, 4, 0, 6);
	expectSegment(0, 1, 4, 8, 6, 12);
	expectSegment(1, 0, 0, 4, 0, 6);
	const scene::CBatchBuffer* red = BatchMesh->getBuffer(0);
	ASSERT_NE(red, nullptr);
	EXPECT_EQ(red->getVertexCount(), 8u);
	EXPECT_EQ(red->getIndexCount(), 12u);
	// The second square's indices are raised by the four vertices in front of it, so its 0, 2, 3
	// becomes 4, 6, 7.
	const u16 expected[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
	EXPECT_EQ(std::vector<u16>(red->getIndices(), red->getIndices() + 12), std::vector<u16>(expected, expected + 12));
	// Square 0 starts at x = -0.9 and was moved by 0.1. Vertex 6 is corner 2 of square 1: (0.2,
	// 0.2) raised by 0.2 gives (0.2, 0.4).
	EXPECT_EQ(red->getPosition(0), core::vector3df(-0.8f, -0.9f, 0));
	EXPECT_EQ(red->getPosition(6), core::vector3df(0.2f, 0.4f, 0));
	EXPECT_EQ(BatchMesh->getBuffer(1)->Material.MaterialType, video::EMT_TRANSPARENT_VERTEX_ALPHA);
	// The copies carry exactly their content.
	EXPECT_EQ(red->getVertexCapacityBytes(), 8 * red->getVertexSize());

	// Each source buffer's binding records where its draw ended up, as batch list, batch and
	// segment.
	EXPECT_EQ(bindingOf(Squares[1])->getBatchList(), BatchMesh);
	EXPECT_EQ(bindingOf(Squares[1])->getSegment(), 1u);
	EXPECT_EQ(bindingOf(Squares[2])->getBatch(), 1u);
}

TEST_F(StaticBatchCompile, ReturningToAMaterialStartsAnotherBatch)
{
	video::CBatchListCompileData data(BatchMesh, 4096, 1024);
	Driver->beginCompile(&data);
	// Squares 0 and 1 share a material, but square 2 comes between them. Batches keep the order of
	// the draws and are not merged across it, so three result instead of two.
	drawSquare(0, core::vector3df());
	drawSquare(2, core::vector3df());
	drawSquare(1, core::vector3df());
	Driver->endCompile();

	ASSERT_EQ(BatchMesh->getBatchCount(), 3u);
	for (u32 b = 0; b < 3; ++b)
		EXPECT_EQ(BatchMesh->getSegmentCount(b), 1u);
	EXPECT_EQ(BatchMesh->getBuffer(2)->Material.MaterialType, video::EMT_SOLID);
}

TEST_F(StaticBatchCompile, FullStorageEndsTheBatchAndTheSameMaterialGoesOn)
{
	// Room for six vertices: the second red square starts a new batch.
	Driver->setMaterial(Red);
	// The first square takes four of the six vertices and the second would need eight in all. The
	// batches are therefore one for each red square and one for the third square's material.
	compileThreeSquares(6 * Driver->getBatchBuffer()->getVertexSize(), 1024);

	ASSERT_EQ(BatchMesh->getBatchCount(), 3u);
	EXPECT_EQ(BatchMesh->getBuffer(0)->Material.MaterialType, video::EMT_SOLID);
	EXPECT_EQ(BatchMesh->getBuffer(1)->Material.MaterialType, video::EMT_SOLID);
	// Numbering starts again at 0 in the new batch, although the material did not change.
	expectSegment(1, 0, 0, 4, 0, 6);
}

TEST_F(StaticBatchCompile, WhatABatchCannotHoldIsNeitherRecordedNorDrawn)
{
	std::vector<video::S3DVertex> vertices(Squares[0]->Vertices.pointer(), Squares[0]->Vertices.pointer() + 4);
	const u16 lines[4] = {0, 1, 2, 3};
	const u32 wideTriangle[3] = {0, 1, 2};
	video::CBatchListCompileData data(BatchMesh, 4096, 1024);
	Driver->setMaterial(Red);
	Driver->beginCompile(&data);
	// Reset after beginCompile, so the counts cover the three draws and endCompile. A refused draw
	// must not fall through to OpenGL either.
	video::CGLCallRecorder::reset();
	Driver->drawVertexPrimitiveList(vertices.data(), lines, 0, 4, 2, video::EVT_STANDARD, scene::EPT_LINES,
	                                video::EIT_16BIT, nullptr);
	Driver->drawVertexPrimitiveList(vertices.data(), lines, 0, 4, 4, video::EVT_STANDARD, scene::EPT_POINTS,
	                                video::EIT_16BIT, nullptr);
	Driver->drawVertexPrimitiveList(vertices.data(), wideTriangle, 0, 3, 1, video::EVT_STANDARD,
	                                scene::EPT_TRIANGLES, video::EIT_32BIT, nullptr);
	Driver->endCompile();

	// Not even an empty batch is left behind when every draw is refused.
	EXPECT_EQ(BatchMesh->getBatchCount(), 0u);
	EXPECT_EQ(calls(video::CGLCallRecorder::EGC_DrawElements), 0u);
	EXPECT_EQ(calls(video::CGLCallRecorder::EGC_DrawArrays), 0u);
}

TEST_F(StaticBatchCompile, DrawsLeftOutOfTheCompileAreDroppedSilently)
{
	std::vector<video::S3DVertex> vertices(Squares[0]->Vertices.pointer(), Squares[0]->Vertices.pointer() + 4);
	const u16 indices[6] = {0, 1, 2, 0, 2, 3};
	const u32 wideIndices[3] = {0, 1, 2};
	video::CBatchListCompileData data(BatchMesh, 4096, 1024);
	Driver->setMaterial(Red);
	Driver->beginCompile(&data);
	// Capturing starts after beginCompile, so only messages from the draws and from endCompile
	// count.
	LogCapture log;
	Driver->drawVertexPrimitiveList(vertices.data(), indices, 0, 4, 2, video::EVT_STANDARD, scene::EPT_TRIANGLES,
	                                video::EIT_16BIT, nullptr);
	Driver->drawVertexPrimitiveList(vertices.data(), indices, 0, 4, 3, video::EVT_STANDARD, scene::EPT_LINES,
	                                video::EIT_16BIT, nullptr);
	Driver->drawVertexPrimitiveList(vertices.data(), wideIndices, 0, 3, 1, video::EVT_STANDARD,
	                                scene::EPT_TRIANGLES, video::EIT_32BIT, nullptr);
	Driver->endCompile();
	// The streamed text is evaluated only when the check fails, that is when there is a first
	// line, so front() is not called on an empty list.
	EXPECT_TRUE(log.Lines.empty()) << log.Lines.front();
	ASSERT_EQ(BatchMesh->getBatchCount(), 1u);
	EXPECT_EQ(BatchMesh->getSegmentCount(0), 1u) << "only the batchable draw is recorded";
}

TEST_F(StaticBatchCompile, MeshBuffersPastSixteenBitVerticesAreDroppedAndOddIndexCountsKeepWholeTriangles)
{
	// 65536 vertices: more than a batch's 16-bit vertex numbers address, however few the indices use.
	scene::CMeshBuffer<video::S3DVertex> huge;
	// Segment ranges report their ends as u16, and an excluded end of 65536 would wrap to 0. Only
	// the first four vertices are filled in, which is enough for the indices used.
	huge.Vertices.set_used(65536);
	for (u32 v = 0; v < 4; ++v)
		huge.Vertices[v] = Squares[0]->Vertices[v];
	for (u16 index : {0, 1, 2})
		huge.Indices.push_back(index);
	// Seven indices: two whole triangles and one index over.
	scene::CMeshBuffer<video::S3DVertex> odd;
	for (u32 v = 0; v < 4; ++v)
		odd.Vertices.push_back(Squares[1]->Vertices[v]);
	for (u16 index : {0, 1, 2, 0, 2, 3, 1})
		odd.Indices.push_back(index);
	// Vertex storage is 65536 x 44 = 2883584 bytes here instead of the 4096 used elsewhere, so the
	// huge buffer is not turned away by that small storage.
	video::CBatchListCompileData data(BatchMesh, 65536 * 44, 1024);
	Driver->setMaterial(Red);
	Driver->beginCompile(&data);
	Driver->drawMeshBuffer(&huge);
	Driver->drawMeshBuffer(&odd);
	Driver->endCompile();

	ASSERT_EQ(BatchMesh->getBatchCount(), 1u);
	ASSERT_EQ(BatchMesh->getSegmentCount(0), 1u);
	// Seven indices divided by three give two triangles, so six indices are recorded and the last
	// one is left out.
	expectSegment(0, 0, 0, 4, 0, 6);
	EXPECT_EQ(BatchMesh->getBuffer(0)->getIndexCount(), 6u);
	EXPECT_EQ(BatchMesh->getBuffer(0)->getVertexCount(), 4u);
	EXPECT_EQ(bindingOf(&huge), nullptr);
}

TEST_F(StaticBatchCompile, StorageAndBatchingComeBackAfterTheCompile)
{
	Driver->setOption(video::EVDO_BATCHING, false);
	// The capacities are read before the compile, which works with storage sizes of its own, and
	// must be the same after it.
	const u32 vertexBytes = Driver->getBatchBuffer()->getVertexCapacityBytes();
	const u32 indexBytes = Driver->getBatchBuffer()->getIndexCapacityBytes();

	compileThreeSquares(100000, 20000);

	EXPECT_FALSE(Driver->getOption(video::EVDO_BATCHING));
	EXPECT_FALSE(Driver->isCompiling());
	EXPECT_EQ(Driver->getBatchBuffer()->getVertexCapacityBytes(), vertexBytes);
	EXPECT_EQ(Driver->getBatchBuffer()->getIndexCapacityBytes(), indexBytes);
	EXPECT_EQ(Driver->getBatchBuffer()->getIndexCount(), 0u);
	// Drawing works as before: the square lands on the screen.
	clearTo(video::SColor(255, 0, 0, 0));
	drawSquare(1, core::vector3df());
	frame();
	// Square 1 spans 0 to 0.2 on both axes, so its centre is (0.1, 0.1). On 320 x 480 that is x =
	// 1.1 / 2 x 320 = 176 and, counted from the top, y = 0.9 / 2 x 480 = 216.
	EXPECT_GT(pixel(176, 216).R, 200);
}

TEST_F(StaticBatchCompile, BatchingCannotBeSwitchedOffDuringACompile)
{
	video::CBatchListCompileData data(BatchMesh, 4096, 1024);
	Driver->beginCompile(&data);
	drawSquare(0, core::vector3df());
	// The option stays on, but the request still closes the current batch. Without it, two squares
	// of the same material would share one batch as two segments.
	Driver->setOption(video::EVDO_BATCHING, false);
	EXPECT_TRUE(Driver->getOption(video::EVDO_BATCHING));
	drawSquare(1, core::vector3df());
	Driver->endCompile();
	// Both draws were recorded: the first batch ended at the switch, the second draw began another.
	ASSERT_EQ(BatchMesh->getBatchCount(), 2u);
	EXPECT_EQ(BatchMesh->getSegmentCount(1), 1u);
}

TEST_F(StaticBatchCompile, CompileOutsideAFrameLeavesNoFrameStorage)
{
	Driver->endScene();
	compileThreeSquares();
	EXPECT_EQ(BatchMesh->getBatchCount(), 2u);
	// With no frame open there was no frame storage to bring back, so the capacity must be 0 and
	// not that of the compile.
	EXPECT_EQ(Driver->getBatchBuffer()->getVertexCapacityBytes(), 0u);
	// Opens a frame again to match the endScene in TearDown.
	Driver->beginScene();
}

TEST_F(StaticBatchCompile, CompileIsRefusedWithoutABatchList)
{
	video::CBatchListCompileData none(nullptr, 4096, 1024);
	// Missing compile data and data without a batch list are both turned away. No endCompile
	// follows, since no compile began.
	Driver->beginCompile(nullptr);
	Driver->beginCompile(&none);
	EXPECT_FALSE(Driver->isCompiling());
}

TEST_F(StaticBatchCompile, ACompileBegunDuringAnotherTakesTheDrawsThatFollow)
{
	video::CBatchListCompileData data(BatchMesh, 4096, 1024);
	Mesh* other = new Mesh();
	video::CBatchListCompileData second(other, 4096, 1024);
	Driver->beginCompile(&data);
	drawSquare(0, core::vector3df());
	// Beginning the second compile closes the batch of the first into its own list.
	Driver->beginCompile(&second);
	drawSquare(1, core::vector3df());
	// One endCompile is enough for both: the first compile is not resumed once the second ends.
	Driver->endCompile();

	EXPECT_FALSE(Driver->isCompiling());
	// The first list keeps the batch the second compile closed; the draw after it went to the second list.
	ASSERT_EQ(BatchMesh->getBatchCount(), 1u);
	EXPECT_EQ(BatchMesh->getSegmentCount(0), 1u);
	ASSERT_EQ(other->getBatchCount(), 1u);
	ASSERT_EQ(other->getSegmentCount(0), 1u);
	// The square was drawn without an offset, so its baked vertex equals the source vertex.
	EXPECT_EQ(other->getBuffer(0)->getPosition(0), Squares[1]->Vertices[0].Pos);
	other->drop();
}

TEST_F(StaticBatchCompile, DynamicSourcesAreRecordedAndTheirProcessBufferPointsIntoTheBatch)
{
	// The flag has to be set before the compile, since recording decides whether a segment keeps a
	// pointer to its source buffer. Static sources leave null there.
	Squares[1]->setDynamic(true);
	compileThreeSquares();
	EXPECT_EQ(BatchMesh->segmentAt(0, 0).getSourceBuffer(), nullptr);
	EXPECT_EQ(BatchMesh->segmentAt(0, 1).getSourceBuffer(), Squares[1]);

	video::S3DVertexComponentArrays arrays;
	// The answer 5 comes with pointers into the batch itself, starting at the segment's first
	// vertex. Vertex 2 of the segment is therefore batch vertex 4 + 2 = 6, and a write shows there
	// at once, with no release call.
	EXPECT_EQ(Driver->getProcessBuffer(0, 4, 1, video::EPBT_BINDING, arrays, &Squares[1]->getDriverBinding(), true),
	          5u);
	*reinterpret_cast<core::vector3df*>(reinterpret_cast<u8*>(arrays.Position) + 2 * arrays.PositionStride) =
	    core::vector3df(7, 8, 9);
	EXPECT_EQ(BatchMesh->getBuffer(0)->getPosition(6), core::vector3df(7, 8, 9));
	// A temporary buffer is refused here with 16, the same answer as for other bindings that keep
	// their own data.
	EXPECT_EQ(Driver->getProcessBuffer(0, 4, 1, video::EPBT_TEMPORARY, arrays, &Squares[1]->getDriverBinding(), true),
	          16u);
	// A range larger than the segment would write over the next one: refused.
	EXPECT_EQ(Driver->getProcessBuffer(0, 5, 1, video::EPBT_BINDING, arrays, &Squares[1]->getDriverBinding(), true),
	          8u);
}

TEST_F(StaticBatchCompile, BakedBatchesDrawTheSamePictureAsTheDraws)
{
	drawSquare(0, core::vector3df(0.1f, 0, 0));
	drawSquare(1, core::vector3df(0, 0.2f, 0));
	drawSquare(2, core::vector3df(0, 0, 0));
	const std::vector<uint8_t> direct = copyFrame();

	compileThreeSquares();
	clearTo(video::SColor(255, 0, 0, 0));
	// The baked vertices already hold their world positions, so the world matrix must be the
	// identity or the squares would be moved twice.
	Driver->setTransform(video::ETS_WORLD, core::matrix4());
	for (u32 b = 0; b < BatchMesh->getBatchCount(); ++b)
	{
		Driver->setMaterial(BatchMesh->getBuffer(b)->Material);
		Driver->drawMeshBuffer(BatchMesh->getBuffer(b));
	}
	const std::vector<uint8_t> baked = copyFrame();

	// The pictures must agree in every byte, which relies on the same cleared background and the
	// same drawing order.
	EXPECT_TRUE(direct == baked);
	// Two empty pictures would also be equal, so one pixel is checked as well. Square 1 was raised
	// by 0.2, which puts its centre at y = 0.3, or 0.7 / 2 x 480 = 168 from the top.
	EXPECT_GT(pixel(176, 168).R, 200);
}
} // namespace
} // namespace test
} // namespace zaz
