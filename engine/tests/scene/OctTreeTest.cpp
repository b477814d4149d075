// The oct tree over a random 20 000-triangle mesh: each triangle stored once, queries a superset of a
// brute-force frustum test, degenerate and huge meshes that end; where single triangles go, culling at
// a touching plane, box collection.
#include "OctTree.h"
#include "ICameraSceneNode.h"
#include "SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace zaz
{
namespace test
{
namespace
{
using Tree = OctTree<video::S3DVertex>;
using Triangle = std::array<u16, 3>;

// The tests compare positions and indices only, so the normal, colour and texture coordinates are
// the same for every vertex.
video::S3DVertex at(f32 x, f32 y, f32 z)
{
	return video::S3DVertex(x, y, z, 0, 1, 0, video::SColor(255, 255, 255, 255), 0, 0);
}

//! count small triangles at random places within +-spread of centre, each its own three vertices.
Tree::SMeshChunk randomChunk(u32 count, f32 spread, f32 size, const core::vector3df& centre, u32 seed)
{
	// The seed fixes the generator's sequence, so a failing mesh can be built again by running the
	// same test.
	std::mt19937 random(seed);
	std::uniform_real_distribution<f32> place(-spread, spread), offset(-size, size);
	Tree::SMeshChunk chunk;
	for (u32 t = 0; t < count; ++t)
	{
		const core::vector3df c = centre + core::vector3df(place(random), place(random), place(random));
		for (u32 k = 0; k < 3; ++k)
		{
			// The index is taken before the vertex is pushed, so it names the vertex about to be
			// added. It must fit 16 bits: 20000 triangles end at index 59999, while more than
			// 21845 triangles would wrap round to 0 and name wrong vertices.
			chunk.indices.push_back(u16(chunk.vertices.size()));
			chunk.vertices.push_back(at(c.X + offset(random), c.Y + offset(random), c.Z + offset(random)));
		}
	}
	return chunk;
}

// Cuts the first count indices into triples and keeps the corner order, so comparing two results
// also compares the winding. One or two indices left at the end are dropped: a count of 7 gives
// the triples at 0 and 3. Writing i + 2 < count rather than i < count - 2 keeps a count of 0 from
// wrapping.
std::vector<Triangle> trianglesOf(const core::array<u16>& indices, u32 count)
{
	std::vector<Triangle> triangles;
	for (u32 i = 0; i + 2 < count; i += 3)
		triangles.push_back({indices[i], indices[i + 1], indices[i + 2]});
	return triangles;
}

//! Every node's triangles of chunk 0, checking on the way that each lies in its node's box.
void collect(const Tree::OctTreeNode* node, const Tree::SMeshChunk& chunk, std::vector<Triangle>& out, u32& nodes)
{
	// Counted for nodes without triangles of their own too, since the total is compared with the
	// tree's nodeCount.
	++nodes;
	// A node can have no index chunks at all, as the root of an empty tree does, so the pointer is
	// tested before use.
	if (node->indexChunks)
		for (const Triangle& t : trianglesOf((*node->indexChunks)[0].indices, (*node->indexChunks)[0].indices.size()))
		{
			// Culling by a node's box is right only if the box holds every corner stored there; a
			// corner outside it could be visible while its node is thrown away.
			for (u16 i : t)
				EXPECT_TRUE(node->box.isPointInside(chunk.vertices[i].Pos));
			out.push_back(t);
		}
	for (const Tree::OctTreeNode* child : node->children)
		if (child)
			collect(child, chunk, out, nodes);
}

// Sorting both lists takes the order of the nodes out of the comparison. What remains fails on a
// lost triangle, a doubled one or one whose corners were reordered.
void expectEveryTriangleOnce(const Tree& tree, const Tree::SMeshChunk& chunk)
{
	std::vector<Triangle> stored;
	u32 nodes = 0;
	collect(tree.rootNode, chunk, stored, nodes);
	EXPECT_EQ(nodes, tree.nodeCount);
	std::vector<Triangle> original = trianglesOf(chunk.indices, chunk.indices.size());
	std::sort(stored.begin(), stored.end());
	std::sort(original.begin(), original.end());
	EXPECT_TRUE(stored == original);
}

//! A triangle is surely outside when all its corners lie in front of one plane (the planes face out).
bool outsideByBruteForce(const scene::SViewFrustum& frustum, const Tree::SMeshChunk& chunk, const Triangle& t)
{
	// If no single plane has all three corners in front of it, no plane can have the whole box
	// around them in front either, so a query that culls by boxes must return the triangle. One
	// that is outside only through two planes together counts as visible here.
	for (const core::plane3df& plane : frustum.planes)
	{
		// The comparison is strict, so a corner exactly on the plane does not count as out.
		bool allOut = true;
		for (u16 i : t)
			allOut = allOut && plane.Normal.dotProduct(chunk.vertices[i].Pos) + plane.D > 0;
		if (allOut)
			return true;
	}
	return false;
}

TEST(OctTree, RandomTwentyThousandTrianglesAreStoredOnceAndQueriesHoldEveryVisibleOne)
{
	core::array<Tree::SMeshChunk> chunks;
	chunks.push_back(randomChunk(20000, 100, 3, core::vector3df(0, 0, 0), 11));
	Tree tree(chunks, 128);
	// A tree of a few nodes could not show any culling, so the mesh must really have been split.
	ASSERT_GT(tree.nodeCount, 50u);
	expectEveryTriangleOnce(tree, chunks[0]);
	// Three indices for each of the 20000 triangles: the result has room for a query that returns
	// the whole mesh.
	EXPECT_EQ(tree.indexResults[0].capacity, 60000);

	SceneFixture scene;
	scene::ICameraSceneNode* camera =
	    scene.Smgr->addCameraSceneNode(nullptr, core::vector3df(-20, 10, -5), core::vector3df(100, -5, 30));
	camera->setFarValue(80);
	// No scene is drawn here, so the camera's registration step is called by hand, after the far
	// value is set and before the frustum is read.
	camera->OnRegisterSceneNode();
	const scene::SViewFrustum& frustum = *camera->getViewFrustum();
	tree.calculatePolys(frustum);
	const Tree::SIndexData& result = tree.indexResults[0];
	ASSERT_EQ(result.usedCount % 3, 0);
	core::array<u16> found;
	// The size is set first, because std::copy writes through the bare pointer and does not grow
	// the array.
	found.set_used(u32(result.usedCount));
	std::copy(result.indices, result.indices + result.usedCount, found.pointer());
	std::vector<Triangle> returned = trianglesOf(found, found.size());
	// Both binary_search and adjacent_find below depend on this order.
	std::sort(returned.begin(), returned.end());
	u32 visible = 0;
	for (const Triangle& t : trianglesOf(chunks[0].indices, chunks[0].indices.size()))
		if (!outsideByBruteForce(frustum, chunks[0], t))
		{
			++visible;
			ASSERT_TRUE(std::binary_search(returned.begin(), returned.end(), t));
		}
	// Guards against an empty proof: with hardly any visible triangles the search above would pass
	// without testing much.
	EXPECT_GT(visible, 300u);
	EXPECT_LT(returned.size(), 8000u) << "the query must cull whole nodes";
	// In a sorted list a triangle returned twice would stand next to itself.
	EXPECT_TRUE(std::adjacent_find(returned.begin(), returned.end()) == returned.end());

	tree.calculatePolys(frustum);
	EXPECT_EQ(tree.indexResults[0].usedCount, result.usedCount) << "a second query starts afresh";
}

TEST(OctTree, DegenerateAndHugeMeshesEndAndKeepEveryTriangle)
{
	const struct
	{
		const char* what;
		f32 spread, size;
		// Far out, f32 itself gets coarse: near 3e7 neighbouring values are 2 apart, so a spread
		// of 1 rounds back to the centre and the corners fall together. Near the limit, x reaches
		// from 1e38 to 3e38, and adding those two edges already overflows f32.
		core::vector3df centre;
		u32 nodes; //!< 0: any number
	} cases[] = {
	    {"one point", 0, 0, core::vector3df(5, 5, 5), 1},
	    {"huge coordinates", 1e30f, 1e24f, core::vector3df(1e31f, -1e31f, 0), 0},
	    {"near the float limit", 1e38f, 1e36f, core::vector3df(2e38f, 0, -2e38f), 0},
	    {"tiny triangles far out", 1, 1e-3f, core::vector3df(3e7f, 3e7f, 3e7f), 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		core::array<Tree::SMeshChunk> chunks;
		chunks.push_back(randomChunk(20000, c.spread, c.size, c.centre, 5));
		Tree tree(chunks, 0);
		if (c.nodes)
		{
			EXPECT_EQ(tree.nodeCount, c.nodes);
		}
		expectEveryTriangleOnce(tree, chunks[0]);
	}
}

TEST(OctTree, FewTrianglesStayInOneNodeAndAnEmptyListGivesTheDefaultRoot)
{
	core::array<Tree::SMeshChunk> chunks;
	chunks.push_back(randomChunk(4, 10, 1, core::vector3df(0, 0, 0), 3));
	chunks.push_back(randomChunk(2, 10, 1, core::vector3df(0, 0, 0), 4));
	// Set on the second chunk only, to see that the number travels with its chunk into the node.
	chunks[1].materialIndex = 7;
	Tree tree(chunks, 18);
	EXPECT_EQ(tree.nodeCount, 1u);
	scene::SViewFrustum everything;
	// A point is in front of this plane only where z - 1000 > 0. The chunks stay within 11 units
	// of the origin, so no plane culls anything.
	for (core::plane3df& plane : everything.planes)
		plane = core::plane3df(core::vector3df(0, 0, 1), -1000);
	tree.calculatePolys(everything);
	ASSERT_EQ(tree.indexResults[1].usedCount, 6);
	// With a single node the indices come back in the order they were given.
	EXPECT_TRUE(std::equal(tree.indexResults[1].indices, tree.indexResults[1].indices + 6, chunks[1].indices.pointer()));
	EXPECT_EQ((*tree.rootNode->indexChunks)[1].materialIndex, 7);

	Tree empty(core::array<Tree::SMeshChunk>(), 0);
	EXPECT_EQ(empty.nodeCount, 1u);
	EXPECT_EQ(empty.rootNode->indexChunks, nullptr);
	EXPECT_EQ(empty.rootNode->box.MinEdge, core::vector3df(-1, -1, -1));
	empty.calculatePolys(everything);
}

TEST(OctTree, ATriangleGoesToTheLowestCellHoldingItWholeOrStaysAtTheNode)
{
	// The box (0, 0, 0)-(2, 2, 2) is fixed by two far triangles; the one under test is the third.
	const struct
	{
		const char* what;
		core::vector3df a, b, c;
		// The cases show how the number is built: 4 for the upper half in x, 2 in z and 1 in y, so
		// upper x and upper y give 4 + 1 = 5. A triangle lying in the face between two cells fits
		// both and goes to the lower number.
		s32 child; //!< -1: kept at the root
	} cases[] = {
	    {"low corner", {0.1f, 0.1f, 0.1f}, {0.5f, 0.1f, 0.1f}, {0.1f, 0.5f, 0.1f}, 0},
	    {"on the face of cells 0 and 4", {1, 0.1f, 0.1f}, {1, 0.5f, 0.1f}, {1, 0.1f, 0.5f}, 0},
	    {"max X, max Y", {1.5f, 1.5f, 0.1f}, {1.9f, 1.5f, 0.1f}, {1.5f, 1.9f, 0.1f}, 5},
	    {"max Z", {0.1f, 0.1f, 1.5f}, {0.5f, 0.1f, 1.5f}, {0.1f, 0.5f, 1.5f}, 2},
	    {"across the centre", {0.5f, 0.5f, 0.5f}, {1.5f, 0.5f, 0.5f}, {0.5f, 1.5f, 0.5f}, -1},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.what);
		core::array<Tree::SMeshChunk> chunks(1);
		chunks.push_back(Tree::SMeshChunk());
		Tree::SMeshChunk& chunk = chunks[0];
		// The first six points make the two far triangles, vertices 0 to 5, so the triangle under
		// test has vertices 6 to 8.
		for (const core::vector3df& p : {core::vector3df(0, 0, 0), core::vector3df(0, 0.01f, 0), core::vector3df(0.01f, 0, 0),
		                                 core::vector3df(2, 2, 2), core::vector3df(2, 1.99f, 2), core::vector3df(1.99f, 2, 2),
		                                 c.a, c.b, c.c})
		{
			chunk.indices.push_back(u16(chunk.vertices.size()));
			chunk.vertices.push_back(at(p.X, p.Y, p.Z));
		}
		Tree tree(chunks, 3);
		// Index 6 occurs in the tested triangle alone, so finding it finds the triangle. The node
		// asked must have index chunks, since the pointer is not tested here.
		auto holds = [](const Tree::OctTreeNode* node) {
			const core::array<u16>& indices = (*node->indexChunks)[0].indices;
			for (u32 i = 0; i < indices.size(); ++i)
				if (indices[i] == 6)
					return true;
			return false;
		};
		if (c.child < 0)
		{
			EXPECT_TRUE(holds(tree.rootNode));
		}
		else
		{
			ASSERT_NE(tree.rootNode->children[c.child], nullptr);
			EXPECT_TRUE(holds(tree.rootNode->children[c.child]));
		}
	}
}

TEST(OctTree, ANodeTouchingAPlaneIsKeptAndBoxesTouchingTheQueryAreCollected)
{
	core::array<Tree::SMeshChunk> chunks;
	chunks.push_back(Tree::SMeshChunk());
	for (const core::vector3df& p : {core::vector3df(0, 0, 0), core::vector3df(1, 0, 0), core::vector3df(0, 1, 1)})
	{
		chunks[0].indices.push_back(u16(chunks[0].vertices.size()));
		chunks[0].vertices.push_back(at(p.X, p.Y, p.Z));
	}
	Tree tree(chunks, 128);
	scene::SViewFrustum frustum;
	for (core::plane3df& plane : frustum.planes)
		plane = core::plane3df(core::vector3df(0, 0, 1), -1000);
	// Points with x above -D lie in front of (outside) the plane; the box spans x from 0 to 1.
	const struct
	{
		// The lowest x of the box is 0. With d = 0.001 even that corner gives 0.001 > 0 and the
		// node is culled; with 0 it lies on the plane and is kept; with -0.5 the plane cuts the
		// box and all three indices are returned.
		f32 d;
		s32 used;
	} cases[] = {{0.001f, 0}, {0, 3}, {-0.5f, 3}};
	for (const auto& c : cases)
	{
		frustum.planes[scene::SViewFrustum::VF_LEFT_PLANE] = core::plane3df(core::vector3df(1, 0, 0), c.d);
		tree.calculatePolys(frustum);
		EXPECT_EQ(tree.indexResults[0].usedCount, c.used) << c.d;
	}

	core::array<const core::aabbox3df*> boxes;
	// The query box begins at x = 1, exactly where the node's box ends, and sharing that face is
	// enough. Beginning at 1.01 it misses.
	tree.rootNode->getBoundingBoxes(core::aabbox3df(1, -5, -5, 3, 5, 5), boxes);
	ASSERT_EQ(boxes.size(), 1u);
	// The array receives the address of the node's own box, so the results are valid only while
	// the tree lives.
	EXPECT_EQ(boxes[0], &tree.rootNode->box);
	// Emptied so that the next count belongs to the second query alone.
	boxes.clear();
	tree.rootNode->getBoundingBoxes(core::aabbox3df(1.01f, -5, -5, 3, 5, 5), boxes);
	EXPECT_EQ(boxes.size(), 0u);
}
} // namespace
} // namespace test
} // namespace zaz
