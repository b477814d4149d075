// The mesh triangle selector: copying a mesh's triangles and handing them out in world space.
#include "CTriangleSelector.h"

#include "IMesh.h"
#include "IMeshBuffer.h"
#include "ISceneNode.h"
#include "S3DVertexComponentArrays.h"

#include <vector>

namespace zaz
{
namespace scene
{
namespace
{
//! Reads the positions of a component-array buffer: 32-bit floats, else 16-bit integers with the arrays'
//! scale and offset; false when the positions are stored in neither form.
bool readComponentPositions(const video::S3DVertexComponentArrays& arrays, u32 count,
                            std::vector<core::vector3df>& out)
{
	video::S3DVertexComponentArrays::SAccessorEx<core::vector3d, f32> floats;
	video::S3DVertexComponentArrays::SAccessorEx<core::vector3d, short> shorts;
	// The size is set before either form is tried, so on a false return the list holds positions
	// that were never read, and the caller must drop it.
	out.resize(count);
	if (arrays.getPositionAccessor(floats) == 0)
	{
		// A stride of 0 means tightly packed positions, so the step becomes the size of one
		// vector. Stepping by bytes also allows positions interleaved with other vertex data.
		const u32 stride = floats.Stride ? floats.Stride : sizeof(core::vector3df);
		const u8* bytes = reinterpret_cast<const u8*>(floats.Data);
		for (u32 i = 0; i < count; ++i)
			out[i] = *reinterpret_cast<const core::vector3df*>(bytes + std::size_t(i) * stride);
		return true;
	}
	if (arrays.getPositionAccessor(shorts) == 0)
	{
		const u32 stride = shorts.Stride ? shorts.Stride : sizeof(core::vector3d<short>);
		const u8* bytes = reinterpret_cast<const u8*>(shorts.Data);
		for (u32 i = 0; i < count; ++i)
		{
			const core::vector3d<short>& p = *reinterpret_cast<const core::vector3d<short>*>(bytes + std::size_t(i) * stride);
			// With an offset of 10 and a scale of 0.5, a stored 4 becomes 10 + 4 * 0.5 = 12.
			out[i].set(arrays.PositionOffset.X + p.X * arrays.PositionScale.X,
			           arrays.PositionOffset.Y + p.Y * arrays.PositionScale.Y,
			           arrays.PositionOffset.Z + p.Z * arrays.PositionScale.Z);
		}
		return true;
	}
	return false;
}

u32 indexAt(const IMeshBuffer* buffer, u32 i)
{
	// The index pointer has to be reinterpreted for 32-bit indices, otherwise i would count in
	// steps of the narrower type and pick up parts of indices.
	if (buffer->getIndexType() == video::EIT_32BIT)
		return reinterpret_cast<const u32*>(buffer->getIndices())[i];
	return buffer->getIndices()[i];
}
} // namespace

// The triangles are copied here once, in the mesh's own space, so later changes to the mesh do not
// reach the selector. A null mesh leaves the list empty.
CTriangleSelector::CTriangleSelector(const IMesh* mesh, const ISceneNode* node) : SceneNode(node)
{
	if (mesh)
		appendMeshTriangles(mesh);
}

// Stores no triangles; the bounding-box selector builds on this and works its own out at query
// time.
CTriangleSelector::CTriangleSelector(const ISceneNode* node) : SceneNode(node) {}

// The box is ignored and the triangle list starts empty.
CTriangleSelector::CTriangleSelector(const core::aabbox3df&, const ISceneNode* node) : SceneNode(node) {}

void CTriangleSelector::appendMeshTriangles(const IMesh* mesh)
{
	u32 indexTotal = 0;
	// A first pass over the buffers sizes the list in one allocation. The sum is an upper bound:
	// buffers of 4 and 5 indices reserve 9 / 3 = 3 places but yield one triangle each.
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		if (const IMeshBuffer* buffer = mesh->getMeshBuffer(i))
			indexTotal += buffer->getIndexCount();
	Triangles.reallocate(indexTotal / 3);
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		if (const IMeshBuffer* buffer = mesh->getMeshBuffer(i))
			appendBufferTriangles(buffer);
}

void CTriangleSelector::appendBufferTriangles(const IMeshBuffer* buffer)
{
	const u32 indexCount = buffer->getIndexCount();
	const u32 vertexCount = buffer->getVertexCount();
	if (indexCount < 3 || !buffer->getIndices())
		return;
	std::vector<core::vector3df> componentPositions;
	const bool fromArrays = buffer->getVertexType() == video::EVT_COMPONENT_ARRAYS;
	if (fromArrays)
	{
		// For this vertex type the vertex pointer leads to a description of the arrays, not to
		// vertex records, so the positions are unpacked up front.
		const auto* arrays = static_cast<const video::S3DVertexComponentArrays*>(buffer->getVertices());
		if (!arrays || !readComponentPositions(*arrays, vertexCount, componentPositions))
			return;
	}
	auto position = [&](u32 index) -> const core::vector3df& {
		return fromArrays ? componentPositions[index] : buffer->getPosition(index);
	};
	// Leftover indices that form no full triangle are dropped: with 7 indices j takes 0 and 3, and
	// stops at 6 because 8 < 7 fails.
	for (u32 j = 0; j + 2 < indexCount; j += 3)
	{
		const u32 a = indexAt(buffer, j);
		const u32 b = indexAt(buffer, j + 1);
		const u32 c = indexAt(buffer, j + 2);
		// Intended: crash: an index past the vertices would read outside the buffer: such a triangle is left out.
		if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
			continue;
		// Reversed, so that (C - A) x (B - A), the normal the collision queries use, is the mesh's front.
		Triangles.push_back(core::triangle3df(position(c), position(b), position(a)));
	}
}

core::matrix4 CTriangleSelector::getQueryTransformation(const core::matrix4* transform) const
{
	core::matrix4 m;
	if (transform)
		m = *transform;
	// The node's matrix is fetched on each query, so the stored triangles follow a moving node. It
	// is multiplied on the right of the caller's matrix, and swapping the two would change the
	// result.
	if (SceneNode)
		m *= SceneNode->getAbsoluteTransformation();
	return m;
}

core::triangle3df CTriangleSelector::transformed(const core::triangle3df& triangle, const core::matrix4& m)
{
	core::triangle3df out;
	m.transformVect(out.pointA, triangle.pointA);
	m.transformVect(out.pointB, triangle.pointB);
	m.transformVect(out.pointC, triangle.pointC);
	return out;
}

// Fills the array up to its size and reports how many were written: with 10 stored triangles and
// room for 4, the first 4 are returned and the count is 4, with no sign that others were left out.
void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::matrix4* transform) const
{
	const core::matrix4 m = getQueryTransformation(transform);
	s32 count = s32(Triangles.size());
	if (arraySize < count)
		count = arraySize;
	for (s32 i = 0; i < count; ++i)
		triangles[i] = transformed(Triangles[i], m);
	outTriangleCount = count;
}

// The box does not narrow the result, so callers get triangles outside it too and must test them
// themselves.
void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::aabbox3df&, const core::matrix4* transform) const
{
	getTriangles(triangles, arraySize, outTriangleCount, transform);
}

// The line is ignored in the same way; the array has to be large enough for the whole list, not
// just for the triangles near the line.
void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                     const core::line3df&, const core::matrix4* transform) const
{
	getTriangles(triangles, arraySize, outTriangleCount, transform);
}
} // namespace scene
} // namespace zaz
