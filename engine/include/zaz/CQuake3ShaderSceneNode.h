// zaz::scene::CQuake3ShaderSceneNode: one buffer of a Quake 3 level drawn stage by stage under one of its shaders.
#ifndef ZAZ_C_QUAKE3_SHADER_SCENE_NODE_H
#define ZAZ_C_QUAKE3_SHADER_SCENE_NODE_H

#include "CMeshBuffer.h"
#include "IQ3Shader.h"
#include "ISceneNode.h"
#include "ITexture.h"
#include "S3DVertex.h"

namespace zaz
{
namespace io
{
class IFileSystem;
} // namespace io
namespace scene
{
//! Every stage of the shader that names a texture ("map", "animmap", "clampmap", or "$lightmap" for the
//! buffer's lightmap) is one draw of the buffer with its own texture, blend function, depth test,
//! texture matrix ("tcmod") and vertex changes ("deformvertexes", "rgbgen", "tcgen"), at the scene's time.
//! The node keeps its own copy of the buffer, placed at the buffer's centre, and its own reference to the
//! shader's groups, so it does not depend on the level mesh once made.
class CQuake3ShaderSceneNode : public ISceneNode
{
public:
	//! buffer must hold S3DVertex2TCoords vertices with 16-bit indices (a level buffer); any other buffer
	//! gives a node with nothing to draw.
	CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id, io::IFileSystem* fileSystem,
	                       IMeshBuffer* buffer, const quake3::SShader* shader);
	~CQuake3ShaderSceneNode() override;

	//! True for buffers this node can draw.
	static bool canDraw(const IMeshBuffer* buffer);

	//! Registers in the transparent pass when the shader says "surfaceparm trans" or its first textured
	//! stage blends transparently, else in the solid pass.
	void OnRegisterSceneNode() override;
	void OnAnimate(u32 timeMs) override;
	void render(void* renderData) override;
	//! The buffer's box, around the node's position.
	const core::aabbox3df& getBoundingBox() const override;
	//! The work buffer's material with stage i's current texture (none for a stage without textures).
	video::SMaterial* getMaterial(u32 i) override;
	//! One per group of the shader.
	u32 getMaterialCount() const override { return StageTextures.size(); }

	bool isTransparent() const;
	//! Applies group stage's keys at the current time: the texture frame, the vertex changes of the work
	//! buffer, and the product of its "tcmod" lines into texture (which comes in as the identity).
	void animate(u32 stage, core::matrix4& texture);
	//! Maps every work-buffer texture coordinate by m, clamped to [0, 1] when clampMode is 0.
	void transformtex(const core::matrix4& m, u32 clampMode);

	//! The vertices drawn, as the last stage left them.
	const CMeshBuffer<video::S3DVertex>& getWorkBuffer() const { return *WorkBuffer; }
	const quake3::SShader& getShader() const { return ShaderRecord; }

private:
	struct SQ3Texture
	{
		core::array<video::ITexture*> Textures;
		u32 FrameIndex = 0;
		f32 FramesPerSecond = 0.f;
		s32 ClampMode = video::ETC_REPEAT;
	};

	void cloneBuffer(IMeshBuffer* buffer);
	void loadTextures(io::IFileSystem* fileSystem);
	const quake3::SVarGroup* group(u32 index) const;

	void vertextransform_rgbgen(f32 t, quake3::SModifierFunction& f);
	void vertextransform_wave(f32 t, quake3::SModifierFunction& f);
	void vertextransform_bulge(f32 t, quake3::SModifierFunction& f);
	void vertextransform_autosprite(f32 t, quake3::SModifierFunction& f);
	void vertextransform_tcgen(f32 t, quake3::SModifierFunction& f);

	CMeshBuffer<video::S3DVertex>* WorkBuffer;
	CMeshBuffer<video::S3DVertex2TCoords>* SourceBuffer;
	//! A copy whose groups the node holds a reference to.
	quake3::SShader ShaderRecord;
	core::array<SQ3Texture> StageTextures;
	f32 TimeSeconds = 0.f;
};
} // namespace scene
} // namespace zaz

#endif
