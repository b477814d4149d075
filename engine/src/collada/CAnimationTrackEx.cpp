// The key search, the choice between holding and interpolating, and key bounds shared by every value kind.
#include "collada/CAnimationTrackEx.h"

#include <cstring>

namespace zaz
{
namespace collada
{
namespace
{
// Finds where a time falls among an animation's keys and turns that into a value, or applies it to
// a target, for whatever value kind derives from this class. The timed getValue and applyValue
// overloads go through locate, then call the kind's key-based operation with one key when held or
// two keys and a factor otherwise. getKeyCount checks sampler, sources and data types on the way,
// and the key accessors rely on that check having passed. If it fails, output, target and key
// index stay untouched.
bool outputMatches(const SSource& output, CAnimationTrackEx::E_KEY_DATA data)
{
	switch (data)
	{
	case CAnimationTrackEx::EKD_FLOAT: return output.type == EST_FLOAT;
	case CAnimationTrackEx::EKD_BYTE: return output.type == EST_UNSIGNED_BYTE || output.type == EST_BYTE;
	case CAnimationTrackEx::EKD_WORD: return output.type == EST_INT || output.type == EST_FLOAT;
	}
	return false;
}
} // namespace

// Returns the last key whose time is not after timeMs, or 0 when timeMs lies before all keys.
// Needs ascending times and n of at least 1. For times 0, 100, 200 and timeMs 150, mid 1 moves lo
// to 2, mid 2 moves hi to 1, and 1 is returned.
s32 CAnimationTrackEx::findKey(const s32* times, s32 n, s32 timeMs)
{
	// Key 0 is the fallback answer, so it is never compared; with a single key the loop does not
	// run.
	s32 lo = 1;
	s32 hi = n - 1;
	while (lo <= hi)
	{
		const s32 mid = (lo + hi) / 2;
		if (timeMs < times[mid])
			hi = mid - 1;
		else
			lo = mid + 1;
	}
	return hi;
}

// Returns 0 for anything unusable, so callers need only one test before they touch the sources.
s32 CAnimationTrackEx::getKeyCount(const SAnimation& animation, u32 samplerIndex) const
{
	const SSampler* sampler = animation.samplers.at(static_cast<s32>(samplerIndex));
	if (!sampler)
		return 0;
	const SSource* input = sampler->pInput.get();
	const SSource* output = sampler->pOutput.get();
	if (!input || !output || input->type != EST_INT || !outputMatches(*output, getKeyData()))
		return 0;
	const u32 outputKeys = output->iData.size() / getKeyWidth();
	// The shorter side decides, so each counted key has both a time and a whole value. Ten values
	// at width 3 make 3 keys, even with 4 times.
	return static_cast<s32>(input->iData.size() < outputKeys ? input->iData.size() : outputKeys);
}

bool CAnimationTrackEx::locate(const SAnimation& animation, u32 samplerIndex, s32 timeMs, bool interpolate,
                               SKeyPosition& position) const
{
	const s32 n = getKeyCount(animation, samplerIndex);
	if (n <= 0)
		return false;
	const SSampler& sampler = animation.samplers[samplerIndex];
	const s32* times = sampler.pInput.get()->iData.begin();
	const s32 k = findKey(times, n, timeMs);
	position.Key = k;
	// The last key has to be held because no key k + 1 follows it. Interpolation type 0 holds even
	// if the caller asks to interpolate.
	position.Held = timeMs == times[k] || k == n - 1 || !interpolate || sampler.iInterpolationType == 0;
	position.Factor = 0.f;
	if (position.Held)
		return true;
	// In 64 bits: key times of a file may lie further apart than a 32-bit difference holds.
	f32 t = f32(s64(timeMs) - times[k]) / f32(s64(times[k + 1]) - times[k]);
	if (!(t <= 1.f))
		t = 1.f; // also a division that gives no number
	// A time before the first key gives k 0 and a negative fraction; clamping it yields the first
	// key's value. Between keys at 100 and 200, time 125 gives 0.25.
	if (t < 0.f)
		t = 0.f;
	position.Factor = t;
	return true;
}

// Keys are stored back to back, getKeyWidth elements each. Nothing is checked here, so k must be
// below getKeyCount.
const f32* CAnimationTrackEx::floatKey(const SAnimation& animation, s32 k, u32 samplerIndex) const
{
	return animation.samplers[samplerIndex].pOutput.get()->fData.begin() + k * getKeyWidth();
}

const u8* CAnimationTrackEx::byteKey(const SAnimation& animation, s32 k) const
{
	return animation.samplers[0].pOutput.get()->bData.begin() + k * getKeyWidth();
}

const s32* CAnimationTrackEx::wordKey(const SAnimation& animation, s32 k) const
{
	return animation.samplers[0].pOutput.get()->iData.begin() + k * getKeyWidth();
}

// ---- time operations

void CAnimationTrackEx::getValue(const SAnimation& animation, s32 timeMs, void* out, bool interpolate) const
{
	s32 ignored = 0;
	getValue(animation, timeMs, out, ignored, interpolate);
}

void CAnimationTrackEx::getValue(const SAnimation& animation, s32 timeMs, void* out, s32& keyIndex,
                                 bool interpolate) const
{
	SKeyPosition at;
	if (!locate(animation, 0, timeMs, interpolate, at))
		return;
	if (at.Held)
		getKeyBasedValue(animation, at.Key, out);
	else
		getKeyBasedValue(animation, at.Key, at.Key + 1, at.Factor, out);
	// Written only after a successful lookup, so a caller's index survives an animation without
	// keys.
	keyIndex = at.Key;
}

void CAnimationTrackEx::applyValue(const SAnimation& animation, s32 timeMs, void* target, bool interpolate) const
{
	s32 ignored = 0;
	applyValue(animation, timeMs, target, ignored, interpolate);
}

void CAnimationTrackEx::applyValue(const SAnimation& animation, s32 timeMs, void* target, s32& keyIndex,
                                   bool interpolate) const
{
	SKeyPosition at;
	if (!locate(animation, 0, timeMs, interpolate, at))
		return;
	if (at.Held)
		applyKeyBasedValue(animation, at.Key, target);
	else
		applyKeyBasedValue(animation, at.Key, at.Key + 1, at.Factor, target);
	keyIndex = at.Key;
}

void CAnimationTrackEx::getValue(const SAnimation& animation, s32 timeMs, void* out, f32 weight,
                                 bool interpolate) const
{
	s32 ignored = 0;
	getValue(animation, timeMs, out, ignored, weight, interpolate);
}

// Same lookup as the unweighted form; the weight is handed to the kind's key-based operation,
// which decides how to use it.
void CAnimationTrackEx::getValue(const SAnimation& animation, s32 timeMs, void* out, s32& keyIndex, f32 weight,
                                 bool interpolate) const
{
	SKeyPosition at;
	if (!locate(animation, 0, timeMs, interpolate, at))
		return;
	if (at.Held)
		getKeyBasedValue(animation, at.Key, out, weight);
	else
		getKeyBasedValue(animation, at.Key, at.Key + 1, at.Factor, out, weight);
	keyIndex = at.Key;
}

void CAnimationTrackEx::applyValue(const SAnimation& animation, s32 timeMs, void* target, f32 weight,
                                   bool interpolate) const
{
	s32 ignored = 0;
	applyValue(animation, timeMs, target, ignored, weight, interpolate);
}

void CAnimationTrackEx::applyValue(const SAnimation& animation, s32 timeMs, void* target, s32& keyIndex,
                                   f32 weight, bool interpolate) const
{
	SKeyPosition at;
	if (!locate(animation, 0, timeMs, interpolate, at))
		return;
	if (at.Held)
		applyKeyBasedValue(animation, at.Key, target, weight);
	else
		applyKeyBasedValue(animation, at.Key, at.Key + 1, at.Factor, target, weight);
	keyIndex = at.Key;
}

// ---- value transfers

void CAnimationTrackEx::applyValue(const void* value, void* target) const
{
	// Assumes the target is the bare value itself. Kinds whose target is a larger object, such as
	// a material, have to override this and retrieveValue.
	memcpy(target, value, getValueSize());
}

void CAnimationTrackEx::retrieveValue(const void* target, void* value) const
{
	memcpy(value, target, getValueSize());
}

void CAnimationTrackEx::getDefaultValue(const void* stored, void* value) const
{
	memcpy(value, stored, getValueSize());
}

// Goes through the value form because a stored default may differ from it: transparency stores a
// float opacity but applies an s32 alpha.
void CAnimationTrackEx::applyDefaultValue(const void* stored, void* target) const
{
	// Big enough for any kind's value, and aligned so that a kind may read it as floats or
	// integers.
	alignas(8) u8 value[MAX_VALUE_SIZE] = {};
	getDefaultValue(stored, value);
	applyValue(value, target);
}

} // namespace collada
} // namespace zaz
