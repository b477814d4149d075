// zaz::scene::SSkinMeshBuffer: access through the current vertex layout, and the moves between layouts.
#include "SSkinMeshBuffer.h"

namespace zaz
{
namespace scene
{
// VertexType decides which of the three arrays counts, and with it the size of the records behind
// the untyped pointer. Any other type value falls back to the standard array.
const void* SSkinMeshBuffer::getVertices() const
{
	switch (VertexType)
	{
	case video::EVT_2TCOORDS:
		return TwoTCoordsVertices.const_pointer();
	case video::EVT_TANGENTS:
		return TangentVertices.const_pointer();
	default:
		return StandardVertices.const_pointer();
	}
}

void* SSkinMeshBuffer::getVertices() { return const_cast<void*>(static_cast<const SSkinMeshBuffer*>(this)->getVertices()); }

u32 SSkinMeshBuffer::getVertexCount() const
{
	switch (VertexType)
	{
	case video::EVT_2TCOORDS:
		return TwoTCoordsVertices.size();
	case video::EVT_TANGENTS:
		return TangentVertices.size();
	default:
		return StandardVertices.size();
	}
}

// Gives the part that every layout shares. Do not step this pointer to reach the next vertex, as
// the records of the current layout may be longer; ask for i + 1 instead. The index must be below
// getVertexCount().
const video::S3DVertex* SSkinMeshBuffer::getVertex(u32 i) const
{
	switch (VertexType)
	{
	case video::EVT_2TCOORDS:
		return &TwoTCoordsVertices[i];
	case video::EVT_TANGENTS:
		return &TangentVertices[i];
	default:
		return &StandardVertices[i];
	}
}

video::S3DVertex* SSkinMeshBuffer::getVertex(u32 i)
{
	return const_cast<video::S3DVertex*>(static_cast<const SSkinMeshBuffer*>(this)->getVertex(i));
}

const core::vector2d<f32>& SSkinMeshBuffer::getTCoords(u32 i, u32) const
{
	// The first set whatever set is asked for: the second is reached through the vertex array.
	return getVertex(i)->TCoords;
}

core::vector2d<f32>& SSkinMeshBuffer::getTCoords(u32 i, u32 set)
{
	return const_cast<core::vector2d<f32>&>(static_cast<const SSkinMeshBuffer*>(this)->getTCoords(i, set));
}

void SSkinMeshBuffer::recalculateBoundingBox()
{
	// An unknown layout leaves the box as it was, although the accessors would read the standard
	// array for it.
	if (VertexType != video::EVT_STANDARD && VertexType != video::EVT_2TCOORDS && VertexType != video::EVT_TANGENTS)
		return;
	const u32 count = getVertexCount();
	if (count == 0)
	{
		BoundingBox.reset(0.f, 0.f, 0.f);
		return;
	}
	// Starting at the first vertex keeps the origin out: vertices at x 5 and 8 give a box from 5
	// to 8, not from 0.
	BoundingBox.reset(getVertex(0)->Pos);
	for (u32 i = 1; i < count; ++i)
		BoundingBox.addInternalPoint(getVertex(i)->Pos);
}

void SSkinMeshBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
	if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
		MappingHintVertex = hint;
	if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
		MappingHintIndex = hint;
}

void SSkinMeshBuffer::setDirty(E_BUFFER_TYPE buffer)
{
	if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
		++ChangedIdVertex;
	if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
		++ChangedIdIndex;
}

// Works from the standard layout only; a buffer already in one of the longer layouts is left
// alone.
void SSkinMeshBuffer::MoveTo_2TCoords()
{
	if (VertexType != video::EVT_STANDARD)
		return;
	TwoTCoordsVertices.reallocate(StandardVertices.size());
	for (u32 i = 0; i < StandardVertices.size(); ++i)
	{
		video::S3DVertex2TCoords v(StandardVertices[i]);
		// The conversion repeats the first coordinates in the second set; here the second set
		// starts at zero.
		v.TCoords2.set(0.f, 0.f);
		TwoTCoordsVertices.push_back(v);
	}
	StandardVertices.clear();
	VertexType = video::EVT_2TCOORDS;
}

// Accepts both shorter layouts. Coming from two coordinate sets, the second set is lost, since
// only the shared fields are carried over.
void SSkinMeshBuffer::MoveTo_Tangents()
{
	if (VertexType != video::EVT_STANDARD && VertexType != video::EVT_2TCOORDS)
		return;
	const u32 count = getVertexCount();
	TangentVertices.reallocate(count);
	for (u32 i = 0; i < count; ++i)
	{
		video::S3DVertexTangents v(*getVertex(i));
		// Zero until frames are computed, as CSkinnedMesh::convertMeshToTangents does right after
		// this move.
		v.Tangent.set(0.f, 0.f, 0.f);
		v.Binormal.set(0.f, 0.f, 0.f);
		TangentVertices.push_back(v);
	}
	StandardVertices.clear();
	TwoTCoordsVertices.clear();
	// Changed last: getVertexCount and getVertex above choose their array by VertexType and must
	// still see the old layout while copying.
	VertexType = video::EVT_TANGENTS;
}
} // namespace scene
} // namespace zaz
