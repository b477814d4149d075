// zaz::scene::IAnimatedMeshMD3 and the records of an MD3 model as read: surfaces, compressed vertices, tags.
#ifndef ZAZ_I_ANIMATED_MESH_MD3_H
#define ZAZ_I_ANIMATED_MESH_MD3_H

#include "IAnimatedMesh.h"
#include "SMD3QuaterionTag.h"

namespace zaz
{
namespace scene
{
//! The model header's fields (108 bytes in the file).
struct SMD3Header
{
	c8 identifier[4] = {};
	s32 version = 0;
	c8 name[64] = {};
	s32 flags = 0;
	s32 frameCount = 0;
	s32 tagCount = 0;
	s32 surfaceCount = 0;
	s32 skinCount = 0;
	s32 framesOffset = 0;
	s32 tagsOffset = 0;
	s32 surfacesOffset = 0;
	s32 endOffset = 0;
};

//! A surface header's fields (108 bytes in the file); offsets count from the surface's start.
struct SMD3SurfaceHeader
{
	c8 identifier[4] = {};
	c8 name[64] = {};
	s32 flags = 0;
	s32 frameCount = 0;
	s32 shaderCount = 0;
	s32 vertexCount = 0;
	s32 triangleCount = 0;
	s32 trianglesOffset = 0;
	s32 shadersOffset = 0;
	s32 texCoordsOffset = 0;
	s32 verticesOffset = 0;
	s32 endOffset = 0;
};

//! One vertex of one frame: position in 1/64 units and the normal as two angles of 2 pi / 255.
struct SMD3Vertex
{
	s16 position[3];
	u8 normal[2];
};

struct SMD3TexCoord
{
	f32 u;
	f32 v;
};

//! One surface as read, in file axes.
struct SMD3MeshBuffer : public virtual IReferenceCounted
{
	SMD3SurfaceHeader SurfaceHeader;
	core::array<core::stringc> ShaderNames;
	//! Three vertex indices per triangle.
	core::array<s32> FaceIndices;
	//! Model frame count x vertex count, frame by frame.
	core::array<SMD3Vertex> FrameVertices;
	core::array<SMD3TexCoord> TexCoords;
};

//! The model as read: its surfaces and the tags of every frame (all tags of frame 0, then of frame 1...).
struct SMD3Mesh : public virtual IReferenceCounted
{
	//! Drops every surface.
	~SMD3Mesh() override
	{
		for (u32 i = 0; i < Buffers.size(); ++i)
			Buffers[i]->drop();
	}

	SMD3Header ModelHeader;
	//! The file's name.
	core::stringc SourceName;
	core::array<SMD3MeshBuffer*> Buffers;
	//! Frame count x tag count, frame by frame.
	SMD3QuaterionTagList Tags;
};

//! Frame numbers count key frames times 2 to the power of the interpolation shift.
class IAnimatedMeshMD3 : public IAnimatedMesh
{
public:
	//! Each key frame spans 2^shift frame numbers; a non-zero loopMode wraps frames around the loop range
	//! instead of stopping at its ends. Takes effect at the next request that differs from the last.
	virtual void setInterpolationShift(u32 shift, u32 loopMode) = 0;
	//! The tags blended for the frame (the blend is built as getMesh builds it); null without a model.
	virtual SMD3QuaterionTagList* getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) = 0;
	//! The model as read, not grabbed.
	virtual SMD3Mesh* getOriginalMesh() = 0;
};
} // namespace scene
} // namespace zaz

#endif
