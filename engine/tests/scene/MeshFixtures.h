// Test helper: small meshes with known geometry, and reading and checking mesh buffers, for the mesh tests.
#ifndef ZAZ_TESTS_MESH_FIXTURES_H
#define ZAZ_TESTS_MESH_FIXTURES_H

#include "CMeshBuffer.h"
#include "SMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace zaz
{
namespace test
{
using StandardBuffer = scene::CMeshBuffer<video::S3DVertex>;

//! The buffer's indices in order.
inline std::vector<u16> indicesOf(const scene::IMeshBuffer& b)
{
	return std::vector<u16>(b.getIndices(), b.getIndices() + b.getIndexCount());
}

//! Vertex i of a buffer whose vertices are of type T.
template <class T = video::S3DVertex>
const T& vertexOf(const scene::IMeshBuffer* b, u32 i)
{
	return static_cast<const T*>(b->getVertices())[i];
}

//! Each coordinate within 1e-4, what naming the vector in a failure.
inline void expectNear(const core::vector3df& actual, const core::vector3df& expected, const char* what)
{
	EXPECT_NEAR(actual.X, expected.X, 1e-4) << what;
	EXPECT_NEAR(actual.Y, expected.Y, 1e-4) << what;
	EXPECT_NEAR(actual.Z, expected.Z, 1e-4) << what;
}

inline video::S3DVertex vertexAt(f32 x, f32 y, f32 z, f32 u = 0.f, f32 v = 0.f)
{
	return video::S3DVertex(x, y, z, 0.f, 0.f, 0.f, video::SColor(0xFFFFFFFF), u, v);
}

//! A standard buffer holding the given vertices and indices, its box fitted.
inline StandardBuffer* makeBuffer(std::initializer_list<video::S3DVertex> vertices, std::initializer_list<u16> indices)
{
	StandardBuffer* b = new StandardBuffer();
	for (const video::S3DVertex& v : vertices)
		b->Vertices.push_back(v);
	for (u16 i : indices)
		b->Indices.push_back(i);
	b->recalculateBoundingBox();
	return b;
}

//! A mesh owning the given buffers (their creators' references move to the mesh), its box fitted.
inline scene::SMesh* makeMesh(std::initializer_list<scene::IMeshBuffer*> buffers)
{
	scene::SMesh* mesh = new scene::SMesh();
	for (scene::IMeshBuffer* b : buffers)
	{
		mesh->addMeshBuffer(b);
		b->drop();
	}
	mesh->recalculateBoundingBox();
	return mesh;
}

//! The quad (0, 0, 0), (0, 0, 1), (1, 0, 0), (1, 1, 1) with triangles 0, 1, 2 and 1, 3, 2.
inline StandardBuffer* makeQuadBuffer()
{
	return makeBuffer({vertexAt(0, 0, 0), vertexAt(0, 0, 1), vertexAt(1, 0, 0), vertexAt(1, 1, 1)},
	                  {0, 1, 2, 1, 3, 2});
}

//! An open cylinder of radius 1 and length 2 on the XZ plane with two segments, built as the geometry
//! creator builds it: per segment a bottom and a top vertex at the angle and at the half step, then a
//! bottom centre; 9 vertices and 12 triangles.
inline scene::SMesh* makeTwoSegmentCylinder()
{
	const u32 tesselation = 2;
	const f32 radius = 1.f;
	const f32 length = 2.f;
	const f32 recTess = 1.f / tesselation;
	const f32 angleStep = 6.2831855f * recTess;
	const f32 halfStep = angleStep * 0.5f;
	StandardBuffer* b = new StandardBuffer();
	f32 tcx = 0.f;
	auto addPair = [&](f32 angle, f32 u) {
		video::S3DVertex v = vertexAt(radius * cosf(angle), 0.f, radius * sinf(angle), u, 0.f);
		v.Normal = v.Pos;
		v.Normal.normalize();
		b->Vertices.push_back(v);
		v.Pos.Y = length;
		v.Normal = v.Pos;
		v.Normal.normalize();
		v.TCoords.Y = 1.f;
		b->Vertices.push_back(v);
	};
	for (u32 i = 0; i < tesselation; ++i)
	{
		const f32 angle = angleStep * i;
		addPair(angle, tcx);
		addPair(angle + halfStep, tcx + recTess * 0.5f);
		tcx += recTess;
	}
	const u32 last = 4 * tesselation - 2;
	u32 i = 0;
	for (; i != last; i += 2)
	{
		for (u16 index : {u16(i + 2), u16(i), u16(i + 1), u16(i + 2), u16(i + 1), u16(i + 3)})
			b->Indices.push_back(index);
	}
	for (u16 index : {u16(0), u16(i), u16(i + 1), u16(0), u16(i + 1), u16(1)})
		b->Indices.push_back(index);
	const u16 bottom = static_cast<u16>(b->Vertices.size());
	video::S3DVertex centre = vertexAt(0, 0, 0, 1.f, 1.f);
	centre.Normal.set(0.f, -1.f, 0.f);
	b->Vertices.push_back(centre);
	for (i = 0; i != last; i += 2)
		for (u16 index : {bottom, u16(i), u16(i + 2)})
			b->Indices.push_back(index);
	for (u16 index : {bottom, u16(i), u16(0)})
		b->Indices.push_back(index);
	b->recalculateBoundingBox();
	return makeMesh({b});
}
} // namespace test
} // namespace zaz

#endif
