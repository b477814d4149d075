// zaz::collada::animation_track::CTextureTransformEx: the texture-transform kind of a material's first texture.
#ifndef ZAZ_C_TEXTURE_TRANSFORM_EX_H
#define ZAZ_C_TEXTURE_TRANSFORM_EX_H

#include "SMaterial.h"
#include "collada/CAnimationTrackEx.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
//! Value: five floats offset U, offset V, rotation in degrees, scale U, scale V; each channel of the
//! animation drives one of them through its own sampler. The target is a material: its first texture
//! layer's matrix.
class CTextureTransformEx : public CAnimationTrackEx
{
public:
	s32 getValueSize() const override { return 20; }
	//! The weighted sum, component by component.
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
	void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const override;
	void getKeyBasedValue(const SAnimation&, s32, s32, f32, void*) const override {}
	void getKeyBasedValue(const SAnimation&, s32, void*) const override {}
	void getValue(const SAnimation& animation, s32 timeMs, void* out, s32& keyIndex, bool interpolate) const override;
	void applyValue(const SAnimation& animation, s32 timeMs, void* target, s32& keyIndex,
	                bool interpolate) const override;
	using CAnimationTrackEx::getValue;
	using CAnimationTrackEx::applyValue;
	void applyValue(const void* value, void* target) const override;
	void retrieveValue(const void*, void*) const override {}
	static const CTextureTransformEx s_Instance;

	//! The five components at a time; an animation without stored defaults starts from no transform.
	void evaluate(const SAnimation& animation, s32 timeMs, bool interpolate, f32* value) const;
	//! Writes the matrix of value into the material's first texture layer.
	static void writeMatrix(const f32* value, video::SMaterial& material);
};
} // namespace animation_track
} // namespace collada
} // namespace zaz

#endif
