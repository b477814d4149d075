// The terrain selector: copying a terrain's patches and handing them out whole.
#include "CTerrainTriangleSelector.h"
#include "collisionGeometry.h"

#include "IDynamicMeshBuffer.h"
#include "ITerrainSceneNode.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
s32 patchesPerSide(const ITerrainSceneNode* node)
{
	core::array<s32> levels;
	const s32 patchCount = node->getCurrentLODOfPatches(levels);
	s32 side = s32(std::lround(std::sqrt(f64(patchCount > 0 ? patchCount : 0))));
	return side * side == patchCount ? side : 0;
}
} // namespace

CTerrainTriangleSelector::CTerrainTriangleSelector(ITerrainSceneNode* node, s32 lod) : SceneNode(node)
{
	setTriangleData(node, lod);
}

void CTerrainTriangleSelector::setTriangleData(ITerrainSceneNode* node, s32 lod)
{
	TrianglePatches = SGeoMipMapTrianglePatches();
	if (!node)
		return;
	const IDynamicMeshBuffer* buffer = node->getRenderBuffer();
	if (!buffer)
		return;
	const u32 vertexCount = buffer->getVertexCount();
	const s32 side = patchesPerSide(node);
	TrianglePatches.NumPatches = side * side;
	TrianglePatches.TrianglePatchArray.reallocate(u32(TrianglePatches.NumPatches));
	TrianglePatches.TrianglePatchArray.set_used(u32(TrianglePatches.NumPatches));

	core::array<u32> indices;
	s32 patchIndex = 0;
	for (s32 x = 0; x < side; ++x)
		for (s32 z = 0; z < side; ++z, ++patchIndex)
		{
			SGeoMipMapTrianglePatch& patch = TrianglePatches.TrianglePatchArray[u32(patchIndex)];
			patch.Box = node->getBoundingBox(x, z);
			// A negative count (a level the terrain does not have, or a patch not drawn yet) means the
			// terrain wrote no indices: the patch stays empty.
			const s32 count = node->getIndicesForPatch(indices, x, z, lod);
			if (count <= 0)
				continue;
			patch.Triangles.reallocate(u32(count / 3));
			for (s32 j = 0; j + 2 < count; j += 3)
			{
				const u32 a = indices[u32(j)];
				const u32 b = indices[u32(j + 1)];
				const u32 c = indices[u32(j + 2)];
				// Intended: crash: a triangle naming a vertex the terrain does not have would read outside its vertices.
				if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
					continue;
				// Intended: wrong result: reversed like the mesh selector's; in index order the terrain's counter-clockwise fronts faced down to the collision queries, which take (C - A) x (B - A) as the front, and an ellipsoid fell through the ground.
				patch.Triangles.push_back(
				    core::triangle3df(buffer->getPosition(c), buffer->getPosition(b), buffer->getPosition(a)));
				++patch.NumTriangles;
			}
			TrianglePatches.TotalTriangles += patch.NumTriangles;
		}
}

template <class Takes>
void CTerrainTriangleSelector::writePatches(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::matrix4* transform, Takes takes) const
{
	core::matrix4 m;
	if (transform)
		m = *transform;
	const s32 limit = arraySize < TrianglePatches.TotalTriangles ? arraySize : TrianglePatches.TotalTriangles;
	s32 written = 0;
	for (u32 i = 0; i < TrianglePatches.TrianglePatchArray.size(); ++i)
	{
		const SGeoMipMapTrianglePatch& patch = TrianglePatches.TrianglePatchArray[i];
		if (patch.NumTriangles <= 0 || written + patch.NumTriangles > limit || !takes(patch.Box))
			continue;
		for (s32 j = 0; j < patch.NumTriangles; ++j)
		{
			core::triangle3df& out = triangles[written++];
			m.transformVect(out.pointA, patch.Triangles[u32(j)].pointA);
			m.transformVect(out.pointB, patch.Triangles[u32(j)].pointB);
			m.transformVect(out.pointC, patch.Triangles[u32(j)].pointC);
		}
	}
	outTriangleCount = written;
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::matrix4* transform) const
{
	writePatches(triangles, arraySize, outTriangleCount, transform, [](const core::aabbox3df&) { return true; });
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::aabbox3df& box, const core::matrix4* transform) const
{
	writePatches(triangles, arraySize, outTriangleCount, transform,
	             [&box](const core::aabbox3df& patchBox) { return patchBox.intersectsWithBox(box); });
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
                                            const core::line3df& line, const core::matrix4* transform) const
{
	writePatches(triangles, arraySize, outTriangleCount, transform, [&line](const core::aabbox3df& patchBox) {
		return !collision::segmentMissesBox(patchBox, line);
	});
}
} // namespace scene
} // namespace zaz
