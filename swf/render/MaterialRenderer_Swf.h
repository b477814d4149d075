// MaterialRenderer_Swf: the engine material renderer that draws the player's multiply, screen and overlay
// blend modes.
#ifndef SWF_RENDER_MATERIAL_RENDERER_SWF_H
#define SWF_RENDER_MATERIAL_RENDERER_SWF_H

#include "CCommonGLMaterialRenderer.h"

namespace swf
{
//! The blend mode travels in the material's first type parameter (the movie's blend-mode id as a float).
//! The source colour is premultiplied by its alpha on texture unit 1, so that one fixed-function blend per
//! mode gives the mode's result (S the premultiplied source, a its alpha, D the destination):
//! multiply S.D + D.(1 - a), screen S + D.(1 - S), overlay S.D + D.
//! An untextured draw has no combiner stage and reaches blending unpremultiplied.
class MaterialRenderer_Swf : public zaz::video::CCommonGLMaterialRenderer
{
public:
	//! The movie blend-mode ids this renderer draws.
	enum blend_id
	{
		BLEND_MULTIPLY = 3,
		BLEND_SCREEN = 4,
		BLEND_OVERLAY = 13
	};
	static bool draws(int blend_mode) { return factors_of(blend_mode) != nullptr; }

	explicit MaterialRenderer_Swf(zaz::video::CCommonGLDriver* driver) : CCommonGLMaterialRenderer(driver) {}

	void onSetMaterial(const zaz::video::SMaterial& material, const zaz::video::SMaterial& last, bool reset,
	                   zaz::video::IMaterialRendererServices* services) override;
	void onUnsetMaterial() override;
	//! Position, colour and the first texture-coordinate set.
	zaz::u32 getVertexAttributeMask() const override { return 1 | 4 | 16; }

	//! One row of the blend table: a mode and its source and destination factors.
	struct blend_factors
	{
		int id;
		GLenum source;
		GLenum destination;
	};

private:
	static const blend_factors* factors_of(int blend_mode);
	void premultiplyOnUnitOne();
};
} // namespace swf

#endif
