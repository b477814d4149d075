// Little-endian fields of archive headers, read from bytes one by one whatever the host's order.
#ifndef ZAZ_IO_LITTLE_ENDIAN_H
#define ZAZ_IO_LITTLE_ENDIAN_H

#include "zazTypes.h"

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
} // namespace io
} // namespace zaz

#endif
