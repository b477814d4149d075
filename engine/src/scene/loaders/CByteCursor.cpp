// zaz::scene::CByteCursor: bounds-checked little-endian reading of a level file held in memory.
#include "CByteCursor.h"

#include "../../io/littleEndian.h"
#include "IReadFile.h"

#include <cstring>

namespace zaz
{
namespace scene
{
// Loads a file into memory and reads little-endian fields from it through a single position that
// stays between 0 and the size. The numeric reads all go through readBytes, and running short sets
// a flag that nothing here clears, so one check after the last read covers them all.
bool CByteCursor::readWholeFile(io::IReadFile* file, std::string& bytes)
{
	if (!file)
		return false;
	const long size = file->getSize();
	if (size < 0 || !file->seek(0))
		return false;
	bytes.resize(size_t(size));
	return size == 0 || file->read(&bytes[0], u32(size)) == s32(size);
}

void CByteCursor::readBytes(void* out, size_t size)
{
	// With two bytes left, a four-byte read copies two, zeroes two and stops at the end.
	const size_t have = size < left() ? size : left();
	std::memcpy(out, Bytes.data() + At, have);
	std::memset(static_cast<u8*>(out) + have, 0, size - have);
	At += have;
	if (have < size)
		RanOut = true;
}

void CByteCursor::skip(size_t size)
{
	if (size > left())
	{
		RanOut = true;
		size = left();
	}
	At += size;
}

void CByteCursor::seek(size_t position)
{
	if (position > Bytes.size())
	{
		RanOut = true;
		position = Bytes.size();
	}
	At = position;
}

s32 CByteCursor::readS32()
{
	u8 b[4];
	readBytes(b, 4);
	return io::readS32LE(b);
}

u16 CByteCursor::readU16()
{
	u8 b[2];
	readBytes(b, 2);
	return io::readU16LE(b);
}

u8 CByteCursor::readU8()
{
	u8 b;
	readBytes(&b, 1);
	return b;
}

f32 CByteCursor::readF32()
{
	u8 b[4];
	readBytes(b, 4);
	return io::readF32LE(b);
}

core::vector2df CByteCursor::readVector2()
{
	// Read into a local first because C++ does not fix the order in which arguments are evaluated.
	const f32 x = readF32();
	return core::vector2df(x, readF32());
}

core::vector3df CByteCursor::readVector3()
{
	const f32 x = readF32();
	const f32 y = readF32();
	return core::vector3df(x, y, readF32());
}

core::stringc CByteCursor::readString()
{
	const size_t start = At;
	const size_t end = Bytes.find('\0', start);
	if (end == std::string::npos)
	{
		At = Bytes.size();
		RanOut = true;
		return core::stringc(Bytes.substr(start).c_str());
	}
	At = end + 1;
	return core::stringc(Bytes.substr(start, end - start).c_str());
}

u32 CByteCursor::boundedCount(s32 count, size_t recordSize)
{
	if (count <= 0)
		return 0;
	// With 100 bytes left and records of 12, a count of 1000 is cut to 8. A record size of zero is
	// counted as one byte, which avoids dividing by zero.
	const size_t fits = recordSize ? left() / recordSize : left();
	if (size_t(count) > fits)
	{
		RanOut = true;
		return u32(fits);
	}
	return u32(count);
}
} // namespace scene
} // namespace zaz
