// zaz::scene::CAnimatedMeshMD3: a Quake 3 MD3 model, blended between key frames with its tags.
#ifndef ZAZ_C_ANIMATED_MESH_MD3_H
#define ZAZ_C_ANIMATED_MESH_MD3_H

#include "CMeshBuffer.h"
#include "IAnimatedMeshMD3.h"
#include "SMesh.h"

namespace zaz
{
namespace io
{
class IReadFile;
} // namespace io
namespace scene
{
class CMeshFrameTurn;

//! The vertices stay compressed as read and are decoded for the two key frames of each request. The
//! blended mesh has one buffer per surface with a default material: the surfaces' shader names stay in
//! the model as read (getOriginalMesh).
class CAnimatedMeshMD3 : public IAnimatedMeshMD3
{
public:
	CAnimatedMeshMD3();
	~CAnimatedMeshMD3() override;

	//! Reads a whole MD3 file into a freshly made mesh; false, with a log line, when the file is not one
	//! or does not hold together. The model number is not used.
	bool loadModelFile(u32 modelIndex, io::IReadFile* file);

	//! The mesh itself shows no buffers: callers use the mesh that getMesh returns.
	u32 getMeshBufferCount() const override { return 0; }
	IMeshBuffer* getMeshBuffer(u32) const override { return nullptr; }
	IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
	const core::aabbox3df& getBoundingBox() const override { return BlendedMesh.BoundingBox; }
	void setBoundingBox(const core::aabbox3df&) override {}
	void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}

	//! Key frames times 2^shift.
	u32 getFrameCount() const override;
	//! The blended mesh of frame within the loop from startFrameLoop to endFrameLoop (a negative end
	//! means the last key frame); a request equal to the previous one returns the previous blend.
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_MD3; }

	//! Shifts above 31 count as 31.
	void setInterpolationShift(u32 shift, u32 loopMode) override;
	SMD3QuaterionTagList* getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop) override;
	SMD3Mesh* getOriginalMesh() override { return SourceMesh; }

private:
	friend class CMeshFrameTurn;

	bool readTags(const u8* data, long size);
	bool readSurface(const u8* data, long size, s64 start, SMD3MeshBuffer* surface);
	CMeshBuffer<video::S3DVertex>* createMeshBuffer(const SMD3MeshBuffer* surface) const;
	void buildVertexArray(u32 frameA, u32 frameB, f32 fraction, const SMD3MeshBuffer* surface,
	                      CMeshBuffer<video::S3DVertex>* buffer) const;
	void buildTagArray(u32 frameA, u32 frameB, f32 fraction);

	SMD3Mesh* SourceMesh;
	u32 BlendShift = 0;
	u32 WrapLoop = 0;
	//! The frame, loop start and loop end of the request that built the blend.
	s32 LastRequest[3] = {-1, -1, -1};
	SMesh BlendedMesh;
	SMD3QuaterionTagList BlendedTags;
	//! Set by the turn into the engine's frame: decoded positions and normals take -X.
	bool MirrorX = false;
};
} // namespace scene
} // namespace zaz

#endif
