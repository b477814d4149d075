// zaz::scene::CMeshBuffer<T>: appending, boxes, counters and hints, for the three vertex record types.
#include "CMeshBuffer.h"

#include "osPrinter.h"

#include <cstdint>
#include <cstring>

namespace zaz
{
namespace scene
{
namespace
{
//! 16-bit indices reach 65536 vertices at most.
const u32 MaxVerticesPerBuffer = 65536;

template <class T>
video::E_VERTEX_TYPE vertexTypeOf();
template <>
video::E_VERTEX_TYPE vertexTypeOf<video::S3DVertex>() { return video::EVT_STANDARD; }
template <>
video::E_VERTEX_TYPE vertexTypeOf<video::S3DVertex2TCoords>() { return video::EVT_2TCOORDS; }
template <>
video::E_VERTEX_TYPE vertexTypeOf<video::S3DVertexTangents>() { return video::EVT_TANGENTS; }

//! Whether p points into the storage of a (compared as addresses, which may belong to unrelated objects).
template <class E>
bool liesInside(const void* p, const core::array<E>& a)
{
	const uintptr_t begin = reinterpret_cast<uintptr_t>(a.const_pointer());
	const uintptr_t q = reinterpret_cast<uintptr_t>(p);
	return begin && q >= begin && q < begin + a.allocated_size() * sizeof(E);
}

bool appendIsValid(u32 base, const void* vertices, u32 numVertices, const u16* indices, u32 numIndices)
{
	if ((numVertices && !vertices) || (numIndices && !indices))
		return false;
	if (numVertices > MaxVerticesPerBuffer - base)
	{
		os::Printer::log("Mesh buffer append refused: more than 65536 vertices", ELL_WARNING);
		return false;
	}
	for (u32 i = 0; i < numIndices; ++i)
		if (indices[i] >= numVertices)
		{
			os::Printer::log("Mesh buffer append refused: an index names no appended vertex", ELL_WARNING);
			return false;
		}
	return true;
}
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
	const u32 base = getVertexCount();
	// Intended: missing data, an index naming no appended vertex, or vertices past what 16-bit indices reach made the driver read outside the vertex array or draw the wrong corners.
	if (!appendIsValid(base, vertices, numVertices, indices, numIndices))
		return;

	// Intended: a source inside the buffer's own arrays was read after the arrays had moved.
	core::array<T> vertexCopy;
	if (numVertices && liesInside(vertices, Vertices))
	{
		vertexCopy.set_used(numVertices);
		memcpy(static_cast<void*>(vertexCopy.pointer()), vertices, numVertices * sizeof(T));
		vertices = vertexCopy.const_pointer();
	}
	core::array<u16> indexCopy;
	if (numIndices && liesInside(indices, Indices))
	{
		indexCopy.set_used(numIndices);
		memcpy(indexCopy.pointer(), indices, numIndices * sizeof(u16));
		indices = indexCopy.const_pointer();
	}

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
