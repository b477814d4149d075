// The value kinds of material channels: transparency, texture transforms and the twenty colour kinds.
#include "collada/AnimationTrackKinds.h"
#include "matrix4.h"

#include <cmath>
#include <cstring>

namespace zaz
{
namespace collada
{
namespace animation_track
{
namespace
{
// Turns sampled animation keys into changes on a video::SMaterial: the alpha of its diffuse
// colour, the texture matrix of its first layer, and a whole colour or one channel of it.
// Transparency and colours supply operations on one key, or on two keys and a factor. The texture
// transform takes over the timed operations instead, because its five numbers come from separate
// channels that each have their own key position. Material writes end in setAlpha, writeMatrix or
// setSlotColor, which also set the change flags; the alpha and colour writers first compare and
// leave an unchanged material alone.
video::SMaterial& materialAt(void* target) { return *static_cast<video::SMaterial*>(target); }
f32 lerp(f32 a, f32 b, f32 t) { return a + (b - a) * t; }
f32 clampUnit(f32 f) { return f < 0.f ? 0.f : (f > 1.f ? 1.f : f); }
//! A channel value kept within a byte, truncated toward zero.
u8 toByte(f32 value) { return static_cast<u8>(value <= 0.f ? 0.f : (value >= 255.f ? 255.f : value)); }
} // namespace

// ---- transparency

s32 CTransparencyEx::alphaOf(f32 opacity)
{
	// Intended: wrong result: an opacity above 1 kept only the low 8 bits of its alpha and turned nearly transparent.
	return toByte(opacity * 255.f);
}

// The apply operations below end here. The alpha has to lie in 0 to 255 already: alphaOf ensures
// that for keys, while applyValue passes its number on as it is.
void CTransparencyEx::setAlpha(video::SMaterial& material, s32 alpha)
{
	// An equal alpha returns before the flag is set, so a held track does not mark the material as
	// changed each time it is applied.
	if (static_cast<s32>(material.DiffuseColor.getAlpha()) == alpha)
		return;
	material.DiffuseColor.setAlpha(static_cast<u32>(alpha));
	material.Flags |= video::SMaterial::ECM_DIFFUSE_CHANGED;
	// Has to come after the new alpha is stored, or the check would run on the old colour.
	material.checkIfDiffuseIsBatchable();
}

void CTransparencyEx::getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const
{
	*static_cast<s32*>(out) = alphaOf(lerp(*floatKey(animation, k0), *floatKey(animation, k1), t));
}

void CTransparencyEx::getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const
{
	*static_cast<s32*>(out) = alphaOf(*floatKey(animation, k));
}

void CTransparencyEx::applyKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* target) const
{
	setAlpha(materialAt(target), alphaOf(lerp(*floatKey(animation, k0), *floatKey(animation, k1), t)));
}

void CTransparencyEx::applyKeyBasedValue(const SAnimation& animation, s32 k, void* target) const
{
	setAlpha(materialAt(target), alphaOf(*floatKey(animation, k)));
}

// The value is an s32 alpha as getKeyBasedValue writes it, not a float opacity.
void CTransparencyEx::applyValue(const void* value, void* target) const
{
	setAlpha(materialAt(target), *static_cast<const s32*>(value));
}

void CTransparencyEx::retrieveValue(const void* target, void* value) const
{
	*static_cast<s32*>(value) = static_cast<const video::SMaterial*>(target)->DiffuseColor.getAlpha();
}

// The stored default is a float opacity but values of this kind are s32 alphas, so it needs
// converting; a plain copy would hand on the bits of the float.
void CTransparencyEx::getDefaultValue(const void* stored, void* value) const
{
	*static_cast<s32*>(value) = alphaOf(*static_cast<const f32*>(stored));
}

const CTransparencyEx CTransparencyEx::Instance;

// ---- texture transform

namespace
{
//! Offsets 0, no rotation, scales 1: the transform of an animation that stores no defaults.
const f32 NO_TRANSFORM[5] = {0.f, 0.f, 0.f, 1.f, 1.f};
} // namespace

// Fills five floats in the order offset U, offset V, rotation in degrees, scale U, scale V.
// Channel i is read through sampler i, so an animation may drive just some of the five.
void CTextureTransformEx::evaluate(const SAnimation& animation, s32 timeMs, bool interpolate, f32* value) const
{
	// Intended: crash: an animation that stores no defaults was read through a null pointer.
	const void* defaults = animation.pAnimationExtra.get();
	// Comes before the loop, so a component without a channel or without usable keys keeps its
	// default.
	memcpy(value, defaults ? defaults : NO_TRANSFORM, 5 * sizeof(f32));
	for (u32 i = 0; i < animation.channels.size(); ++i)
	{
		// The low byte of the type counts components from 1. A low byte of 0 wraps to a huge
		// unsigned number, so the single test against 5 rejects it too.
		const u32 component = (animation.channels[i].type & 0xff) - 1;
		SKeyPosition at;
		if (component >= 5 || !locate(animation, i, timeMs, interpolate, at))
			continue;
		const f32* key = floatKey(animation, at.Key, i);
		// Each key is a single float here, so key[1] is the next key in time. Held covers the last
		// key, after which there is nothing to read.
		value[component] = at.Held ? key[0] : lerp(key[0], key[1], at.Factor);
	}
}

// Rotates about the texture centre (0.5, 0.5), then scales, then adds the offsets. With 90
// degrees, scales 1 and offsets 0, the corner (0, 0) goes to (1, 0). The translation sits in
// elements 8 and 9, not 12 and 13, so it takes effect through a third texture coordinate of 1.
void CTextureTransformEx::writeMatrix(const f32* value, video::SMaterial& material)
{
	const f32 offsetU = value[0], offsetV = value[1], scaleU = value[3], scaleV = value[4];
	// Degrees to radians: the factor is pi / 180.
	const f32 r = value[2] * 0.017453313f;
	const f32 s = std::sin(r), c = std::cos(r);
	core::matrix4& m = material.TextureLayer[0].getTextureMatrix();
	const f32 elements[16] = {scaleU * c,
	                          scaleV * s,
	                          0.f,
	                          0.f,
	                          -(s * scaleU),
	                          scaleV * c,
	                          0.f,
	                          0.f,
	                          offsetU + scaleU * (0.5f * s + 0.5f * (1.f - c)),
	                          offsetV + scaleV * (0.5f - 0.5f * s - 0.5f * c),
	                          1.f,
	                          0.f,
	                          0.f,
	                          0.f,
	                          0.f,
	                          1.f};
	for (u32 i = 0; i < 16; ++i)
		m[i] = elements[i];
	// The elements were written one by one, so the identity mark is cleared by hand; a mark left
	// set could make matrix code skip this transform.
	m.setDefinitelyIdentityMatrix(false);
	material.Flags |= video::SMaterial::ECM_TEXTURE_MATRIX_ANIMATED;
}

// A plain weighted sum of count groups of five floats. The weights are not divided by their sum,
// so they should add up to 1: two scales of 1 with weights 0.5 and 0.25 give 0.75.
void CTextureTransformEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
	f32* sum = static_cast<f32*>(out);
	for (u32 c = 0; c < 5; ++c)
		sum[c] = 0.f;
	for (s32 i = 0; i < count; ++i)
		for (u32 c = 0; c < 5; ++c)
			sum[c] += weights[i] * static_cast<const f32*>(values)[i * 5 + c];
}

void CTextureTransformEx::applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const
{
	f32 blended[5];
	getBlendedValue(values, weights, count, blended);
	writeMatrix(blended, materialAt(target));
}

// The key index parameter is left untouched, since several channels may stand at different keys
// and no single index describes them.
void CTextureTransformEx::getValue(const SAnimation& animation, s32 timeMs, void* out, s32&, bool interpolate) const
{
	evaluate(animation, timeMs, interpolate, static_cast<f32*>(out));
}

void CTextureTransformEx::applyValue(const SAnimation& animation, s32 timeMs, void* target, s32&,
                                     bool interpolate) const
{
	f32 value[5];
	evaluate(animation, timeMs, interpolate, value);
	writeMatrix(value, materialAt(target));
}

void CTextureTransformEx::applyValue(const void* value, void* target) const
{
	writeMatrix(static_cast<const f32*>(value), materialAt(target));
}

const CTextureTransformEx CTextureTransformEx::s_Instance;

// ---- colours

namespace
{
//! Each channel of from moved towards to by f, kept within a byte and truncated.
void mixColor(const u8* from, const u8* to, f32 f, u8* out)
{
	// The byte difference is taken as int and may be negative: from 200 to 50 at 0.5 gives 125.
	// Each channel is read before it is written, so out may be the same array as from or to.
	for (u32 c = 0; c < 4; ++c)
		out[c] = toByte(from[c] + f * (to[c] - from[c]));
}

//! The whole-colour key form: a four-byte key is the colour itself. t < 0 holds key0.
struct CColorGetKeyBaseValueEx
{
	static void keyColor(const u8* key0, const u8* key1, f32 t, u8* colour)
	{
		if (t < 0.f)
			memcpy(colour, key0, 4);
		else
			mixColor(key0, key1, t, colour);
	}
};

//! The one-component key form: a one-byte key sets one channel of the default colour (without one, of the
//! colour passed in). t < 0 holds key0.
struct CColorComponentGetKeyBaseValueEx
{
	static void keyColor(const u8* key0, const u8* key1, f32 t, const void* defaults, s32 component, u8* colour)
	{
		// Starts from the default on each call, so the other three channels do not keep what an
		// earlier track left in colour.
		if (defaults)
			memcpy(colour, defaults, 4);
		colour[component] = t < 0.f ? key0[0] : toByte(key0[0] + (key1[0] - key0[0]) * t);
	}
};
} // namespace

// A negative t means hold k0, and k1 is then not looked up. The component form may leave channels
// of colour as they were, so callers fill colour beforehand if they need those.
void CColorEx::keyColor(const SAnimation& animation, s32 k0, s32 k1, f32 t, u8* colour) const
{
	const u8* key0 = byteKey(animation, k0);
	const u8* key1 = t < 0.f ? key0 : byteKey(animation, k1);
	if (Component == WHOLE_COLOR)
		CColorGetKeyBaseValueEx::keyColor(key0, key1, t, colour);
	else
		CColorComponentGetKeyBaseValueEx::keyColor(key0, key1, t, animation.pAnimationExtra.get(), Component, colour);
}

void CColorEx::getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const
{
	keyColor(animation, k0, k1, t, static_cast<u8*>(out));
}

void CColorEx::getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const
{
	keyColor(animation, k, k, -1.f, static_cast<u8*>(out));
}

void CColorEx::applyKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* target) const
{
	// Without a stored default a component track keeps the slot's other channels.
	u8 colour[4];
	retrieveValue(target, colour);
	keyColor(animation, k0, k1, t, colour);
	setSlotColor(materialAt(target), colour);
}

void CColorEx::applyKeyBasedValue(const SAnimation& animation, s32 k, void* target) const
{
	// The factor -1 selects the holding path, so the key's bytes arrive without any mixing.
	applyKeyBasedValue(animation, k, k, -1.f, target);
}

// Blends count packed four-byte colours by relative weight. With no colours the output is left as
// it was, which lets applyBlendedValue keep the material's own colour.
void CColorEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
	const u8* colours = static_cast<const u8*>(values);
	u8* result = static_cast<u8*>(out);
	if (count <= 0)
		return;
	// With a single colour its weight is ignored, because only the ratio between weights matters.
	if (count == 1 || (count == 2 && weights[0] != 0.f && weights[1] == 0.f))
	{
		memcpy(result, colours, 4);
		return;
	}
	if (count == 2)
	{
		// Also taken when both weights are 0, which keeps the division below away from a zero sum.
		if (weights[0] == 0.f)
			memcpy(result, colours + 4, 4);
		else
			mixColor(colours, colours + 4, weights[1] / (weights[0] + weights[1]), result);
		return;
	}
	u8 acc[4];
	memcpy(acc, colours, 4);
	f32 sum = weights[0];
	for (s32 i = 1; i < count; ++i)
		if (weights[i] != 0.f)
		{
			sum += weights[i];
			// Keeps a running weighted mean: each colour enters with its share of the sum so far.
			// Values 0, 100 and 200 with weights 1, 1 and 2 go to 50, then 125, the same as 500 /
			// 4. Bytes are truncated at each step, so the order can shift the result slightly.
			mixColor(colours + 4 * i, acc, 1.f - clampUnit(weights[i] / sum), acc);
		}
	memcpy(result, acc, 4);
}

void CColorEx::applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const
{
	u8 colour[4];
	retrieveValue(target, colour);
	getBlendedValue(values, weights, count, colour);
	setSlotColor(materialAt(target), colour);
}

void CColorEx::applyValue(const void* value, void* target) const
{
	setSlotColor(materialAt(target), static_cast<const u8*>(value));
}

void CColorEx::retrieveValue(const void* target, void* value) const
{
	memcpy(value, &(static_cast<const video::SMaterial*>(target)->*Slot.Member), 4);
}

// Compares first, so writing the same colour again neither sets a flag nor repeats the batching
// check. That check has to follow the copy to see the new colour.
void CColorEx::setSlotColor(video::SMaterial& material, const u8* colour) const
{
	video::SColor& slot = material.*Slot.Member;
	if (memcmp(&slot, colour, 4) == 0)
		return;
	material.Flags |= Slot.ChangeMark;
	memcpy(&slot, colour, 4);
	if (Slot.ChecksDiffuseBatching)
		material.checkIfDiffuseIsBatchable();
}

// Returns a shared instance that lives until the program ends. Neither index is checked: slot must
// be 0 to 3 and form 0 to 4, where form n above 0 stands for component n - 1.
const CColorEx& getColorKind(u32 slot, u32 form)
{
	static const SColorSlot SLOTS[4] = {
	    {&video::SMaterial::DiffuseColor, video::SMaterial::ECM_DIFFUSE_CHANGED, true},
	    {&video::SMaterial::AmbientColor, video::SMaterial::ECM_REMAINDER_STALE, true},
	    {&video::SMaterial::SpecularColor, video::SMaterial::ECM_REMAINDER_STALE, false},
	    {&video::SMaterial::EmissiveColor, video::SMaterial::ECM_REMAINDER_STALE, false}};
	// Forms: the whole colour, then red, green, blue and alpha.
	static const CColorEx KINDS[4][5] = {
	    {{SLOTS[0], -1}, {SLOTS[0], 0}, {SLOTS[0], 1}, {SLOTS[0], 2}, {SLOTS[0], 3}},
	    {{SLOTS[1], -1}, {SLOTS[1], 0}, {SLOTS[1], 1}, {SLOTS[1], 2}, {SLOTS[1], 3}},
	    {{SLOTS[2], -1}, {SLOTS[2], 0}, {SLOTS[2], 1}, {SLOTS[2], 2}, {SLOTS[2], 3}},
	    {{SLOTS[3], -1}, {SLOTS[3], 0}, {SLOTS[3], 1}, {SLOTS[3], 2}, {SLOTS[3], 3}}};
	return KINDS[slot][form];
}
} // namespace animation_track
} // namespace collada
} // namespace zaz
