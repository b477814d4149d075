// zaz::collada::animation_track::CTransparencyEx: the transparency kind: the diffuse alpha of a material.
#ifndef ZAZ_C_TRANSPARENCY_EX_H
#define ZAZ_C_TRANSPARENCY_EX_H

#include "SMaterial.h"
#include "collada/CAnimationTrackEx.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
//! Value: the diffuse alpha (an s32, 0 to 255) of a material; key: an opacity from 0 to 1. The target is a
//! material, of which only the diffuse alpha is written (and only when it changes).
class CTransparencyEx : public CAnimationTrackEx
{
public:
	// Intended: crash: the stored default, the effect's 4-byte opacity, was read as a whole 92-byte material and copied over the target's texture pointers.
	s32 getValueSize() const override { return 4; }
	//! Transparency does not blend: out is left as it is.
	void getBlendedValue(const void*, const f32*, s32, void*) const override {}
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	void applyKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* target) const override;
	void applyKeyBasedValue(const SAnimation& animation, s32 k, void* target) const override;
	void applyValue(const void* value, void* target) const override;
	using CAnimationTrackEx::applyValue;
	void retrieveValue(const void* target, void* value) const override;
	//! The stored default is the effect's opacity.
	void getDefaultValue(const void* stored, void* value) const override;
	static const CTransparencyEx Instance;

	//! Alpha of an opacity: truncated, kept within 0 to 255.
	static s32 alphaOf(f32 opacity);
	//! Stores alpha as the material's diffuse alpha when it differs, marking the diffuse colour changed.
	static void setAlpha(video::SMaterial& material, s32 alpha);
};
} // namespace animation_track
} // namespace collada
} // namespace zaz

#endif
