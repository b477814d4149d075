// Dynamic mesh buffers: a new buffer's state, change ids and hints by buffer selection, index widths and
// their conversion, record kinds and their conversion (to the same kind: every field kept), growth and
// capacity, boxes and the empty edge cases.
#include "CDynamicMeshBuffer.h"
#include "CIndexBuffer.h"
#include "CVertexBuffer.h"

#include <gtest/gtest.h>

namespace zaz
{
namespace test
{
namespace
{
using scene::CDynamicMeshBuffer;

// Position is derived from x alone as (x, 2x, -x), so one argument gives a different value on each
// axis: x = 3 stores (3, 6, -3). The second set's V of 0.75 differs from the first set's 0.5, so
// the two sets can be told apart whatever u2 is.
video::S3DVertex2TCoords twoCoordVertex(f32 x, f32 u2)
{
	video::S3DVertex2TCoords v;
	v.Pos = core::vector3df(x, 2 * x, -x);
	v.Normal = core::vector3df(0, 1, 0);
	v.Color = video::SColor(255, 10, 20, 30);
	v.TCoords = core::vector2df(0.25f, 0.5f);
	v.TCoords2 = core::vector2df(u2, 0.75f);
	return v;
}

TEST(DynamicMeshBuffer, StartsEmptyWithItsKindsAndTheUnitBox)
{
	CDynamicMeshBuffer buffer(video::EVT_TANGENTS, video::EIT_32BIT);
	EXPECT_EQ(buffer.getVertexType(), video::EVT_TANGENTS);
	// 60 bytes are 15 floats, the longest of the three record kinds these tests use.
	EXPECT_EQ(buffer.getVertexBuffer().stride(), 60u);
	EXPECT_EQ(buffer.getIndexType(), video::EIT_32BIT);
	EXPECT_EQ(buffer.getIndexBuffer().stride(), 4u);
	EXPECT_EQ(buffer.getVertexCount(), 0u);
	EXPECT_EQ(buffer.getIndexCount(), 0u);
	EXPECT_EQ(buffer.getVertices(), nullptr);
	EXPECT_EQ(buffer.getIndices(), nullptr);
	// Both change ids start at 1, not 0; the selection test counts its raises from there.
	EXPECT_EQ(buffer.getChangedID_Vertex(), 1u);
	EXPECT_EQ(buffer.getChangedID_Index(), 1u);
	EXPECT_EQ(buffer.getHardwareMappingHint_Vertex(), scene::EHM_NEVER);
	EXPECT_EQ(buffer.getPrimitiveType(), scene::EPT_TRIANGLES);
	// This box does not come from vertices, as there are none; recalculating on an empty buffer
	// replaces it with a box of zero size at the origin.
	EXPECT_EQ(buffer.getBoundingBox().MinEdge, core::vector3df(-1, -1, -1));
	EXPECT_EQ(buffer.getBoundingBox().MaxEdge, core::vector3df(1, 1, 1));
}

TEST(DynamicMeshBuffer, DirtyAndHintsReachTheBuffersTheSelectionNames)
{
	// Selections 1 and 2 name the vertex and the index buffer, 3 names both. 0 and the
	// out-of-range 4 must leave both ids and both hints as they were.
	const struct
	{
		u32 selection;
		u32 vertexRaise, indexRaise;
	} cases[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {4, 0, 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.selection);
		// A new buffer for each case puts the ids back to 1 and the hints to EHM_NEVER, so no case
		// sees what an earlier one raised.
		CDynamicMeshBuffer buffer(video::EVT_STANDARD, video::EIT_16BIT);
		buffer.setDirty(scene::E_BUFFER_TYPE(c.selection));
		EXPECT_EQ(buffer.getChangedID_Vertex(), 1 + c.vertexRaise);
		EXPECT_EQ(buffer.getChangedID_Index(), 1 + c.indexRaise);
		buffer.setHardwareMappingHint(scene::EHM_STREAM, scene::E_BUFFER_TYPE(c.selection));
		EXPECT_EQ(buffer.getHardwareMappingHint_Vertex(), c.vertexRaise ? scene::EHM_STREAM : scene::EHM_NEVER);
		EXPECT_EQ(buffer.getHardwareMappingHint_Index(), c.indexRaise ? scene::EHM_STREAM : scene::EHM_NEVER);
	}
}

TEST(DynamicMeshBuffer, SixteenBitIndicesKeepTheLowBitsAlsoWhenNarrowed)
{
	scene::CIndexBuffer narrow(video::EIT_16BIT);
	// Only the low 16 bits are stored: 70000 - 65536 = 4464, and below 65537 - 65536 = 1. Neither
	// push_back nor setValue refuses or clamps the value.
	narrow.push_back(70000);
	EXPECT_EQ(narrow[0], 4464u);
	narrow.setValue(0, 65537);
	EXPECT_EQ(narrow[0], 1u);

	scene::CIndexBuffer wide(video::EIT_32BIT);
	wide.push_back(70000);
	wide.push_back(12);
	EXPECT_EQ(wide[0], 70000u);
	// Reading the raw storage as u32 proves the element width itself, which operator[] hides by
	// returning the same type for both widths.
	EXPECT_EQ(static_cast<const u32*>(wide.getData())[0], 70000u);
	wide.setType(video::EIT_16BIT);
	EXPECT_EQ(wide.getType(), video::EIT_16BIT);
	ASSERT_EQ(wide.size(), 2u);
	// The data pointer is fetched again after setType, because the elements now lie 2 bytes apart.
	// 70000 is cut to 4464 as in a direct push, while 12 fits and is unchanged.
	EXPECT_EQ(static_cast<const u16*>(wide.getData())[0], 4464u);
	EXPECT_EQ(wide.getLast(), 12u);
}

TEST(DynamicMeshBuffer, SameKindRebuildKeepsEveryElementAndFitsTheCapacity)
{
	scene::CIndexBuffer indices(video::EIT_16BIT);
	for (u32 i = 0; i < 5; ++i)
		indices.push_back(i * 3);
	// Capacity grows 0, 1, 3, 7, so five pushes leave two spare places. The drop to 5 after
	// setType shows that the storage is rebuilt even when the type stays the same.
	EXPECT_EQ(indices.allocated_size(), 7u);
	indices.setType(video::EIT_16BIT);
	EXPECT_EQ(indices.allocated_size(), 5u);
	ASSERT_EQ(indices.size(), 5u);
	for (u32 i = 0; i < 5; ++i)
		EXPECT_EQ(indices[i], i * 3);
}

TEST(DynamicMeshBuffer, SameKindVertexRebuildKeepsEveryFieldOfEveryKind)
{
	// Each record is filled float slot by float slot with its own values, so a field a rebuild fills
	// instead of copying (second coordinates, tangent, binormal) shows as a changed slot.
	const struct
	{
		video::E_VERTEX_TYPE kind;
		u32 stride;
	} kinds[] = {{video::EVT_STANDARD, 36}, {video::EVT_2TCOORDS, 44}, {video::EVT_TANGENTS, 60}};
	const u32 recordCount = 5;
	for (const auto& k : kinds)
	{
		SCOPED_TRACE(k.kind);
		scene::CVertexBuffer vertices(k.kind);
		// Strides of 36, 44 and 60 bytes give 9, 11 and 15 float slots.
		const u32 slots = k.stride / sizeof(f32);
		for (u32 r = 0; r < recordCount; ++r)
		{
			// Sized and aligned for the longest kind. For the shorter kinds the tail stays unset,
			// and neither the fill nor the comparison goes past slots.
			alignas(video::S3DVertexTangents) f32 record[15];
			// Slots stay below 100, so no two records share a value: record 2, slot 3 holds
			// 203.25. Each value is exact in a float, which lets the check below compare without a
			// tolerance.
			for (u32 slot = 0; slot < slots; ++slot)
				record[slot] = 100.0f * f32(r) + f32(slot) + 0.25f;
			// The parameter is the base record type, yet the buffer copies as many bytes as its
			// own kind has. The reference must therefore point at a complete record of that kind,
			// or the copy reads past its end.
			vertices.push_back(*reinterpret_cast<const video::S3DVertex*>(record));
		}
		ASSERT_EQ(vertices.allocated_size(), 7u);

		vertices.setType(k.kind);
		EXPECT_EQ(vertices.getType(), k.kind);
		EXPECT_EQ(vertices.allocated_size(), recordCount);
		ASSERT_EQ(vertices.size(), recordCount);
		const f32* stored = static_cast<const f32*>(vertices.getData());
		for (u32 r = 0; r < recordCount; ++r)
			for (u32 slot = 0; slot < slots; ++slot)
				EXPECT_EQ(stored[r * slots + slot], 100.0f * f32(r) + f32(slot) + 0.25f)
					<< "record " << r << ", byte " << slot * sizeof(f32);
	}
}

TEST(DynamicMeshBuffer, GrowthDoublesPlusOneAndReallocateCuts)
{
	scene::CVertexBuffer vertices(video::EVT_STANDARD);
	std::vector<u32> capacities;
	for (u32 i = 0; i < 8; ++i)
	{
		vertices.push_back(video::S3DVertex(f32(i), 0, 0, 0, 1, 0, video::SColor(255, 255, 255, 255), 0, 0));
		capacities.push_back(vertices.allocated_size());
	}
	// A push into full storage of n places makes 2n + 1: the second push finds 1 and makes 3, the
	// fourth makes 7, the eighth makes 15.
	EXPECT_EQ(capacities, (std::vector<u32>{1, 3, 3, 7, 7, 7, 7, 15}));
	// Reallocating below the current size also cuts the size: of eight records the first two
	// remain.
	vertices.reallocate(2);
	EXPECT_EQ(vertices.size(), 2u);
	EXPECT_EQ(vertices[1].Pos.X, 1.0f);
	vertices.set_used(40);
	// set_used past the capacity allocates exactly the 40 asked for, without the doubling of
	// push_back, and carries the existing records over.
	EXPECT_EQ(vertices.allocated_size(), 40u);
	EXPECT_EQ(vertices[1].Pos.X, 1.0f);
}

TEST(DynamicMeshBuffer, RecordsKeepTheirFullLengthAndLongerKindsGetDefinedExtraFields)
{
	CDynamicMeshBuffer buffer(video::EVT_2TCOORDS, video::EIT_16BIT);
	buffer.getVertexBuffer().push_back(twoCoordVertex(1, 0.125f));
	buffer.getVertexBuffer().push_back(twoCoordVertex(3, 0.875f));
	const auto* stored = static_cast<const video::S3DVertex2TCoords*>(buffer.getVertices());
	// The second set lies beyond the 36 bytes of a standard record, so finding it in record 1
	// shows that push_back did not cut the record and that records are 44 bytes apart.
	EXPECT_EQ(stored[1].TCoords2, core::vector2df(0.875f, 0.75f));
	EXPECT_EQ(buffer.getTCoords(1, 0), core::vector2df(0.25f, 0.5f));
	EXPECT_EQ(buffer.getTCoords(1, 1), core::vector2df(0.25f, 0.5f)) << "the first set whatever the set";

	// Down to standard records: the shared fields survive.
	buffer.getVertexBuffer().setType(video::EVT_STANDARD);
	ASSERT_EQ(buffer.getVertexBuffer().stride(), 36u);
	EXPECT_EQ(buffer.getPosition(1), core::vector3df(3, 6, -3));
	EXPECT_EQ(buffer.getTCoords(1, 1), core::vector2df(0.25f, 0.5f)) << "one set answers for both";

	// Up to tangents: the new fields are zero, not whatever the storage held.
	buffer.getVertexBuffer().setType(video::EVT_TANGENTS);
	// The pointer is taken anew after each conversion; the one read before setType described the
	// former storage and layout.
	const auto* tangents = static_cast<const video::S3DVertexTangents*>(buffer.getVertices());
	EXPECT_EQ(tangents[1].Color, video::SColor(255, 10, 20, 30));
	EXPECT_EQ(tangents[1].Tangent, core::vector3df(0, 0, 0));
	EXPECT_EQ(tangents[1].Binormal, core::vector3df(0, 0, 0));

	// Up to two coordinates: the second set repeats the first.
	buffer.getVertexBuffer().setType(video::EVT_2TCOORDS);
	const auto* widened = static_cast<const video::S3DVertex2TCoords*>(buffer.getVertices());
	// The 0.125 pushed at the start was lost in the step down to standard records, so only the
	// first set is left to fill the second.
	EXPECT_EQ(widened[0].TCoords2, core::vector2df(0.25f, 0.5f));
}

TEST(DynamicMeshBuffer, BoundingBoxOfNoneOneAndManyVertices)
{
	CDynamicMeshBuffer buffer(video::EVT_2TCOORDS, video::EIT_16BIT);
	buffer.recalculateBoundingBox();
	EXPECT_EQ(buffer.getBoundingBox().MinEdge, core::vector3df(0, 0, 0));
	EXPECT_EQ(buffer.getBoundingBox().MaxEdge, core::vector3df(0, 0, 0));
	buffer.getVertexBuffer().push_back(twoCoordVertex(2, 0));
	buffer.recalculateBoundingBox();
	// The box starts from the first vertex and not from the origin, which would have given a
	// minimum of (0, 0, -2).
	EXPECT_EQ(buffer.getBoundingBox().MinEdge, core::vector3df(2, 4, -2));
	EXPECT_EQ(buffer.getBoundingBox().MaxEdge, core::vector3df(2, 4, -2));
	buffer.getVertexBuffer().push_back(twoCoordVertex(-1, 0));
	buffer.recalculateBoundingBox();
	// Edges are taken axis by axis from (2, 4, -2) and (-1, -2, 1), so each corner mixes values of
	// both vertices.
	EXPECT_EQ(buffer.getBoundingBox().MinEdge, core::vector3df(-1, -2, -2));
	EXPECT_EQ(buffer.getBoundingBox().MaxEdge, core::vector3df(2, 4, 1));
}

TEST(DynamicMeshBuffer, ExchangedBuffersAreSharedByReferenceAndNullReleasesTheCurrentOne)
{
	CDynamicMeshBuffer first(video::EVT_STANDARD, video::EIT_16BIT);
	CDynamicMeshBuffer second(video::EVT_STANDARD, video::EIT_16BIT);
	// The creator holds one reference and each setIndexBuffer adds another, three in all. After
	// the drop below two remain, and the raw pointer stays usable only while a mesh buffer still
	// holds the object.
	scene::CIndexBuffer* shared = new scene::CIndexBuffer(video::EIT_32BIT);
	shared->push_back(99999);
	first.setIndexBuffer(shared);
	second.setIndexBuffer(shared);
	shared->drop();
	EXPECT_EQ(first.getIndexType(), video::EIT_32BIT);
	EXPECT_EQ(second.getIndexBuffer()[0], 99999u);
	EXPECT_EQ(shared->getReferenceCount(), 2);
	// Null drops the held buffer and holds none; the buffer is not used again until another is given.
	second.setIndexBuffer(nullptr);
	EXPECT_EQ(shared->getReferenceCount(), 1);
	// Handing the pointer back is valid because first still held its reference while second had
	// none.
	second.setIndexBuffer(shared);
	EXPECT_EQ(shared->getReferenceCount(), 2);
}
} // namespace
} // namespace test
} // namespace zaz
