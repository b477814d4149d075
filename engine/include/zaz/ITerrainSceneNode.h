// zaz::scene::ITerrainSceneNode: a height-map terrain drawn in patches at a level of detail each.
#ifndef ZAZ_I_TERRAIN_SCENE_NODE_H
#define ZAZ_I_TERRAIN_SCENE_NODE_H

#include "ETerrainPatchSize.h"
#include "ISceneNode.h"
#include "SColor.h"

namespace zaz
{
namespace io
{
class IReadFile;
} // namespace io
namespace scene
{
class IDynamicMeshBuffer;
class IMesh;

//! The grid spans X (rows) and Z (columns), heights go to Y. Patch (row, column) arguments are within
//! 0 ... patch count - 1 where not said otherwise.
class ITerrainSceneNode : public ISceneNode
{
public:
	ITerrainSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
	                  const core::vector3df& scale)
	    : ISceneNode(id, position, rotation, scale)
	{
	}

	using ISceneNode::getBoundingBox;
	//! The world box of one patch; the whole terrain's for a patch that does not exist.
	virtual const core::aabbox3df& getBoundingBox(s32 patchRow, s32 patchColumn) const = 0;
	//! Indices generated for the current frame.
	virtual u32 getIndexCount() const = 0;
	//! The height-map mesh: unscaled grid positions (row, height, column).
	virtual IMesh* getMesh() = 0;
	//! The drawn geometry: vertices in world position, indices of the current frame.
	virtual IDynamicMeshBuffer* getRenderBuffer() = 0;
	//! Appends every height-map vertex and the indices of every patch at level lod to an empty target.
	virtual void getMeshBufferForLOD(IDynamicMeshBuffer& target, s32 lod = 0) const = 0;
	//! The indices of one patch at level lod (-1: its current level, stitched); the count written,
	//! -1 for bad arguments, -2 for a patch that is not drawn.
	virtual s32 getIndicesForPatch(core::array<u32>& indices, s32 patchRow, s32 patchColumn, s32 lod = 0) = 0;
	//! Every patch's level in index order; the patch count.
	virtual s32 getCurrentLODOfPatches(core::array<s32>& lods) const = 0;
	//! Levels are kept within -1 (not drawn) ... the largest level.
	virtual void setLODOfPatch(s32 patchRow, s32 patchColumn, s32 lod = 0) = 0;
	virtual const core::vector3df& getTerrainCenter() const = 0;
	//! The terrain's height under the world point (x, z); -999999.9 outside the drawn grid.
	virtual f32 getHeight(f32 x, f32 z) const = 0;
	//! How far the camera moves (units per axis) or turns (degrees) before the levels are chosen again.
	virtual void setCameraMovementDelta(f32 delta) = 0;
	virtual void setCameraRotationDelta(f32 delta) = 0;
	//! Kept for callers of the triangle selectors; it changes nothing here.
	virtual void setDynamicSelectorUpdate(bool on) = 0;
	//! Level lod starts at distance; loads and transform changes keep the table from then on.
	virtual bool overrideLODDistance(s32 lod, f64 distance) = 0;
	//! Repeats the first texture coordinates resolution times over the terrain, the second resolution2
	//! times (0: the same as the first).
	virtual void scaleTexture(f32 resolution = 1.0f, f32 resolution2 = 0.0f) = 0;
	//! A square image: pixel (x, y) gives the height of row x, column y (its luminance, 0 ... 255).
	//! False, with the terrain unchanged, when it cannot be read, is more than 4097 pixels wide or more
	//! than twice as wide as tall (the rows past its height read as black).
	virtual bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor = video::SColor(255, 255, 255, 255),
	                           s32 smoothFactor = 0) = 0;
	//! Square raw samples, rows first: 8 or 16 bits unsigned or 32 bits floating point, little-endian;
	//! the samples past the largest square are ignored. False, with the terrain unchanged, when it cannot
	//! be read or the square is not 2 to 4097 samples wide.
	virtual bool loadHeightMapRAW(io::IReadFile* file, s32 bitsPerSample = 16,
	                              video::SColor vertexColor = video::SColor(255, 255, 255, 255),
	                              s32 smoothFactor = 0) = 0;
};
} // namespace scene
} // namespace zaz

#endif
