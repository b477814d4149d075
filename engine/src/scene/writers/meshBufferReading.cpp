// Reading vertices of every layout for the mesh writers, quantised component arrays included.
#include "meshBufferReading.h"

#include "S3DVertexComponentArrays.h"

namespace zaz
{
namespace scene
{
namespace
{
using video::S3DVertexComponentArrays;

// Stride counts bytes, not elements, so the step is taken on a byte pointer and only then cast
// back to T. With a stride of 24, element 3 starts 72 bytes after data. Widening i to size_t first
// keeps the product from wrapping at 32 bits where size_t is wider. The result refers into the
// array itself, and nothing here checks i against a count.
template <class T>
const T& element(const T* data, u32 stride, u32 i)
{
	return *reinterpret_cast<const T*>(reinterpret_cast<const u8*>(data) + static_cast<size_t>(i) * stride);
}

// An accessor call answers 0 when the array exists in the type asked for, so the float form is
// tried first and the quantised one second. A buffer with neither gives the origin.
core::vector3df positionOf(const S3DVertexComponentArrays& arrays, u32 i)
{
	S3DVertexComponentArrays::SAccessorEx<core::vector3d, f32> floats;
	if (arrays.getPositionAccessor(floats) == 0)
		return element(floats.Data, floats.Stride, i);
	S3DVertexComponentArrays::SAccessorEx<core::vector3d, short> shorts;
	if (arrays.getPositionAccessor(shorts) != 0)
		return core::vector3df(0.f);
	const core::vector3d<short>& p = element(shorts.Data, shorts.Stride, i);
	// Each axis has its own scale and offset: a stored 200 with scale 0.5 and offset -10 decodes
	// to 90.
	return core::vector3df(p.X * shorts.Scale[0] + shorts.Offset[0], p.Y * shorts.Scale[1] + shorts.Offset[1],
	                       p.Z * shorts.Scale[2] + shorts.Offset[2]);
}

//! Integer normals are the fixed-point fractions the driver hands to OpenGL ES, which maps the largest
//! magnitude of the type to 1.
core::vector3df normalOf(const S3DVertexComponentArrays& arrays, u32 i)
{
	S3DVertexComponentArrays::SAccessorEx<core::vector3d, f32> floats;
	if (arrays.getNormalAccessor(floats) == 0)
		return element(floats.Data, floats.Stride, i);
	S3DVertexComponentArrays::SAccessorEx<core::vector3d, short> shorts;
	if (arrays.getNormalAccessor(shorts) == 0)
	{
		const core::vector3d<short>& n = element(shorts.Data, shorts.Stride, i);
		// 32767 becomes 1 and 16384 about 0.5. Unlike positions, normals use neither Scale nor
		// Offset.
		return core::vector3df(n.X, n.Y, n.Z) / 32767.f;
	}
	S3DVertexComponentArrays::SAccessorEx<core::vector3d, c8> bytes;
	if (arrays.getNormalAccessor(bytes) == 0)
	{
		const core::vector3d<c8>& n = element(bytes.Data, bytes.Stride, i);
		// Plain char is unsigned on some platforms. The cast to s8 makes the byte 0x81 read as
		// -127, hence -1, instead of 129.
		return core::vector3df(static_cast<s8>(n.X), static_cast<s8>(n.Y), static_cast<s8>(n.Z)) / 127.f;
	}
	return core::vector3df(0.f);
}

// Same order as for positions: floats, then scaled shorts. A set held in neither form yields (0,
// 0), so callers may ask for set 1 without testing for it first.
core::vector2d<f32> texCoordOf(const S3DVertexComponentArrays& arrays, u32 set, u32 i)
{
	S3DVertexComponentArrays::SAccessorEx<core::vector2d, f32> floats;
	if (arrays.getTexCoordAccessor(set, floats) == 0)
		return element(floats.Data, floats.Stride, i);
	S3DVertexComponentArrays::SAccessorEx<core::vector2d, short> shorts;
	if (arrays.getTexCoordAccessor(set, shorts) != 0)
		return core::vector2d<f32>(0.f, 0.f);
	const core::vector2d<short>& t = element(shorts.Data, shorts.Stride, i);
	return core::vector2d<f32>(t.X * shorts.Scale[0] + shorts.Offset[0], t.Y * shorts.Scale[1] + shorts.Offset[1]);
}

SWrittenVertex componentVertex(const S3DVertexComponentArrays& arrays, u32 i)
{
	SWrittenVertex v;
	v.Pos = positionOf(arrays, i);
	v.Normal = normalOf(arrays, i);
	S3DVertexComponentArrays::SAccessor<video::SColor> colors;
	// A buffer without colours is read as opaque white, the same default SWrittenVertex has.
	// Tangent and Binormal are left at their defaults on this path.
	v.Color = arrays.getColor0Accessor(colors) == 0 ? element(colors.Data, colors.Stride, i) : video::SColor(0xFFFFFFFF);
	v.TCoords = texCoordOf(arrays, 0, i);
	v.TCoords2 = texCoordOf(arrays, 1, i);
	return v;
}

// Copies the fields all record layouts share. readVertex also passes the two-coordinate and
// tangent records here through their S3DVertex base, then adds their extra fields itself.
SWrittenVertex standardPart(const video::S3DVertex& record)
{
	SWrittenVertex v;
	v.Pos = record.Pos;
	v.Normal = record.Normal;
	v.Color = record.Color;
	v.TCoords = record.TCoords;
	return v;
}
} // namespace

video::E_VERTEX_TYPE writtenVertexType(const IMeshBuffer& buffer)
{
	const video::E_VERTEX_TYPE type = buffer.getVertexType();
	if (type != video::EVT_COMPONENT_ARRAYS)
		return type;
	const S3DVertexComponentArrays* arrays = static_cast<const S3DVertexComponentArrays*>(buffer.getVertices());
	// For component arrays getVertices points at the descriptor of the arrays, not at vertex
	// records. A null descriptor counts as the standard layout.
	return arrays && arrays->TexCoord[1].Coord ? video::EVT_2TCOORDS : video::EVT_STANDARD;
}

SWrittenVertex readVertex(const IMeshBuffer& buffer, u32 i)
{
	const void* vertices = buffer.getVertices();
	// The cast must match the vertex type before indexing, because the step from one record to the
	// next is the size of the concrete record. The caller keeps i below the vertex count.
	switch (buffer.getVertexType())
	{
	case video::EVT_STANDARD:
		return standardPart(static_cast<const video::S3DVertex*>(vertices)[i]);
	case video::EVT_2TCOORDS:
	{
		const video::S3DVertex2TCoords& record = static_cast<const video::S3DVertex2TCoords*>(vertices)[i];
		SWrittenVertex v = standardPart(record);
		v.TCoords2 = record.TCoords2;
		return v;
	}
	case video::EVT_TANGENTS:
	{
		const video::S3DVertexTangents& record = static_cast<const video::S3DVertexTangents*>(vertices)[i];
		SWrittenVertex v = standardPart(record);
		v.Tangent = record.Tangent;
		v.Binormal = record.Binormal;
		return v;
	}
	case video::EVT_COMPONENT_ARRAYS:
		return componentVertex(*static_cast<const S3DVertexComponentArrays*>(vertices), i);
	}
	return SWrittenVertex();
}
} // namespace scene
} // namespace zaz
