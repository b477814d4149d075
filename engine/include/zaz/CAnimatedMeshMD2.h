// zaz::scene::CAnimatedMeshMD2: a Quake 2 MD2 model whose shown frame is blended from two key frames.
#ifndef ZAZ_C_ANIMATED_MESH_MD2_H
#define ZAZ_C_ANIMATED_MESH_MD2_H

#include "CMeshBuffer.h"
#include "IAnimatedMeshMD2.h"

namespace zaz
{
namespace io
{
class IReadFile;
} // namespace io
namespace scene
{
class CMeshFrameTurn;

//! The published Quake 2 vertex normals that MD2 vertices name by index, in file axes.
const u32 Q2_VERTEX_NORMAL_COUNT = 162;
extern const f32 Q2_VERTEX_NORMAL_TABLE[Q2_VERTEX_NORMAL_COUNT][3];

//! One buffer, rewritten by every getMesh. The file's skins are not read: the buffer keeps a default
//! material for whoever shows the mesh to texture.
class CAnimatedMeshMD2 : public IAnimatedMeshMD2
{
public:
	CAnimatedMeshMD2();
	~CAnimatedMeshMD2() override;

	//! Reads a whole MD2 file (version 8) into a freshly made mesh; false, with a log line, when the
	//! file is not one or does not hold together.
	bool loadFile(io::IReadFile* file);

	u32 getMeshBufferCount() const override { return 1; }
	//! The one buffer, for every index.
	IMeshBuffer* getMeshBuffer(u32) const override { return InterpolatedBuffer; }
	IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;
	const core::aabbox3df& getBoundingBox() const override { return InterpolatedBuffer->BoundingBox; }
	void setBoundingBox(const core::aabbox3df& box) override { InterpolatedBuffer->BoundingBox = box; }
	void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value) override;

	//! Four frames per key frame.
	u32 getFrameCount() const override;
	//! Blends frame (within the loop from startFrameLoop to endFrameLoop; -1 and -1 for the whole model)
	//! into the buffer and returns this mesh. The detail level is not used.
	IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
	E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_MD2; }

	void getFrameLoop(EMD2_ANIMATION_TYPE type, s32& outBegin, s32& outEnd, s32& outFPS) const override;
	bool getFrameLoop(const c8* name, s32& outBegin, s32& outEnd, s32& outFPS) const override;
	s32 getAnimationCount() const override { return static_cast<s32>(AnimationRanges.size()); }
	const c8* getAnimationName(s32 nr) const override;

	//! The buffer's box from the origin and the positions of key frame 1 (key frame 0 when alone).
	void calculateBoundingBox();

private:
	friend class CMeshFrameTurn;


	//! One named range of key frames, from the frame names of the file.
	struct SFrameData
	{
		core::stringc name;
		s32 begin;
		s32 end;
		s32 fps;
	};

	//! Starts or extends the named range of a frame from its 16-byte name field.
	void addFrameName(const c8* nameField, s32 keyFrame);
	void updateInterpolationBuffer(s32 frame, s32 startFrame, s32 endFrame);

	CMeshBuffer<video::S3DVertex>* InterpolatedBuffer;
	//! KeyFrameCount arrays of one vertex per triangle corner, in triangle order.
	core::array<video::S3DVertex>* KeyFrames = nullptr;
	core::array<core::aabbox3df> KeyFrameBoxes;
	core::array<SFrameData> AnimationRanges;
	s32 KeyFrameCount = 0;
	s32 TriangleCount = 0;
};
} // namespace scene
} // namespace zaz

#endif
