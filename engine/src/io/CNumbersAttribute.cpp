// Number-list attributes: element access, conversions of every geometric value, and the list's text.
#include "CNumbersAttribute.h"

#include "fast_atof.h"
#include "towardZero.h"

namespace zaz
{
namespace io
{
namespace
{
//! The single-precision float nearest to 1/255: bytes times it give colour channels.
const f32 ByteToUnit = 1.f / 255.f;

// Clears before appending, so the array ends with exactly count zeros whatever it held; the
// element accessors index it on that assumption.
template <class TValue>
void fillZero(core::array<TValue>& values, u32 count)
{
	values.clear();
	values.reallocate(count);
	for (u32 i = 0; i < count; ++i)
		values.push_back(0);
}
} // namespace

// IsFloatList decides which of the two arrays holds the values, and the other stays unused. The
// reset gives that array its ValueCount elements before anything can index it.
CNumbersAttribute::CNumbersAttribute(const c8* name, u32 count, bool isFloatList, bool readOnly)
    : IAttribute(name, readOnly), ValueCount(count), IsFloatList(isFloatList)
{
	reset();
}

// ---- elements

f32 CNumbersAttribute::floatAt(u32 i) const
{
	// Reading past the end gives 0, which lets the getters ask for more elements than the list
	// has: a vector read from a list of two has Z 0.
	if (i >= ValueCount)
		return 0.f;
	return IsFloatList ? FloatValues[i] : static_cast<f32>(IntValues[i]);
}

s32 CNumbersAttribute::intAt(u32 i) const
{
	if (i >= ValueCount)
		return 0;
	// Float elements are converted on reading only, so the stored fraction survives.
	return IsFloatList ? towardZero(FloatValues[i]) : IntValues[i];
}

void CNumbersAttribute::setFloatAt(u32 i, f32 value)
{
	// Writes past the end are dropped, so a setter may offer more components than the list can
	// hold.
	if (i >= ValueCount)
		return;
	if (IsFloatList)
		FloatValues[i] = value;
	else
		IntValues[i] = towardZero(value);
}

void CNumbersAttribute::setIntAt(u32 i, s32 value)
{
	if (i >= ValueCount)
		return;
	if (IsFloatList)
		FloatValues[i] = static_cast<f32>(value);
	else
		IntValues[i] = value;
}

// Also restores the size to ValueCount, not just the values to 0.
void CNumbersAttribute::reset()
{
	if (IsFloatList)
		fillZero(FloatValues, ValueCount);
	else
		fillZero(IntValues, ValueCount);
}

// Common path of the float-based setters. Elements without a component end up 0 and surplus
// components are dropped: the vector (1, 2, 3) fills a list of four with 1, 2, 3, 0. All count
// components are read even when the list is shorter, and they must not point into this list's own
// array, because the reset empties it first.
void CNumbersAttribute::setFloats(const f32* components, u32 count)
{
	reset();
	for (u32 i = 0; i < count; ++i)
		setFloatAt(i, components[i]);
}

// Integer counterpart of setFloats. An integer list stores the values without a detour through
// f32, which would turn 16777217 into 16777216.
void CNumbersAttribute::setInts(const s32* components, u32 count)
{
	reset();
	for (u32 i = 0; i < count; ++i)
		setIntAt(i, components[i]);
}

// ---- getters

video::SColorf CNumbersAttribute::getColorf() const
{
	// Colours are stored in the order R, G, B, A, as 0 to 1 in a float list and as 0 to 255 in an
	// integer list. A list of three has no alpha element, so its alpha reads as 0.
	const f32 scale = IsFloatList ? 1.f : ByteToUnit;
	return video::SColorf(floatAt(0) * scale, floatAt(1) * scale, floatAt(2) * scale, floatAt(3) * scale);
}

video::SColor CNumbersAttribute::getColor() const
{
	const video::SColorf c = getColorf();
	// The mask keeps the low 8 bits and does not clamp: a channel of 2 becomes 510 and ends as
	// 254.
	const auto channel = [](f32 value) { return towardZeroUnsigned(value * 255.f) & 0xFF; };
	// SColor takes alpha first, unlike the stored order.
	return video::SColor(channel(c.A), channel(c.R), channel(c.G), channel(c.B));
}

core::stringc CNumbersAttribute::getString() const
{
	core::stringc text;
	for (u32 i = 0; i < ValueCount; ++i)
	{
		// The separator goes before every element but the first, so there is none at the end;
		// setString skips it when reading the text back.
		if (i)
			text += ", ";
		if (IsFloatList)
			text += core::stringc(static_cast<f64>(FloatValues[i]));
		else
			text += core::stringc(IntValues[i]);
	}
	return text;
}

bool CNumbersAttribute::getBool() const
{
	// One non-zero element is enough. Floats are compared unconverted, so 0.5 counts as true.
	for (u32 i = 0; i < ValueCount; ++i)
		if (IsFloatList ? FloatValues[i] != 0.f : IntValues[i] != 0)
			return true;
	return false;
}

core::vector3df CNumbersAttribute::getVector() const
{
	return core::vector3df(floatAt(0), floatAt(1), floatAt(2));
}

core::position2di CNumbersAttribute::getPosition() const
{
	return core::position2di(intAt(0), intAt(1));
}

core::recti CNumbersAttribute::getRect() const
{
	const s32 x = intAt(0);
	const s32 y = intAt(1);
	// A missing lower right corner repeats the upper left one instead of reading as 0: a list
	// holding 5, 7 gives an empty rectangle at (5, 7).
	return core::recti(x, y, ValueCount >= 3 ? intAt(2) : x, ValueCount >= 4 ? intAt(3) : y);
}

core::quaternion CNumbersAttribute::getQuaternion() const
{
	return core::quaternion(floatAt(0), floatAt(1), floatAt(2), floatAt(3));
}

core::matrix4 CNumbersAttribute::getMatrix() const
{
	core::matrix4 result;
	// Elements the list lacks keep the value of the default-constructed matrix, and those after
	// the sixteenth are ignored.
	for (u32 i = 0; i < 16 && i < ValueCount; ++i)
		result[i] = floatAt(i);
	return result;
}

core::triangle3df CNumbersAttribute::getTriangle() const
{
	return core::triangle3df(core::vector3df(floatAt(0), floatAt(1), floatAt(2)),
	                         core::vector3df(floatAt(3), floatAt(4), floatAt(5)),
	                         core::vector3df(floatAt(6), floatAt(7), floatAt(8)));
}

core::line2df CNumbersAttribute::getLine2d() const
{
	return core::line2df(floatAt(0), floatAt(1), floatAt(2), floatAt(3));
}

core::line3df CNumbersAttribute::getLine3d() const
{
	return core::line3df(floatAt(0), floatAt(1), floatAt(2), floatAt(3), floatAt(4), floatAt(5));
}

core::aabbox3df CNumbersAttribute::getBBox() const
{
	return core::aabbox3df(floatAt(0), floatAt(1), floatAt(2), floatAt(3), floatAt(4), floatAt(5));
}

core::plane3df CNumbersAttribute::getPlane() const
{
	// The first three elements are the normal and the fourth is D, the order setPlane stores.
	return core::plane3df(core::vector3df(floatAt(0), floatAt(1), floatAt(2)), floatAt(3));
}

core::array<f32> CNumbersAttribute::getFloatArray() const
{
	core::array<f32> values(ValueCount);
	for (u32 i = 0; i < ValueCount; ++i)
		values.push_back(floatAt(i));
	return values;
}

core::array<s32> CNumbersAttribute::getIntArray() const
{
	core::array<s32> values(ValueCount);
	for (u32 i = 0; i < ValueCount; ++i)
		values.push_back(intAt(i));
	return values;
}

// ---- setters

void CNumbersAttribute::setInt(s32 value)
{
	// Every element gets the same value, so no reset is needed first.
	for (u32 i = 0; i < ValueCount; ++i)
		setIntAt(i, value);
}

void CNumbersAttribute::setFloat(f32 value)
{
	for (u32 i = 0; i < ValueCount; ++i)
		setFloatAt(i, value);
}

void CNumbersAttribute::setString(const c8* text)
{
	// Runs before the null check, so null text clears the list, and text with too few numbers
	// leaves zeros at the end: "1, 2.5" gives 1, 2.5, 0 in a float list of three.
	reset();
	if (!text)
		return;
	const c8* p = text;
	for (u32 i = 0; i < ValueCount && *p; ++i)
	{
		// A number starts only at a digit or a minus sign; whatever stands before it is skipped as
		// separator.
		while (*p && !(*p >= '0' && *p <= '9') && *p != '-')
			++p;
		if (!*p)
			return;
		f32 value;
		// Moves p to where the parsed number ended, which is where the next search starts.
		p = core::fast_atof_move(p, value);
		setFloatAt(i, value);
	}
}

void CNumbersAttribute::setColor(video::SColorf color)
{
	// Brings the 0 to 1 channels to the list's own range, the reverse of getColorf.
	const f32 scale = IsFloatList ? 1.f : 255.f;
	const f32 components[] = {color.R * scale, color.G * scale, color.B * scale, color.A * scale};
	setFloats(components, 4);
}

void CNumbersAttribute::setColor(video::SColor color)
{
	// Here the channels arrive as bytes, so it is the float list that needs scaling: 255 is stored
	// as 1.
	const f32 scale = IsFloatList ? ByteToUnit : 1.f;
	const f32 components[] = {static_cast<f32>(color.getRed()) * scale, static_cast<f32>(color.getGreen()) * scale,
	                          static_cast<f32>(color.getBlue()) * scale, static_cast<f32>(color.getAlpha()) * scale};
	setFloats(components, 4);
}

void CNumbersAttribute::setVector(core::vector3df value)
{
	const f32 components[] = {value.X, value.Y, value.Z};
	setFloats(components, 3);
}

void CNumbersAttribute::setPosition(core::position2di value)
{
	const s32 components[] = {value.X, value.Y};
	setInts(components, 2);
}

void CNumbersAttribute::setRect(core::recti value)
{
	const s32 components[] = {value.UpperLeftCorner.X, value.UpperLeftCorner.Y, value.LowerRightCorner.X,
	                          value.LowerRightCorner.Y};
	setInts(components, 4);
}

void CNumbersAttribute::setQuaternion(core::quaternion value)
{
	const f32 components[] = {value.X, value.Y, value.Z, value.W};
	setFloats(components, 4);
}

void CNumbersAttribute::setMatrix(const core::matrix4& value)
{
	// Element order is that of M, so index i here matches index i in getMatrix; a shorter list
	// keeps the leading elements.
	setFloats(value.M, 16);
}

void CNumbersAttribute::setTriangle(core::triangle3df value)
{
	const f32 components[] = {value.pointA.X, value.pointA.Y, value.pointA.Z, value.pointB.X, value.pointB.Y,
	                          value.pointB.Z, value.pointC.X, value.pointC.Y, value.pointC.Z};
	setFloats(components, 9);
}

void CNumbersAttribute::setVector2d(core::vector2df value)
{
	const f32 components[] = {value.X, value.Y};
	setFloats(components, 2);
}

void CNumbersAttribute::setVector2d(core::vector2di value)
{
	const s32 components[] = {value.X, value.Y};
	setInts(components, 2);
}

void CNumbersAttribute::setLine2d(core::line2df value)
{
	const f32 components[] = {value.start.X, value.start.Y, value.end.X, value.end.Y};
	setFloats(components, 4);
}

void CNumbersAttribute::setLine2d(core::line2di value)
{
	const s32 components[] = {value.start.X, value.start.Y, value.end.X, value.end.Y};
	setInts(components, 4);
}

void CNumbersAttribute::setLine3d(core::line3df value)
{
	const f32 components[] = {value.start.X, value.start.Y, value.start.Z, value.end.X, value.end.Y, value.end.Z};
	setFloats(components, 6);
}

void CNumbersAttribute::setDimension2d(core::dimension2di value)
{
	const s32 components[] = {value.Width, value.Height};
	setInts(components, 2);
}

void CNumbersAttribute::setBBox(core::aabbox3df value)
{
	const f32 components[] = {value.MinEdge.X, value.MinEdge.Y, value.MinEdge.Z,
	                          value.MaxEdge.X, value.MaxEdge.Y, value.MaxEdge.Z};
	setFloats(components, 6);
}

void CNumbersAttribute::setPlane(core::plane3df value)
{
	const f32 components[] = {value.Normal.X, value.Normal.Y, value.Normal.Z, value.D};
	setFloats(components, 4);
}

void CNumbersAttribute::setFloatArray(const core::array<f32>& values)
{
	// The count is limited to the shorter of the two sizes. The list never grows to fit the array,
	// and a shorter array leaves zeros behind it.
	setFloats(values.const_pointer(), values.size() < ValueCount ? values.size() : ValueCount);
}

void CNumbersAttribute::setIntArray(const core::array<s32>& values)
{
	setInts(values.const_pointer(), values.size() < ValueCount ? values.size() : ValueCount);
}

// ---- packed colours

s32 CNumbersAttribute::getPackedColor() const
{
	// With alpha of 128 or more the top bit is set, so the result is negative.
	return static_cast<s32>(getColor().toA8R8G8B8());
}

void CNumbersAttribute::setPackedColor(s32 argb)
{
	// Unsigned bits keep the shifts free of sign extension. 0x80FF0000 splits into red 1, green 0,
	// blue 0 and alpha of about 0.502, reordered from ARGB to the stored R, G, B, A.
	const u32 bits = static_cast<u32>(argb);
	const f32 components[] = {static_cast<f32>((bits >> 16) & 0xFF) * ByteToUnit,
	                          static_cast<f32>((bits >> 8) & 0xFF) * ByteToUnit,
	                          static_cast<f32>(bits & 0xFF) * ByteToUnit,
	                          static_cast<f32>((bits >> 24) & 0xFF) * ByteToUnit};
	setFloats(components, 4);
}

// Intended: wrong result: a colour's float form above 0x7FFFFFFF was cut to the largest integer, so every opaque
// colour set from its own float came back half clear; such a float is read back by its low 32 bits.
s32 CNumbersAttribute::packedColorFromFloat(f32 argb)
{
	// Opaque black, 0xFF000000, arrives as 4278190080 and returns as -16777216, the same 32 bits.
	if (argb >= 0.f)
		return static_cast<s32>(towardZeroUnsigned(argb));
	// A negative float is already the signed form, so -16777216 stays as it is.
	return towardZero(argb);
}
} // namespace io
} // namespace zaz
