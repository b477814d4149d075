// zaz::collada::animation_track::CColorEx: the twenty material colour kinds, by colour slot and key form.
#ifndef ZAZ_C_COLOR_EX_H
#define ZAZ_C_COLOR_EX_H

#include "SMaterial.h"
#include "collada/CAnimationTrackEx.h"

namespace zaz
{
namespace collada
{
namespace animation_track
{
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
} // namespace collada
} // namespace zaz

#endif
