// zaz::scene::CMeshBuffer<T>: appending, boxes, counters and hints, for the three vertex record types.
#include "CMeshBuffer.h"

#include <cstring>

namespace zaz
{
namespace scene
{
namespace
{
template <class T>
video::E_VERTEX_TYPE vertexTypeOf();
template <>
video::E_VERTEX_TYPE vertexTypeOf<video::S3DVertex>() { return video::EVT_STANDARD; }
template <>
video::E_VERTEX_TYPE vertexTypeOf<video::S3DVertex2TCoords>() { return video::EVT_2TCOORDS; }
template <>
video::E_VERTEX_TYPE vertexTypeOf<video::S3DVertexTangents>() { return video::EVT_TANGENTS; }
} // namespace

template <class T>
video::E_VERTEX_TYPE CMeshBuffer<T>::getVertexType() const
{
	return vertexTypeOf<T>();
}

template <class T>
void CMeshBuffer<T>::recalculateBoundingBox()
{
	if (Vertices.empty())
	{
		BoundingBox.reset(0.f, 0.f, 0.f);
		return;
	}
	BoundingBox.reset(Vertices[0].Pos);
	for (u32 i = 1; i < Vertices.size(); ++i)
		BoundingBox.addInternalPoint(Vertices[i].Pos);
}

// Every set answers with the first coordinates; the second set of two-coordinate vertices is reached
// through the vertex array.
template <class T>
const core::vector2d<f32>& CMeshBuffer<T>::getTCoords(u32 i, u32) const
{
	return Vertices[i].TCoords;
}

template <class T>
core::vector2d<f32>& CMeshBuffer<T>::getTCoords(u32 i, u32)
{
	return Vertices[i].TCoords;
}

template <class T>
void CMeshBuffer<T>::append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices)
{
	if (vertices == getVertices())
		return;
	// Producers keep each buffer within the 65536 vertices 16-bit indices reach, and never append from
	// the buffer's own arrays, which move while they are read.
	const u32 base = getVertexCount();
	appendVertices(static_cast<const T*>(vertices), numVertices);
	appendIndices(indices, numIndices, base);
}

// The box only widens: a new buffer keeps its constructed box inside it until it is recalculated.
template <class T>
void CMeshBuffer<T>::appendVertices(const T* vertices, u32 count)
{
	const u32 base = Vertices.size();
	Vertices.reallocate(base + count);
	Vertices.set_used(base + count);
	if (count)
		memcpy(static_cast<void*>(Vertices.pointer() + base), vertices, count * sizeof(T));
	for (u32 i = 0; i < count; ++i)
		BoundingBox.addInternalPoint(vertices[i].Pos);
}

template <class T>
void CMeshBuffer<T>::appendIndices(const u16* indices, u32 count, u32 base)
{
	const u32 first = Indices.size();
	Indices.reallocate(first + count);
	Indices.set_used(first + count);
	for (u32 i = 0; i < count; ++i)
		Indices[first + i] = static_cast<u16>(base + indices[i]);
}

template <class T>
void CMeshBuffer<T>::append(const IMeshBuffer*)
{
}

template <class T>
void CMeshBuffer<T>::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
	if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
		MappingHint_Vertex = hint;
	if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
		MappingHint_Index = hint;
}

template <class T>
void CMeshBuffer<T>::setDirty(E_BUFFER_TYPE buffer)
{
	if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
		++ChangedID_Vertex;
	if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
		++ChangedID_Index;
}

template class CMeshBuffer<video::S3DVertex>;
template class CMeshBuffer<video::S3DVertex2TCoords>;
template class CMeshBuffer<video::S3DVertexTangents>;
} // namespace scene
} // namespace zaz
