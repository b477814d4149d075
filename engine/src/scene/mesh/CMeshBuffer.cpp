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

//! Only the two-coordinate record has a second set; the others answer their one set for both.
core::vector2d<f32>& tcoordsOf(video::S3DVertex& v, u32) { return v.TCoords; }
core::vector2d<f32>& tcoordsOf(video::S3DVertex2TCoords& v, u32 set) { return set == 1 ? v.TCoords2 : v.TCoords; }

//! Whether p points into the storage of a (compared as addresses, which may belong to unrelated objects).
template <class E>
bool liesInside(const void* p, const core::array<E>& a)
{
	const uintptr_t begin = reinterpret_cast<uintptr_t>(a.const_pointer());
	const uintptr_t q = reinterpret_cast<uintptr_t>(p);
	return begin && q >= begin && q < begin + a.allocated_size() * sizeof(E);
}

bool appendIsValid(u32 base, u32 numVertices, const u16* indices, u32 numIndices)
{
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

template <class T>
const core::vector2d<f32>& CMeshBuffer<T>::getTCoords(u32 i, u32 set) const
{
	return tcoordsOf(const_cast<T&>(Vertices[i]), set);
}

template <class T>
core::vector2d<f32>& CMeshBuffer<T>::getTCoords(u32 i, u32 set)
{
	return tcoordsOf(Vertices[i], set);
}

template <class T>
void CMeshBuffer<T>::append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices)
{
	if ((numVertices && !vertices) || (numIndices && !indices))
		return;
	const u32 base = getVertexCount();
	if (!appendIsValid(base, numVertices, indices, numIndices))
		return;

	// The source may lie in this buffer's own arrays, which are about to move: read it from a copy.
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

template <class T>
void CMeshBuffer<T>::appendVertices(const T* vertices, u32 count)
{
	if (!count)
		return;
	const u32 base = Vertices.size();
	Vertices.reallocate(base + count);
	Vertices.set_used(base + count);
	memcpy(static_cast<void*>(Vertices.pointer() + base), vertices, count * sizeof(T));
	// A buffer that had no vertices starts its box at the first new one instead of widening the
	// placeholder box it was constructed with.
	if (base == 0)
		BoundingBox.reset(vertices[0].Pos);
	for (u32 i = 0; i < count; ++i)
		BoundingBox.addInternalPoint(vertices[i].Pos);
}

template <class T>
void CMeshBuffer<T>::appendIndices(const u16* indices, u32 count, u32 base)
{
	if (!count)
		return;
	const u32 first = Indices.size();
	Indices.reallocate(first + count);
	Indices.set_used(first + count);
	for (u32 i = 0; i < count; ++i)
		Indices[first + i] = static_cast<u16>(base + indices[i]);
}

template <class T>
void CMeshBuffer<T>::append(const IMeshBuffer* other)
{
	if (!other)
		return;
	if (other->getVertexType() != getVertexType() || other->getIndexType() != video::EIT_16BIT)
	{
		os::Printer::log("Mesh buffer append refused: the other buffer's vertex type differs", ELL_WARNING);
		return;
	}
	append(other->getVertices(), other->getVertexCount(), other->getIndices(), other->getIndexCount());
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
