// The records of a Cartography Shop level file (".csm"), read whole into memory before a mesh is built.
#ifndef ZAZ_CSM_FILE_H
#define ZAZ_CSM_FILE_H

#include "vector2d.h"
#include "vector3d.h"
#include "zazString.h"

#include <vector>

namespace zaz
{
namespace scene
{
class CByteCursor;

namespace csm
{
//! Versions 4 and 4.1; only 4.1 (5) adds the visibility groups and each mesh's visibility group id.
const s32 Version4 = 4;
const s32 Version4_1 = 5;

struct SColorRGB
{
	s32 Red = 0, Green = 0, Blue = 0;
};

struct SGroup
{
	s32 Flags = 0;
	s32 ParentGroup = 0;
	core::stringc Properties;
	SColorRGB Color;
};

struct SVisGroup
{
	core::stringc Name;
	s32 Flags = 0;
	SColorRGB Color;
};

//! Pixels are 0xAARRGGBB values, rows of Width pixels.
struct SLightMap
{
	s32 Width = 0, Height = 0;
	std::vector<u32> Pixels;
};

struct SVertex
{
	core::vector3df Position, Normal;
	SColorRGB Color;
	core::vector3df TextureCoords, LightMapCoords;
};

struct STriangle
{
	s32 A = 0, B = 0, C = 0;
};

struct SLine
{
	s32 A = 0, B = 0;
};

struct SSurface
{
	s32 Flags = 0;
	core::stringc TextureName;
	s32 LightMapId = 0;
	core::vector2df TextureOffset, TextureScale;
	f32 TextureRotation = 0.f;
	std::vector<SVertex> Vertices;
	std::vector<STriangle> Triangles;
	std::vector<SLine> Lines;
};

struct SMeshRecord
{
	s32 Flags = 0;
	s32 GroupId = 0;
	core::stringc Properties;
	SColorRGB Color;
	core::vector3df Position;
	s32 VisGroupId = 0;
	std::vector<SSurface> Surfaces;
};

struct SEntity
{
	s32 VisGroupId = 0;
	s32 GroupId = 0;
	core::stringc Properties;
	core::vector3df Position;
};

struct SCameraData
{
	core::vector3df Position;
	f32 Pitch = 0.f, Yaw = 0.f;
};

struct CSMFile
{
	s32 Version = 0;
	std::vector<SGroup> Groups;
	std::vector<SVisGroup> VisGroups;
	std::vector<SLightMap> LightMaps;
	std::vector<SMeshRecord> Meshes;
	std::vector<SEntity> Entities;
	SCameraData Camera;
};

//! Reads every section in file order; any version but 4.1 is read as version 4. Past the end of the
//! file every number reads as 0 and every string as empty, so the counts that follow are 0. A light map
//! whose size is negative or larger than the rest of the file is left empty and ends the file.
void readFile(CByteCursor& in, CSMFile& file);
} // namespace csm
} // namespace scene
} // namespace zaz

#endif
