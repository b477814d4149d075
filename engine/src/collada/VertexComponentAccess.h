// Reading and writing single vertices of component arrays, shared by the deforming meshes.
#ifndef ZAZ_COLLADA_VERTEX_COMPONENT_ACCESS_H
#define ZAZ_COLLADA_VERTEX_COMPONENT_ACCESS_H

#include "S3DVertexComponentArrays.h"

#include <cstdint>

namespace zaz
{
namespace collada
{
//! Element i of an array of the given stride in bytes.
template <class T, class P>
T& elementAt(P* base, u32 i, u32 stride)
{
	return *reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(base) + uintptr_t(i) * stride);
}

//! Positions the deforming meshes can read: floats, or 16-bit elements with their decoding factors.
inline bool hasReadablePositions(const video::S3DVertexComponentArrays& arrays)
{
	return arrays.Position && (arrays.PositionType == video::S3DVertexComponentArrays::ECT_FLOAT ||
	                           arrays.PositionType == video::S3DVertexComponentArrays::ECT_SHORT);
}

inline bool hasFloatNormals(const video::S3DVertexComponentArrays& arrays)
{
	return arrays.Normal && arrays.NormalType == video::S3DVertexComponentArrays::ECT_FLOAT;
}

//! Position i, decoded; the arrays must have readable positions.
inline core::vector3df positionAt(const video::S3DVertexComponentArrays& arrays, u32 i)
{
	if (arrays.PositionType == video::S3DVertexComponentArrays::ECT_SHORT)
	{
		const core::vector3d<short>& p = elementAt<const core::vector3d<short>>(arrays.Position, i, arrays.PositionStride);
		return core::vector3df(p.X * arrays.PositionScale.X + arrays.PositionOffset.X,
		                       p.Y * arrays.PositionScale.Y + arrays.PositionOffset.Y,
		                       p.Z * arrays.PositionScale.Z + arrays.PositionOffset.Z);
	}
	return elementAt<const core::vector3df>(arrays.Position, i, arrays.PositionStride);
}

inline const core::vector3df& normalAt(const video::S3DVertexComponentArrays& arrays, u32 i)
{
	return elementAt<const core::vector3df>(arrays.Normal, i, arrays.NormalStride);
}
} // namespace collada
} // namespace zaz

#endif
