// CMeshManipulator conversions: copies, unique primitives, two-coordinate and tangent vertices, welding.
#include "../LogCapture.h"
#include "CMeshManipulator.h"
#include "MeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace zaz;
using namespace zaz::scene;
using zaz::test::expectNear;
using zaz::test::indicesOf;
using zaz::test::StandardBuffer;
using zaz::test::vertexAt;
using zaz::test::vertexOf;

namespace
{
// One const manipulator serves all the tests: the conversions used here are const methods that
// return new meshes.
const CMeshManipulator Manipulator;

//! A buffer that reports the component-array vertex type, which the conversions do not handle.
class CComponentArraysBuffer : public StandardBuffer
{
public:
	// Just the reported type differs, the arrays are still standard ones. Conversions choose their
	// path by this value, so it is enough to make them pass the buffer over.
	video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
};
} // namespace

TEST(MeshConversions, CopyOfASharedBufferIsItsOwn)
{
	SMesh* source = test::makeTwoSegmentCylinder();
	IMeshBuffer* original = source->getMeshBuffer(0u);
	// Hint, counter, references and material are all moved off their starting values first, so
	// that a copy can be told from a newly made buffer.
	original->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX);
	original->setDirty(EBT_INDEX);
	// With the mesh's own reference the original stands at 5, while the copy must start at 1: the
	// count belongs to the object and is not part of what is copied.
	for (int i = 0; i < 4; ++i)
		original->grab();
	source->getMeshBuffer(0u)->getMaterial().setFlag(video::EMF_WIREFRAME, true);
	source->addMeshBuffer(new CComponentArraysBuffer());
	// The mesh took a reference when the buffer was added, so the one from creation is given back.
	source->getMeshBuffer(1u)->drop();

	SMesh* copy = Manipulator.createMeshCopy(source);
	ASSERT_EQ(copy->getMeshBufferCount(), 1u) << "buffers of other vertex types are skipped";
	IMeshBuffer* b = copy->getMeshBuffer(0u);
	EXPECT_EQ(b->getReferenceCount(), 1);
	EXPECT_NE(b, original);
	EXPECT_EQ(b->getVertexCount(), 9u);
	EXPECT_EQ(indicesOf(*b), indicesOf(*original));
	EXPECT_EQ(b->getBoundingBox(), original->getBoundingBox());
	EXPECT_EQ(copy->getBoundingBox(), source->getBoundingBox());
	EXPECT_EQ(b->getHardwareMappingHint_Vertex(), EHM_STATIC);
	// The counter starts at 1 and setDirty raised it to 2 on the original, so the copy carries the
	// number over.
	EXPECT_EQ(b->getChangedID_Index(), 2u);
	EXPECT_TRUE(b->getMaterial() == original->getMaterial());
	EXPECT_EQ(b->getDriverBinding(), nullptr);
	copy->drop();
	for (int i = 0; i < 4; ++i)
		original->drop();
	source->drop();
}

TEST(MeshConversions, UniquePrimitivesFollowTheIndices)
{
	SMesh* source = test::makeTwoSegmentCylinder();
	const IMeshBuffer* s = source->getMeshBuffer(0u);
	IMesh* unique = Manipulator.createMeshUniquePrimitives(source);
	ASSERT_EQ(unique->getMeshBufferCount(), 1u);
	const IMeshBuffer* u = unique->getMeshBuffer(0u);
	// The cylinder has 9 vertices and 12 triangles, and each of the 36 triangle corners gets a
	// vertex of its own.
	ASSERT_EQ(u->getVertexCount(), 36u);
	for (u32 i = 0; i < 36; ++i)
	{
		EXPECT_EQ(u->getIndices()[i], i);
		// Corner i holds the vertex that the source's index i names, so the new indices simply
		// count up.
		EXPECT_EQ(u->getPosition(i), s->getPosition(s->getIndices()[i])) << i;
	}
	// The first triangle names the source vertices 2, 0, 1, which shows that corners follow the
	// indices and not the order of the vertex array.
	EXPECT_EQ(u->getPosition(0), s->getPosition(2));
	EXPECT_EQ(u->getPosition(1), s->getPosition(0));
	EXPECT_EQ(u->getPosition(2), s->getPosition(1));
	EXPECT_EQ(Manipulator.createMeshUniquePrimitives(nullptr), nullptr);
	unique->drop();
	source->drop();
}

TEST(MeshConversions, UniquePrimitivesSplitWhatSixteenBitIndicesCannotReach)
{
	StandardBuffer* b = test::makeBuffer({vertexAt(0, 0, 0), vertexAt(1, 0, 0), vertexAt(0, 1, 0)}, {});
	// 22000 triangles have 66000 corners, more than the 65536 vertices that 16-bit indices can
	// name, so at least 464 must go to a second buffer.
	const u32 triangles = 22000;
	for (u32 t = 0; t < triangles; ++t)
		for (u16 i : {0, 1, 2})
			b->Indices.push_back(i);
	SMesh* source = test::makeMesh({b});
	IMesh* unique = Manipulator.createMeshUniquePrimitives(source);
	ASSERT_EQ(unique->getMeshBufferCount(), 2u);
	u32 total = 0;
	for (u32 k = 0; k < 2; ++k)
	{
		const IMeshBuffer* part = unique->getMeshBuffer(k);
		EXPECT_LE(part->getVertexCount(), 65536u);
		// Indices start again from 0 in each part, since each buffer is addressed on its own.
		for (u32 i = 0; i < part->getIndexCount(); ++i)
			ASSERT_EQ(part->getIndices()[i], i);
		total += part->getVertexCount();
	}
	EXPECT_EQ(total, 3 * triangles);
	unique->drop();
	source->drop();
}

TEST(MeshConversions, TwoCoordinateCopiesDropStandardNormalsAndKeepTheirOwn)
{
	SMesh* source = test::makeTwoSegmentCylinder();
	IMesh* tangents = Manipulator.createMeshWithTangents(source, false, false, false);
	const IMeshBuffer* s = source->getMeshBuffer(0u);
	// Both sources can be checked against the cylinder in the same way, because the tangent mesh
	// already has one vertex per corner in index order.
	for (IMesh* from : {static_cast<IMesh*>(source), tangents})
	{
		IMesh* converted = Manipulator.createMeshWith2TCoords(from);
		const IMeshBuffer* b = converted->getMeshBuffer(0u);
		ASSERT_EQ(b->getVertexType(), video::EVT_2TCOORDS);
		ASSERT_EQ(b->getVertexCount(), 36u);
		for (u32 i = 0; i < 36; ++i)
		{
			const auto& v = vertexOf<video::S3DVertex2TCoords>(b, i);
			const auto& original = vertexOf<video::S3DVertex>(s, s->getIndices()[i]);
			// The cylinder's normals are not zero, so this shows that neither a standard nor a
			// tangent vertex passes its normal on.
			EXPECT_EQ(v.Normal, core::vector3df(0.f, 0.f, 0.f)) << i;
			EXPECT_EQ(v.Pos, original.Pos) << i;
			EXPECT_EQ(v.TCoords, original.TCoords) << i;
			// A source with one coordinate set fills both sets with it.
			EXPECT_EQ(v.TCoords2, v.TCoords) << i;
			EXPECT_EQ(v.Color, original.Color) << i;
		}
		converted->drop();
	}

	// Two-coordinate records are copied whole, normal and second set included.
	IMesh* twoCoords = Manipulator.createMeshWith2TCoords(source);
	// The record is changed in place to values that no conversion from the cylinder would produce,
	// so the second conversion can have them only by copying.
	auto& firstRecord = static_cast<video::S3DVertex2TCoords*>(twoCoords->getMeshBuffer(0u)->getVertices())[0];
	firstRecord.Normal.set(0.f, 1.f, 0.f);
	firstRecord.TCoords2.set(0.5f, 0.75f);
	IMesh* again = Manipulator.createMeshWith2TCoords(twoCoords);
	const auto& copied = vertexOf<video::S3DVertex2TCoords>(again->getMeshBuffer(0u), 0);
	EXPECT_EQ(copied.Normal, core::vector3df(0.f, 1.f, 0.f));
	EXPECT_EQ(copied.TCoords2, core::vector2d<f32>(0.5f, 0.75f));
	again->drop();
	twoCoords->drop();
	tangents->drop();
	source->drop();
}

TEST(MeshConversions, FlatTangentsOfTheCylinder)
{
	SMesh* source = test::makeTwoSegmentCylinder();
	IMesh* tangents = Manipulator.createMeshWithTangents(source, false, false, false);
	const auto& v = vertexOf<video::S3DVertexTangents>(tangents->getMeshBuffer(0u), 0);
	// The first triangle begins with source vertex 2, which lies on the Z axis.
	expectNear(v.Pos, {0, 0, 1}, "position of source vertex 2");
	EXPECT_EQ(v.TCoords, core::vector2d<f32>(0.25f, 0.f));
	// The tangent runs along the flat side of the cylinder, a direction of (-1, 0, 1) brought to
	// length 1, hence 0.7071.
	expectNear(v.Tangent, {-0.7071f, 0, 0.7071f}, "tangent");
	expectNear(v.Binormal, {0, -1, 0}, "binormal");
	expectNear(v.Normal, {0, 0, 1}, "normal kept");

	// The first flag asks for new normals. With it the corner gets the normal of its flat side,
	// halfway between X and Z, in place of the vertex's own (0, 0, 1).
	IMesh* recalculated = Manipulator.createMeshWithTangents(source, true, false, false);
	expectNear(vertexOf<video::S3DVertexTangents>(recalculated->getMeshBuffer(0u), 0).Normal, {0.7071f, 0, 0.7071f},
	           "face normal, outward as the cylinder's own normal");
	recalculated->drop();
	tangents->drop();
	source->drop();
}

TEST(MeshConversions, SmoothTangentsAreUnitAndKeepCopiedNormals)
{
	SMesh* source = test::makeTwoSegmentCylinder();
	IMesh* smooth = Manipulator.createMeshWithTangents(source, false, true, true);
	const IMeshBuffer* b = smooth->getMeshBuffer(0u);
	const IMeshBuffer* s = source->getMeshBuffer(0u);
	for (u32 i = 0; i < b->getVertexCount(); ++i)
	{
		const auto& v = vertexOf<video::S3DVertexTangents>(b, i);
		// Smoothing may change the tangent and binormal, but with the first flag off the normals
		// must come through unchanged, so they are compared exactly.
		EXPECT_EQ(v.Normal, s->getNormal(s->getIndices()[i])) << i;
		// A sum or average of unit vectors is generally not of unit length, so smoothed vectors
		// have to be normalized again.
		EXPECT_NEAR(v.Tangent.getLength(), 1.f, 1e-4) << i;
		EXPECT_NEAR(v.Binormal.getLength(), 1.f, 1e-4) << i;
	}
	smooth->drop();
	source->drop();
}

TEST(MeshConversions, WeldingUniquePrimitivesGivesBackTheVerticesInFirstUseOrder)
{
	SMesh* source = test::makeTwoSegmentCylinder();
	const IMeshBuffer* s = source->getMeshBuffer(0u);
	IMesh* unique = Manipulator.createMeshUniquePrimitives(source);
	IMesh* welded = Manipulator.createMeshWelded(unique, 0.0001f);
	const IMeshBuffer* w = welded->getMeshBuffer(0u);

	// The expected result is worked out from the source's indices alone. firstUse lists the source
	// vertices in the order they first appear, and a vertex's place in that list is its index
	// after welding: 2, 0, 1 become 0, 1, 2.
	std::vector<u16> firstUse;
	std::vector<u16> expectedIndices;
	for (u16 index : indicesOf(*s))
	{
		u16 position = 0;
		while (position < firstUse.size() && firstUse[position] != index)
			++position;
		if (position == firstUse.size())
			firstUse.push_back(index);
		expectedIndices.push_back(position);
	}
	ASSERT_EQ(w->getVertexCount(), 9u);
	for (u32 i = 0; i < 9; ++i)
		EXPECT_EQ(w->getPosition(i), s->getPosition(firstUse[i])) << i;
	EXPECT_EQ(w->getPosition(0), core::vector3df(0, 0, 1));
	EXPECT_EQ(w->getPosition(2), core::vector3df(1, 2, 0));
	EXPECT_EQ(indicesOf(*w), expectedIndices);
	// The fourth corner names source vertex 2 again and must reuse the first welded vertex, while
	// the sixth brings in the fourth one.
	EXPECT_EQ(expectedIndices[3], 0);
	EXPECT_EQ(expectedIndices[5], 3);
	welded->drop();
	unique->drop();
	source->drop();
}

TEST(MeshConversions, WeldToleranceTable)
{
	struct Case
	{
		const char* name;
		// Lambdas without captures convert to this plain function pointer. Each changes one field
		// of the second vertex.
		void (*shift)(video::S3DVertex&);
		bool merges;
	};
	// All cases weld with 0.01. Positions and normals follow that value, but texture coordinates
	// have a much smaller limit of their own: 0.005 apart keeps them separate. Colours must be
	// equal.
	const Case cases[] = {
	    {"position 0.005 apart", [](video::S3DVertex& v) { v.Pos.X += 0.005f; }, true},
	    {"position 0.02 apart", [](video::S3DVertex& v) { v.Pos.Z += 0.02f; }, false},
	    {"normal 0.005 apart", [](video::S3DVertex& v) { v.Normal.Y += 0.005f; }, true},
	    {"normal 0.02 apart", [](video::S3DVertex& v) { v.Normal.Y += 0.02f; }, false},
	    {"texture 0.0000005 apart", [](video::S3DVertex& v) { v.TCoords.X += 0.0000005f; }, true},
	    {"texture 0.005 apart", [](video::S3DVertex& v) { v.TCoords.Y += 0.005f; }, false},
	    {"colour one step apart", [](video::S3DVertex& v) { v.Color.setGreen(v.Color.getGreen() - 1); }, false},
	};
	for (const Case& c : cases)
	{
		video::S3DVertex a = vertexAt(1, 2, 3, 0.5f, 0.5f);
		a.Normal.set(0, 1, 0);
		video::S3DVertex b = a;
		c.shift(b);
		// The third vertex equals the first, so two vertices remain when the middle one stays
		// apart: a match must be found past a vertex that does not fit.
		SMesh* source = test::makeMesh({test::makeBuffer({a, b, a}, {0, 1, 2})});
		IMesh* welded = Manipulator.createMeshWelded(source, 0.01f);
		EXPECT_EQ(welded->getMeshBuffer(0u)->getVertexCount(), c.merges ? 1u : 2u) << c.name;
		welded->drop();
		source->drop();
	}
}

// Every position and normal lies within an infinite tolerance of every other: only the texture
// coordinates and colours keep vertices apart.
TEST(MeshConversions, AnInfiniteToleranceWeldsAllButOtherTexturesAndColours)
{
	// The values lie near the end of what a float holds, with a normal unlike the others, to show
	// that no finite distance counts as too far.
	video::S3DVertex farOff = vertexAt(-3e38f, 5, 1e30f);
	farOff.Normal.set(0, 0, -1);
	video::S3DVertex otherTexture = vertexAt(7, 7, 7, 0.5f, 0);
	video::S3DVertex otherColour = vertexAt(1, 1, 1);
	otherColour.Color.setRed(0);
	SMesh* source = test::makeMesh({test::makeBuffer(
	    {vertexAt(0, 0, 0), farOff, otherTexture, vertexAt(2e5f, -1, 0), otherColour}, {0, 1, 2, 3, 4, 1})});
	IMesh* welded = Manipulator.createMeshWelded(source, INFINITY);
	const IMeshBuffer* w = welded->getMeshBuffer(0u);
	EXPECT_EQ(w->getVertexCount(), 3u);
	// Vertices 1 and 3 join vertex 0. The other texture is kept as 1 and the other colour as 2.
	// The last index names vertex 1 again and so becomes 0.
	EXPECT_EQ(indicesOf(*w), (std::vector<u16>{0, 0, 1, 0, 2, 0}));
	welded->drop();
	source->drop();
}

TEST(MeshConversions, WeldMatchesChainThroughEarlierVertices)
{
	// The third vertex is 0.016 from the first, beyond the tolerance of 0.01, but 0.008 from the
	// second. It matches the second and takes over its target, the first, so all three become one
	// vertex.
	SMesh* source = test::makeMesh({test::makeBuffer(
	    {vertexAt(0, 0, 0), vertexAt(0.008f, 0, 0), vertexAt(0.016f, 0, 0), vertexAt(5, 0, 0)}, {0, 1, 2, 1, 2, 3})});
	IMesh* welded = Manipulator.createMeshWelded(source, 0.01f);
	const IMeshBuffer* w = welded->getMeshBuffer(0u);
	EXPECT_EQ(w->getVertexCount(), 2u);
	EXPECT_EQ(indicesOf(*w), (std::vector<u16>{0, 0, 0, 0, 0, 1}));
	welded->drop();
	source->drop();
}

TEST(MeshConversions, WeldTangentAndTwoCoordinateFieldsTakePart)
{
	SMesh* source = test::makeTwoSegmentCylinder();
	IMesh* tangents = Manipulator.createMeshWithTangents(source, false, false, false);
	IMesh* weldedTangents = Manipulator.createMeshWelded(tangents, 0.0001f);
	EXPECT_GT(weldedTangents->getMeshBuffer(0u)->getVertexCount(), 9u) << "per-corner tangents keep corners apart";
	EXPECT_EQ(weldedTangents->getMeshBuffer(0u)->getVertexType(), video::EVT_TANGENTS);

	IMesh* two = Manipulator.createMeshWith2TCoords(source);
	// Corner 3 is a repeat of the source vertex at corner 0. Changing its second set splits it off
	// while corner 0 keeps the original, which makes 9 + 1 vertices.
	static_cast<CMeshBuffer<video::S3DVertex2TCoords>*>(two->getMeshBuffer(0u))->Vertices[3].TCoords2.X += 0.5f;
	IMesh* weldedTwo = Manipulator.createMeshWelded(two, 0.0001f);
	EXPECT_EQ(weldedTwo->getMeshBuffer(0u)->getVertexCount(), 10u) << "one corner differs in its second set";
	weldedTwo->drop();
	two->drop();
	weldedTangents->drop();
	tangents->drop();
	source->drop();
}

TEST(MeshConversions, WeldLogsUnsupportedVertexTypesAndGoesOn)
{
	test::LogCapture log;
	// The unsupported buffer comes first, so the quad can be in the result only if welding went on
	// after the error.
	SMesh* source = test::makeMesh({new CComponentArraysBuffer(), test::makeQuadBuffer()});
	IMesh* welded = Manipulator.createMeshWelded(source, 0.01f);
	ASSERT_EQ(log.Lines.size(), 1u);
	EXPECT_EQ(log.Lines[0], "Cannot create welded mesh, vertex type unsupported");
	EXPECT_EQ(log.Levels[0], ELL_ERROR);
	EXPECT_EQ(welded->getMeshBufferCount(), 1u);
	EXPECT_EQ(welded->getMeshBuffer(0u)->getVertexCount(), 4u);
	welded->drop();
	source->drop();
}

// The spatial grid must give exactly what comparing every vertex with every earlier one gives.
TEST(MeshConversions, WeldEqualsTheExhaustiveSearch)
{
	// A fixed seed keeps the vertices the same from run to run, so a failure can be repeated.
	std::mt19937 random(7);
	std::uniform_int_distribution<int> cell(0, 12);
	std::uniform_int_distribution<int> jitter(-6, 6);
	StandardBuffer* b = new StandardBuffer();
	const f32 tolerance = 0.01f;
	for (int i = 0; i < 3000; ++i)
	{
		// Columns of X lie 0.02 apart and are shifted by up to 0.006, so vertices of neighbouring
		// columns are between 0.008 and 0.032 apart, on both sides of the tolerance. Z spans 0.024
		// in steps of 0.002 and crosses it too. Rows of Y never meet, and the three texture values
		// keep vertices apart at equal positions.
		video::S3DVertex v = vertexAt(cell(random) * 0.02f + jitter(random) * 0.001f, cell(random) * 0.02f,
		                              jitter(random) * 0.002f, (i % 3) * 0.5f, 0.f);
		v.Normal.set(0, 1, 0);
		b->Vertices.push_back(v);
		b->Indices.push_back(static_cast<u16>(i));
	}
	SMesh* source = test::makeMesh({b});
	IMesh* welded = Manipulator.createMeshWelded(source, tolerance);

	// The tolerance is inclusive and applies to each axis by itself, so it describes a box and not
	// a distance.
	auto within = [&](const core::vector3df& p, const core::vector3df& q) {
		return fabsf(p.X - q.X) <= tolerance && fabsf(p.Y - q.Y) <= tolerance && fabsf(p.Z - q.Z) <= tolerance;
	};
	// For each source vertex, the index of its welded vertex. kept lists the source vertices that
	// survive, in order.
	std::vector<u16> redirect(b->Vertices.size());
	std::vector<u32> kept;
	for (u32 i = 0; i < b->Vertices.size(); ++i)
	{
		u32 j = 0;
		// The first match in index order decides. Normals and colours are alike throughout and
		// need no comparison, and the texture values 0, 0.5 and 1 can be compared exactly.
		while (j < i && !(within(b->Vertices[j].Pos, b->Vertices[i].Pos) &&
		                  b->Vertices[j].TCoords.X == b->Vertices[i].TCoords.X))
			++j;
		if (j < i)
			redirect[i] = redirect[j];
		else
		{
			redirect[i] = static_cast<u16>(kept.size());
			kept.push_back(i);
		}
	}
	const IMeshBuffer* w = welded->getMeshBuffer(0u);
	ASSERT_EQ(w->getVertexCount(), kept.size());
	// If few vertices were welded, the agreement checked below would say little about the search.
	ASSERT_LT(kept.size(), 2000u) << "the fixture has many vertices to weld";
	for (u32 k = 0; k < kept.size(); ++k)
		EXPECT_EQ(w->getPosition(k), b->Vertices[kept[k]].Pos);
	EXPECT_EQ(indicesOf(*w), redirect);
	welded->drop();
	source->drop();
}

TEST(MeshConversions, EmptyBuffersKeepTheirPlaceAndOtherVertexTypesAreSkipped)
{
	SMesh* source = test::makeMesh({new StandardBuffer(), new CComponentArraysBuffer(), test::makeQuadBuffer()});
	for (IMesh* converted : {Manipulator.createMeshUniquePrimitives(source), Manipulator.createMeshWith2TCoords(source),
	                         Manipulator.createMeshWithTangents(source, true, true, true)})
	{
		// The empty buffer stays as buffer 0 and the unsupported one leaves no gap, so the quad
		// moves from place 2 to place 1.
		ASSERT_EQ(converted->getMeshBufferCount(), 2u);
		EXPECT_EQ(converted->getMeshBuffer(0u)->getVertexCount(), 0u);
		const IMeshBuffer* quad = converted->getMeshBuffer(1u);
		// The quad's two triangles have six corners, so its 4 vertices become 6.
		EXPECT_EQ(quad->getVertexCount(), 6u);
		for (u32 i = 0; i < quad->getIndexCount(); ++i)
			EXPECT_LT(quad->getIndices()[i], quad->getVertexCount());
		converted->drop();
	}
	source->drop();
}

TEST(MeshConversions, TrianglesNamingMissingVerticesAreLeftOut)
{
	// The quad's second triangle names vertex 9 of 4.
	SMesh* source = test::makeMesh({test::makeBuffer(
	    {test::vertexAt(0, 0, 0), test::vertexAt(0, 0, 1), test::vertexAt(1, 0, 0), test::vertexAt(1, 1, 1)},
	    {0, 1, 2, 1, 9, 2})});
	// All four conversions must agree on this. Welding can merge nothing here, because the
	// vertices lie much further apart than 0.01.
	for (IMesh* converted : {Manipulator.createMeshUniquePrimitives(source), Manipulator.createMeshWith2TCoords(source),
	                         Manipulator.createMeshWithTangents(source, true, false, false),
	                         Manipulator.createMeshWelded(source, 0.01f)})
	{
		const IMeshBuffer* b = converted->getMeshBuffer(0u);
		// The triangle 1, 9, 2 goes as a whole: keeping its two good corners would leave indices
		// that no longer form triangles.
		ASSERT_EQ(b->getIndexCount(), 3u);
		for (u32 i = 0; i < 3; ++i)
			EXPECT_EQ(b->getPosition(b->getIndices()[i]), source->getMeshBuffer(0u)->getPosition(i)) << i;
		converted->drop();
	}
	source->drop();
}

TEST(MeshConversions, CornersOfACutTriangleAreConvertedToo)
{
	// One whole triangle and the first corner of a second.
	SMesh* source = test::makeMesh({test::makeBuffer(
	    {test::vertexAt(0, 0, 0), test::vertexAt(0, 0, 1), test::vertexAt(1, 0, 0), test::vertexAt(1, 1, 1)},
	    {0, 1, 2, 3})});
	// Normals are recalculated and smoothed here, although the fourth corner belongs to no whole
	// triangle that could give it a face normal.
	for (IMesh* converted : {Manipulator.createMeshUniquePrimitives(source), Manipulator.createMeshWith2TCoords(source),
	                         Manipulator.createMeshWithTangents(source, true, true, false),
	                         Manipulator.createMeshWelded(source, 0.01f)})
	{
		const IMeshBuffer* b = converted->getMeshBuffer(0u);
		// The count stays at 4, not a multiple of three: an unfinished triangle at the end is
		// carried over, unlike one that names a missing vertex.
		ASSERT_EQ(b->getIndexCount(), 4u);
		EXPECT_EQ(b->getVertexCount(), 4u);
		for (u32 i = 0; i < 4; ++i)
			EXPECT_EQ(b->getPosition(b->getIndices()[i]), source->getMeshBuffer(0u)->getPosition(i)) << i;
		converted->drop();
	}
	source->drop();
}
