// zaz::scene::CByteCursor: bounds-checked little-endian reading of a level file held in memory.
#ifndef ZAZ_C_BYTE_CURSOR_H
#define ZAZ_C_BYTE_CURSOR_H

#include "vector2d.h"
#include "vector3d.h"
#include "zazString.h"
#include "zazTypes.h"

#include <string>

namespace zaz
{
namespace io
{
class IReadFile;
} // namespace io
namespace scene
{
//! Reads fields from the bytes of a whole file. A field that lies past the end reads as zero (a string
//! as what was left) and marks the cursor as run out, so that a loader can refuse a cut file after
//! reading it through without ever touching memory outside it.
class CByteCursor
{
public:
	explicit CByteCursor(std::string bytes) : Bytes(std::move(bytes)) {}

	//! The whole file's bytes; false when it cannot be read.
	static bool readWholeFile(io::IReadFile* file, std::string& bytes);

	s32 readS32();
	u32 readU32() { return u32(readS32()); }
	u16 readU16();
	u8 readU8();
	f32 readF32();
	core::vector2df readVector2();
	core::vector3df readVector3();
	//! Bytes up to a zero byte, which is read and dropped.
	core::stringc readString();
	//! size bytes into out, zeros past the end.
	void readBytes(void* out, size_t size);
	//! Moves on by size bytes, at most to the end.
	void skip(size_t size);

	//! A count read from the file, cut to the records of at least recordSize bytes the rest of the
	//! file can hold: a hostile count never asks for more memory than the file has. Negative is none.
	u32 boundedCount(s32 count, size_t recordSize);

	size_t left() const { return Bytes.size() - At; }
	size_t position() const { return At; }
	void seek(size_t position);
	bool ranOut() const { return RanOut; }

private:
	std::string Bytes;
	size_t At = 0;
	bool RanOut = false;
};
} // namespace scene
} // namespace zaz

#endif
