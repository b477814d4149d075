// The OpenGL ES material renderers: combiner settings, blending, alpha test and texture generation per type.
#include "CCommonGLMaterialRenderer.h"

#include "CGLCallRecorder.h"
#include "osPrinter.h"

namespace zaz
{
namespace video
{
namespace
{
//! Blend factors by the codes packed in EMT_ONETEXTURE_BLEND's first parameter.
const GLenum BlendFactors[11] = {GL_ZERO,      GL_ONE,           GL_DST_COLOR,         GL_ONE_MINUS_DST_COLOR,
                                 GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA,   GL_ONE_MINUS_SRC_ALPHA,
                                 GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE};

// Codes arrive as single bytes, 0 to 255, but the table has 11 entries, so the bounds test keeps a
// bad code from reading past it. Code 6 gives GL_SRC_ALPHA, code 11 gives GL_ZERO.
GLenum blendFactor(u32 code) { return code < 11 ? BlendFactors[code] : GL_ZERO; }

//! Codes 6 to 10 read alpha.
bool isAlphaFactor(u32 code) { return code >= 6 && code <= 10; }

// Blending stays on until someone disables it, so each renderer that calls this also disables
// GL_BLEND in its onUnsetMaterial.
void enableBlend(GLenum source, GLenum destination)
{
	ZAZ_GL(BlendFunc)(source, destination);
	ZAZ_GL(Enable)(GL_BLEND);
}

//! Sphere-map coordinates from normals, generated in software (OpenGL ES 1.1 has no texgen).
const u32 TexGenSphereFromNormals = 2;
} // namespace

void CCommonGLMaterialRenderer::setTextures(const SMaterial& material, bool twoLayers)
{
	Driver->disableTextures(twoLayers ? 2 : 1);
	if (twoLayers)
		Driver->setTexture(1, material.getTexture(1));
	Driver->setTexture(0, material.getTexture(0));
}

// The textures and basic states are applied even when the result is false, so two materials of one
// type can still differ in them. Callers return at once on false and leave their combiner settings
// alone.
bool CCommonGLMaterialRenderer::beginMaterial(const SMaterial& material, const SMaterial& last, bool reset,
                                              IMaterialRendererServices* services, bool twoLayers)
{
	setTextures(material, twoLayers);
	services->setBasicRenderStates(material, last, reset);
	// The texture environment is still in place from the last material of the same type.
	return material.MaterialType != last.MaterialType || reset;
}

// Writes to whichever unit is active, so the caller selects unit 0 first. The colour is texture
// times vertex colour, while alpha is copied from one source and not multiplied: with
// GL_PRIMARY_COLOR a vertex alpha of 0.5 stays 0.5 whatever the texture holds.
void CCommonGLMaterialRenderer::setModulatedColorAlphaFrom(u32 alphaSource)
{
	setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	setEnv(GL_COMBINE_ALPHA, GL_REPLACE);
	setEnv(GL_SRC0_ALPHA, alphaSource);
	setEnv(GL_COMBINE_RGB, GL_MODULATE);
	setEnv(GL_SRC0_RGB, GL_TEXTURE);
	setEnv(GL_SRC1_RGB, GL_PRIMARY_COLOR);
}

// ---- solid

void CCommonGLMaterialRenderer_SOLID::onSetMaterial(const SMaterial& material, const SMaterial& last, bool reset,
                                                    IMaterialRendererServices* services)
{
	if (!beginMaterial(material, last, reset, services, false))
		return;
	// Environment settings go to the active unit, and binding layers may have changed which one
	// that is, so the unit is chosen explicitly first.
	setUnit(0);
	setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Nothing to undo: onSetMaterial leaves unit 0 at plain modulation and turns on neither blending
// nor the alpha test.
void CCommonGLMaterialRenderer_SOLID::onUnsetMaterial() {}

// ---- two layers blended by vertex alpha

void CCommonGLMaterialRenderer::setLayerBlend(u32 first, u32 second, u32 weight)
{
	// GL_INTERPOLATE computes first x weight + second x (1 - weight). Unit 1 is still active on
	// return.
	setUnit(1);
	setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	// The alpha that leaves unit 1 is the vertex alpha, whatever the two layers hold.
	setEnv(GL_COMBINE_ALPHA, GL_REPLACE);
	setEnv(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
	setEnv(GL_COMBINE_RGB, GL_INTERPOLATE);
	setEnv(GL_SRC0_RGB, first);
	setEnv(GL_SRC1_RGB, second);
	setEnv(GL_SRC2_RGB, weight);
	// Makes the weight the third source's alpha instead of its colour. It has to be set on each
	// use because unsetLayerBlend puts this operand back to GL_SRC_COLOR.
	setEnv(GL_OPERAND2_RGB, GL_SRC_ALPHA);
}

void CCommonGLMaterialRenderer::unsetLayerBlend()
{
	// Matches the test in the onSetMaterial methods: without multitexturing unit 1 was not
	// configured, so there is nothing to put back.
	if (!hasMultiTexture())
		return;
	setUnit(1);
	setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	setEnv(GL_OPERAND2_RGB, GL_SRC_COLOR);
	setUnit(0);
}

void CCommonGLMaterialRenderer_SOLID_2_LAYER::onSetMaterial(const SMaterial& material, const SMaterial& last,
                                                            bool reset, IMaterialRendererServices* services)
{
	// beginMaterial stands first in the condition so that it runs in any case; with the operands
	// swapped, a driver without multitexturing would bind no textures and set no basic states.
	if (!beginMaterial(material, last, reset, services, true) || !hasMultiTexture())
		return;
	// The vertex alpha weighs layer 0 against layer 1: at 0.25 the result is 0.25 of the previous
	// colour plus 0.75 of layer 1.
	setLayerBlend(GL_PREVIOUS, GL_TEXTURE, GL_PRIMARY_COLOR);
}

void CCommonGLMaterialRenderer_SOLID_2_LAYER::onUnsetMaterial()
{
	unsetLayerBlend();
}

void CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL::onSetMaterial(const SMaterial& material, const SMaterial& last,
                                                                  bool reset, IMaterialRendererServices* services)
{
	if (!beginMaterial(material, last, reset, services, true) || !hasMultiTexture())
		return;
	// Here layer 1's own alpha is the weight: where it is 1 layer 1 covers layer 0, where it is 0
	// layer 0 shows unchanged.
	setLayerBlend(GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE);
}

void CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL::onUnsetMaterial()
{
	unsetLayerBlend();
}

// ---- light maps (seven types, one object)

void CCommonGLMaterialRenderer_LIGHTMAP::onSetMaterial(const SMaterial& material, const SMaterial& last, bool reset,
                                                       IMaterialRendererServices* services)
{
	if (!beginMaterial(material, last, reset, services, true))
		return;
	// One object serves several types, so the variant is read from the material on each change and
	// not stored.
	const E_MATERIAL_TYPE type = material.MaterialType;
	const bool lit = type == EMT_LIGHTMAP_LIGHTING || type == EMT_LIGHTMAP_LIGHTING_M2 ||
	                 type == EMT_LIGHTMAP_LIGHTING_M4;
	setUnit(0);
	// Modulation lets the vertex colour, and with it the lighting, tint the base texture;
	// GL_REPLACE ignores the vertex colour so that only the light map shades the surface.
	setEnv(GL_TEXTURE_ENV_MODE, lit ? GL_MODULATE : GL_REPLACE);
	if (!hasMultiTexture())
		return;
	setUnit(1);
	setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	// GL_ADD_SIGNED gives previous + texture - 0.5, so a light map value of 0.5 changes nothing
	// and darker ones subtract. The other types multiply.
	setEnv(GL_COMBINE_RGB, type == EMT_LIGHTMAP_ADD ? GL_ADD_SIGNED : GL_MODULATE);
	setEnv(GL_SRC0_RGB, GL_PREVIOUS);
	setEnv(GL_SRC1_RGB, GL_TEXTURE);
	setEnv(GL_COMBINE_ALPHA, GL_MODULATE);
	setEnv(GL_SRC0_ALPHA, GL_PREVIOUS);
	setEnv(GL_SRC1_ALPHA, GL_PREVIOUS);
	// The scale brightens the product before it is clamped to 1: a base of 0.5 and a light map of
	// 0.4 give 0.2, which becomes 0.4 with M2 and 0.8 with M4. A scale of 1 is set too, so that no
	// larger one from an earlier type stays in force.
	f32 scale = 1.f;
	if (type == EMT_LIGHTMAP_M2 || type == EMT_LIGHTMAP_LIGHTING_M2)
		scale = 2.f;
	else if (type == EMT_LIGHTMAP_M4 || type == EMT_LIGHTMAP_LIGHTING_M4)
		scale = 4.f;
	Driver->setRGBScale(scale);
}

void CCommonGLMaterialRenderer_LIGHTMAP::onUnsetMaterial()
{
	if (!hasMultiTexture())
		return;
	setUnit(1);
	// The scale acts only in GL_COMBINE mode, so a leftover one would go unnoticed under plain
	// modulation and then brighten the next type that combines on unit 1 without setting a scale,
	// such as the detail map.
	Driver->setRGBScale(1.f);
	setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	setUnit(0);
	// The types without lighting put unit 0 in GL_REPLACE, which would make later materials ignore
	// their vertex colours.
	setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void CCommonGLMaterialRenderer_DETAIL_MAP::onSetMaterial(const SMaterial& material, const SMaterial& last, bool reset,
                                                         IMaterialRendererServices* services)
{
	if (!beginMaterial(material, last, reset, services, true) || !hasMultiTexture())
		return;
	setUnit(1);
	setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	// Signed addition makes 0.5 the neutral detail value: 0.75 brightens the base by 0.25, and
	// 0.25 darkens it by as much.
	setEnv(GL_COMBINE_RGB, GL_ADD_SIGNED);
	setEnv(GL_SRC0_RGB, GL_PREVIOUS);
	setEnv(GL_SRC1_RGB, GL_TEXTURE);
	setUnit(0);
}

void CCommonGLMaterialRenderer_DETAIL_MAP::onUnsetMaterial()
{
	if (!hasMultiTexture())
		return;
	setUnit(1);
	setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	setUnit(0);
}

// ---- reflections (software sphere maps)

void CCommonGLMaterialRenderer_SPHERE_MAP::onSetMaterial(const SMaterial& material, const SMaterial& last, bool reset,
                                                         IMaterialRendererServices* services)
{
	if (!beginMaterial(material, last, reset, services, false))
		return;
	Driver->setTexGen(0, true, TexGenSphereFromNormals);
}

// Generation has to be switched off again, or the next material would be drawn with sphere-map
// coordinates instead of its own.
void CCommonGLMaterialRenderer_SPHERE_MAP::onUnsetMaterial() { Driver->setTexGen(0, false, 0); }

namespace
{
// Adds the reflection in layer 1 to the colour from unit 0, clamped at 1: 0.7 and 0.5 give 1. Both
// reflection types share it, and it leaves unit 1 active.
void setReflectionUnit1(CCommonGLDriver* driver)
{
	driver->setActiveTexture(GL_TEXTURE1);
	driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	driver->setTexEnv(GL_COMBINE_RGB, GL_ADD);
	driver->setTexEnv(GL_SRC0_RGB, GL_PREVIOUS);
	driver->setTexEnv(GL_SRC1_RGB, GL_TEXTURE);
	driver->setTexGen(1, true, TexGenSphereFromNormals);
}

// Undoes setReflectionUnit1 and makes unit 0 active again. Callers use it under the same
// multitexture test as the setup.
void unsetReflectionUnit1(CCommonGLDriver* driver)
{
	driver->setActiveTexture(GL_TEXTURE1);
	driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	driver->setTexGen(1, false, 0);
	driver->setActiveTexture(GL_TEXTURE0);
}
} // namespace

void CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onSetMaterial(const SMaterial& material, const SMaterial& last,
                                                                 bool reset, IMaterialRendererServices* services)
{
	if (!beginMaterial(material, last, reset, services, true) || !hasMultiTexture())
		return;
	setReflectionUnit1(Driver);
}

void CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onUnsetMaterial()
{
	if (hasMultiTexture())
		unsetReflectionUnit1(Driver);
}

void CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::onSetMaterial(const SMaterial& material,
                                                                             const SMaterial& last, bool reset,
                                                                             IMaterialRendererServices* services)
{
	if (!beginMaterial(material, last, reset, services, true))
		return;
	// Tested apart from beginMaterial, unlike in the opaque reflection type, because the blending
	// below is needed even without a second unit.
	if (hasMultiTexture())
		setReflectionUnit1(Driver);
	// The result is source + destination x (1 - source), which cannot exceed 1: 0.6 over 0.5 gives
	// 0.6 + 0.5 x 0.4 = 0.8. Black source pixels leave the background as it is.
	enableBlend(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
}

void CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::onUnsetMaterial()
{
	if (hasMultiTexture())
		unsetReflectionUnit1(Driver);
	ZAZ_GL(Disable)(GL_BLEND);
}

// ---- transparent types

void CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR::onSetMaterial(const SMaterial& material, const SMaterial& last,
                                                                    bool reset, IMaterialRendererServices* services)
{
	if (!beginMaterial(material, last, reset, services, false))
		return;
	// Adds source x alpha to the background without darkening it, so an alpha of 0 leaves the
	// background unchanged.
	ZAZ_GL(BlendFunc)(GL_SRC_ALPHA, GL_ONE);
	setUnit(0);
	setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	ZAZ_GL(Enable)(GL_BLEND);
}

void CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR::onUnsetMaterial() { ZAZ_GL(Disable)(GL_BLEND); }

namespace
{
//! Colour: texture times previous; alpha: the texture's.
void setTextureAlphaUnit0(CCommonGLDriver* driver)
{
	// On unit 0 the previous colour is the vertex colour, so vertices still tint the texture, but
	// their alpha has no influence on the result.
	driver->setActiveTexture(GL_TEXTURE0);
	driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	driver->setTexEnv(GL_COMBINE_RGB, GL_MODULATE);
	driver->setTexEnv(GL_SRC0_RGB, GL_TEXTURE);
	driver->setTexEnv(GL_SRC1_RGB, GL_PREVIOUS);
	driver->setTexEnv(GL_COMBINE_ALPHA, GL_REPLACE);
	driver->setTexEnv(GL_SRC0_ALPHA, GL_TEXTURE);
}
} // namespace

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::onSetMaterial(const SMaterial& material,
                                                                        const SMaterial& last, bool reset,
                                                                        IMaterialRendererServices* services)
{
	if (!beginMaterial(material, last, reset, services, false))
		return;
	setTextureAlphaUnit0(Driver);
	enableBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::onUnsetMaterial() { ZAZ_GL(Disable)(GL_BLEND); }

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::onSetMaterial(const SMaterial& material,
                                                                            const SMaterial& last, bool reset,
                                                                            IMaterialRendererServices* services)
{
	if (!beginMaterial(material, last, reset, services, false))
		return;
	setTextureAlphaUnit0(Driver);
	// Fragments either pass or are dropped, and those that pass are written without blending. The
	// comparison and its reference value are not set here; those in force apply.
	ZAZ_GL(Enable)(GL_ALPHA_TEST);
}

void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::onUnsetMaterial() { ZAZ_GL(Disable)(GL_ALPHA_TEST); }

void CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onSetMaterial(const SMaterial& material,
                                                                       const SMaterial& last, bool reset,
                                                                       IMaterialRendererServices* services)
{
	if (!beginMaterial(material, last, reset, services, false))
		return;
	setUnit(0);
	setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	setEnv(GL_COMBINE_ALPHA, GL_REPLACE);
	setEnv(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
	setEnv(GL_COMBINE_RGB, GL_MODULATE);
	setEnv(GL_SRC0_RGB, GL_PRIMARY_COLOR);
	setEnv(GL_SRC1_RGB, GL_TEXTURE);
	// The source colour is added unscaled, and alpha only dims the background: with alpha 0.25, a
	// colour of 0.4 over 0.8 gives 0.4 + 0.8 x 0.75 = 1. At alpha 0 the colour is still added in
	// full.
	enableBlend(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onUnsetMaterial()
{
	// The combiner arguments are restored along with the mode, since they persist while the unit
	// modulates and would apply again as soon as a later material selects GL_COMBINE.
	setUnit(0);
	setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	setEnv(GL_COMBINE_ALPHA, GL_MODULATE);
	setEnv(GL_SRC0_ALPHA, GL_TEXTURE);
	setEnv(GL_SRC1_ALPHA, GL_PREVIOUS);
	setEnv(GL_COMBINE_RGB, GL_MODULATE);
	setEnv(GL_SRC0_RGB, GL_TEXTURE);
	setEnv(GL_SRC1_RGB, GL_PREVIOUS);
	ZAZ_GL(Disable)(GL_BLEND);
}

void CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::onSetMaterial(const SMaterial& material,
                                                                               const SMaterial& last, bool reset,
                                                                               IMaterialRendererServices* services)
{
	if (!beginMaterial(material, last, reset, services, false))
		return;
	setUnit(0);
	// Modulation multiplies the alphas as well: a texture alpha of 0.5 and a vertex alpha of 0.5
	// blend at 0.25.
	setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	enableBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::onUnsetMaterial() { ZAZ_GL(Disable)(GL_BLEND); }

// ---- one texture with blend factors of its own

void CCommonGLMaterialRenderer_ONETEXTURE_BLEND::onSetMaterial(const SMaterial& material, const SMaterial& last,
                                                               bool reset, IMaterialRendererServices* services)
{
	// The blend factors come from the material's parameter, which can change while the type stays: the
	// environment is set every time.
	setTextures(material, false);
	services->setBasicRenderStates(material, last, reset);
	const f32 parameter = material.MaterialTypeParams[0];
	// Negative values and NaN fail the comparison and become 0, which avoids an undefined
	// conversion to unsigned. A float holds whole numbers of up to 24 bits exactly, enough for the
	// three bytes unpacked next.
	const u32 packed = parameter > 0.f ? static_cast<u32>(parameter) : 0;
	// For example 67079 is 0x010607: scale 1, source code 6 (GL_SRC_ALPHA) and destination code 7
	// (GL_ONE_MINUS_SRC_ALPHA).
	const u32 destination = packed & 0xFF, source = (packed >> 8) & 0xFF, scale = (packed >> 16) & 0xFF;
	setUnit(0);
	setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	setEnv(GL_COMBINE_RGB, GL_MODULATE);
	setEnv(GL_SRC0_RGB, GL_TEXTURE);
	Driver->setRGBScale(static_cast<f32>(scale));
	enableBlend(blendFactor(source), blendFactor(destination));
	// If either factor reads alpha, the unit must deliver the texture's own alpha; otherwise the
	// alpha combiner is left as it was. Both branches set the second colour argument, because the
	// previous material may have chosen the other one.
	if (isAlphaFactor(source) || isAlphaFactor(destination))
	{
		setEnv(GL_COMBINE_ALPHA, GL_REPLACE);
		setEnv(GL_SRC0_ALPHA, GL_TEXTURE);
		setEnv(GL_SRC1_RGB, GL_PRIMARY_COLOR);
	}
	else
		setEnv(GL_SRC1_RGB, GL_PREVIOUS);
}

void CCommonGLMaterialRenderer_ONETEXTURE_BLEND::onUnsetMaterial()
{
	setUnit(0);
	setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	// Other renderers that combine on unit 0 set no scale of their own, so this one must not
	// outlast the material.
	Driver->setRGBScale(1.f);
	setEnv(GL_SRC1_RGB, GL_PREVIOUS);
	ZAZ_GL(Disable)(GL_BLEND);
}

// ---- 2D with texture or vertex alpha

void CCommonGLMaterialRenderer_2D_ALPHA::onSetMaterial(const SMaterial& material, const SMaterial& last, bool reset,
                                                       IMaterialRendererServices* services)
{
	// beginMaterial is not used here: the two alpha flags can change while the type stays the
	// same, so the blending and the environment are set on each call.
	ZAZ_GL(Enable)(GL_BLEND);
	ZAZ_GL(BlendFunc)(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	Driver->setTexture(0, material.getTexture(0));
	services->setBasicRenderStates(material, last, reset);
	const bool textureAlpha = material.getFlag(EMF_2D_USE_TEXTURE_ALPHA);
	const bool vertexAlpha = material.getFlag(EMF_2D_USE_VERTEX_ALPHA);
	setUnit(0);
	// Equal flags, both on or both off, give texture alpha times vertex alpha. With just one on,
	// that alpha is used alone: texture 0.5 and vertex 0.8 blend at 0.5 for the texture flag and
	// at 0.4 when both are set.
	if (textureAlpha == vertexAlpha)
		setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	else
		setModulatedColorAlphaFrom(textureAlpha ? GL_TEXTURE : GL_PRIMARY_COLOR);
}

void CCommonGLMaterialRenderer_2D_ALPHA::onUnsetMaterial()
{
	ZAZ_GL(Disable)(GL_BLEND);
	setUnit(0);
	setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Ignores its arguments: no texture is bound and no basic state is set, and the warning is logged
// on each call.
void CCommonGLMaterialRenderer_UNSUPPORTED::onSetMaterial(const SMaterial&, const SMaterial&, bool,
                                                          IMaterialRendererServices*)
{
	os::Printer::log("Unsupported material renderer", ELL_WARNING);
}
} // namespace video
} // namespace zaz
