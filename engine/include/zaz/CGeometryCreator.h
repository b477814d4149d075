// zaz::scene::CGeometryCreator: procedural meshes (sphere, cylinder, cone, arrow, hill plane, terrain).
#ifndef ZAZ_C_GEOMETRY_CREATOR_H
#define ZAZ_C_GEOMETRY_CREATOR_H

#include "SColor.h"
#include "SMaterial.h"
#include "dimension2d.h"

namespace zaz
{
namespace video
{
class IImage;
class IVideoDriver;
} // namespace video
namespace scene
{
class SMesh;

//! Every operation returns a new mesh owned by the caller, or null for arguments it cannot build
//! (tesselation or tile count 0, buffers that would need more than 65536 vertices, missing images).
class CGeometryCreator
{
public:
	CGeometryCreator() = delete;

	static SMesh* createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY);
	static SMesh* createCylinderMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& color,
	                                 bool closeTop, f32 oblique = 0.0f);
	static SMesh* createConeMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colorTop,
	                             const video::SColor& colorBottom, f32 oblique = 0.0f);
	static SMesh* createArrowMesh(u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
	                              f32 width0, f32 width1, video::SColor vtxColor0, video::SColor vtxColor1);
	static SMesh* createHillPlaneMesh(const core::dimension2df& tileSize, const core::dimension2du& tileCount,
	                                  const video::SMaterial* material, f32 hillHeight,
	                                  const core::dimension2df& countHills,
	                                  const core::dimension2df& textureRepeatCount);
	static SMesh* createTerrainMesh(video::IImage* texture, video::IImage* heightmap,
	                                const core::dimension2df& stretchSize, f32 maxHeight,
	                                video::IVideoDriver* driver, const core::dimension2di& maxVtxBlockSize,
	                                bool debugBorders);
};
} // namespace scene
} // namespace zaz

#endif
