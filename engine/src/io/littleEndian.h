// Little-endian fields of archive headers and model files, read from bytes one by one whatever the host's order.
#ifndef ZAZ_IO_LITTLE_ENDIAN_H
#define ZAZ_IO_LITTLE_ENDIAN_H

#include "zazTypes.h"

#include <cstring>

namespace zaz
{
namespace io
{
inline u16 readU16LE(const u8* bytes)
{
	return static_cast<u16>(bytes[0] | (bytes[1] << 8));
}

inline u32 readU32LE(const u8* bytes)
{
	return static_cast<u32>(bytes[0]) | (static_cast<u32>(bytes[1]) << 8) | (static_cast<u32>(bytes[2]) << 16) |
	       (static_cast<u32>(bytes[3]) << 24);
}
inline s16 readS16LE(const u8* bytes) { return static_cast<s16>(readU16LE(bytes)); }

inline s32 readS32LE(const u8* bytes) { return static_cast<s32>(readU32LE(bytes)); }

inline u64 readU64LE(const u8* bytes)
{
	return static_cast<u64>(readU32LE(bytes)) | (static_cast<u64>(readU32LE(bytes + 4)) << 32);
}

inline f32 readF32LE(const u8* bytes)
{
	const u32 bits = readU32LE(bytes);
	f32 value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}

inline f64 readF64LE(const u8* bytes)
{
	const u64 bits = readU64LE(bytes);
	f64 value;
	std::memcpy(&value, &bits, sizeof(value));
	return value;
}
} // namespace io
} // namespace zaz

#endif
