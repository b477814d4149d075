// CMeshBuffer<T>: appending, boxes, texture coordinate sets, hints, counters and the
// driver binding's life.
#include "../LogCapture.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zaz;
using namespace zaz::scene;
using zaz::test::indicesOf;
using zaz::test::StandardBuffer;
using zaz::test::vertexAt;

namespace
{
// One triangle over the first three vertices of whatever is appended, so the offset added to its
// indices is easy to read off.
const u16 Triangle[3] = {0, 1, 2};

// Edges are compared exactly, which works because the tests use small whole coordinates that a
// float holds without rounding.
void expectBox(const core::aabbox3df& box, core::vector3df min, core::vector3df max)
{
	EXPECT_EQ(box.MinEdge, min);
	EXPECT_EQ(box.MaxEdge, max);
}
} // namespace

TEST(MeshBufferAppend, WidensTheConstructedBoxAndOffsetsLaterIndices)
{
	StandardBuffer* b = new StandardBuffer();
	expectBox(b->getBoundingBox(), {-1, -1, -1}, {1, 1, 1});
	const video::S3DVertex v[3] = {vertexAt(5, 5, 5), vertexAt(6, 5, 5), vertexAt(5, 7, 5)};
	b->append(v, 3, Triangle, 3);
	// The box is widened from the one the constructor set, not started from the vertices: the
	// lower edge stays at -1 although no vertex lies below 5. It fits the vertices closely only
	// after recalculateBoundingBox.
	expectBox(b->getBoundingBox(), {-1, -1, -1}, {6, 7, 5});
	EXPECT_EQ(indicesOf(*b), (std::vector<u16>{0, 1, 2}));
	// Three vertices are present by now, so 0, 1, 2 are stored as 3, 4, 5.
	b->append(v, 3, Triangle, 3);
	EXPECT_EQ(indicesOf(*b), (std::vector<u16>{0, 1, 2, 3, 4, 5}));
	EXPECT_EQ(b->getVertexCount(), 6u);
	EXPECT_EQ(b->getChangedID_Vertex(), 1u) << "append leaves the counters";
	b->recalculateBoundingBox();
	expectBox(b->getBoundingBox(), {5, 5, 5}, {6, 7, 5});
	b->drop();
}

TEST(MeshBufferAppend, ItsOwnVertexArrayAppendsNothing)
{
	StandardBuffer* b = new StandardBuffer();
	const video::S3DVertex v[3] = {vertexAt(1, 0, 0), vertexAt(2, 0, 0), vertexAt(3, 0, 0)};
	b->append(v, 3, Triangle, 3);
	// The source is the very array that would have to grow, and growing may move it while it is
	// being read.
	b->append(b->getVertices(), 3, Triangle, 3);
	EXPECT_EQ(b->getVertexCount(), 3u);
	EXPECT_EQ(indicesOf(*b), (std::vector<u16>{0, 1, 2})) << "not even the indices";
	b->drop();
}

TEST(MeshBufferAppend, IndicesAreOffsetAndCutToSixteenBitsUnchecked)
{
	// The producer keeps a buffer within what 16-bit indices reach: append checks nothing.
	test::LogCapture log;
	StandardBuffer* b = new StandardBuffer();
	std::vector<video::S3DVertex> many(65535, vertexAt(0, 0, 0));
	// With an index count of 0 the index pointer may be null. The 65535 vertices bring the next
	// offset to the highest value that 16 bits hold.
	b->append(many.data(), 65535, nullptr, 0);
	const video::S3DVertex two[2] = {vertexAt(1, 1, 1), vertexAt(2, 2, 2)};
	const u16 pair[2] = {0, 1};
	b->append(two, 2, pair, 2);
	EXPECT_EQ(b->getVertexCount(), 65537u);
	EXPECT_EQ(indicesOf(*b), (std::vector<u16>{65535, 0})) << "65535 + 1 is cut to 16 bits";

	StandardBuffer* c = new StandardBuffer();
	const u16 past[3] = {0, 1, 5};
	// Index 5 names no vertex of this buffer, which has two, and is stored as given.
	c->append(two, 2, past, 3);
	EXPECT_EQ(c->getVertexCount(), 2u);
	EXPECT_EQ(indicesOf(*c), (std::vector<u16>{0, 1, 5}));
	EXPECT_TRUE(log.Lines.empty());
	b->drop();
	c->drop();
}

TEST(MeshBufferAppend, AnotherBufferAppendsNothing)
{
	StandardBuffer* a = test::makeBuffer({vertexAt(0, 0, 0), vertexAt(1, 0, 0), vertexAt(0, 1, 0)}, {0, 1, 2});
	StandardBuffer* b = test::makeBuffer({vertexAt(4, 4, 4), vertexAt(5, 4, 4), vertexAt(4, 5, 4)}, {2, 1, 0});
	a->append(b);
	a->append(static_cast<const IMeshBuffer*>(nullptr));
	EXPECT_EQ(a->getVertexCount(), 3u);
	EXPECT_EQ(indicesOf(*a), (std::vector<u16>{0, 1, 2}));
	// The box would reach to 5 had any of the other buffer's vertices been taken over.
	expectBox(a->getBoundingBox(), {0, 0, 0}, {1, 1, 0});
	a->drop();
	b->drop();
}

TEST(MeshBuffer, TextureCoordinateSets)
{
	CMeshBuffer<video::S3DVertex2TCoords>* two = new CMeshBuffer<video::S3DVertex2TCoords>();
	// The second set is given values of its own, so the checks below can tell which set an answer
	// came from.
	video::S3DVertex2TCoords v(vertexAt(0, 0, 0, 0.25f, 0.5f));
	v.TCoords2.set(0.75f, 1.f);
	two->Vertices.push_back(v);
	EXPECT_EQ(two->getTCoords(0, 0), core::vector2d<f32>(0.25f, 0.5f));
	EXPECT_EQ(two->getTCoords(0, 1), core::vector2d<f32>(0.25f, 0.5f)) << "the second set is reached through the vertices";

	StandardBuffer* one = test::makeBuffer({vertexAt(0, 0, 0, 0.25f, 0.5f)}, {});
	EXPECT_EQ(one->getTCoords(0, 1), core::vector2d<f32>(0.25f, 0.5f)) << "one set answers for both";
	two->drop();
	one->drop();
}

TEST(MeshBuffer, EmptyBufferRecalculatesToTheZeroBox)
{
	StandardBuffer* b = new StandardBuffer();
	b->recalculateBoundingBox();
	// With no vertices the constructed box of -1 to 1 collapses to the origin.
	expectBox(b->getBoundingBox(), {0, 0, 0}, {0, 0, 0});
	EXPECT_EQ(b->getPrimitiveType(), EPT_TRIANGLES);
	EXPECT_EQ(b->getIndexType(), video::EIT_16BIT);
	EXPECT_EQ(b->getVertexType(), video::EVT_STANDARD);
	EXPECT_EQ(b->getVertexIndexEnd(), 0u);
	b->drop();
}

TEST(MeshBuffer, HintsAndChangeCountersByBufferType)
{
	struct Case
	{
		u32 bufferType;
		E_HARDWARE_MAPPING vertexHint, indexHint;
		u32 vertexId, indexId;
	};
	// Both counters start at 1. Type 7 has the bits of 1 and 2 set and still changes nothing, so
	// the types are matched as whole values and not tested bit by bit.
	const Case cases[] = {
	    {0, EHM_NEVER, EHM_NEVER, 1, 1},
	    {1, EHM_STATIC, EHM_NEVER, 2, 1},
	    {2, EHM_NEVER, EHM_STATIC, 1, 2},
	    {3, EHM_STATIC, EHM_STATIC, 2, 2},
	    {7, EHM_NEVER, EHM_NEVER, 1, 1},
	};
	for (const Case& c : cases)
	{
		StandardBuffer* b = new StandardBuffer();
		b->setHardwareMappingHint(EHM_STATIC, static_cast<E_BUFFER_TYPE>(c.bufferType));
		b->setDirty(static_cast<E_BUFFER_TYPE>(c.bufferType));
		EXPECT_EQ(b->getHardwareMappingHint_Vertex(), c.vertexHint) << c.bufferType;
		EXPECT_EQ(b->getHardwareMappingHint_Index(), c.indexHint) << c.bufferType;
		EXPECT_EQ(b->getChangedID_Vertex(), c.vertexId) << c.bufferType;
		EXPECT_EQ(b->getChangedID_Index(), c.indexId) << c.bufferType;
		b->drop();
	}
}

namespace
{
// What the binding lived through is kept outside it, so that it can still be read after the buffer
// has destroyed the binding.
struct SBindingLife
{
	int onDeleteCalls = 0;
	int destructions = 0;
	u32 vertexCountSeenAtOnDelete = 0;
};

// The binding keeps a plain reference to its buffer and reads it in onDelete, so that call must
// come while the buffer's vertices still exist.
class CRecordingBinding : public video::IDriverBinding
{
public:
	CRecordingBinding(SBindingLife& life, const IMeshBuffer& owner) : Life(life), Owner(owner) {}
	~CRecordingBinding() override { ++Life.destructions; }
	video::E_DRIVER_TYPE getDriverType() const override { return video::EDT_NULL; }
	void onDelete() override
	{
		++Life.onDeleteCalls;
		Life.vertexCountSeenAtOnDelete = Owner.getVertexCount();
	}

private:
	SBindingLife& Life;
	const IMeshBuffer& Owner;
};
} // namespace

TEST(MeshBuffer, DriverBindingHearsOfDeletionWhileTheBufferIsWhole)
{
	SBindingLife life;
	StandardBuffer* b = test::makeBuffer({vertexAt(0, 0, 0), vertexAt(1, 0, 0)}, {});
	EXPECT_FALSE(b->isDynamic());
	// getDriverBinding returns a reference to the buffer's own pointer, so assigning to it
	// attaches the binding. From here on the buffer owns it and the test must not delete it.
	b->getDriverBinding() = new CRecordingBinding(life, *b);
	// The second reference shows that a drop which is not the last one leaves the binding alone.
	b->grab();
	b->drop();
	EXPECT_EQ(life.onDeleteCalls, 0);
	b->drop();
	EXPECT_EQ(life.onDeleteCalls, 1);
	// A count of 2 shows that the notice came before the vertices were released, and the next line
	// that the binding was destroyed exactly once.
	EXPECT_EQ(life.vertexCountSeenAtOnDelete, 2u);
	EXPECT_EQ(life.destructions, 1);
}
