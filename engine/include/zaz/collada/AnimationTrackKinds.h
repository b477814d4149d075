// zaz::collada::animation_track: the shared value kinds of animation channels (positions, rotations, scales,
// weights, visibility, light and material colours, transparency, texture transforms, image lists).
#ifndef ZAZ_ANIMATION_TRACK_KINDS_H
#define ZAZ_ANIMATION_TRACK_KINDS_H

#include "SMaterial.h"
#include "collada/CAnimationTrackEx.h"
#include "collada/EAnimationTrackKind.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
//! Value: quaternion X, Y, Z, W; key: four floats. Blends along the shorter arc.
class CQuaternionEx : public CAnimationTrackEx
{
public:
	s32 getValueSize() const override { return 16; }
	u32 getKeyWidth() const override { return 4; }
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 weight) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out, f32 weight) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out, f32 weight) const override;
	static const CQuaternionEx s_Instance;
};

//! Value: quaternion; key: an angle in radians about the axis of the quaternion already in out (Y when it
//! has none). Weighted samples turn about Y.
class CQuaternionAngleEx : public CQuaternionEx
{
public:
	u32 getKeyWidth() const override { return 1; }
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out, f32 weight) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out, f32 weight) const override;
	static const CQuaternionAngleEx s_Instance;

private:
	static void setAngle(f32 angle, void* out);
	static void foldAboutY(f32 angle, void* out, f32 weight);
};

//! Value and key: a vector X, Y, Z. Linear in every operation.
class CPositionEx : public CAnimationTrackEx
{
public:
	s32 getValueSize() const override { return 12; }
	u32 getKeyWidth() const override { return 3; }
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 weight) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out, f32 weight) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out, f32 weight) const override;
	static const CPositionEx s_Instance;
};

//! The vector kind: a position in every operation (scales, emitter directions).
class CVector3dEx : public CPositionEx
{
public:
	static const CVector3dEx s_Instance;
};

//! Value: a vector of which the kind writes one component; key: one float.
class CPositionComponentEx : public CPositionEx
{
public:
	explicit constexpr CPositionComponentEx(u32 component) : Component(component) {}
	u32 getKeyWidth() const override { return 1; }
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out, f32 weight) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out, f32 weight) const override;

private:
	const u32 Component;
};

struct CPositionXEx
{
	static const CPositionComponentEx s_Instance;
};
struct CPositionYEx
{
	static const CPositionComponentEx s_Instance;
};
struct CPositionZEx
{
	static const CPositionComponentEx s_Instance;
};

//! Value and key: one float; blends to the weighted sum.
class CFloatEx : public CAnimationTrackEx
{
public:
	s32 getValueSize() const override { return 4; }
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	static const CFloatEx s_Instance;
};

//! A morph target's weight: the float kind.
class CWeightEx : public CFloatEx
{
public:
	static const CWeightEx s_Instance;
};

//! Value: a light colour SColorf R, G, B, A; key: bytes R, G, B (alpha is left as it was).
class CLightColorEx : public CAnimationTrackEx
{
public:
	s32 getValueSize() const override { return 16; }
	E_KEY_DATA getKeyData() const override { return EKD_BYTE; }
	u32 getKeyWidth() const override { return 3; }
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	//! The stored default is the light's byte colour.
	void getDefaultValue(const void* stored, void* value) const override;
	static const CLightColorEx s_Instance;
};

//! Value: an s32, 1 visible, 0 hidden; key: a float, visible from 1.0. The target is a scene node.
class CVisibilityEx : public CAnimationTrackEx
{
public:
	s32 getValueSize() const override { return 4; }
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
	void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	void applyKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* target) const override;
	void applyKeyBasedValue(const SAnimation& animation, s32 k, void* target) const override;
	void applyValue(const void* value, void* target) const override;
	using CAnimationTrackEx::applyValue;
	void retrieveValue(const void* target, void* value) const override;
	static const CVisibilityEx s_Instance;
};

//! Value: the diffuse alpha (an s32, 0 to 255) of a material; key: an opacity from 0 to 1. The target is a
//! material, of which only the diffuse alpha is written (and only when it changes).
class CTransparencyEx : public CAnimationTrackEx
{
public:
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

//! Value and key: one 32-bit word, the frame of an image list; never interpolated. Only the
//! per-animation image-list track uses it.
class CImageFileListKind : public CAnimationTrackEx
{
public:
	s32 getValueSize() const override { return 4; }
	E_KEY_DATA getKeyData() const override { return EKD_WORD; }
	void getBlendedValue(const void*, const f32*, s32, void*) const override {}
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	static const CImageFileListKind s_Instance;
};

//! Which material colour a colour kind writes, and what a change marks.
struct SColorSlot
{
	video::SColor video::SMaterial::*Member;
	u32 ChangeMark;
	bool ChecksDiffuseBatching;
};

//! Value: a colour R, G, B, A (bytes); key: one byte of it (component kinds) or all four (whole-colour
//! kinds). The target is a material; component kinds start from the animation's default colour.
class CColorEx : public CAnimationTrackEx
{
public:
	static const s32 WHOLE_COLOR = -1;
	constexpr CColorEx(const SColorSlot& slot, s32 component) : Slot(slot), Component(component) {}

	s32 getValueSize() const override { return 4; }
	E_KEY_DATA getKeyData() const override { return EKD_BYTE; }
	u32 getKeyWidth() const override { return Component == WHOLE_COLOR ? 4 : 1; }
	void getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const override;
	void applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const override;
	void getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const override;
	void applyKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* target) const override;
	void applyKeyBasedValue(const SAnimation& animation, s32 k, void* target) const override;
	void applyValue(const void* value, void* target) const override;
	using CAnimationTrackEx::applyValue;
	void retrieveValue(const void* target, void* value) const override;

	//! Stores colour into the slot when it differs from the slot's colour, marking the change.
	void setSlotColor(video::SMaterial& material, const u8* colour) const;

private:
	//! The colour a key gives, starting from base; t < 0 holds key k0.
	void keyColor(const SAnimation& animation, s32 k0, s32 k1, f32 t, u8* colour) const;

	const SColorSlot& Slot;
	const s32 Component;
};

//! The twenty colour kinds, by material colour (diffuse, ambient, specular, emission) and key form
//! (whole, R, G, B, A).
const CColorEx& getColorKind(u32 slot, u32 form);
} // namespace animation_track

//! The shared kind of a track kind; null for EATK_NONE and values outside the table.
const CAnimationTrackEx* getAnimationTrackEx(E_ANIMATION_TRACK_KIND kind);
//! The shared kind of an animation's first channel, or null.
const CAnimationTrackEx* getAnimationTrackEx(const SAnimation* animation);
} // namespace collada
} // namespace zaz

#endif
