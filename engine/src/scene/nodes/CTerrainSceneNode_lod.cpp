// The terrain node's per-frame side: distance thresholds, each patch's level from the camera, stitched
// index generation, drawing, and the level queries.
#include "CDynamicMeshBuffer.h"
#include "CTerrainSceneNode.h"
#include "ICameraSceneNode.h"
#include "ISceneManager.h"
#include "IVideoDriver.h"
#include "SViewFrustum.h"

#include <cmath>

namespace zaz
{
namespace scene
{
namespace
{
//! The largest level whose step, 2 to its power, is a positive s32.
const s32 LEVEL_LIMIT = 30;

//! An angle in degrees brought into 0 ... 360.
f32 wrappedDegrees(f32 degrees)
{
	if (degrees < 0.0f)
		degrees += 360.0f;
	else if (degrees >= 360.0f)
		degrees -= 360.0f;
	return degrees;
}
} // namespace

// ---- thresholds

f64 CTerrainSceneNode::distanceThreshold(s32 lod) const
{
	const f32 s = TerrainData.Scale.X * TerrainData.Scale.Z * f32(TerrainData.PatchSize * TerrainData.PatchSize);
	const f64 factor = f64(lod + 1 + lod / 2);
	return factor * factor * f64(s);
}

void CTerrainSceneNode::calculateDistanceThresholds()
{
	if (LODDistancesOverridden)
		return;
	TerrainData.LODThresholds.clear();
	TerrainData.LODThresholds.reallocate(u32(TerrainData.MaxLOD));
	for (s32 i = 0; i < TerrainData.MaxLOD; ++i)
		TerrainData.LODThresholds.push_back(distanceThreshold(i));
}

bool CTerrainSceneNode::overrideLODDistance(s32 lod, f64 distance)
{
	// Intended: corrupted data: before a load the table may be short, and an override wrote past its end; it is filled first.
	if (TerrainData.LODThresholds.size() < u32(TerrainData.MaxLOD))
		calculateDistanceThresholds();
	LODDistancesOverridden = true;
	if (lod < 0 || lod >= TerrainData.MaxLOD)
		return false;
	TerrainData.LODThresholds[u32(lod)] = distance * distance;
	return true;
}

// ---- registration and level choice

void CTerrainSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible || !SceneManager || !SceneManager->getActiveCamera() || !Mesh.getMeshBufferCount())
		return;
	preRenderLODCalculations();
	preRenderIndicesCalculations();
	ISceneNode::OnRegisterSceneNode();
	ForceLODUpdate = false;
}

void CTerrainSceneNode::preRenderLODCalculations()
{
	// Any render data but null tells render to draw.
	SceneManager->registerNodeForRendering(this, &Mesh.getMeshBuffer(0)->getMaterial(), this, ESNRP_AUTOMATIC, nullptr,
	                                       NODE_OWN_LAYER);
	ICameraSceneNode* camera = SceneManager->getActiveCamera();
	const core::vector3df p = camera->getAbsolutePosition();
	const core::vector3df d = camera->getTarget() - p;
	const f32 toDegrees = 180.0f / 3.14159265358979f;
	const f32 yaw = wrappedDegrees(std::atan2(d.X, d.Z) * toDegrees);
	const f32 pitch = wrappedDegrees(std::atan2(std::sqrt(d.X * d.X + d.Z * d.Z), d.Y) * toDegrees - 90.0f);
	const f32 fov = camera->getFOV();
	if (!ForceLODUpdate && std::fabs(pitch - LastCameraRotation.X) < CameraRotationDelta &&
	    std::fabs(yaw - LastCameraRotation.Y) < CameraRotationDelta &&
	    std::fabs(p.X - LastCameraPosition.X) < CameraMovementDelta &&
	    std::fabs(p.Y - LastCameraPosition.Y) < CameraMovementDelta &&
	    std::fabs(p.Z - LastCameraPosition.Z) < CameraMovementDelta && std::fabs(fov - LastCameraFOV) < CameraFOVDelta)
		return;
	LastCameraPosition = p;
	LastCameraRotation = core::vector3df(pitch, yaw, 0);
	LastCameraFOV = fov;

	const core::aabbox3df& view = camera->getViewFrustum()->boundingBox;
	const core::array<f64>& thresholds = TerrainData.LODThresholds;
	for (u32 i = 0; i < TerrainData.Patches.size(); ++i)
	{
		STerrainPatch& patch = TerrainData.Patches[i];
		if (!view.intersectsWithBox(patch.BoundingBox))
		{
			patch.CurrentLOD = -1;
			continue;
		}
		// Without levels to choose from a patch in view keeps the one it has.
		if (TerrainData.MaxLOD == 0)
			continue;
		const f64 distance = f64(p.getDistanceFromSQ(patch.Center));
		s32 lod = 0;
		for (s32 level = TerrainData.MaxLOD - 1; level > 0; --level)
			if (u32(level) < thresholds.size() && thresholds[u32(level)] <= distance)
			{
				lod = level;
				break;
			}
		patch.CurrentLOD = lod;
	}
}

// ---- indices

u32 CTerrainSceneNode::getIndex(s32 patchRow, s32 patchColumn, s32 patchIndex, s32 x, s32 z) const
{
	const STerrainPatch& patch = TerrainData.Patches[u32(patchIndex)];
	const s32 cells = TerrainData.CellsPerPatch;
	// Intended: wrong result: a neighbour not drawn, at -1, counted as coarser than a patch set further below and 2 was raised to its negative level.
	auto coarser = [&](const STerrainPatch* neighbour) {
		return neighbour && neighbour->CurrentLOD >= 0 && neighbour->CurrentLOD > patch.CurrentLOD ? neighbour : nullptr;
	};
	auto snapped = [](s32 value, s32 lod) { return value - value % (1 << lod); };
	if (const STerrainPatch* n = coarser(z == 0 ? patch.PrevRow : z == cells ? patch.NextRow : nullptr))
		x = snapped(x, n->CurrentLOD);
	if (const STerrainPatch* n = coarser(x == 0 ? patch.PrevColumn : x == cells ? patch.NextColumn : nullptr))
		z = snapped(z, n->CurrentLOD);
	if (x >= TerrainData.PatchSize)
		x = cells;
	if (z >= TerrainData.PatchSize)
		z = cells;
	return u32((patchRow * cells + z) * TerrainData.Size + patchColumn * cells + x);
}

template <class Write>
void CTerrainSceneNode::writePatchQuads(s32 patchRow, s32 patchColumn, s32 lod, Write write) const
{
	const s32 index = patchRow * TerrainData.PatchCount + patchColumn;
	const s32 step = 1 << lod;
	const s32 cells = TerrainData.CellsPerPatch;
	for (s32 z = 0; z < cells; z += step)
		for (s32 x = 0; x < cells; x += step)
		{
			const u32 i11 = getIndex(patchRow, patchColumn, index, x, z);
			const u32 i21 = getIndex(patchRow, patchColumn, index, x + step, z);
			const u32 i12 = getIndex(patchRow, patchColumn, index, x, z + step);
			const u32 i22 = getIndex(patchRow, patchColumn, index, x + step, z + step);
			// Counter-clockwise seen from above (+Y): rows run along X, columns along Z.
			write(i12);
			write(i11);
			write(i22);
			write(i22);
			write(i11);
			write(i21);
		}
}

void CTerrainSceneNode::preRenderIndicesCalculations()
{
	IIndexBuffer& indices = RenderBuffer->getIndexBuffer();
	if (indices.getType() == video::EIT_16BIT)
		preRenderIndicesCalculationsDirect(static_cast<u16*>(indices.pointer()));
	else if (indices.getType() == video::EIT_32BIT)
		preRenderIndicesCalculationsDirect(static_cast<u32*>(indices.pointer()));
}

template <class Index>
void CTerrainSceneNode::preRenderIndicesCalculationsDirect(Index* out)
{
	RenderIndexCount = 0;
	const s32 count = TerrainData.PatchCount;
	for (s32 pr = 0; pr < count; ++pr)
		for (s32 pc = 0; pc < count; ++pc)
		{
			const s32 lod = TerrainData.Patches[u32(pr * count + pc)].CurrentLOD;
			if (lod >= 0)
				writePatchQuads(pr, pc, lod, [&](u32 i) { out[RenderIndexCount++] = Index(i); });
		}
	RenderBuffer->setDirty(EBT_INDEX);
}

// ---- drawing

void CTerrainSceneNode::render(void* renderData)
{
	if (!IsVisible || !SceneManager || !SceneManager->getActiveCamera() || !Mesh.getMeshBufferCount())
		return;
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	if (!driver)
		return;
	// The render vertices are already in world position.
	driver->setTransform(video::ETS_WORLD, core::matrix4());
	if (!renderData)
		return;
	driver->setMaterial(Mesh.getMeshBuffer(0)->getMaterial());
	IIndexBuffer& indices = RenderBuffer->getIndexBuffer();
	indices.set_used(RenderIndexCount);
	driver->drawMeshBuffer(RenderBuffer);
	indices.set_used(indices.allocated_size());
}

// ---- level queries

// Intended: wrong result: levels set by hand are held below MaxLOD: a coarser one snapped its finer neighbours' borders to a corner and opened cracks, and one of 31 or more shifted its step past an s32.
s32 CTerrainSceneNode::clampLOD(s32 lod) const
{
	// Level 0, the finest, is there whatever MaxLOD says.
	const s32 largest = core::max_(0, core::min_(TerrainData.MaxLOD - 1, LEVEL_LIMIT));
	return lod > largest ? largest : lod;
}

void CTerrainSceneNode::getMeshBufferForLOD(IDynamicMeshBuffer& target, s32 lod) const
{
	if (!Mesh.getMeshBufferCount())
		return;
	lod = clampLOD(lod);
	if (lod < 0)
		lod = 0;
	const IMeshBuffer* heightMap = Mesh.getMeshBuffer(0);
	IVertexBuffer& vertices = target.getVertexBuffer();
	vertices.reallocate(heightMap->getVertexCount());
	// Whole records of the target's kind made from the height map's two-coordinate records.
	const auto* source = static_cast<const video::S3DVertex2TCoords*>(heightMap->getVertices());
	for (u32 i = 0; i < heightMap->getVertexCount(); ++i)
	{
		if (vertices.getType() == video::EVT_2TCOORDS)
			vertices.push_back(source[i]);
		else if (vertices.getType() == video::EVT_TANGENTS)
			vertices.push_back(video::S3DVertexTangents(source[i]));
		else
			vertices.push_back(video::S3DVertex(source[i]));
	}
	IIndexBuffer& indices = target.getIndexBuffer();
	indices.setType(RenderBuffer->getIndexType());
	const s32 count = TerrainData.PatchCount;
	for (s32 pr = 0; pr < count; ++pr)
		for (s32 pc = 0; pc < count; ++pc)
			writePatchQuads(pr, pc, lod, [&](u32 i) { indices.push_back(i); });
}

s32 CTerrainSceneNode::getIndicesForPatch(core::array<u32>& indices, s32 patchRow, s32 patchColumn, s32 lod)
{
	const s32 count = TerrainData.PatchCount;
	if (patchRow < 0 || patchColumn < 0 || patchRow >= count || patchColumn >= count || lod < -1 ||
	    lod >= TerrainData.MaxLOD || lod > LEVEL_LIMIT)
		return -1;
	core::array<s32> saved;
	if (lod == -1)
	{
		lod = TerrainData.Patches[u32(patchRow * count + patchColumn)].CurrentLOD;
		if (lod < 0)
			return -2;
	}
	else
	{
		// Every patch at the one level: no border is stitched.
		getCurrentLODOfPatches(saved);
		setCurrentLODOfPatches(lod);
	}
	indices.set_used(u32(TerrainData.PatchSize * TerrainData.PatchSize * 6));
	u32 written = 0;
	writePatchQuads(patchRow, patchColumn, lod, [&](u32 i) { indices[written++] = i; });
	if (saved.size())
		setCurrentLODOfPatches(saved);
	return s32(written);
}

s32 CTerrainSceneNode::getCurrentLODOfPatches(core::array<s32>& lods) const
{
	lods.clear();
	for (u32 i = 0; i < TerrainData.Patches.size(); ++i)
		lods.push_back(TerrainData.Patches[i].CurrentLOD);
	return s32(lods.size());
}

void CTerrainSceneNode::setLODOfPatch(s32 patchRow, s32 patchColumn, s32 lod)
{
	const s32 count = TerrainData.PatchCount;
	// Intended: corrupted data: a patch outside the terrain was written past the patch array; it is ignored.
	if (patchRow < 0 || patchColumn < 0 || patchRow >= count || patchColumn >= count)
		return;
	TerrainData.Patches[u32(patchRow * count + patchColumn)].CurrentLOD = clampLOD(lod);
}

void CTerrainSceneNode::setCurrentLODOfPatches(s32 lod)
{
	for (u32 i = 0; i < TerrainData.Patches.size(); ++i)
		TerrainData.Patches[i].CurrentLOD = clampLOD(lod);
}

void CTerrainSceneNode::setCurrentLODOfPatches(const core::array<s32>& lods)
{
	// Intended: crash: an array shorter than the patches was read past its end; the patches beyond it keep their levels.
	for (u32 i = 0; i < TerrainData.Patches.size() && i < lods.size(); ++i)
		TerrainData.Patches[i].CurrentLOD = clampLOD(lods[i]);
}
} // namespace scene
} // namespace zaz
