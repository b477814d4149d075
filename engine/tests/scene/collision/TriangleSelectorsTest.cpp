// The mesh, bounding-box, meta and oct-tree selectors: vertex order, index widths, transformations, the
// room given, boxes that face out, combining selectors, and the oct tree against brute force.
#include "../../LogCapture.h"
#include "../MeshFixtures.h"
#include "../SceneTestSupport.h"
#include "CDynamicMeshBuffer.h"
#include "CMetaTriangleSelector.h"
#include "COctTreeTriangleSelector.h"
#include "CTriangleBBSelector.h"
#include "S3DVertexComponentArrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
using core::triangle3df;
using core::vector3df;

// The tests wrap small meshes or node boxes in triangle selectors and compare the triangles copied
// out with corners worked out by hand, or with a scan of the selector's full list. A node gets its
// place first, then the selector is built on it, then a query fills a caller's array and reports a
// count. Corner order matters throughout, since it decides which way a triangle faces in collision
// queries. Selectors and meshes obtained as pointers are dropped at the end of each test, while
// selectors built on the stack are not.
class TriangleSelectors : public ::testing::Test, protected SceneFixture
{
protected:
	//! An empty node placed at position, turned by the Euler angles (radians) and scaled, its matrix current.
	scene::ISceneNode* placedNode(const vector3df& position, const vector3df& rotation = vector3df(0, 0, 0),
	                              const vector3df& scale = vector3df(1, 1, 1))
	{
		scene::ISceneNode* node = Smgr->addEmptySceneNode();
		node->setPosition(position);
		node->setRotation(scene::ISceneNode::quaternionFromEulerRadians(rotation));
		node->setScale(scale);
		node->updateAbsolutePosition(false);
		return node;
	}

	static std::vector<triangle3df> all(const scene::ITriangleSelector& selector, s32 room,
	                                    const core::matrix4* transform = nullptr)
	{
		// One slot more than the room, so data() points at real storage even for a room of 0 or
		// less; a room of 5 gives 6 slots.
		std::vector<triangle3df> out(size_t(room > 0 ? room : 0) + 1);
		// Starts at -1 so that a selector which never writes the count ends up as an empty list,
		// through the clamp below. Without that clamp, -1 converted to size_t would ask for an
		// enormous vector.
		s32 count = -1;
		selector.getTriangles(out.data(), room, count, transform);
		out.resize(size_t(count < 0 ? 0 : count));
		return out;
	}
};

// Corners are compared position by position, so the same triangle starting from another corner, or
// wound the other way, fails.
void expectTriangle(const triangle3df& actual, const triangle3df& expected)
{
	expectNear(actual.pointA, expected.pointA, "A");
	expectNear(actual.pointB, expected.pointB, "B");
	expectNear(actual.pointC, expected.pointC, "C");
}

//! The front of a stored triangle as the collision queries take it.
vector3df collisionFront(const triangle3df& t)
{
	// The factors are swapped against the usual (B - A) x (C - A), which negates the normal. For A
	// (1, 0, 0), B (0, 0, 1), C (0, 0, 0) this is (-1, 0, 0) x (-1, 0, 1) = (0, 1, 0), so the
	// reversed order still faces up.
	return (t.pointC - t.pointA).crossProduct(t.pointB - t.pointA);
}

TEST_F(TriangleSelectors, MeshSelectorStoresEachTriangleReversedSoItsFrontIsTheMeshFront)
{
	// Counter-clockwise seen from +Y: its front faces up.
	scene::SMesh* mesh = makeMesh({makeBuffer({vertexAt(0, 0, 0), vertexAt(0, 0, 1), vertexAt(1, 0, 0)}, {0, 1, 2})});
	scene::ITriangleSelector* selector = Smgr->createTriangleSelector(mesh, placedNode(vector3df(0, 0, 0)));
	// The room exceeds the single triangle, so the size shows that the count follows the triangles
	// written and not the room.
	const std::vector<triangle3df> got = all(*selector, 5);
	ASSERT_EQ(got.size(), 1u);
	expectTriangle(got[0], triangle3df(vector3df(1, 0, 0), vector3df(0, 0, 1), vector3df(0, 0, 0)));
	EXPECT_GT(collisionFront(got[0]).Y, 0.0f);
	selector->drop();
	mesh->drop();
}

TEST_F(TriangleSelectors, NodeTransformationAppliesFirstThenTheArgument)
{
	scene::SMesh* mesh = makeMesh({makeBuffer({vertexAt(1, 0, 0), vertexAt(0, 3, 0), vertexAt(0, 0, 5)}, {0, 1, 2})});
	scene::ITriangleSelector* selector = Smgr->createTriangleSelector(mesh, placedNode(vector3df(10, 0, 0)));
	core::matrix4 doubling;
	doubling.setScale(vector3df(2, 2, 2));
	// The order shows in the numbers: (0, 0, 5) moves to (10, 0, 5) and doubles to (20, 0, 10).
	// Doubling first would give (10, 0, 10).
	const std::vector<triangle3df> got = all(*selector, 1, &doubling);
	ASSERT_EQ(got.size(), 1u);
	expectTriangle(got[0], triangle3df(vector3df(20, 0, 10), vector3df(20, 6, 0), vector3df(22, 0, 0)));
	EXPECT_TRUE(all(*selector, 0).empty());
	selector->drop();
	mesh->drop();
}

TEST_F(TriangleSelectors, ThirtyTwoBitIndicesAreReadWholeAndIndicesPastTheVerticesLeaveTheirTriangleOut)
{
	scene::CDynamicMeshBuffer* buffer = new scene::CDynamicMeshBuffer(video::EVT_STANDARD, video::EIT_32BIT);
	// Each X equals the vertex's own index, so a corner in the result tells which index was really
	// read.
	for (u32 i = 0; i < 70000; ++i)
		buffer->getVertexBuffer().push_back(vertexAt(f32(i), 0, 0));
	// Cut to 16 bits, 65536 would become 0 and yield (0, 0, 0); the distinct position (7, 7, 7)
	// exposes that. Likewise 69999 would turn into 4463.
	buffer->getVertexBuffer()[65536].Pos.set(7, 7, 7);
	// Two triangles: the first is valid, the second names 70000, one past the last vertex 69999.
	// One bad index discards the whole triangle, so the count below is 1.
	for (u32 index : {69999u, 1u, 65536u, 0u, 1u, 70000u})
		buffer->getIndexBuffer().push_back(index);
	scene::SMesh* mesh = makeMesh({buffer});
	scene::ITriangleSelector* selector = Smgr->createTriangleSelector(mesh, placedNode(vector3df(0, 0, 0)));
	EXPECT_EQ(selector->getTriangleCount(), 1);
	const std::vector<triangle3df> got = all(*selector, 4);
	ASSERT_EQ(got.size(), 1u);
	expectTriangle(got[0], triangle3df(vector3df(7, 7, 7), vector3df(1, 0, 0), vector3df(69999, 0, 0)));
	selector->drop();
	mesh->drop();
}

//! A buffer whose vertices are described by component arrays over positions of its own.
class ComponentArraysBuffer : public StandardBuffer
{
public:
	// The type tells a reader how to take the pointer from getVertices: here it leads to a
	// description of arrays, not to vertices, so the two overrides must change together.
	video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
	const void* getVertices() const override { return &Arrays; }
	// Fixed at 3 to match both position arrays below; the vertex list of the base class stays
	// empty and must not supply the count.
	u32 getVertexCount() const override { return 3; }

	// Its pointers are set to this buffer's own Shorts or Floats, so they hold only while the
	// buffer lives.
	video::S3DVertexComponentArrays Arrays;
	core::vector3d<short> Shorts[3] = {{100, -50, 0}, {2, 4, 6}, {-8, 0, 8}};
	//! Interleaved with a pad after each position: a stride of 16 bytes.
	f32 Floats[12] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0};
};

TEST_F(TriangleSelectors, ComponentArrayPositionsAreReadAsFloatsOrScaledShorts)
{
	// Expected corners are in reversed index order. Shorts are scaled, then offset: (100, -50, 0)
	// * 0.5 + (1, 2, 3) = (51, -23, 3). Floats come through unchanged, and the byte type yields no
	// triangle at all.
	const struct
	{
		u32 type;
		bool shorts;
		u32 stride;
		std::vector<vector3df> expected;
	} cases[] = {
	    {video::S3DVertexComponentArrays::ECT_SHORT, true, sizeof(core::vector3d<short>),
	     {{-3, 2, 7}, {2, 4, 6}, {51, -23, 3}}},
	    {video::S3DVertexComponentArrays::ECT_FLOAT, false, 16, {{7, 8, 9}, {4, 5, 6}, {1, 2, 3}}},
	    {video::S3DVertexComponentArrays::ECT_BYTE, true, 3, {}},
	};
	for (const auto& c : cases)
	{
		ComponentArraysBuffer* buffer = new ComponentArraysBuffer();
		for (u16 i : {0, 1, 2})
			buffer->Indices.push_back(i);
		buffer->Arrays.PositionType = c.type;
		buffer->Arrays.PositionStride = c.stride;
		// The byte case also gets a valid shorts pointer, so its empty result is not owed to
		// missing positions.
		if (c.shorts)
			buffer->Arrays.PositionS16 = buffer->Shorts;
		else
			buffer->Arrays.Position = reinterpret_cast<vector3df*>(buffer->Floats);
		// Set in every case, the float one included, so the unchanged float corners prove that
		// scale and offset are applied to shorts only.
		buffer->Arrays.PositionScale.set(0.5f, 0.5f, 0.5f);
		buffer->Arrays.PositionOffset.set(1, 2, 3);
		scene::SMesh* mesh = makeMesh({buffer});
		scene::ITriangleSelector* selector = Smgr->createTriangleSelector(mesh, placedNode(vector3df(0, 0, 0)));
		const std::vector<triangle3df> got = all(*selector, 2);
		ASSERT_EQ(got.size(), c.expected.empty() ? 0u : 1u) << c.type;
		if (!got.empty())
			expectTriangle(got[0], triangle3df(c.expected[0], c.expected[1], c.expected[2]));
		selector->drop();
		mesh->drop();
	}
}

TEST_F(TriangleSelectors, CreateOperationsRefuseMissingArguments)
{
	scene::SMesh* mesh = makeMesh({makeQuadBuffer()});
	// With a valid mesh and node at hand, each null result below can be put down to the argument
	// left out.
	scene::ISceneNode* node = placedNode(vector3df(0, 0, 0));
	EXPECT_EQ(Smgr->createTriangleSelector(nullptr, node), nullptr);
	EXPECT_EQ(Smgr->createTriangleSelector(mesh, nullptr), nullptr);
	EXPECT_EQ(Smgr->createOctTreeTriangleSelector(nullptr, node), nullptr);
	EXPECT_EQ(Smgr->createTriangleSelectorFromBoundingBox(nullptr), nullptr);
	EXPECT_EQ(Smgr->createTerrainTriangleSelector(nullptr), nullptr);
	mesh->drop();
}

TEST_F(TriangleSelectors, BoundingBoxTrianglesCoverEverySideAndFaceOutOfTheBox)
{
	RecordingNode* node = add("box");
	node->Box = core::aabbox3df(-1, -2, -3, 4, 5, 6);
	node->setPosition(vector3df(10, 20, 30));
	node->updateAbsolutePosition(false);
	scene::ITriangleSelector* selector = Smgr->createTriangleSelectorFromBoundingBox(node);
	EXPECT_EQ(selector->getTriangleCount(), 12);
	const std::vector<triangle3df> got = all(*selector, 12);
	ASSERT_EQ(got.size(), 12u);
	// The box's own middle is (1.5, 1.5, 1.5); adding the node's position (10, 20, 30) gives this
	// point.
	const vector3df centre(11.5f, 21.5f, 31.5f);
	s32 facesPerSide[6] = {};
	for (const triangle3df& t : got)
	{
		const vector3df middle = (t.pointA + t.pointB + t.pointC) / 3.0f;
		vector3df front = collisionFront(t);
		front.normalize();
		// The vector from the centre to a point on a side leaves the box through that side, so a
		// positive product means the face looks outward.
		EXPECT_GT(front.dotProduct(middle - centre), 0.0f) << "a face looks into the box";
		// Each axis owns two counters, the negative side first. A front of (0, -1, 0) picks 2 and
		// adds 0; (0, 1, 0) lands on 3. The sum gives the sign because the other two components
		// are about zero.
		const s32 side = std::fabs(front.X) > 0.9f ? 0 : std::fabs(front.Y) > 0.9f ? 2 : 4;
		++facesPerSide[side + ((front.X + front.Y + front.Z) > 0 ? 1 : 0)];
	}
	for (s32 count : facesPerSide)
		EXPECT_EQ(count, 2);
	EXPECT_EQ(all(*selector, 5).size(), 5u);
	s32 none = 0;
	// Called directly because the helper turns a negative count into an empty list. The null array
	// is fine here: with a negative room nothing is written to it.
	selector->getTriangles(nullptr, -3, none);
	EXPECT_EQ(none, -3) << "the count is the smaller of the room and the list, whatever the room";
	selector->drop();

	// Without a node the query returns before touching the count, so 77 survives. Callers must
	// therefore set the count themselves before the call.
	scene::CTriangleBBSelector unbound(nullptr);
	triangle3df out;
	s32 count = 77;
	unbound.getTriangles(&out, 1, count);
	EXPECT_EQ(count, 77);
}

TEST_F(TriangleSelectors, MetaSelectorFillsTheRoomInOrderAndCountsEachEntry)
{
	std::vector<u16> fiveIndices, sevenIndices;
	StandardBuffer* five = new StandardBuffer();
	StandardBuffer* seven = new StandardBuffer();
	for (u16 i = 0; i < 3; ++i)
	{
		// X marks the origin of each triangle, 1 for the first mesh and 2 for the second, so the
		// order of the combined list can be read from pointA.
		five->Vertices.push_back(vertexAt(1, f32(i), 0));
		seven->Vertices.push_back(vertexAt(2, f32(i), 0));
	}
	// Fifteen indices over the same three vertices make five identical triangles, and 21 make
	// seven; selectors keep such repeats.
	for (u16 i = 0; i < 15; ++i)
		five->Indices.push_back(u16(i % 3));
	for (u16 i = 0; i < 21; ++i)
		seven->Indices.push_back(u16(i % 3));
	scene::SMesh* fiveMesh = makeMesh({five});
	scene::SMesh* sevenMesh = makeMesh({seven});
	scene::ISceneNode* node = placedNode(vector3df(0, 0, 0));
	scene::ITriangleSelector* first = Smgr->createTriangleSelector(fiveMesh, node);
	scene::ITriangleSelector* second = Smgr->createTriangleSelector(sevenMesh, node);
	scene::IMetaTriangleSelector* meta = Smgr->createMetaTriangleSelector();
	EXPECT_EQ(meta->getTriangleCount(), 0);
	EXPECT_TRUE(all(*meta, 3).empty());

	meta->addTriangleSelector(first);
	// A null entry is ignored: the total stays 5 + 7 = 12.
	meta->addTriangleSelector(nullptr);
	meta->addTriangleSelector(second);
	EXPECT_EQ(meta->getTriangleCount(), 12);
	// A room of 9 takes all 5 of the first entry and leaves 4 for the second, which has 7.
	std::vector<triangle3df> got = all(*meta, 9);
	ASSERT_EQ(got.size(), 9u);
	EXPECT_EQ(std::count_if(got.begin(), got.end(), [](const triangle3df& t) { return t.pointA.X == 1; }), 5);

	// The same selector may be listed twice, and its triangles then count twice: 5 + 7 + 5 = 17.
	meta->addTriangleSelector(first);
	EXPECT_EQ(meta->getTriangleCount(), 17);
	EXPECT_EQ(first->getReferenceCount(), 3) << "one reference of the caller's, one per entry";
	// Only the earliest matching entry goes. The list shrinks from first, second, first to second,
	// first, which still holds 12 triangles.
	EXPECT_TRUE(meta->removeTriangleSelector(first));
	EXPECT_EQ(meta->getTriangleCount(), 12);
	EXPECT_EQ(first->getReferenceCount(), 2) << "the removed entry's reference goes with it";
	got = all(*meta, 20);
	ASSERT_EQ(got.size(), 12u);
	EXPECT_EQ(got[0].pointA.X, 2.0f) << "the later entries move down in order";
	// The count is the smaller of the room and the list, whatever the room: the first entry reports -4,
	// which leaves the second a room of 0.
	s32 none = 0;
	meta->getTriangles(nullptr, -4, none);
	EXPECT_EQ(none, -4);
	scene::IMetaTriangleSelector* other = Smgr->createMetaTriangleSelector();
	// Removing a selector that was never added reports false and leaves both the list and the
	// reference counts alone.
	EXPECT_FALSE(meta->removeTriangleSelector(other));
	EXPECT_EQ(meta->getTriangleCount(), 12);
	EXPECT_EQ(first->getReferenceCount(), 2);
	meta->removeAllTriangleSelectors();
	EXPECT_EQ(meta->getTriangleCount(), 0);
	EXPECT_EQ(first->getReferenceCount(), 1);
	EXPECT_EQ(second->getReferenceCount(), 1);

	other->drop();
	first->drop();
	second->drop();
	meta->drop();
	fiveMesh->drop();
	sevenMesh->drop();
}

TEST_F(TriangleSelectors, MetaSelectorRefusesToContainItself)
{
	scene::IMetaTriangleSelector* outer = Smgr->createMetaTriangleSelector();
	scene::IMetaTriangleSelector* inner = Smgr->createMetaTriangleSelector();
	outer->addTriangleSelector(outer);
	outer->addTriangleSelector(inner);
	// The indirect case: outer already holds inner, so accepting outer here would close a loop.
	// Counting or collecting triangles would then recurse without end, and the mutual references
	// would keep both selectors alive.
	inner->addTriangleSelector(outer);
	inner->addTriangleSelector(inner);
	EXPECT_EQ(outer->getTriangleCount(), 0);
	triangle3df out[2];
	// Starting at -1 shows that the line query really writes 0 for an empty tree of selectors.
	s32 count = -1;
	outer->getTriangles(out, 2, count, core::line3df(0, 0, 0, 1, 1, 1));
	EXPECT_EQ(count, 0);
	// A false result confirms that the earlier add was refused outright, not merely skipped while
	// counting.
	EXPECT_FALSE(inner->removeTriangleSelector(outer));
	inner->drop();
	outer->drop();
}

//! A mesh of count small random triangles in the box (-50, -50, -50) to (50, 50, 50), plus a few long
//! ones that straddle the middle, seeded.
scene::SMesh* randomTriangles(u32 count, u32 seed)
{
	// A fixed seed repeats the run on a given build. The order in which the draws below reach X, Y
	// and Z is up to the compiler, so tests must not rely on exact coordinates.
	std::mt19937 random(seed);
	std::uniform_real_distribution<f32> place(-50, 50), spread(-3, 3);
	StandardBuffer* buffer = new StandardBuffer();
	for (u32 i = 0; i < count; ++i)
	{
		const vector3df centre(place(random), place(random), place(random));
		// Every fiftieth triangle, starting with the first, has corners up to 120 units from its
		// centre on each axis; 2000 triangles include 40 of these. They cross many octants, which
		// tests how the tree places triangles that fit in no small cell.
		const f32 reach = i % 50 == 0 ? 40.0f : 1.0f;
		for (int k = 0; k < 3; ++k)
			buffer->Vertices.push_back(vertexAt(centre.X + reach * spread(random), centre.Y + reach * spread(random),
			                                    centre.Z + reach * spread(random)));
		// Indices are 16 bits wide, so count must not exceed 21845; beyond that 3 * i + k wraps
		// round. The largest mesh here, 2000 triangles, ends at 5999.
		for (u16 k = 0; k < 3; ++k)
			buffer->Indices.push_back(u16(3 * i + k));
	}
	return makeMesh({buffer});
}

bool logged(const LogCapture& log, const std::string& text)
{
	return std::any_of(log.Lines.begin(), log.Lines.end(),
	                   [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Works on query results because both lists come from the same selector and node transformation,
// so a given triangle has the same coordinates in each.
bool contains(const std::vector<triangle3df>& list, const triangle3df& t)
{
	return std::find(list.begin(), list.end(), t) != list.end();
}

TEST_F(TriangleSelectors, OctTreeBoxAndLineQueriesReturnEveryTriangleBruteForceFinds)
{
	scene::SMesh* mesh = randomTriangles(2000, 7);
	// Turning and uneven scaling mean that a world-aligned box is no longer aligned in mesh space.
	// A query may thus return extra triangles, so the checks below only look for lost ones.
	scene::ISceneNode* node = placedNode(vector3df(5, -20, 12), vector3df(0.4f, 1.1f, -0.3f), vector3df(1.5f, 0.5f, 2));
	scene::ITriangleSelector* tree = Smgr->createOctTreeTriangleSelector(mesh, node, 16);
	// The query without box or line gives every triangle in world space, which serves as the
	// reference for the brute-force scans.
	const std::vector<triangle3df> world = all(*tree, tree->getTriangleCount());
	ASSERT_EQ(world.size(), 2000u);

	std::mt19937 random(11);
	std::uniform_real_distribution<f32> place(-120, 120), size(1, 30);
	// Room for the whole mesh, so a missing triangle can never be explained by a full array.
	std::vector<triangle3df> out(world.size());
	size_t fewer = 0;
	for (int q = 0; q < 200; ++q)
	{
		const vector3df corner(place(random), place(random), place(random));
		const core::aabbox3df box(corner, corner + vector3df(size(random), size(random), size(random)));
		s32 count = 0;
		tree->getTriangles(out.data(), s32(out.size()), count, box);
		// Copied out because the line query below reuses the same array and count.
		const std::vector<triangle3df> got(out.begin(), out.begin() + count);
		for (const triangle3df& t : world)
		{
			// A corner inside is a sufficient sign of overlap, not a necessary one: triangles that
			// cross the box with all corners outside are not demanded here.
			if (box.isPointInside(t.pointA) || box.isPointInside(t.pointB) || box.isPointInside(t.pointC))
			{
				EXPECT_TRUE(contains(got, t)) << "box query " << q << " lost a triangle with a corner inside";
			}
		}
		fewer += world.size() - got.size();

		const core::line3df line(corner, vector3df(place(random), place(random), place(random)));
		tree->getTriangles(out.data(), s32(out.size()), count, line);
		const std::vector<triangle3df> near(out.begin(), out.begin() + count);
		for (const triangle3df& t : world)
		{
			vector3df hit;
			if (t.getIntersectionWithLimitedLine(line, hit))
			{
				EXPECT_TRUE(contains(near, t)) << "line query " << q << " lost a crossed triangle";
			}
		}
	}
	// Over 200 queries on 2000 triangles this asks that, on average, more than half are left out.
	// It guards against a tree that passes the checks above by returning everything.
	EXPECT_GT(fewer, 200u * 1000u) << "the tree should leave most triangles out of small queries";
	tree->drop();
	mesh->drop();
}

TEST_F(TriangleSelectors, OctTreeBuildEndsOnATightClusterAtHugeCoordinates)
{
	// Two neighbouring floats whose middle rounds down onto the smaller (its mantissa even): one octant
	// then spans the whole box and would take every triangle again and again.
	f32 far = 3.0e30f;
	u32 bits;
	std::memcpy(&bits, &far, sizeof(bits));
	// The lowest bit of the float is the last bit of its mantissa. If it is set, the next float up
	// has it clear, and the halfway case then rounds to the even value, which must be the smaller
	// one.
	if (bits & 1)
		far = std::nextafter(far, 4.0e30f);
	const f32 next = std::nextafter(far, 4.0e30f);
	// Confirms the precondition: the sum lies halfway between two floats and rounds to 2 * far, so
	// the middle equals far and splitting there separates nothing.
	ASSERT_EQ((far + next) / 2, far);
	StandardBuffer* buffer = new StandardBuffer();
	// All 300 triangles are identical and far above the limit of 4, so no split can ever bring a
	// node down to it; the build has to stop for another reason.
	for (u16 i = 0; i < 300; ++i)
	{
		buffer->Vertices.push_back(vertexAt(far, far, far));
		buffer->Vertices.push_back(vertexAt(next, far, next));
		buffer->Vertices.push_back(vertexAt(far, next, next));
		for (u16 k = 0; k < 3; ++k)
			buffer->Indices.push_back(u16(3 * i + k));
	}
	scene::SMesh* mesh = makeMesh({buffer});
	// Created before the tree, since the line is logged during construction.
	LogCapture log;
	scene::COctTreeTriangleSelector tree(mesh, placedNode(vector3df(0, 0, 0)), 4);
	// The bound is loose on purpose of the check: it only tells a build that gives up early from
	// one that keeps nesting octants.
	EXPECT_LT(tree.getNodeCount(), 10);
	EXPECT_TRUE(logged(log, "polys)")) << "the build's time is logged";
	std::vector<triangle3df> out(300);
	s32 count = 0;
	// The box spans exactly the cluster, so stopping early must not have lost any triangle.
	tree.getTriangles(out.data(), 300, count, core::aabbox3df(vector3df(far), vector3df(next)));
	EXPECT_EQ(count, 300);
	mesh->drop();
}

TEST_F(TriangleSelectors, OctTreeOfFewTrianglesIsOneNodeAndAnEmptyMeshNone)
{
	scene::SMesh* mesh = randomTriangles(10, 3);
	LogCapture log;
	// Ten triangles with a limit of 10 do not exceed it, so the root is not split.
	scene::COctTreeTriangleSelector small(mesh, placedNode(vector3df(0, 0, 0)), 10);
	EXPECT_EQ(small.getNodeCount(), 1);
	EXPECT_TRUE(logged(log, "(1 nodes, 10 polys)"));
	// With no triangles there is no root node, and a box query must still cope and write 0 over
	// the initial -1.
	scene::SMesh* empty = makeMesh({});
	scene::COctTreeTriangleSelector none(empty, placedNode(vector3df(0, 0, 0)), 10);
	EXPECT_EQ(none.getNodeCount(), 0);
	triangle3df out;
	s32 count = -1;
	none.getTriangles(&out, 1, count, core::aabbox3df(-1, -1, -1, 1, 1, 1));
	EXPECT_EQ(count, 0);
	mesh->drop();
	empty->drop();
}
} // namespace
} // namespace test
} // namespace zaz
