// zaz::video::CCommonGLMaterialRenderer and its family: texture environment, blending and alpha test per type.
#ifndef ZAZ_C_COMMON_GL_MATERIAL_RENDERER_H
#define ZAZ_C_COMMON_GL_MATERIAL_RENDERER_H

#include "CCommonGLDriver.h"
#include "IMaterialRenderer.h"

namespace zaz
{
namespace video
{
//! The family is kept in one file: each member is a few lines of combiner settings over the same helpers.
//! Every member but the unsupported one runs setBasicRenderStates on each material change, then sets its
//! texture environment only when the type changed or a reset was asked for.
class CCommonGLMaterialRenderer : public IMaterialRenderer
{
public:
	explicit CCommonGLMaterialRenderer(CCommonGLDriver* driver) : Driver(driver) {}

protected:
	//! Binds layer 0 (and layer 1 for two-layer types) after switching the stages above off.
	void setTextures(const SMaterial& material, bool twoLayers);
	//! Binds the layers and runs setBasicRenderStates; true when the type's texture environment must be set
	//! again (the type changed, or a reset was asked for).
	bool beginMaterial(const SMaterial& material, const SMaterial& last, bool reset,
	                   IMaterialRendererServices* services, bool twoLayers);
	void setUnit(u32 unit) { Driver->setActiveTexture(GL_TEXTURE0 + unit); }
	void setEnv(GLenum parameter, u32 value) { Driver->setTexEnv(parameter, value); }
	bool hasMultiTexture() const { return Driver->queryFeature(EVDF_MULTITEXTURE); }
	//! Unit 0 combines texture colour with the previous one and takes its alpha from source.
	void setModulatedColorAlphaFrom(u32 alphaSource);
	//! Unit 1 interpolates between two colour sources by the third one's alpha (the two-layer blends).
	void setLayerBlend(u32 first, u32 second, u32 weight);
	//! Puts unit 1 back to plain modulation after a two-layer blend.
	void unsetLayerBlend();

	CCommonGLDriver* Driver;
};

#define ZAZ_GL_MATERIAL_RENDERER(name, mask, transparent)                                                          \
	class CCommonGLMaterialRenderer_##name : public CCommonGLMaterialRenderer                                      \
	{                                                                                                              \
	public:                                                                                                        \
		explicit CCommonGLMaterialRenderer_##name(CCommonGLDriver* driver) : CCommonGLMaterialRenderer(driver) {}  \
		void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,                   \
		                   IMaterialRendererServices* services) override;                                          \
		void onUnsetMaterial() override;                                                                           \
		bool isTransparent() const override { return transparent; }                                                \
		u32 getVertexAttributeMask() const override { return mask; }                                               \
	};

ZAZ_GL_MATERIAL_RENDERER(SOLID, 0x15, false)
ZAZ_GL_MATERIAL_RENDERER(SOLID_2_LAYER, 0x35, false)
ZAZ_GL_MATERIAL_RENDERER(SOLID_2_LAYER_DECAL, 0x35, false)
ZAZ_GL_MATERIAL_RENDERER(LIGHTMAP, 0x35, false)
ZAZ_GL_MATERIAL_RENDERER(DETAIL_MAP, 0x35, false)
ZAZ_GL_MATERIAL_RENDERER(SPHERE_MAP, 0x17, false)
ZAZ_GL_MATERIAL_RENDERER(REFLECTION_2_LAYER, 0x37, false)
ZAZ_GL_MATERIAL_RENDERER(TRANSPARENT_ADD_COLOR, 0x15, true)
ZAZ_GL_MATERIAL_RENDERER(TRANSPARENT_ALPHA_CHANNEL, 0x15, true)
ZAZ_GL_MATERIAL_RENDERER(TRANSPARENT_ALPHA_CHANNEL_REF, 0x15, false)
ZAZ_GL_MATERIAL_RENDERER(TRANSPARENT_VERTEX_ALPHA, 0x15, true)
ZAZ_GL_MATERIAL_RENDERER(TRANSPARENT_REFLECTION_2_LAYER, 0x37, true)
ZAZ_GL_MATERIAL_RENDERER(ONETEXTURE_BLEND, 0x15, false)
ZAZ_GL_MATERIAL_RENDERER(TRANSPARENT_TEXTURE_VERTEX_ALPHA, 0x15, true)
ZAZ_GL_MATERIAL_RENDERER(2D_ALPHA, 0x15, true)

#undef ZAZ_GL_MATERIAL_RENDERER

//! Normal and parallax maps have no OpenGL ES 1.1 form: logged, drawn with the state in force.
class CCommonGLMaterialRenderer_UNSUPPORTED : public CCommonGLMaterialRenderer
{
public:
	explicit CCommonGLMaterialRenderer_UNSUPPORTED(CCommonGLDriver* driver) : CCommonGLMaterialRenderer(driver) {}
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool reset,
	                   IMaterialRendererServices* services) override;
	u32 getVertexAttributeMask() const override { return 0; }
	s32 getRenderCapability() const override { return 1; }
};
} // namespace video
} // namespace zaz

#endif
