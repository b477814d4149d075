// MaterialRenderer_Swf: texture environments and blending of the player's blend modes.
#include "render/MaterialRenderer_Swf.h"

#include "CGLCallRecorder.h"

namespace swf
{
namespace
{
const MaterialRenderer_Swf::blend_factors s_blend_table[] = {
	{MaterialRenderer_Swf::BLEND_MULTIPLY, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA},
	{MaterialRenderer_Swf::BLEND_SCREEN, GL_ONE, GL_ONE_MINUS_SRC_COLOR},
	{MaterialRenderer_Swf::BLEND_OVERLAY, GL_DST_COLOR, GL_ONE},
};
} // namespace

const MaterialRenderer_Swf::blend_factors* MaterialRenderer_Swf::factors_of(int blend_mode)
{
	for (const blend_factors& entry : s_blend_table)
		if (entry.id == blend_mode)
			return &entry;
	return nullptr;
}

void MaterialRenderer_Swf::premultiplyOnUnitOne()
{
	// Unit 1 samples nothing of its texture: it outputs (rgb x a, a) of the textured, vertex-coloured
	// fragment that unit 0 made.
	setUnit(1);
	setEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	setEnv(GL_COMBINE_RGB, GL_MODULATE);
	setEnv(GL_SRC0_RGB, GL_PREVIOUS);
	setEnv(GL_OPERAND0_RGB, GL_SRC_ALPHA);
	setEnv(GL_SRC1_RGB, GL_PREVIOUS);
	setEnv(GL_OPERAND1_RGB, GL_SRC_COLOR);
	setEnv(GL_COMBINE_ALPHA, GL_REPLACE);
	setEnv(GL_SRC0_ALPHA, GL_PREVIOUS);
	setEnv(GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
	Driver->setRGBScale(1.0f);
}

void MaterialRenderer_Swf::onSetMaterial(const zaz::video::SMaterial& material, const zaz::video::SMaterial& last,
                                         bool reset, zaz::video::IMaterialRendererServices* services)
{
	Driver->disableTextures(2);
	// Unit 1 needs a bound texture for its combiner stage to run.
	zaz::video::ITexture* texture = material.getTexture(0);
	Driver->setTexture(0, texture);
	Driver->setTexture(1, texture);
	services->setBasicRenderStates(material, last, reset);
	const blend_factors* factors = factors_of(static_cast<int>(material.MaterialTypeParams[0]));
	if (factors == nullptr)
		return;
	setUnit(0);
	setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	if (hasMultiTexture())
		premultiplyOnUnitOne();
	setUnit(0);
	// Blending is not shadowed by the driver: every material renderer sets and clears its own.
	ZAZ_GL(BlendFunc)(factors->source, factors->destination);
	ZAZ_GL(Enable)(GL_BLEND);
}

void MaterialRenderer_Swf::onUnsetMaterial()
{
	if (hasMultiTexture())
	{
		setUnit(1);
		// In modulate mode the combiner values left by the premultiplying stage are not read.
		setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
		setEnv(GL_OPERAND2_RGB, GL_SRC_COLOR);
		setUnit(0);
	}
	setEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	Driver->setRGBScale(1.0f);
	setEnv(GL_SRC1_RGB, GL_PREVIOUS);
	ZAZ_GL(Disable)(GL_BLEND);
}
} // namespace swf
