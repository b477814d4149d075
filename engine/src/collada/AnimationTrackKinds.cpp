// The value kinds of node and light channels: rotations, positions and scales, floats and weights, light
// colours, visibility and image-list frames; and the table of shared kinds.
#include "collada/AnimationTrackKinds.h"
#include "ISceneNode.h"
#include "SColorf.h"
#include "collada/CColladaDatabase.h"
#include "quaternion.h"
#include "vector3d.h"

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
// The three value accessors below only cast the untyped address. The caller vouches that it holds
// the type the kind works on, and the indexed forms expect the values packed one after another as
// an array.
core::quaternion& quaternionAt(void* address) { return *static_cast<core::quaternion*>(address); }
const core::quaternion& quaternionAt(const void* address, s32 i)
{
	return static_cast<const core::quaternion*>(address)[i];
}
core::vector3df& vectorAt(void* address) { return *static_cast<core::vector3df*>(address); }
const core::vector3df& vectorAt(const void* address, s32 i) { return static_cast<const core::vector3df*>(address)[i]; }
// Gives a exactly at t = 0. t is not limited to 0..1, so a value outside that range runs on past
// the keys.
f32 lerp(f32 a, f32 b, f32 t) { return a + (b - a) * t; }

// A rotation key is four consecutive floats, the vector part first and W last, the same order in
// which setAngle builds its result.
core::quaternion keyQuaternion(const f32* key) { return core::quaternion(key[0], key[1], key[2], key[3]); }

// Mixes count rotations by weight into out. With no inputs out is left as it was, so a caller that
// needs a defined result must have filled it before.
void blendQuaternions(const void* values, const f32* weights, s32 count, core::quaternion& out)
{
	if (count <= 0)
		return;
	if (count == 1)
	{
		out = quaternionAt(values, 0);
		return;
	}
	if (count == 2)
	{
		// The exact tests come first: a second weight of 0 takes the first value even when both
		// weights are 0, which keeps the division below from being 0 / 0. Otherwise the factor is
		// the second weight's share of the total: weights 0.2 and 0.6 slerp by 0.75.
		if (weights[1] == 0.f)
			out = quaternionAt(values, 0);
		else if (weights[1] == 1.f)
			out = quaternionAt(values, 1);
		else
			out.slerp(quaternionAt(values, 0), quaternionAt(values, 1), weights[1] / (weights[1] + weights[0]));
		return;
	}
	// Inputs of weight 0 are passed over so that the accumulation starts from a rotation that
	// counts. If no input has a weight the result is the identity, unlike the two-input case,
	// which then gives the first value.
	s32 first = 0;
	while (first < count && weights[first] == 0.f)
		++first;
	if (first == count)
	{
		out.makeIdentity();
		return;
	}
	core::quaternion acc = quaternionAt(values, first);
	f32 sum = weights[first];
	// A first non-zero weight of exactly 1 is taken as the whole result, and the inputs after it
	// are not looked at.
	if (sum != 1.f)
		for (s32 j = first + 1; j < count; ++j)
			if (weights[j] != 0.f)
			{
				// The sum must grow before the division, so that each input gets its share of the
				// weights seen so far. Weights 0.5, 0.25 and 0.25 slerp by 0.25 / 0.75 = 1/3 and
				// then by 0.25 / 1 = 0.25. Slerping in steps makes the result depend on the order
				// of the inputs.
				sum += weights[j];
				acc.slerp(acc, quaternionAt(values, j), weights[j] / sum);
			}
	out = acc;
}

// The vector counterpart of blendQuaternions: out is again untouched when count is 0 or less, and
// weights need not add up to 1 because each step divides by the running total.
void blendVectors(const void* values, const f32* weights, s32 count, core::vector3df& out)
{
	if (count <= 0)
		return;
	if (count == 1)
	{
		out = vectorAt(values, 0);
		return;
	}
	if (count == 2)
	{
		// Two zero weights end in this branch and give the second value, so the division further
		// down is not reached with a total of 0.
		if (weights[0] == 0.f)
			out = vectorAt(values, 1);
		else if (weights[1] == 0.f)
			out = vectorAt(values, 0);
		else
			out = vectorAt(values, 0) +
			      (vectorAt(values, 1) - vectorAt(values, 0)) * (weights[1] / (weights[1] + weights[0]));
		return;
	}
	// Starting from the first value is harmless when its weight is 0: the next weighted input then
	// gets d = 1 and replaces it. With weights 0, 2 and 2 the factors are 1 and 0.5, the mean of
	// the last two values. If all weights are 0 the first value stays.
	core::vector3df acc = vectorAt(values, 0);
	f32 sum = weights[0];
	for (s32 i = 1; i < count; ++i)
		if (weights[i] != 0.f)
		{
			const f32 d = weights[i] / (sum + weights[i]);
			acc += (vectorAt(values, i) - acc) * d;
			sum += weights[i];
		}
	out = acc;
}

f32 clampUnit(f32 f) { return f < 0.f ? 0.f : (f > 1.f ? 1.f : f); }
} // namespace

// ---- quaternion

void CQuaternionEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
	blendQuaternions(values, weights, count, quaternionAt(out));
}

// Folds the blend into what out already holds: weight 0 keeps the old rotation, 1 takes the blend.
// out is read here, so it must hold a valid rotation beforehand.
void CQuaternionEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 weight) const
{
	core::quaternion blended;
	blendQuaternions(values, weights, count, blended);
	quaternionAt(out).slerp(quaternionAt(out), blended, weight);
}

void CQuaternionEx::getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const
{
	quaternionAt(out).slerp(keyQuaternion(floatKey(animation, k0)), keyQuaternion(floatKey(animation, k1)), t);
}

void CQuaternionEx::getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const
{
	quaternionAt(out) = keyQuaternion(floatKey(animation, k));
}

// Samples between the two keys first and only then moves out towards the sample, so t places the
// value in time and weight sets how strongly this animation counts.
void CQuaternionEx::getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out,
                                     f32 weight) const
{
	core::quaternion sample;
	getKeyBasedValue(animation, k0, k1, t, &sample);
	quaternionAt(out).slerp(quaternionAt(out), sample, weight);
}

void CQuaternionEx::getKeyBasedValue(const SAnimation& animation, s32 k, void* out, f32 weight) const
{
	quaternionAt(out).slerp(quaternionAt(out), keyQuaternion(floatKey(animation, k)), weight);
}

const CQuaternionEx CQuaternionEx::s_Instance;

// ---- quaternion angle

void CQuaternionAngleEx::setAngle(f32 angle, void* out)
{
	core::quaternion& q = quaternionAt(out);
	const f32 length = std::sqrt(q.X * q.X + q.Y * q.Y + q.Z * q.Z);
	core::vector3df axis(0.f, 1.f, 0.f);
	if (!(std::fabs(length) <= 0.000001f || q.W > 1.f || q.W < -1.f))
		axis = core::vector3df(q.X, q.Y, q.Z) / length;
	const f32 s = std::sin(angle * 0.5f);
	q = core::quaternion(axis.X * s, axis.Y * s, axis.Z * s, std::cos(angle * 0.5f));
}

// Unlike setAngle this ignores the axis held in out: the key's angle is turned into a rotation
// about Y, and out is slerped towards it by weight.
void CQuaternionAngleEx::foldAboutY(f32 angle, void* out, f32 weight)
{
	const core::quaternion aboutY(0.f, std::sin(angle * 0.5f), 0.f, std::cos(angle * 0.5f));
	quaternionAt(out).slerp(quaternionAt(out), aboutY, weight);
}

void CQuaternionAngleEx::getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const
{
	// Angles are mixed as plain numbers without wrapping at a full turn: keys 0.1 and 6.1 give 3.1
	// at t = 0.5, not the short way round through 0.
	setAngle(lerp(*floatKey(animation, k0), *floatKey(animation, k1), t), out);
}

void CQuaternionAngleEx::getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const
{
	setAngle(*floatKey(animation, k), out);
}

void CQuaternionAngleEx::getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out,
                                          f32 weight) const
{
	foldAboutY(lerp(*floatKey(animation, k0), *floatKey(animation, k1), t), out, weight);
}

void CQuaternionAngleEx::getKeyBasedValue(const SAnimation& animation, s32 k, void* out, f32 weight) const
{
	foldAboutY(*floatKey(animation, k), out, weight);
}

const CQuaternionAngleEx CQuaternionAngleEx::s_Instance;

// ---- position and vector

void CPositionEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
	blendVectors(values, weights, count, vectorAt(out));
}

void CPositionEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out, f32 weight) const
{
	// The zero start matters when count is 0: blendVectors then writes nothing, and out is scaled
	// by 1 - weight instead of being mixed with an undefined vector.
	core::vector3df blended(0.f, 0.f, 0.f);
	blendVectors(values, weights, count, blended);
	vectorAt(out) = blended * weight + vectorAt(out) * (1.f - weight);
}

void CPositionEx::getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const
{
	const f32* a = floatKey(animation, k0);
	const f32* b = floatKey(animation, k1);
	vectorAt(out) = core::vector3df(lerp(a[0], b[0], t), lerp(a[1], b[1], t), lerp(a[2], b[2], t));
}

void CPositionEx::getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const
{
	const f32* a = floatKey(animation, k);
	vectorAt(out) = core::vector3df(a[0], a[1], a[2]);
}

// A straight mix of sample and old value: an old 10 and a sample of 20 with weight 0.25 give 12.5.
// The old value in out is read, so it must be set.
void CPositionEx::getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out, f32 weight) const
{
	core::vector3df sample;
	getKeyBasedValue(animation, k0, k1, t, &sample);
	vectorAt(out) = sample * weight + vectorAt(out) * (1.f - weight);
}

void CPositionEx::getKeyBasedValue(const SAnimation& animation, s32 k, void* out, f32 weight) const
{
	core::vector3df sample;
	getKeyBasedValue(animation, k, &sample);
	vectorAt(out) = sample * weight + vectorAt(out) * (1.f - weight);
}

const CPositionEx CPositionEx::s_Instance;
const CVector3dEx CVector3dEx::s_Instance;

// A key here is a single float. out is still the address of the whole vector, seen as an array of
// floats; only the element at Component is written and the other two keep their values, so
// separate X, Y and Z channels can fill one vector.
void CPositionComponentEx::getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const
{
	static_cast<f32*>(out)[Component] = lerp(*floatKey(animation, k0), *floatKey(animation, k1), t);
}

void CPositionComponentEx::getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const
{
	static_cast<f32*>(out)[Component] = *floatKey(animation, k);
}

void CPositionComponentEx::getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out,
                                            f32 weight) const
{
	f32& component = static_cast<f32*>(out)[Component];
	component = weight * lerp(*floatKey(animation, k0), *floatKey(animation, k1), t) + (1.f - weight) * component;
}

void CPositionComponentEx::getKeyBasedValue(const SAnimation& animation, s32 k, void* out, f32 weight) const
{
	f32& component = static_cast<f32*>(out)[Component];
	component = weight * *floatKey(animation, k) + (1.f - weight) * component;
}

// The arguments are the float offsets of the component within the vector.
const CPositionComponentEx CPositionXEx::s_Instance(0);
const CPositionComponentEx CPositionYEx::s_Instance(1);
const CPositionComponentEx CPositionZEx::s_Instance(2);

// ---- float and weight

void CFloatEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
	f32 sum = 0.f;
	for (s32 i = 0; i < count; ++i)
		sum += weights[i] * static_cast<const f32*>(values)[i];
	*static_cast<f32*>(out) = sum;
}

void CFloatEx::getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const
{
	*static_cast<f32*>(out) = lerp(*floatKey(animation, k0), *floatKey(animation, k1), t);
}

void CFloatEx::getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const
{
	*static_cast<f32*>(out) = *floatKey(animation, k);
}

const CFloatEx CFloatEx::s_Instance;
const CWeightEx CWeightEx::s_Instance;

// ---- light colour

namespace
{
video::SColorf& colorfAt(void* address) { return *static_cast<video::SColorf*>(address); }
const video::SColorf& colorfAt(const void* address, s32 i) { return static_cast<const video::SColorf*>(address)[i]; }
// One 255th, which brings a colour byte to the range 0..1: 51 becomes about 0.2 and 255 about 1.
const f32 BYTE_TO_UNIT = 0.003921569f;

// f is the share of to: 0 gives from, 1 gives to. Alpha is mixed like the other channels.
video::SColorf mixColorf(const video::SColorf& from, const video::SColorf& to, f32 f)
{
	return video::SColorf(f * to.R + (1.f - f) * from.R, f * to.G + (1.f - f) * from.G, f * to.B + (1.f - f) * from.B,
	                      f * to.A + (1.f - f) * from.A);
}
} // namespace

void CLightColorEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
	if (count <= 0)
		return;
	// Handles the inputs where the first colour alone counts. Two zero weights do not match here
	// and fall to the next block, which gives the second colour without dividing.
	if (count == 1 || (count == 2 && weights[0] != 0.f && weights[1] == 0.f))
	{
		colorfAt(out) = colorfAt(values, 0);
		return;
	}
	if (count == 2)
	{
		colorfAt(out) = weights[0] == 0.f ? colorfAt(values, 1)
		                                  : mixColorf(colorfAt(values, 0), colorfAt(values, 1),
		                                              clampUnit(weights[1] / (weights[1] + weights[0])));
		return;
	}
	video::SColorf acc = colorfAt(values, 0);
	f32 sum = weights[0];
	for (s32 i = 1; i < count; ++i)
		if (weights[i] != 0.f)
		{
			// Same running share as for rotations, with the weight added to the sum before
			// dividing. The clamp keeps the mix between the two colours even if weights of
			// opposite sign push the share outside 0..1.
			sum += weights[i];
			acc = mixColorf(acc, colorfAt(values, i), clampUnit(weights[i] / sum));
		}
	colorfAt(out) = acc;
}

void CLightColorEx::getKeyBasedValue(const SAnimation& animation, s32 k0, s32 k1, f32 t, void* out) const
{
	const u8* a = byteKey(animation, k0);
	const u8* b = byteKey(animation, k1);
	// Only three bytes of each key are used and out.A is not written, so the alpha is whatever out
	// held before, for instance the one set by getDefaultValue.
	video::SColorf& colour = colorfAt(out);
	colour.R = lerp(a[0] * BYTE_TO_UNIT, b[0] * BYTE_TO_UNIT, t);
	colour.G = lerp(a[1] * BYTE_TO_UNIT, b[1] * BYTE_TO_UNIT, t);
	colour.B = lerp(a[2] * BYTE_TO_UNIT, b[2] * BYTE_TO_UNIT, t);
}

void CLightColorEx::getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const
{
	const u8* a = byteKey(animation, k);
	video::SColorf& colour = colorfAt(out);
	colour.R = a[0] * BYTE_TO_UNIT;
	colour.G = a[1] * BYTE_TO_UNIT;
	colour.B = a[2] * BYTE_TO_UNIT;
}

// Converts the stored byte colour to floats, and unlike the key readers it fills in the alpha as
// well.
void CLightColorEx::getDefaultValue(const void* stored, void* value) const
{
	const SColor& colour = *static_cast<const SColor*>(stored);
	colorfAt(value) = video::SColorf(colour.r * BYTE_TO_UNIT, colour.g * BYTE_TO_UNIT, colour.b * BYTE_TO_UNIT,
	                                 colour.a * BYTE_TO_UNIT);
}

const CLightColorEx CLightColorEx::s_Instance;

// ---- visibility

namespace
{
// Keys are floats but the result is a strict 0 or 1: 1 and above is visible, 0.99 is already
// hidden.
s32 visibilityOf(f32 key) { return key >= 1.f ? 1 : 0; }
scene::ISceneNode& nodeAt(void* target) { return *static_cast<scene::ISceneNode*>(target); }
// Index of the first hidden value with a non-zero weight, or -1. Any such input hides the result
// however small its weight, while hidden inputs of weight 0 are ignored; no inputs at all means
// visible.
s32 firstHidden(const void* values, const f32* weights, s32 count)
{
	for (s32 i = 0; i < count; ++i)
		if (weights[i] != 0.f && static_cast<const s32*>(values)[i] == 0)
			return i;
	return -1;
}
} // namespace

void CVisibilityEx::getBlendedValue(const void* values, const f32* weights, s32 count, void* out) const
{
	*static_cast<s32*>(out) = firstHidden(values, weights, count) < 0 ? 1 : 0;
}

// Takes the same decision as getBlendedValue but hands it straight to the node. A hidden result
// reaches the node as two calls, true and then false.
void CVisibilityEx::applyBlendedValue(const void* values, const f32* weights, s32 count, void* target) const
{
	nodeAt(target).setVisible(true);
	if (firstHidden(values, weights, count) >= 0)
		nodeAt(target).setVisible(false);
}

// Visibility does not interpolate: the value of k0 holds for the whole stretch up to k1, and t is
// ignored.
void CVisibilityEx::getKeyBasedValue(const SAnimation& animation, s32 k0, s32, f32, void* out) const
{
	getKeyBasedValue(animation, k0, out);
}

void CVisibilityEx::getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const
{
	*static_cast<s32*>(out) = visibilityOf(*floatKey(animation, k));
}

void CVisibilityEx::applyKeyBasedValue(const SAnimation& animation, s32 k0, s32, f32, void* target) const
{
	applyKeyBasedValue(animation, k0, target);
}

void CVisibilityEx::applyKeyBasedValue(const SAnimation& animation, s32 k, void* target) const
{
	nodeAt(target).setVisible(visibilityOf(*floatKey(animation, k)) != 0);
}

void CVisibilityEx::applyValue(const void* value, void* target) const
{
	// The value's first byte (the low byte of the little-endian s32) decides.
	nodeAt(target).setVisible(*static_cast<const u8*>(value) != 0);
}

void CVisibilityEx::retrieveValue(const void* target, void* value) const
{
	// Intended: wrong result: writing the first byte alone left stray bytes in a fresh value, which the blend reads whole.
	*static_cast<s32*>(value) = nodeAt(const_cast<void*>(target)).getVisibility() != 0 ? 1 : 0;
}

const CVisibilityEx CVisibilityEx::s_Instance;

// ---- image-list frames

void CImageFileListKind::getKeyBasedValue(const SAnimation& animation, s32 k0, s32, f32, void* out) const
{
	getKeyBasedValue(animation, k0, out);
}

void CImageFileListKind::getKeyBasedValue(const SAnimation& animation, s32 k, void* out) const
{
	// The word is copied bit for bit, with no conversion; out must have room for 4 bytes.
	memcpy(out, wordKey(animation, k), 4);
}

const CImageFileListKind CImageFileListKind::s_Instance;
} // namespace animation_track

// ---- the table of shared kinds, in the order of E_ANIMATION_TRACK_KIND

const CAnimationTrackEx* getAnimationTrackEx(E_ANIMATION_TRACK_KIND kind)
{
	using namespace animation_track;
	// Single kinds are answered here; the colour kinds leave through default and are looked up by
	// range below.
	switch (kind)
	{
	case EATK_POSITION: return &CPositionEx::s_Instance;
	case EATK_POSITION_X: return &CPositionXEx::s_Instance;
	case EATK_POSITION_Y: return &CPositionYEx::s_Instance;
	case EATK_POSITION_Z: return &CPositionZEx::s_Instance;
	case EATK_QUATERNION: return &CQuaternionEx::s_Instance;
	case EATK_QUATERNION_ANGLE: return &CQuaternionAngleEx::s_Instance;
	case EATK_VECTOR3D: return &CVector3dEx::s_Instance;
	case EATK_WEIGHT: return &CWeightEx::s_Instance;
	case EATK_LIGHT_COLOR: return &CLightColorEx::s_Instance;
	case EATK_VISIBILITY: return &CVisibilityEx::s_Instance;
	case EATK_TRANSPARENCY: return &CTransparencyEx::Instance;
	case EATK_FLOAT: return &CFloatEx::s_Instance;
	case EATK_TEXTURE_TRANSFORM: return &CTextureTransformEx::s_Instance;
	default: break;
	}
	// A run is five consecutive kinds: the whole colour and the four that follow it. The lookup
	// relies on this layout of the enum, so a kind inserted within a run would shift the results.
	struct SColorRun
	{
		E_ANIMATION_TRACK_KIND Whole;
		u32 Slot;
	};
	static const SColorRun COLOR_RUNS[] = {{EATK_DIFFUSE, 0}, {EATK_AMBIENT, 1}, {EATK_SPECULAR, 2}, {EATK_EMISSION, 3}};
	// The distance from the start of the run selects the part: EATK_AMBIENT + 2 gives
	// getColorKind(1, 2).
	for (const SColorRun& run : COLOR_RUNS)
		if (kind >= run.Whole && kind <= run.Whole + 4)
			return &getColorKind(run.Slot, kind - run.Whole);
	// A kind outside the switch and the four runs has no shared object, so callers must be ready
	// for null.
	return nullptr;
}

// Finds the kind from the animation itself; null comes back here too when that kind has no entry.
const CAnimationTrackEx* getAnimationTrackEx(const SAnimation* animation)
{
	return getAnimationTrackEx(CColladaDatabase::getAnimationTrackKind(animation));
}

} // namespace collada
} // namespace zaz
