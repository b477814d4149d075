// zaz::video vertex records: standard, with two texture-coordinate sets, and with tangents.
#ifndef ZAZ_S_3D_VERTEX_H
#define ZAZ_S_3D_VERTEX_H

#include "SColor.h"
#include "vector2d.h"
#include "vector3d.h"

namespace zaz
{
namespace video
{
enum E_VERTEX_TYPE
{
	EVT_STANDARD = 0,
	EVT_2TCOORDS,
	EVT_TANGENTS,
	//! The vertex pointer given with this type points to an S3DVertexComponentArrays.
	EVT_COMPONENT_ARRAYS
};

//! 36 bytes: position, normal, colour, texture coordinates, back to back.
struct S3DVertex
{
	S3DVertex() = default;
	S3DVertex(f32 x, f32 y, f32 z, f32 nx, f32 ny, f32 nz, SColor color, f32 tu, f32 tv)
	    : Pos(x, y, z), Normal(nx, ny, nz), Color(color), TCoords(tu, tv)
	{
	}
	S3DVertex(const core::vector3df& pos, const core::vector3df& normal, SColor color,
	          const core::vector2d<f32>& tcoords)
	    : Pos(pos), Normal(normal), Color(color), TCoords(tcoords)
	{
	}

	core::vector3df Pos;
	core::vector3df Normal;
	SColor Color;
	core::vector2d<f32> TCoords;
};

//! 44 bytes: the standard fields, then a second set of texture coordinates.
struct S3DVertex2TCoords : public S3DVertex
{
	S3DVertex2TCoords() = default;
	//! The standard fields of v, with its texture coordinates as the second set too.
	explicit S3DVertex2TCoords(const S3DVertex& v) : S3DVertex(v), TCoords2(v.TCoords) {}

	core::vector2d<f32> TCoords2;
};

//! 60 bytes: the standard fields, then tangent and binormal.
struct S3DVertexTangents : public S3DVertex
{
	S3DVertexTangents() = default;
	//! The standard fields of v, tangent and binormal zero.
	explicit S3DVertexTangents(const S3DVertex& v) : S3DVertex(v) {}

	core::vector3df Tangent;
	core::vector3df Binormal;
};

static_assert(sizeof(S3DVertex) == 36, "standard vertex layout");
static_assert(sizeof(S3DVertex2TCoords) == 44, "two-coordinate vertex layout");
static_assert(sizeof(S3DVertexTangents) == 60, "tangent vertex layout");

} // namespace video
} // namespace zaz

#endif
