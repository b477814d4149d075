// CMeshManipulator in-place edits: winding, colours, normals, scaling, transforms, texture coordinates,
// planar mapping, poly counts and animated wrapping.
#include "CMeshManipulator.h"
#include "MeshFixtures.h"
#include "SAnimatedMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace zaz;
using namespace zaz::scene;
using zaz::test::expectNear;
using zaz::test::indicesOf;
using zaz::test::StandardBuffer;
using zaz::test::vertexAt;

namespace
{
// Builds small meshes by hand, runs a CMeshManipulator operation on them and compares the outcome
// with values worked out beforehand. The tests share this one const manipulator and nothing else.
// Where buffers are put into a mesh with makeMesh, the test drops only the mesh and the buffers go
// with it; a buffer used alone is dropped directly. Several tests run a second operation on the
// same data, so their checks depend on the order of the calls.
const CMeshManipulator Manipulator;
} // namespace

TEST(MeshManipulator, FlipSurfacesSwapsTheLastTwoCornersOfWholeTriangles)
{
	StandardBuffer* b = test::makeBuffer({vertexAt(0, 0, 0), vertexAt(1, 0, 0), vertexAt(0, 1, 0), vertexAt(1, 1, 0)},
	                                     {0, 1, 2, 1, 3, 2, 3});
	SMesh* m = test::makeMesh({b});
	// Seven indices make two whole triangles and one left over: 0, 1, 2 becomes 0, 2, 1, then 1,
	// 3, 2 becomes 1, 2, 3, and the last 3 stays.
	Manipulator.flipSurfaces(m);
	EXPECT_EQ(indicesOf(*b), (std::vector<u16>{0, 2, 1, 1, 2, 3, 3})) << "the incomplete tail is left alone";
	// Edits in place leave the change marks: a caller whose buffer is in hardware marks it dirty itself.
	EXPECT_EQ(b->getChangedID_Index(), 1u);
	EXPECT_EQ(b->getChangedID_Vertex(), 1u);
	Manipulator.flipSurfaces(nullptr);
	m->drop();
}

TEST(MeshManipulator, VertexColoursAndAlpha)
{
	StandardBuffer* b = test::makeBuffer({vertexAt(0, 0, 0), vertexAt(1, 0, 0)}, {});
	CMeshBuffer<video::S3DVertexTangents>* t = new CMeshBuffer<video::S3DVertexTangents>();
	t->Vertices.push_back(video::S3DVertexTangents(vertexAt(0, 0, 0)));
	t->Vertices[0].Tangent.set(1, 2, 3);
	SMesh* m = test::makeMesh({b, t});
	Manipulator.setVertexColors(m, video::SColor(0x11, 0x44, 0x33, 0x22));
	// Only the low eight bits of the alpha count, so 0x137 is stored as 0x37. Red, green and blue
	// stay as the call before set them, which gives 0x37443322.
	Manipulator.setVertexColorAlpha(m, 0x137);
	// The cast copies just the plain vertex part of the tangent vertex, so that all three fit in
	// one list of a single type.
	for (const video::S3DVertex& v : {b->Vertices[0], b->Vertices[1], static_cast<video::S3DVertex>(t->Vertices[0])})
		EXPECT_EQ(v.Color.toA8R8G8B8(), 0x37443322u);
	EXPECT_EQ(t->Vertices[0].Tangent, core::vector3df(1, 2, 3)) << "the record stride was respected";
	EXPECT_EQ(b->getChangedID_Vertex(), 1u) << "edits in place leave the change mark";
	m->drop();
}

TEST(MeshManipulator, FlatAndSmoothNormalsOfTheQuad)
{
	// Face normals point to the side from which the corners turn counter-clockwise: triangle 0, 1, 2 of the
	// quad, (0, 0, 0), (0, 0, 1), (1, 0, 0), faces +Y.
	const f32 d = 0.5773503f;
	struct Case
	{
		const char* name;
		bool smooth;
		core::vector3df expected[4];
	};
	// Vertices 1 and 2 belong to both triangles. Flat lets the later triangle overwrite them, so
	// they hold (-d, d, -d). Smooth adds both face normals to (-0.577, 1.577, -0.577) and divides
	// by the length 1.776, which gives (-0.3251, 0.8881, -0.3251). Vertices 0 and 3 have one
	// triangle each and agree in both modes.
	const Case cases[] = {
	    {"flat", false, {{0, 1, 0}, {-d, d, -d}, {-d, d, -d}, {-d, d, -d}}},
	    {"smooth", true, {{0, 1, 0}, {-0.3251f, 0.8881f, -0.3251f}, {-0.3251f, 0.8881f, -0.3251f}, {-d, d, -d}}},
	};
	for (const Case& c : cases)
	{
		// Each case gets a new quad, so normals written by the flat run cannot pass for results of
		// the smooth one.
		StandardBuffer* b = test::makeQuadBuffer();
		Manipulator.recalculateNormals(b, c.smooth, false);
		for (u32 i = 0; i < 4; ++i)
			expectNear(b->getNormal(i), c.expected[i], c.name);
		EXPECT_EQ(b->getChangedID_Vertex(), 1u) << c.name << ": edits in place leave the change mark";
		b->drop();
	}
}

TEST(MeshManipulator, AngleWeightedNormalsOfAFlatFanPointOneWay)
{
	// Three triangles of the XZ plane around vertex 0, of very different corner angles.
	StandardBuffer* b = test::makeBuffer(
	    {vertexAt(0, 0, 0), vertexAt(0, 0, 1), vertexAt(1, 0, 0), vertexAt(0.1f, 0, -3), vertexAt(-2, 0, 0)},
	    {0, 1, 2, 0, 2, 3, 0, 4, 1});
	// All three faces point to +Y, so the normalized sum must be +Y whatever the weights are, as
	// long as each is a positive number.
	Manipulator.recalculateNormals(b, true, true);
	for (u32 i = 0; i < 5; ++i)
		expectNear(b->getNormal(i), {0, 1, 0}, "angle-weighted");
	b->drop();
}

TEST(MeshManipulator, DegenerateAndOutOfRangeTrianglesGiveNoNaN)
{
	// Triangle 1 has two equal corners, triangle 2 names a vertex that does not exist.
	StandardBuffer* b = test::makeBuffer({vertexAt(0, 0, 0), vertexAt(0, 0, 1), vertexAt(1, 0, 0), vertexAt(1, 0, 0)},
	                                     {0, 1, 2, 2, 3, 1, 0, 1, 40});
	for (bool weighted : {false, true})
	{
		Manipulator.recalculateNormals(b, true, weighted);
		// Vertex 3 is left out because only the degenerate triangle uses it. The others get +Y
		// from triangle 0: the zero-area triangle adds nothing, and the one naming vertex 40 of a
		// four-vertex buffer is skipped whole.
		for (u32 i = 0; i < 3; ++i)
			expectNear(b->getNormal(i), {0, 1, 0}, weighted ? "weighted" : "smooth");
	}
	// Flat: the degenerate triangle comes last and writes its zero normal into its corners.
	Manipulator.recalculateNormals(b, false, false);
	// Vertex 0 is not a corner of the degenerate triangle 2, 3, 1, so it keeps the normal from
	// triangle 0.
	expectNear(b->getNormal(0), {0, 1, 0}, "flat, vertex 0");
	expectNear(b->getNormal(1), {0, 0, 0}, "flat, vertex 1");
	expectNear(b->getNormal(2), {0, 0, 0}, "flat, vertex 2");
	b->drop();
}

TEST(MeshManipulator, ScaleMovesPositionsAndBoxesButNotNormals)
{
	StandardBuffer* plane =
	    test::makeBuffer({vertexAt(0, 0, 0), vertexAt(1, 0, 0), vertexAt(0, 0, 1), vertexAt(1, 0, 1)}, {0, 2, 1, 1, 2, 3});
	// A normal scaled along with the positions would become (0, 3, 0), so this one shows that it
	// was left alone.
	plane->Vertices[3].Normal.set(0, 1, 0);
	StandardBuffer* empty = new StandardBuffer();
	// This box fits no vertex, so the check below can tell a recomputed box from a kept or scaled
	// one.
	empty->setBoundingBox(core::aabbox3df(5, 5, 5, 6, 6, 6));
	SMesh* m = test::makeMesh({plane, empty});
	Manipulator.scale(m, core::vector3df(2, 3, 4));
	EXPECT_EQ(plane->getPosition(3), core::vector3df(2, 0, 4));
	EXPECT_EQ(plane->getNormal(3), core::vector3df(0, 1, 0));
	EXPECT_EQ(plane->getBoundingBox().MaxEdge, core::vector3df(2, 0, 4));
	EXPECT_EQ(empty->getBoundingBox().MinEdge, core::vector3df(-1, -1, -1)) << "no vertices: the default box";
	// The mesh box is the union of the plane's box, (0, 0, 0) to (2, 0, 4), and the empty buffer's
	// default box, -1 to 1 on each axis. That is why Y reaches 1 although the plane is flat.
	EXPECT_EQ(m->getBoundingBox().MinEdge, core::vector3df(-1, -1, -1));
	EXPECT_EQ(m->getBoundingBox().MaxEdge, core::vector3df(2, 1, 4));
	m->drop();

	// A mesh without buffers has nothing to join, so its old box also gives way to the default
	// one.
	SMesh* none = new SMesh();
	none->setBoundingBox(core::aabbox3df(3, 3, 3, 4, 4, 4));
	Manipulator.scaleMesh(none, core::vector3df(2, 2, 2));
	EXPECT_EQ(none->getBoundingBox().MaxEdge, core::vector3df(1, 1, 1));
	none->drop();
}

TEST(MeshManipulator, TransformMovesPositionsAndCarriesNormalsByTheInverseTranspose)
{
	// A triangle in the plane x + y = 1 with its face normal stored.
	StandardBuffer* b = test::makeBuffer({vertexAt(1, 0, 0), vertexAt(0, 1, 0), vertexAt(1, 0, 1)}, {0, 1, 2});
	Manipulator.recalculateNormals(b, false, false);
	StandardBuffer* empty = new StandardBuffer();
	empty->setBoundingBox(core::aabbox3df(7, 7, 7, 8, 8, 8));
	SMesh* m = test::makeMesh({b, empty});

	// The stored normal points along (1, 1, 0). Stretching X by 2 must carry it to (0.5, 1, 0)
	// before normalizing; multiplying by the matrix itself would give (2, 1, 0), which is not
	// perpendicular to the new face. The translation must not reach the normal at all.
	core::matrix4 stretch;
	stretch.setScale(core::vector3df(2, 1, 1));
	stretch.setTranslation(core::vector3df(0, 0, 10));
	Manipulator.transformMesh(m, stretch);

	EXPECT_EQ(b->getPosition(0), core::vector3df(2, 0, 10));
	EXPECT_EQ(b->getPosition(2), core::vector3df(2, 0, 11));
	// Copied before the recalculation below, which overwrites the normal in the buffer.
	const core::vector3df carried = b->getNormal(0);
	Manipulator.recalculateNormals(b, false, false);
	expectNear(carried, b->getNormal(0), "the carried normal is the new face normal");
	expectNear(carried, core::vector3df(0.5f, 1, 0).normalize(), "stretched normal");
	EXPECT_EQ(b->getBoundingBox().MinEdge, core::vector3df(0, 0, 10));
	EXPECT_EQ(b->getBoundingBox().MaxEdge, core::vector3df(2, 1, 11));
	EXPECT_EQ(empty->getBoundingBox().MinEdge, core::vector3df(7, 7, 7)) << "no vertices: the box stays";
	// The kept box of the empty buffer still counts in the union: (2, 1, 11) joined with (8, 8, 8)
	// gives (8, 8, 11).
	EXPECT_EQ(m->getBoundingBox().MaxEdge, core::vector3df(8, 8, 11));
	Manipulator.transform(static_cast<IMeshBuffer*>(nullptr), stretch);
	m->drop();
}

TEST(MeshManipulator, ScaleTextureCoordinatesByLevel)
{
	StandardBuffer* standard = test::makeBuffer({vertexAt(0, 0, 0, 0.5f, 0.25f)}, {});
	CMeshBuffer<video::S3DVertex2TCoords>* two = new CMeshBuffer<video::S3DVertex2TCoords>();
	two->Vertices.push_back(video::S3DVertex2TCoords(vertexAt(0, 0, 0, 0.5f, 0.25f)));
	SMesh* m = test::makeMesh({standard, two});
	const core::vector2d<f32> factor(2, 4);

	// Level 2 changes only the second set, which the standard vertex lacks. That set starts equal
	// to the first, so (0.5, 0.25) times (2, 4) gives (1, 1).
	Manipulator.scaleTCoords(m, factor, 2);
	EXPECT_EQ(standard->Vertices[0].TCoords, core::vector2d<f32>(0.5f, 0.25f));
	EXPECT_EQ(two->Vertices[0].TCoords, core::vector2d<f32>(0.5f, 0.25f));
	EXPECT_EQ(two->Vertices[0].TCoords2, core::vector2d<f32>(1, 1));

	Manipulator.scaleTCoords(m, factor, 1);
	EXPECT_EQ(standard->Vertices[0].TCoords, core::vector2d<f32>(1, 1));
	EXPECT_EQ(two->Vertices[0].TCoords, core::vector2d<f32>(1, 1));
	EXPECT_EQ(two->Vertices[0].TCoords2, core::vector2d<f32>(1, 1));

	Manipulator.scaleTCoords(m, factor, 0);
	EXPECT_EQ(two->Vertices[0].TCoords, core::vector2d<f32>(1, 1)) << "levels count from 1";
	m->drop();
}

TEST(MeshManipulator, PlanarMappingProjectsAlongTheDominantNormalAxis)
{
	StandardBuffer* horizontal = test::makeBuffer({vertexAt(0, 3, 0), vertexAt(2, 3, 0), vertexAt(0, 3, 4)}, {0, 2, 1});
	// Normal (1, 1, 0) / sqrt 2: the tie goes to the X, Y projection.
	StandardBuffer* tie = test::makeBuffer({vertexAt(1, 0, 0), vertexAt(0, 1, 0), vertexAt(1, 0, 6)}, {0, 1, 2});
	SMesh* m = test::makeMesh({horizontal, tie});
	Manipulator.makePlanarTextureMapping(m, 0.5f);
	// The normal is +Y, so X and Z are kept and Y is dropped: (0, 3, 4) times 0.5 gives (0, 2).
	EXPECT_EQ(horizontal->Vertices[2].TCoords, core::vector2d<f32>(0, 2));
	EXPECT_EQ(horizontal->Vertices[1].TCoords, core::vector2d<f32>(1, 0));
	EXPECT_EQ(tie->Vertices[1].TCoords, core::vector2d<f32>(0, 0.5f));
	// The Z of 6 is dropped here. A projection along Y would have given (0.5, 3).
	EXPECT_EQ(tie->Vertices[2].TCoords, core::vector2d<f32>(0.5f, 0));
	m->drop();
}

TEST(MeshManipulator, PolyCountsAndAnimatedWrapping)
{
	StandardBuffer* a = new StandardBuffer();
	// Only the number of indices matters for the count, so their values are never filled in. 36
	// indices make 12 triangles and 7 make 2 with one left over, 14 together.
	a->Indices.set_used(36);
	StandardBuffer* b = new StandardBuffer();
	b->Indices.set_used(7);
	SMesh* m = test::makeMesh({a, b});
	m->setBoundingBox(core::aabbox3df(1, 2, 3, 4, 5, 6));
	EXPECT_EQ(Manipulator.getPolyCount(m), 14);
	EXPECT_EQ(Manipulator.getPolyCount(static_cast<IMesh*>(nullptr)), 0);

	IAnimatedMesh* animated = Manipulator.createAnimatedMesh(m, EAMT_3DS);
	EXPECT_EQ(animated->getReferenceCount(), 1);
	// The animated mesh holds its own reference to m, so the test still has to drop both.
	EXPECT_EQ(m->getReferenceCount(), 2);
	EXPECT_EQ(animated->getMeshType(), EAMT_3DS);
	EXPECT_EQ(animated->getBoundingBox().MaxEdge, core::vector3df(4, 5, 6));
	EXPECT_EQ(Manipulator.getPolyCount(animated), 14);
	animated->drop();

	// Without a mesh the caller still gets an object to drop, one with no polygons and a box of
	// zero size.
	IAnimatedMesh* noFrames = Manipulator.createAnimatedMesh(nullptr);
	EXPECT_EQ(Manipulator.getPolyCount(noFrames), 0);
	EXPECT_EQ(noFrames->getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
	noFrames->drop();
	m->drop();
}
