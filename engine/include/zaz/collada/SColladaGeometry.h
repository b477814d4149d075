// Binary scene records of geometry and controllers: meshes, their buffers and sources, splines, skins and morphs.
#ifndef ZAZ_S_COLLADA_GEOMETRY_H
#define ZAZ_S_COLLADA_GEOMETRY_H

#include "collada/SColladaScene.h"

#include <cstddef>

namespace zaz
{
namespace collada
{
//! One drawn range of a mesh (60 bytes). The twelve selectors are indices into the mesh's sources
//! (or its interleaved components); -1 means absent.
struct SMeshBuffer
{
	enum E_BufferType
	{
		EBT_Triangles = 0,
		EBT_TriangleStrips = 1,
		EBT_Lines = 2,
		EBT_LineStrips = 3,
		EBT_LineLoop = 4
	};
	s32 type;
	//! The material symbol.
	res::String material;
	s32 count;
	s8 positionSource;
	s8 normalSource;
	s8 binormalSource;
	s8 tangentSource;
	s8 texcoord0Source;
	s8 texbinormal0Source;
	s8 textangent0Source;
	s8 texcoord1Source;
	s8 texbinormal1Source;
	s8 textangent1Source;
	s8 color0Source;
	s8 color1Source;
	res::vector<s16> indices;
	s16 minIndex;
	s16 maxIndex;
	SAabbox boundingBox;
};

//! A mesh (44 bytes): either separate sources or one interleaved vertex block.
struct SMesh
{
	//! The interleaved vertex block (32 bytes): component k starts `offsets[k]` bytes into each vertex.
	struct InterleavedData
	{
		//! Factors that decode packed components.
		struct ScaleAndOffset
		{
			SVector3 scale;
			SVector3 offset;
		};
		s32 stride;
		res::vector<s32> offsets;
		//! Component type codes (E_SOURCE_TYPE), one per component.
		res::vector<s32> types;
		res::vector<res::Ptr<ScaleAndOffset>> pScaleOffsets;
		res::Ptr<u8> data;
	};

	s32 bInterleaved;
	union
	{
		struct
		{
			//! The vertex count of the interleaved block.
			s32 iInterleaved;
			res::Ptr<InterleavedData> pInterleaved;
		};
		res::vector<SSource> pSources;
	};
	res::vector<SMeshBuffer> meshBuffers;
	SAabbox boundingBox;
};

struct SSpline
{
	s32 closed;
	SSource positions;
};

//! A library geometry (16 bytes): `type` 0 is a mesh, any other value a spline (never built).
struct SGeometry
{
	res::String id;
	res::String name;
	s32 type;
	union
	{
		res::Ptr<SMesh> pMesh;
		res::Ptr<SSpline> pSpline;
	};
};

//! A skin (116 bytes) over the geometry named by `source`.
struct SSkin
{
	res::String source;
	SMatrix bindShapeMatrix;
	//! The joints' scoped ids.
	res::vector<res::String> nodes;
	//! Sixteen floats per joint: its inverse bind matrix.
	res::vector<f32> bindPoses;
	res::vector<f32> weights;
	//! Influences per vertex.
	res::vector<u8> vcount;
	//! Joint and weight index pairs.
	res::vector<u16> v;
	res::vector<SAabbox> jointsBoundingBoxes;
};

//! A morph (32 bytes): target geometries by index in the file, by address once post-processed.
struct SMorph
{
	res::String source;
	u32 method;
	res::vector<res::String> targets;
	union
	{
		res::vector<s32> iTargets;
		res::vector<res::Ptr<SGeometry>> pTargets;
	};
	//! One weight per target.
	res::vector<f32> weights;
};

struct SModularSkin
{
	res::vector<SInstanceController> sources;
};

//! A library controller (12 bytes): `type` 0 a skin, 1 a morph. Its `id` is at offset 4.
struct SController
{
	enum E_ControllerType
	{
		ECT_SKIN = 0,
		ECT_MORPH = 1
	};
	u32 type;
	res::String id;
	union
	{
		res::Ptr<void> pData;
		res::Ptr<SMorph> pMorph;
		res::Ptr<SSkin> pSkin;
		res::Ptr<SModularSkin> pModularSkin;
	};
};

static_assert(sizeof(SMeshBuffer) == 60, "stored mesh buffer");
static_assert(offsetof(SMeshBuffer, indices) == 24 && offsetof(SMeshBuffer, boundingBox) == 36, "mesh buffer fields");
static_assert(offsetof(SMesh, meshBuffers) == 12 && offsetof(SSkin, nodes) == 68 && offsetof(SSkin, v) == 100, "mesh and skin fields");
static_assert(sizeof(SMesh::InterleavedData) == 32, "stored interleaved block");
static_assert(sizeof(SMesh::InterleavedData::ScaleAndOffset) == 24, "stored scale and offset");
static_assert(sizeof(SMesh) == 44, "stored mesh");
static_assert(sizeof(SSpline) == 16, "stored spline");
static_assert(sizeof(SGeometry) == 16, "stored geometry");
static_assert(sizeof(SSkin) == 116, "stored skin");
static_assert(sizeof(SMorph) == 32, "stored morph");
static_assert(sizeof(SController) == 12, "stored controller");
} // namespace collada
} // namespace zaz

#endif
