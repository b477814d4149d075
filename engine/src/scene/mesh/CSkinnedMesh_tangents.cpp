// zaz::scene::CSkinnedMesh: conversion of every buffer to tangent vertices with per-triangle tangent frames.
#include "CSkinnedMesh.h"

#include "CMeshManipulator.h"

namespace zaz
{
namespace scene
{
void CSkinnedMesh::convertMeshToTangents()
{
	for (u32 b = 0; b < MeshBuffers.size(); ++b)
	{
		SSkinMeshBuffer* buffer = MeshBuffers[b];
		if (!buffer)
			continue;
		buffer->MoveTo_Tangents();
		core::array<video::S3DVertexTangents>& v = buffer->TangentVertices;
		const core::array<u16>& indices = buffer->Indices;
		// Whole triangles only, and only those whose corners name vertices of the buffer.
		// Intended: corrupted data: a triangle naming a vertex the buffer lacks is passed over, instead of its frame being written outside the vertices.
		for (u32 i = 0; i + 2 < indices.size(); i += 3)
		{
			const u16 corner[3] = {indices[i], indices[i + 1], indices[i + 2]};
			if (corner[0] >= v.size() || corner[1] >= v.size() || corner[2] >= v.size())
				continue;
			// Each corner gets the frame of the last triangle that uses it: no averaging.
			for (u32 c = 0; c < 3; ++c)
			{
				video::S3DVertexTangents& a = v[corner[c]];
				const video::S3DVertexTangents& b2 = v[corner[(c + 1) % 3]];
				const video::S3DVertexTangents& c3 = v[corner[(c + 2) % 3]];
				calculateTangents(a.Normal, a.Tangent, a.Binormal, a.Pos, b2.Pos, c3.Pos, a.TCoords, b2.TCoords,
				                  c3.TCoords);
			}
		}
	}
}

void CSkinnedMesh::calculateTangents(core::vector3df& normal, core::vector3df& tangent, core::vector3df& binormal,
                                     const core::vector3df& vt1, const core::vector3df& vt2,
                                     const core::vector3df& vt3, const core::vector2df& tc1,
                                     const core::vector2df& tc2, const core::vector2df& tc3) const
{
	CMeshManipulator::calculateTangents(normal, tangent, binormal, vt1, vt2, vt3, tc1, tc2, tc3);
}
} // namespace scene
} // namespace zaz
