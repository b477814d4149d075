// zaz::video::S3DVertexComponentArrays: a descriptor pointing to each vertex component with its own type and stride.
#ifndef ZAZ_S_3D_VERTEX_COMPONENT_ARRAYS_H
#define ZAZ_S_3D_VERTEX_COMPONENT_ARRAYS_H

#include "S3DVertex.h"

namespace zaz
{
namespace video
{
//! Describes interleaved records, separate arrays, quantised components (8- or 16-bit elements with a
//! scale and offset) or offsets into a buffer object. It owns nothing; its pointers are writable so that
//! producers (process buffers) can fill the memory they describe. A pointer is null exactly when the
//! component is absent.
//!
//! Component type codes: 0 signed 8-bit, 1 unsigned 8-bit, 2 signed 16-bit, 3 unsigned 16-bit, 6 float.
//! 4 and 5 have no element type (the driver passes them as floats). Every code but 6 is quantised: the
//! driver applies the component's scale and offset to positions and texture coordinates.
struct S3DVertexComponentArrays
{
	enum E_COMPONENT_TYPE
	{
		ECT_BYTE = 0,
		ECT_UNSIGNED_BYTE = 1,
		ECT_SHORT = 2,
		ECT_UNSIGNED_SHORT = 3,
		ECT_FLOAT = 6
	};

	//! Number of texture-coordinate sets.
	static constexpr u32 MAX_TEXTURES = 2;
	//! Bytes of the widest interleaved vertex: position, normal, colour and two texture sets.
	static constexpr u32 MAX_STRIDE = 44;

	//! A read-only view of one component over elements of one type.
	template <class T>
	struct SAccessor
	{
		u32 Type;
		u32 Stride;
		const T* Data;
		f32 Scale[3];
		f32 Offset[3];
	};

	//! A read-only view of one component over vectors V of element type E.
	template <template <class> class V, class E>
	struct SAccessorEx
	{
		u32 Type;
		u32 Stride;
		const V<E>* Data;
		f32 Scale[3];
		f32 Offset[3];
	};

	//! One texture-coordinate set: coordinate = element x Scale + Offset per axis (x and y used).
	struct STexCoordComponent
	{
		u32 Type;
		union
		{
			core::vector2d<f32>* Coord;
			core::vector2d<short>* CoordS16;
		};
		u32 Stride;
		core::vector3df Scale;
		core::vector3df Offset;
	};

	//! Every component absent, scales 1 and offsets 0.
	S3DVertexComponentArrays();

	// ---- description of classic vertex records (each returns the descriptor)

	//! Points every component into the records with their stride; set 1 repeats TCoords.
	S3DVertexComponentArrays& operator=(S3DVertex* v);
	//! As for S3DVertex, with set 1 on TCoords2.
	S3DVertexComponentArrays& operator=(S3DVertex2TCoords* v);
	//! As for S3DVertex, with set 1 absent; tangents and binormals are not exposed.
	S3DVertexComponentArrays& operator=(S3DVertexTangents* v);
	//! By type; EVT_COMPONENT_ARRAYS copies the pointed-to descriptor, any other value changes nothing.
	S3DVertexComponentArrays& assign(void* vertices, E_VERTEX_TYPE type);

	// ---- typed views: 0 and the view filled, or -1 and the view untouched when the component is absent
	// or its type code is not the one the view reads

	//! Type 6; scale 1, offset 0.
	s32 getPositionAccessor(SAccessorEx<core::vector3d, f32>& accessor) const;
	//! Type 2; PositionScale and PositionOffset.
	s32 getPositionAccessor(SAccessorEx<core::vector3d, short>& accessor) const;
	//! Types 6, 2 and 0 respectively; scale 1, offset 0.
	s32 getNormalAccessor(SAccessorEx<core::vector3d, f32>& accessor) const;
	s32 getNormalAccessor(SAccessorEx<core::vector3d, short>& accessor) const;
	s32 getNormalAccessor(SAccessorEx<core::vector3d, c8>& accessor) const;
	//! Type 6, scale 1 and offset 0; the set is 0 or 1.
	s32 getTexCoordAccessor(u32 set, SAccessorEx<core::vector2d, f32>& accessor) const;
	//! Type 2, with the set's own Scale and Offset; the set is 0 or 1.
	s32 getTexCoordAccessor(u32 set, SAccessorEx<core::vector2d, short>& accessor) const;
	//! Types 0 or 1 (four bytes R, G, B, A); scale 1, offset 0.
	s32 getColor0Accessor(SAccessor<SColor>& accessor) const;
	s32 getColor1Accessor(SAccessor<SColor>& accessor) const;

	// ---- fields

	u32 PositionType;
	union
	{
		core::vector3df* Position;
		core::vector3d<short>* PositionS16;
	};
	u32 PositionStride;

	u32 NormalType;
	union
	{
		core::vector3df* Normal;
		core::vector3d<short>* NormalS16;
		core::vector3d<c8>* NormalS8;
	};
	u32 NormalStride;

	STexCoordComponent TexCoord[MAX_TEXTURES];

	u32 Color0Type;
	SColor* Color0;
	u32 Color0Stride;

	u32 Color1Type;
	SColor* Color1;
	u32 Color1Stride;

	//! Position = element x PositionScale + PositionOffset, per axis.
	core::vector3df PositionScale;
	core::vector3df PositionOffset;

private:
	template <class TVertex>
	void describeRecords(TVertex* v, core::vector2d<f32>* secondSet);
};
} // namespace video
} // namespace zaz

#endif
