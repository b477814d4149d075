// zaz::scene::CMeshManipulator: in-place edits of meshes and buffers, poly counts and animated wrapping.
#include "CMeshManipulator.h"

#include "SAnimatedMesh.h"
#include "triangleGeometry.h"
#include "vertexRecordDispatch.h"

#include <initializer_list>

namespace zaz
{
namespace scene
{
namespace
{
//! The box scale and an empty mesh's transform store: the math library's default box.
const core::aabbox3df DefaultBox;

template <class F>
void forEachBuffer(IMesh* mesh, F&& f)
{
	if (!mesh)
		return;
	const u32 count = mesh->getMeshBufferCount();
	for (u32 b = 0; b < count; ++b)
		f(mesh->getMeshBuffer(b));
}

//! Calls f(i0, i1, i2) for every triangle whose indices name vertices of the buffer.
// Intended: corrupted data: a triangle naming a vertex the buffer lacks was read and written past the vertices.
template <class F>
void forEachTriangle(const IMeshBuffer* buffer, F&& f)
{
	const u16* idx = buffer->getIndices();
	const u32 vertexCount = buffer->getVertexCount();
	const u32 end = buffer->getIndexCount() / 3 * 3;
	for (u32 i = 0; i < end; i += 3)
		if (triangleInRange(idx + i, vertexCount))
			f(idx[i], idx[i + 1], idx[i + 2]);
}

//! Calls f on the record of every vertex of a buffer of a record type; other buffers are skipped.
//! Edits in place leave the buffers' change marks alone: a caller that edits a buffer already copied
//! to a hardware buffer marks it dirty itself.
template <class F>
void forEachVertexRecord(IMeshBuffer* buffer, F&& f)
{
	visitVertexRecordType(buffer->getVertexType(), [&](auto record) {
		using T = decltype(record);
		T* v = static_cast<T*>(buffer->getVertices());
		for (u32 i = 0; i < buffer->getVertexCount(); ++i)
			f(static_cast<video::S3DVertex&>(v[i]));
	});
}

//! The box of a mesh after its buffers were refitted: their union, or the default box without buffers.
core::aabbox3df unionOfBufferBoxes(IMesh* mesh)
{
	const u32 count = mesh->getMeshBufferCount();
	if (count == 0)
		return DefaultBox;
	core::aabbox3df box = mesh->getMeshBuffer(0)->getBoundingBox();
	for (u32 b = 1; b < count; ++b)
		box.addInternalBox(mesh->getMeshBuffer(b)->getBoundingBox());
	return box;
}

//! The matrix that carries normals along with m: the transposed inverse; m itself when m is singular.
// Intended: wrong result: m itself tilts the normals of a mesh scaled unevenly off its surfaces, and it was lit wrongly.
core::matrix4 normalMatrixOf(const core::matrix4& m)
{
	core::matrix4 inverse(core::matrix4::EM4CONST_NOTHING);
	if (!m.getInverse(inverse))
		return m;
	return inverse.getTransposed();
}

void flatNormals(IMeshBuffer* buffer)
{
	forEachTriangle(buffer, [&](u16 i0, u16 i1, u16 i2) {
		const core::vector3df n = faceNormal(buffer->getPosition(i0), buffer->getPosition(i1),
		                                     buffer->getPosition(i2));
		buffer->getNormal(i0) = n;
		buffer->getNormal(i1) = n;
		buffer->getNormal(i2) = n;
	});
}

void smoothNormals(IMeshBuffer* buffer, bool angleWeighted)
{
	const u32 vertexCount = buffer->getVertexCount();
	for (u32 i = 0; i < vertexCount; ++i)
		buffer->getNormal(i).set(0.f, 0.f, 0.f);
	forEachTriangle(buffer, [&](u16 i0, u16 i1, u16 i2) {
		const core::vector3df& p0 = buffer->getPosition(i0);
		const core::vector3df& p1 = buffer->getPosition(i1);
		const core::vector3df& p2 = buffer->getPosition(i2);
		const core::vector3df n = faceNormal(p0, p1, p2);
		const core::vector3df w = angleWeighted ? cornerAngles(p0, p1, p2) : core::vector3df(1.f);
		buffer->getNormal(i0) += n * w.X;
		buffer->getNormal(i1) += n * w.Y;
		buffer->getNormal(i2) += n * w.Z;
	});
	for (u32 i = 0; i < vertexCount; ++i)
		buffer->getNormal(i).normalize();
}

//! The planar projection of a position for a face normal: onto the plane the normal points to most.
core::vector2d<f32> planarCoords(const core::vector3df& n, const core::vector3df& p, f32 resolution)
{
	const f32 ax = core::abs_(n.X);
	const f32 ay = core::abs_(n.Y);
	const f32 az = core::abs_(n.Z);
	if (ax > ay && ax > az)
		return core::vector2d<f32>(p.Y * resolution, p.Z * resolution);
	if (ay > ax && ay > az)
		return core::vector2d<f32>(p.X * resolution, p.Z * resolution);
	return core::vector2d<f32>(p.X * resolution, p.Y * resolution);
}
} // namespace

void CMeshManipulator::flipSurfaces(IMesh* mesh) const
{
	forEachBuffer(mesh, [](IMeshBuffer* buffer) {
		u16* idx = buffer->getIndices();
		const u32 end = buffer->getIndexCount() / 3 * 3;
		for (u32 i = 0; i < end; i += 3)
		{
			const u16 t = idx[i + 1];
			idx[i + 1] = idx[i + 2];
			idx[i + 2] = t;
		}
	});
}

void CMeshManipulator::setVertexColorAlpha(IMesh* mesh, s32 alpha) const
{
	forEachBuffer(mesh, [&](IMeshBuffer* buffer) {
		forEachVertexRecord(buffer, [&](video::S3DVertex& v) { v.Color.setAlpha(static_cast<u32>(alpha) & 0xFF); });
	});
}

void CMeshManipulator::setVertexColors(IMesh* mesh, video::SColor color) const
{
	forEachBuffer(mesh, [&](IMeshBuffer* buffer) {
		forEachVertexRecord(buffer, [&](video::S3DVertex& v) { v.Color = color; });
	});
}

void CMeshManipulator::recalculateNormals(IMesh* mesh, bool smooth, bool angleWeighted) const
{
	forEachBuffer(mesh, [&](IMeshBuffer* buffer) { recalculateNormals(buffer, smooth, angleWeighted); });
}

void CMeshManipulator::recalculateNormals(IMeshBuffer* buffer, bool smooth, bool angleWeighted) const
{
	if (!buffer)
		return;
	if (smooth)
		smoothNormals(buffer, angleWeighted);
	else
		flatNormals(buffer);
}

void CMeshManipulator::scale(IMesh* mesh, const core::vector3df& factor) const
{
	if (!mesh)
		return;
	forEachBuffer(mesh, [&](IMeshBuffer* buffer) { scale(buffer, factor); });
	mesh->setBoundingBox(unionOfBufferBoxes(mesh));
}

void CMeshManipulator::scale(IMeshBuffer* buffer, const core::vector3df& factor) const
{
	if (!buffer)
		return;
	core::aabbox3df box = DefaultBox;
	const u32 vertexCount = buffer->getVertexCount();
	for (u32 i = 0; i < vertexCount; ++i)
	{
		core::vector3df& pos = buffer->getPosition(i);
		pos *= factor;
		if (i == 0)
			box.reset(pos);
		else
			box.addInternalPoint(pos);
	}
	buffer->setBoundingBox(box);
}

void CMeshManipulator::scaleTCoords(IMesh* mesh, const core::vector2d<f32>& factor, u32 level) const
{
	forEachBuffer(mesh, [&](IMeshBuffer* buffer) { scaleTCoords(buffer, factor, level); });
}

void CMeshManipulator::scaleTCoords(IMeshBuffer* buffer, const core::vector2d<f32>& factor, u32 level) const
{
	// Levels count from 1; level 2 and above reach the second set, which only two-coordinate vertices
	// have and which only their vertex array holds.
	if (!buffer || level == 0 || (level >= 2 && buffer->getVertexType() != video::EVT_2TCOORDS))
		return;
	const u32 vertexCount = buffer->getVertexCount();
	video::S3DVertex2TCoords* twoSets = static_cast<video::S3DVertex2TCoords*>(buffer->getVertices());
	for (u32 i = 0; i < vertexCount; ++i)
	{
		core::vector2d<f32>& tc = level == 1 ? buffer->getTCoords(i, 0) : twoSets[i].TCoords2;
		tc = tc * factor;
	}
}

void CMeshManipulator::transform(IMesh* mesh, const core::matrix4& m) const
{
	if (!mesh)
		return;
	forEachBuffer(mesh, [&](IMeshBuffer* buffer) { transform(buffer, m); });
	mesh->setBoundingBox(unionOfBufferBoxes(mesh));
}

void CMeshManipulator::transform(IMeshBuffer* buffer, const core::matrix4& m) const
{
	if (!buffer || buffer->getVertexCount() == 0)
		return;
	const core::matrix4 normalMatrix = normalMatrixOf(m);
	core::aabbox3df box;
	const u32 vertexCount = buffer->getVertexCount();
	for (u32 i = 0; i < vertexCount; ++i)
	{
		core::vector3df& pos = buffer->getPosition(i);
		m.transformVect(pos);
		if (i == 0)
			box.reset(pos);
		else
			box.addInternalPoint(pos);
		core::vector3df& normal = buffer->getNormal(i);
		normalMatrix.rotateVect(normal);
		normal.normalize();
	}
	buffer->setBoundingBox(box);
}

void CMeshManipulator::makePlanarTextureMapping(IMesh* mesh, f32 resolution) const
{
	forEachBuffer(mesh, [&](IMeshBuffer* buffer) {
		forEachTriangle(buffer, [&](u16 i0, u16 i1, u16 i2) {
			const core::vector3df n = faceNormal(buffer->getPosition(i0), buffer->getPosition(i1),
			                                     buffer->getPosition(i2));
			for (u16 corner : {i0, i1, i2})
				buffer->getTCoords(corner, 0) = planarCoords(n, buffer->getPosition(corner), resolution);
		});
	});
}

s32 CMeshManipulator::getPolyCount(IMesh* mesh) const
{
	s32 count = 0;
	forEachBuffer(mesh, [&](IMeshBuffer* buffer) { count += static_cast<s32>(buffer->getIndexCount() / 3); });
	return count;
}

s32 CMeshManipulator::getPolyCount(IAnimatedMesh* mesh) const
{
	if (!mesh || mesh->getFrameCount() == 0)
		return 0;
	return getPolyCount(mesh->getMesh(0, 255, -1, -1));
}

IAnimatedMesh* CMeshManipulator::createAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type) const
{
	return new SAnimatedMesh(mesh, type);
}
} // namespace scene
} // namespace zaz
