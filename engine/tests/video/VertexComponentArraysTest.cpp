// S3DVertexComponentArrays: description of the three vertex records and the typed accessors.
#include "S3DVertexComponentArrays.h"

#include <gtest/gtest.h>

using namespace zaz;
using namespace zaz::video;
using Arrays = S3DVertexComponentArrays;

namespace
{
// Takes the member by reference, so the result is the address of the member itself and not of a
// copy. Dropping the type lets pointers to unlike components be compared with the const void*
// columns of a case table.
template <class T>
const void* addressOf(const T& member)
{
	return static_cast<const void*>(&member);
}
} // namespace

TEST(VertexComponentArrays, RecordLayoutsAndStrides)
{
	S3DVertex standard[2];
	S3DVertex2TCoords twoCoords[2];
	S3DVertexTangents tangents[2];

	struct Case
	{
		const char* name;
		void* vertices;
		E_VERTEX_TYPE type;
		u32 stride;
		const void* position;
		const void* normal;
		const void* color;
		const void* set0;
		const void* set1;
	};
	// The strides are the record sizes: 12 position + 12 normal + 4 colour + 8 coordinates = 36,
	// another 8 for a second set = 44, or two more 12-byte vectors = 60. A standard record has one
	// set, so set 1 is expected to repeat set 0, while tangent records leave set 1 null.
	const Case cases[] = {
	    {"standard", standard, EVT_STANDARD, 36, &standard[0].Pos, &standard[0].Normal, &standard[0].Color,
	     &standard[0].TCoords, &standard[0].TCoords},
	    {"two coordinates", twoCoords, EVT_2TCOORDS, 44, &twoCoords[0].Pos, &twoCoords[0].Normal,
	     &twoCoords[0].Color, &twoCoords[0].TCoords, &twoCoords[0].TCoords2},
	    {"tangents", tangents, EVT_TANGENTS, 60, &tangents[0].Pos, &tangents[0].Normal, &tangents[0].Color,
	     &tangents[0].TCoords, nullptr},
	};
	for (const Case& c : cases)
	{
		Arrays a;
		a.assign(c.vertices, c.type);
		EXPECT_EQ(a.PositionType, 6u) << c.name;
		EXPECT_EQ(addressOf(*a.Position), c.position) << c.name;
		EXPECT_EQ(a.PositionStride, c.stride) << c.name;
		EXPECT_EQ(a.NormalType, 6u) << c.name;
		EXPECT_EQ(addressOf(*a.Normal), c.normal) << c.name;
		EXPECT_EQ(a.NormalStride, c.stride) << c.name;
		EXPECT_EQ(a.Color0Type, 1u) << c.name;
		EXPECT_EQ(addressOf(*a.Color0), c.color) << c.name;
		EXPECT_EQ(a.Color0Stride, c.stride) << c.name;
		EXPECT_EQ(a.Color1, nullptr) << c.name;
		EXPECT_EQ(a.Color1Type, 1u) << c.name;
		// Type and stride are filled in for every set, even where the coordinate pointer stays
		// null, so they alone do not show that a set is present.
		for (u32 set = 0; set < Arrays::MAX_TEXTURES; ++set)
		{
			EXPECT_EQ(a.TexCoord[set].Type, 6u) << c.name;
			EXPECT_EQ(a.TexCoord[set].Stride, c.stride) << c.name;
		}
		EXPECT_EQ(addressOf(*a.TexCoord[0].Coord), c.set0) << c.name;
		// Compares the pointer without dereferencing it, because set 1 is null for tangent
		// records.
		EXPECT_EQ(static_cast<const void*>(a.TexCoord[1].Coord), c.set1) << c.name;
	}
}

TEST(VertexComponentArraysAssign, CopiesADescriptorAndIgnoresUnknownTypes)
{
	S3DVertex v[1];
	Arrays source;
	source = v;
	// A scale other than the default 1 shows that the copy takes the decoding values along with
	// the pointers.
	source.PositionScale.set(2.f, 3.f, 4.f);

	Arrays a;
	// With this type the untyped pointer is read as a descriptor, not as vertex records. The copy
	// is shallow: both descriptors then point at the same vertices.
	a.assign(&source, EVT_COMPONENT_ARRAYS);
	EXPECT_EQ(a.Position, source.Position);
	EXPECT_EQ(a.PositionScale, source.PositionScale);

	Arrays b;
	// 7 stands for a type that assign does not handle. The pointers of a new descriptor start as
	// null and must still be null afterwards.
	b.assign(v, static_cast<E_VERTEX_TYPE>(7));
	EXPECT_EQ(b.Position, nullptr);
	EXPECT_EQ(b.Color0, nullptr);
}

TEST(VertexComponentArrays, AccessorTable)
{
	core::vector3d<short> positions16[2];
	core::vector3d<c8> normals8[2];
	core::vector2d<short> coords16[2];
	SColor colors[2];

	// Strides are in bytes: three shorts make 6, three signed bytes 3, two shorts 4. The scales
	// and offsets differ per axis so that swapped axes would show, and colour 0 is left null for
	// the failing case below.
	Arrays quantised;
	quantised.PositionType = Arrays::ECT_SHORT;
	quantised.PositionS16 = positions16;
	quantised.PositionStride = 6;
	quantised.PositionScale.set(0.5f, 0.25f, 2.f);
	quantised.PositionOffset.set(1.f, 2.f, 3.f);
	quantised.NormalType = Arrays::ECT_BYTE;
	quantised.NormalS8 = normals8;
	quantised.NormalStride = 3;
	// Only set 1 is described, so an accessor that ignored its set index and read set 0 would
	// fail.
	quantised.TexCoord[1].Type = Arrays::ECT_SHORT;
	quantised.TexCoord[1].CoordS16 = coords16;
	quantised.TexCoord[1].Stride = 4;
	quantised.TexCoord[1].Scale.set(0.125f, 0.0625f, 1.f);
	quantised.TexCoord[1].Offset.set(0.5f, -0.5f, 0.f);
	quantised.Color1Type = Arrays::ECT_BYTE;
	quantised.Color1 = colors;
	quantised.Color1Stride = 4;

	S3DVertex records[2];
	Arrays classic;
	classic = records;

	Arrays::SAccessorEx<core::vector3d, f32> posF;
	Arrays::SAccessorEx<core::vector3d, short> posS;
	Arrays::SAccessorEx<core::vector3d, f32> nrmF;
	Arrays::SAccessorEx<core::vector3d, short> nrmS;
	Arrays::SAccessorEx<core::vector3d, c8> nrmB;
	Arrays::SAccessorEx<core::vector2d, f32> tcF;
	Arrays::SAccessorEx<core::vector2d, short> tcS;
	Arrays::SAccessor<SColor> col;

	struct Case
	{
		const char* name;
		s32 result;
		s32 expected;
	};
	// The accessor calls run while this table is initialised, from top to bottom; 0 means success
	// and -1 a wrong component type or a null pointer. The order matters for the checks after the
	// loop: posF and col are filled first and then passed to failing calls, which must not disturb
	// them.
	const Case cases[] = {
	    {"float positions of records", classic.getPositionAccessor(posF), 0},
	    {"short positions of records", classic.getPositionAccessor(posS), -1},
	    {"short positions of quantised", quantised.getPositionAccessor(posS), 0},
	    {"float positions of quantised", quantised.getPositionAccessor(posF), -1},
	    {"float normals of records", classic.getNormalAccessor(nrmF), 0},
	    {"short normals of records", classic.getNormalAccessor(nrmS), -1},
	    {"byte normals of quantised", quantised.getNormalAccessor(nrmB), 0},
	    {"float set 1 of records", classic.getTexCoordAccessor(1, tcF), 0},
	    {"short set 1 of quantised", quantised.getTexCoordAccessor(1, tcS), 0},
	    {"colour 0 of records", classic.getColor0Accessor(col), 0},
	    {"colour 1 of records is absent", classic.getColor1Accessor(col), -1},
	    {"absent colour 0 of quantised", quantised.getColor0Accessor(col), -1},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.result, c.expected) << c.name;

	EXPECT_EQ(posF.Data, &records[0].Pos);
	EXPECT_EQ(posF.Stride, 36u);
	// Float data needs no decoding, so it reports the neutral scale 1 and offset 0.
	EXPECT_EQ(posF.Scale[1], 1.f);
	EXPECT_EQ(posF.Offset[2], 0.f);
	EXPECT_EQ(posS.Data, positions16);
	EXPECT_EQ(posS.Type, 2u);
	EXPECT_EQ(posS.Scale[0], 0.5f);
	EXPECT_EQ(posS.Scale[2], 2.f);
	EXPECT_EQ(posS.Offset[1], 2.f);
	EXPECT_EQ(nrmB.Data, normals8);
	EXPECT_EQ(nrmB.Scale[0], 1.f);
	EXPECT_EQ(tcS.Data, coords16);
	EXPECT_EQ(tcS.Scale[1], 0.0625f) << "16-bit coordinates report their set's own scale";
	EXPECT_EQ(tcS.Offset[0], 0.5f);
	EXPECT_EQ(col.Data, &records[0].Color);

	// Colour 1 was given the type ECT_BYTE, code 0, whereas vertex records use code 1 for colours.
	// Both are accepted, and the accessor passes on the code it found.
	Arrays::SAccessor<SColor> signedColors;
	EXPECT_EQ(quantised.getColor1Accessor(signedColors), 0) << "colour 1 reads the same codes as colour 0";
	EXPECT_EQ(signedColors.Type, 0u);
}

TEST(VertexComponentArrays, NullComponentFailsWhateverItsType)
{
	Arrays a;
	Arrays::SAccessorEx<core::vector3d, f32> pos;
	// 99 is an arbitrary marker: if the failing call wrote any stride, the check below would
	// notice.
	pos.Stride = 99;
	EXPECT_EQ(a.getPositionAccessor(pos), -1);
	EXPECT_EQ(pos.Stride, 99u) << "a failed accessor is left untouched";
	Arrays::SAccessor<SColor> col;
	EXPECT_EQ(a.getColor0Accessor(col), -1);
}
