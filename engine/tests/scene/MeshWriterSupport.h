// Test helpers of the mesh writers: a closed asymmetric solid, buffers with 32-bit indices and with
// quantised component arrays, and writing a mesh to a disk file.
#ifndef ZAZ_TESTS_MESH_WRITER_SUPPORT_H
#define ZAZ_TESTS_MESH_WRITER_SUPPORT_H

#include "CMeshBuffer.h"
#include "IMeshWriter.h"
#include "MeshFixtures.h"
#include "SAnimatedMesh.h"
#include "IWriteFile.h"
#include "S3DVertexComponentArrays.h"
#include "SMesh.h"

#include <string>
#include <vector>

namespace zaz
{
namespace test
{
//! The corners of a tetrahedron with unequal edges, offset by (dx, 0, 0): volume 1, faces wound counter-
//! clockwise seen from outside, as the engine winds front faces.
inline std::vector<core::vector3df> tetrahedronCorners(f32 dx = 0.f)
{
	return {{dx, 0, 0}, {dx + 2, 0, 0}, {dx, 3, 0}, {dx, 0, 1}};
}
const u16 TetrahedronIndices[] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};

//! A standard buffer holding the tetrahedron, its vertices coloured and mapped by their number.
inline scene::CMeshBuffer<video::S3DVertex>* makeTetrahedron(f32 dx = 0.f)
{
	auto* b = new scene::CMeshBuffer<video::S3DVertex>();
	const std::vector<core::vector3df> corners = tetrahedronCorners(dx);
	for (u32 i = 0; i < corners.size(); ++i)
		b->Vertices.push_back(video::S3DVertex(corners[i], core::vector3df(0.f, 0.f, 1.f),
		                                       video::SColor(255, 60 * i, 20, 200 - 40 * i),
		                                       core::vector2d<f32>(0.25f * i, 1.f - 0.125f * i)));
	for (u16 i : TetrahedronIndices)
		b->Indices.push_back(i);
	b->recalculateBoundingBox();
	return b;
}

//! A standard buffer whose indices are 32 bits wide, as a buffer of another owner may hold them.
class CWideIndexBuffer : public scene::CMeshBuffer<video::S3DVertex>
{
public:
	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_32BIT; }
	const u16* getIndices() const override { return reinterpret_cast<const u16*>(Wide.data()); }
	u16* getIndices() override { return reinterpret_cast<u16*>(Wide.data()); }
	u32 getIndexCount() const override { return static_cast<u32>(Wide.size()); }
	std::vector<u32> Wide;
};

//! The tetrahedron with 32-bit indices, offset by dx.
inline CWideIndexBuffer* makeWideTetrahedron(f32 dx)
{
	CWideIndexBuffer* b = new CWideIndexBuffer();
	for (const core::vector3df& p : tetrahedronCorners(dx))
		b->Vertices.push_back(
		    video::S3DVertex(p, core::vector3df(0.f, 1.f, 0.f), video::SColor(0xFF102030), core::vector2d<f32>(0, 0)));
	for (u16 i : TetrahedronIndices)
		b->Wide.push_back(i);
	b->recalculateBoundingBox();
	return b;
}

//! A buffer of component arrays: 16-bit positions with a scale and an offset, byte normals, float
//! texture coordinates of set 0 and none of set 1, colours; 16-bit indices.
class CQuantisedBuffer : public scene::CMeshBuffer<video::S3DVertex>
{
public:
	struct SRecord
	{
		core::vector3d<short> Pos;
		core::vector3d<c8> Normal;
		video::SColor Color;
		core::vector2d<f32> TCoords;
	};

	CQuantisedBuffer()
	{
		Records = {{{0, 0, 0}, {0, 0, 127}, video::SColor(0xFF0000FF), {0, 0}},
		           {{400, 0, 0}, {0, 0, 127}, video::SColor(0xFF00FF00), {1, 0}},
		           {{0, 600, 0}, {0, 0, 127}, video::SColor(0xFFFF0000), {0, 1}}};
		Indices.push_back(0);
		Indices.push_back(1);
		Indices.push_back(2);
		const u32 stride = sizeof(SRecord);
		Arrays.PositionType = video::S3DVertexComponentArrays::ECT_SHORT;
		Arrays.PositionS16 = &Records[0].Pos;
		Arrays.PositionStride = stride;
		// Positions are element x 0.005 + (1, 2, 3).
		Arrays.PositionScale.set(0.005f, 0.005f, 0.005f);
		Arrays.PositionOffset.set(1.f, 2.f, 3.f);
		Arrays.NormalType = video::S3DVertexComponentArrays::ECT_BYTE;
		Arrays.NormalS8 = &Records[0].Normal;
		Arrays.NormalStride = stride;
		Arrays.TexCoord[0].Type = video::S3DVertexComponentArrays::ECT_FLOAT;
		Arrays.TexCoord[0].Coord = &Records[0].TCoords;
		Arrays.TexCoord[0].Stride = stride;
		Arrays.Color0 = &Records[0].Color;
		Arrays.Color0Stride = stride;
	}
	video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
	const void* getVertices() const override { return &Arrays; }
	void* getVertices() override { return &Arrays; }
	u32 getVertexCount() const override { return static_cast<u32>(Records.size()); }

	std::vector<SRecord> Records;
	video::S3DVertexComponentArrays Arrays;
};

//! Writes mesh to a new disk file at path; the writer's answer.
inline bool writeMeshFile(scene::IMeshWriter* writer, scene::IMesh* mesh, const std::string& path, s32 flags = 0)
{
	io::IWriteFile* file = io::createWriteFile(path.c_str(), false);
	if (!file)
		return false;
	const bool written = writer->writeMesh(file, mesh, flags);
	file->drop();
	return written;
}
} // namespace test
} // namespace zaz

#endif
