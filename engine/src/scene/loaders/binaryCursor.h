// A bounded reader over the bytes of a binary model file: every read stays inside its window, and a read
// past the end gives zero and marks the cursor short, so loaders test once instead of at every field.
#ifndef ZAZ_SCENE_BINARY_CURSOR_H
#define ZAZ_SCENE_BINARY_CURSOR_H

#include "../../io/littleEndian.h"
#include "zazString.h"
#include "zazTypes.h"

namespace zaz
{
namespace scene
{
class SBinaryCursor
{
public:
	SBinaryCursor(const u8* data, u32 begin, u32 end) : Data(data), Pos(begin), End(end) {}

	u32 pos() const { return Pos; }
	u32 end() const { return End; }
	u32 left() const { return End - Pos; }
	bool atEnd() const { return Pos >= End; }
	//! False once any read ran past the end.
	bool whole() const { return !Short; }

	//! A cursor over the next size bytes (clamped to this one's end); this one moves past them.
	SBinaryCursor take(u32 size)
	{
		const u32 from = Pos;
		skip(size);
		return SBinaryCursor(Data, from, Pos);
	}
	void skip(u32 size)
	{
		if (size > left())
		{
			Short = true;
			Pos = End;
		}
		else
			Pos += size;
	}

	u8 u8le() { return has(1) ? Data[Pos++] : 0; }
	u16 u16le() { return has(2) ? advanced(io::readU16LE(Data + Pos), 2) : 0; }
	u32 u32le() { return has(4) ? advanced(io::readU32LE(Data + Pos), 4) : 0; }
	s32 s32le() { return static_cast<s32>(u32le()); }
	f32 f32le() { return has(4) ? advanced(io::readF32LE(Data + Pos), 4) : 0.f; }
	//! Bytes up to a NUL, which is passed; a string that meets the end without one takes what is there.
	core::stringc string()
	{
		const core::stringc text = textBefore(0, End);
		if (Pos < End)
			++Pos;
		else
			Short = true;
		return text;
	}
	//! Bytes up to a line break, which is passed; a line that meets the end without one takes what is there.
	core::stringc line()
	{
		const core::stringc text = textBefore('\n', End);
		if (Pos < End)
			++Pos;
		else
			Short = true;
		return text;
	}
	//! A text field of fixed size: the bytes up to its first NUL, or all of them without one.
	core::stringc fixedString(u32 size)
	{
		if (!has(size))
			return core::stringc();
		const u32 fieldEnd = Pos + size;
		const core::stringc text = textBefore(0, fieldEnd);
		Pos = fieldEnd;
		return text;
	}

private:
	//! The bytes from here to the first stop byte or to limit, taken in one copy; the cursor moves to
	//! where they end.
	core::stringc textBefore(u8 stop, u32 limit)
	{
		const u32 from = Pos;
		while (Pos < limit && Data[Pos] != stop)
			++Pos;
		return core::stringc(reinterpret_cast<const c8*>(Data + from), Pos - from);
	}
	bool has(u32 size)
	{
		if (size <= left())
			return true;
		Short = true;
		Pos = End;
		return false;
	}
	template <class T>
	T advanced(T value, u32 size)
	{
		Pos += size;
		return value;
	}

	const u8* Data;
	u32 Pos;
	u32 End;
	bool Short = false;
};
} // namespace scene
} // namespace zaz

#endif
