// zaz::video::S3DVertexComponentArrays: description of classic vertex records and the typed views.
#include "S3DVertexComponentArrays.h"

namespace zaz
{
namespace video
{
namespace
{
// Describes where each vertex component lies, by type code, pointer and stride, and hands out
// typed views of it. Assigning a classic vertex pointer, directly or through assign, fills the
// description by way of describeRecords. The accessor getters then check the stored type and
// pointer and fill the caller's view, returning 0, or -1 when the component is absent or of
// another type. The vertices themselves are not copied, so they must outlive the description and
// its views.
const f32 UnitScale[3] = {1.f, 1.f, 1.f};
const f32 ZeroOffset[3] = {0.f, 0.f, 0.f};

//! Fills a view when the component is present with the expected type code; the view is untouched otherwise.
template <class TAccessor, class TData>
s32 fillAccessor(TAccessor& accessor, u32 type, u32 expectedType, u32 stride, const TData* data, const f32* scale,
                 const f32* offset)
{
	if (!data || type != expectedType)
		return -1;
	accessor.Type = type;
	accessor.Stride = stride;
	accessor.Data = data;
	// Three values are copied for two-part texture coordinates as well, so the arrays passed in
	// must hold three.
	for (int i = 0; i < 3; ++i)
	{
		accessor.Scale[i] = scale[i];
		accessor.Offset[i] = offset[i];
	}
	return 0;
}

template <class TAccessor, class TData>
s32 fillUnscaledAccessor(TAccessor& accessor, u32 type, u32 expectedType, u32 stride, const TData* data)
{
	// Factor 1 and offset 0 are written out, so a reused view does not keep the scale of an
	// earlier component.
	return fillAccessor(accessor, type, expectedType, stride, data, UnitScale, ZeroOffset);
}

s32 fillColorAccessor(S3DVertexComponentArrays::SAccessor<SColor>& accessor, u32 type, u32 stride,
                      const SColor* data)
{
	// Colours may carry either byte code, and the view records which one. Another type reaches the
	// second call and fails its type test with -1.
	if (type == S3DVertexComponentArrays::ECT_BYTE)
		return fillUnscaledAccessor(accessor, type, S3DVertexComponentArrays::ECT_BYTE, stride, data);
	return fillUnscaledAccessor(accessor, type, S3DVertexComponentArrays::ECT_UNSIGNED_BYTE, stride, data);
}
} // namespace

S3DVertexComponentArrays::S3DVertexComponentArrays()
    : PositionType(ECT_FLOAT), Position(nullptr), PositionStride(0), NormalType(ECT_FLOAT), Normal(nullptr),
      NormalStride(0), Color0Type(ECT_UNSIGNED_BYTE), Color0(nullptr), Color0Stride(0),
      Color1Type(ECT_UNSIGNED_BYTE), Color1(nullptr), Color1Stride(0), PositionScale(1.f, 1.f, 1.f),
      PositionOffset(0.f, 0.f, 0.f)
{
	// With null pointers the getters report each set as absent until records are assigned.
	for (STexCoordComponent& set : TexCoord)
	{
		set.Type = ECT_FLOAT;
		set.Coord = nullptr;
		set.Stride = 0;
		set.Scale.set(1.f, 1.f, 1.f);
		set.Offset.set(0.f, 0.f, 0.f);
	}
}

template <class TVertex>
void S3DVertexComponentArrays::describeRecords(TVertex* v, core::vector2d<f32>* secondSet)
{
	// The components lie interleaved in one record, so they share its size as stride: adding it to
	// a component's pointer reaches the same component of the next vertex.
	const u32 stride = sizeof(TVertex);
	PositionType = ECT_FLOAT;
	// A null record pointer is stored as null and not as a member address computed from it, so the
	// getters report the component as absent.
	Position = v ? &v->Pos : nullptr;
	PositionStride = stride;
	NormalType = ECT_FLOAT;
	Normal = v ? &v->Normal : nullptr;
	NormalStride = stride;
	TexCoord[0].Type = ECT_FLOAT;
	TexCoord[0].Coord = v ? &v->TCoords : nullptr;
	TexCoord[0].Stride = stride;
	TexCoord[1].Type = ECT_FLOAT;
	TexCoord[1].Coord = secondSet;
	TexCoord[1].Stride = stride;
	Color0Type = ECT_UNSIGNED_BYTE;
	Color0 = v ? &v->Color : nullptr;
	Color0Stride = stride;
	Color1Type = ECT_UNSIGNED_BYTE;
	// The records described here supply one colour, so the second is marked absent and
	// getColor1Accessor returns -1.
	Color1 = nullptr;
	Color1Stride = stride;
}

S3DVertexComponentArrays& S3DVertexComponentArrays::operator=(S3DVertex* v)
{
	// These records have a single coordinate set, so set 1 repeats set 0 and a reader of the
	// second set gets the same coordinates.
	describeRecords(v, v ? &v->TCoords : nullptr);
	return *this;
}

S3DVertexComponentArrays& S3DVertexComponentArrays::operator=(S3DVertex2TCoords* v)
{
	describeRecords(v, v ? &v->TCoords2 : nullptr);
	return *this;
}

S3DVertexComponentArrays& S3DVertexComponentArrays::operator=(S3DVertexTangents* v)
{
	// No second set is given, so getTexCoordAccessor returns -1 for set 1.
	describeRecords(v, nullptr);
	return *this;
}

S3DVertexComponentArrays& S3DVertexComponentArrays::assign(void* vertices, E_VERTEX_TYPE type)
{
	// The type alone decides what the untyped pointer is cast to, so it must match the real
	// records. The cast in turn selects the operator= that is called.
	switch (type)
	{
	case EVT_STANDARD:
		return *this = static_cast<S3DVertex*>(vertices);
	case EVT_2TCOORDS:
		return *this = static_cast<S3DVertex2TCoords*>(vertices);
	case EVT_TANGENTS:
		return *this = static_cast<S3DVertexTangents*>(vertices);
	case EVT_COMPONENT_ARRAYS:
		// Here vertices points to another description, which is copied. Null leaves this one
		// unchanged, while null with a record type clears the pointers.
		if (vertices)
			*this = *static_cast<const S3DVertexComponentArrays*>(vertices);
		return *this;
	}
	return *this;
}

s32 S3DVertexComponentArrays::getPositionAccessor(SAccessorEx<core::vector3d, f32>& accessor) const
{
	return fillUnscaledAccessor(accessor, PositionType, ECT_FLOAT, PositionStride, Position);
}

s32 S3DVertexComponentArrays::getPositionAccessor(SAccessorEx<core::vector3d, short>& accessor) const
{
	const f32 scale[3] = {PositionScale.X, PositionScale.Y, PositionScale.Z};
	const f32 offset[3] = {PositionOffset.X, PositionOffset.Y, PositionOffset.Z};
	// The shorts are not converted; scale and offset go along in the view for its reader to apply.
	return fillAccessor(accessor, PositionType, ECT_SHORT, PositionStride, PositionS16, scale, offset);
}

s32 S3DVertexComponentArrays::getNormalAccessor(SAccessorEx<core::vector3d, f32>& accessor) const
{
	return fillUnscaledAccessor(accessor, NormalType, ECT_FLOAT, NormalStride, Normal);
}

s32 S3DVertexComponentArrays::getNormalAccessor(SAccessorEx<core::vector3d, short>& accessor) const
{
	// No scale is stored for normals, so shorts and bytes are handed out with factor 1 and offset
	// 0.
	return fillUnscaledAccessor(accessor, NormalType, ECT_SHORT, NormalStride, NormalS16);
}

s32 S3DVertexComponentArrays::getNormalAccessor(SAccessorEx<core::vector3d, c8>& accessor) const
{
	return fillUnscaledAccessor(accessor, NormalType, ECT_BYTE, NormalStride, NormalS8);
}

s32 S3DVertexComponentArrays::getTexCoordAccessor(u32 set, SAccessorEx<core::vector2d, f32>& accessor) const
{
	// The number indexes TexCoord directly, so the caller must keep it within the array.
	const STexCoordComponent& c = TexCoord[set];
	return fillUnscaledAccessor(accessor, c.Type, ECT_FLOAT, c.Stride, c.Coord);
}

s32 S3DVertexComponentArrays::getTexCoordAccessor(u32 set, SAccessorEx<core::vector2d, short>& accessor) const
{
	const STexCoordComponent& c = TexCoord[set];
	const f32 scale[3] = {c.Scale.X, c.Scale.Y, c.Scale.Z};
	const f32 offset[3] = {c.Offset.X, c.Offset.Y, c.Offset.Z};
	return fillAccessor(accessor, c.Type, ECT_SHORT, c.Stride, c.CoordS16, scale, offset);
}

s32 S3DVertexComponentArrays::getColor0Accessor(SAccessor<SColor>& accessor) const
{
	return fillColorAccessor(accessor, Color0Type, Color0Stride, Color0);
}

s32 S3DVertexComponentArrays::getColor1Accessor(SAccessor<SColor>& accessor) const
{
	return fillColorAccessor(accessor, Color1Type, Color1Stride, Color1);
}
} // namespace video
} // namespace zaz
