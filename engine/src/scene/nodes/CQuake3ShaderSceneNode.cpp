// zaz::scene::CQuake3ShaderSceneNode: the node's buffers, stage textures, render pass and drawing.
#include "CQuake3ShaderSceneNode.h"

#include "ISceneManager.h"
#include "IVideoDriver.h"

namespace zaz
{
namespace scene
{
namespace
{
// Draws a mesh buffer once for each textured stage of a Quake 3 shader, layering the stages with
// their own blending, depth and texture settings. The constructor copies the geometry first and
// then loads the stage textures, since a lightmap stage takes its texture from the copied
// material. Stage i in StageTextures corresponds to variable group i, and group 1 also supplies
// settings for the whole surface. On each frame OnAnimate stores the time, registration picks the
// solid or transparent pass, and render draws the stages in order.
const s32 LastRenderingLayer = 0x7FFFFFFF;
} // namespace

// cloneBuffer casts without checking, so a buffer has to pass this test first.
bool CQuake3ShaderSceneNode::canDraw(const IMeshBuffer* buffer)
{
	return buffer && buffer->getVertexType() == video::EVT_2TCOORDS && buffer->getIndexType() == video::EIT_16BIT;
}

CQuake3ShaderSceneNode::CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* mgr, s32 id,
                                               io::IFileSystem* fileSystem, IMeshBuffer* buffer,
                                               const quake3::SShader* shader)
    : ISceneNode(parent, mgr, id), WorkBuffer(new CMeshBuffer<video::S3DVertex>()),
      SourceBuffer(new CMeshBuffer<video::S3DVertex2TCoords>())
{
	if (shader)
	{
		ShaderRecord = *shader;
		// Copying the record copies just the pointer to the group, so the node takes its own
		// reference, which the destructor drops.
		if (ShaderRecord.VarGroup)
			ShaderRecord.VarGroup->grab();
	}
	setName(ShaderRecord.name);
	// A buffer that cannot be drawn leaves both of the node's buffers empty.
	if (canDraw(buffer))
		cloneBuffer(buffer);
	// Has to follow cloneBuffer, because "$lightmap" reads texture 1 of the source buffer's
	// material.
	loadTextures(fileSystem);
	setAutomaticCulling(EAC_BOX);
}

CQuake3ShaderSceneNode::~CQuake3ShaderSceneNode()
{
	WorkBuffer->drop();
	SourceBuffer->drop();
	if (ShaderRecord.VarGroup)
		ShaderRecord.VarGroup->drop();
}

const quake3::SVarGroup* CQuake3ShaderSceneNode::group(u32 index) const
{
	return ShaderRecord.VarGroup ? ShaderRecord.VarGroup->group(index) : nullptr;
}

// Keeps two copies: SourceBuffer retains the vertices in full, while WorkBuffer, the one that is
// drawn, has white vertices with the first texture coordinates only.
void CQuake3ShaderSceneNode::cloneBuffer(IMeshBuffer* buffer)
{
	const CMeshBuffer<video::S3DVertex2TCoords>* source = static_cast<CMeshBuffer<video::S3DVertex2TCoords>*>(buffer);
	WorkBuffer->Material = source->Material;
	SourceBuffer->Material = source->Material;
	WorkBuffer->Indices = source->Indices;
	SourceBuffer->Indices = source->Indices;
	const u32 count = source->Vertices.size();
	WorkBuffer->Vertices.reallocate(count);
	SourceBuffer->Vertices.reallocate(count);
	for (u32 i = 0; i < count; ++i)
	{
		const video::S3DVertex2TCoords& v = source->Vertices[i];
		SourceBuffer->Vertices.push_back(v);
		WorkBuffer->Vertices.push_back(
		    video::S3DVertex(v.Pos, v.Normal, video::SColor(255, 255, 255, 255), v.TCoords));
	}
	// The vertices are kept around the node's position, the centre of the buffer.
	WorkBuffer->recalculateBoundingBox();
	const core::vector3df centre = WorkBuffer->getBoundingBox().getCenter();
	// Moving the node to the centre cancels the subtraction below. If x runs from 10 to 20, the
	// centre is 15 and a vertex at 10 is stored as -5.
	setPosition(centre);
	for (u32 i = 0; i < count; ++i)
	{
		WorkBuffer->Vertices[i].Pos -= centre;
		SourceBuffer->Vertices[i].Pos -= centre;
	}
	// The first box was measured around the old positions, so it is computed again after the
	// shift.
	WorkBuffer->recalculateBoundingBox();
	SourceBuffer->recalculateBoundingBox();
}

void CQuake3ShaderSceneNode::loadTextures(io::IFileSystem* fileSystem)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	const u32 groups = ShaderRecord.VarGroup ? ShaderRecord.VarGroup->VariableGroup.size() : 0;
	StageTextures.clear();
	// Every group gets an entry, even without textures, so that the same index fits both lists.
	for (u32 i = 0; i < groups; ++i)
		StageTextures.push_back(SQ3Texture());
	for (u32 i = 0; i < groups; ++i)
	{
		// This loop and the two after it set the precedence: "map" wins, then "animmap", then
		// "clampmap", as the later ones skip a stage that already has textures.
		const core::stringc& map = group(i)->get("map");
		u32 pos = 0;
		if (map == "$lightmap")
			StageTextures[i].Textures.push_back(SourceBuffer->Material.getTexture(1));
		else if (map.size())
			quake3::getTextures(StageTextures[i].Textures, map, pos, fileSystem, driver);
	}
	for (u32 i = 0; i < groups; ++i)
	{
		const core::stringc& animmap = group(i)->get("animmap");
		if (!StageTextures[i].Textures.empty() || !animmap.size())
			continue;
		u32 pos = 0;
		// The frame rate comes first in the text; reading it moves pos on to the texture names
		// that follow.
		const f32 rate = quake3::getAsFloat(animmap, pos);
		// The lower bound keeps the rate above zero.
		StageTextures[i].FramesPerSecond = rate < 0.0001f ? 0.0001f : rate;
		quake3::getTextures(StageTextures[i].Textures, animmap, pos, fileSystem, driver);
	}
	for (u32 i = 0; i < groups; ++i)
	{
		const core::stringc& clampmap = group(i)->get("clampmap");
		if (!StageTextures[i].Textures.empty() || !clampmap.size())
			continue;
		u32 pos = 0;
		StageTextures[i].ClampMode = video::ETC_CLAMP;
		quake3::getTextures(StageTextures[i].Textures, clampmap, pos, fileSystem, driver);
	}
}

bool CQuake3ShaderSceneNode::isTransparent() const
{
	// A surface marked "trans" is transparent whatever its stages say.
	if (const quake3::SVarGroup* keys = group(1))
		if (keys->holds("surfaceparm", "trans"))
			return true;
	for (u32 i = 0; i < StageTextures.size(); ++i)
		if (!StageTextures[i].Textures.empty())
		{
			quake3::SBlendFunc blend;
			quake3::getBlendFunc(group(i)->get("blendfunc"), blend);
			quake3::getBlendFunc(group(i)->get("alphafunc"), blend);
			// The first stage with textures decides; later stages are not consulted.
			return blend.transparent;
		}
	return false;
}

void CQuake3ShaderSceneNode::OnRegisterSceneNode()
{
	if (IsVisible)
		SceneManager->registerNodeForRendering(this, nullptr, nullptr,
		                                       isTransparent() ? ESNRP_TRANSPARENT : ESNRP_SOLID, nullptr,
		                                       LastRenderingLayer);
	ISceneNode::OnRegisterSceneNode();
}

void CQuake3ShaderSceneNode::OnAnimate(u32 timeMs)
{
	// Milliseconds to seconds: 1500 becomes 1.5.
	TimeSeconds = f32(timeMs) * 0.001f;
	ISceneNode::OnAnimate(timeMs);
}

const core::aabbox3df& CQuake3ShaderSceneNode::getBoundingBox() const
{
	return WorkBuffer->getBoundingBox();
}

// The index selects only the texture. Each call returns the same material with layer 0 replaced,
// so an earlier pointer sees the change, and a stage without textures clears the layer.
video::SMaterial* CQuake3ShaderSceneNode::getMaterial(u32 i)
{
	video::SMaterial& material = WorkBuffer->Material;
	const SQ3Texture* stage = i < StageTextures.size() ? &StageTextures[i] : nullptr;
	material.setTexture(0, stage && !stage->Textures.empty() ? stage->Textures[stage->FrameIndex] : nullptr);
	return &material;
}

void CQuake3ShaderSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	const E_SCENE_NODE_RENDER_PASS pass = SceneManager->getSceneNodeRenderPass();
	video::SMaterial material;
	material.setFlag(video::EMF_LIGHTING, false);
	const quake3::SVarGroup* keys = group(1);
	material.setFlag(video::EMF_BACK_FACE_CULLING, quake3::isDisabled(keys ? keys->get("cull") : quake3::zazEmptyStringc));
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

	// Counts the stages actually drawn, so that empty ones before the first do not affect the
	// depth-write choice.
	u32 drawn = 0;
	for (u32 s = 0; s < StageTextures.size(); ++s)
	{
		core::matrix4 texture;
		animate(s, texture);
		SQ3Texture& stage = StageTextures[s];
		if (stage.Textures.empty())
			continue;
		const quake3::SVarGroup* keysOfStage = group(s);
		video::ITexture* current = stage.Textures[stage.FrameIndex];
		material.setTexture(0, current);
		// Replaces the lowest three bits with the depth function and keeps the rest: 0x1D with
		// function 3 gives 0x18 | 3 = 0x1B.
		material.setFuncs((material.Funcs & ~7u) | quake3::getDepthFunction(keysOfStage->get("depthfunc")));
		// Without a "depthwrite" key, only the first stage drawn outside the transparent pass
		// writes depth; later ones are layered on the same surface.
		material.setFlag(video::EMF_ZWRITE_ENABLE, keysOfStage->getIndex("depthwrite") >= 0 ||
		                                               (drawn == 0 && pass != ESNRP_TRANSPARENT));
		quake3::SBlendFunc blend;
		quake3::getBlendFunc(keysOfStage->get("blendfunc"), blend);
		// Read into the same record after "blendfunc", so both keys contribute to the material
		// type and its parameter.
		quake3::getBlendFunc(keysOfStage->get("alphafunc"), blend);
		material.setMaterialType(blend.materialType);
		material.setMaterialTypeParam(0, blend.param);
		material.TextureLayer[0].setTextureMatrix(texture);
		material.Flags |= video::SMaterial::ECM_TEXTURE_MATRIX_ANIMATED | video::SMaterial::ECM_TEXTURES_STALE;
		if (current)
		{
			// The wrap mode is stored on the texture, which other stages may use with another
			// mode, so it is set before each draw.
			current->setWrapS(u8(stage.ClampMode));
			current->setWrapT(u8(stage.ClampMode));
		}
		driver->setMaterial(material);
		driver->drawMeshBuffer(WorkBuffer);
		++drawn;
	}

	if (isDebugDataVisible() & 1)
	{
		video::SMaterial debug;
		debug.setFlag(video::EMF_LIGHTING, false);
		driver->setMaterial(debug);
		// The world transform set above is still active, so the box, which is in the node's space,
		// lands on the surface.
		driver->draw3DBox(getBoundingBox(), video::SColor(0, 255, 255, 255));
	}
}
} // namespace scene
} // namespace zaz
