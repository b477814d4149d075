// What the mesh writers read of a mesh buffer, whatever its vertex layout and index width.
#ifndef ZAZ_MESH_BUFFER_READING_H
#define ZAZ_MESH_BUFFER_READING_H

#include "IMeshBuffer.h"

namespace zaz
{
namespace scene
{
//! Every field a vertex of any layout can have; fields the layout lacks are zero.
struct SWrittenVertex
{
	core::vector3df Pos;
	core::vector3df Normal;
	video::SColor Color = video::SColor(0xFFFFFFFF);
	core::vector2d<f32> TCoords;
	core::vector2d<f32> TCoords2;
	core::vector3df Tangent;
	core::vector3df Binormal;
};

//! The record layout a buffer is written as: its own, or for component arrays the standard layout, or
//! the two-coordinate one when they hold a second texture-coordinate set.
video::E_VERTEX_TYPE writtenVertexType(const IMeshBuffer& buffer);

//! Vertex i of the buffer (below getVertexCount), quantised components decoded.
SWrittenVertex readVertex(const IMeshBuffer& buffer, u32 i);

//! Index k of the buffer (below getIndexCount), 16 or 32 bits wide as the buffer says.
inline u32 readIndex(const IMeshBuffer& buffer, u32 k)
{
	if (buffer.getIndexType() == video::EIT_32BIT)
		return reinterpret_cast<const u32*>(static_cast<const void*>(buffer.getIndices()))[k];
	return buffer.getIndices()[k];
}

//! Whether all three indices of triangle t name vertices of the buffer.
// Intended: crash: the writers leave out the triangles that do not, rather than read outside the vertices.
inline bool triangleIsWhole(const IMeshBuffer& buffer, u32 t)
{
	const u32 count = buffer.getVertexCount();
	return readIndex(buffer, 3 * t) < count && readIndex(buffer, 3 * t + 1) < count &&
	       readIndex(buffer, 3 * t + 2) < count;
}
} // namespace scene
} // namespace zaz

#endif
