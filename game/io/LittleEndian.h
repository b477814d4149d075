// Little-endian decoding and encoding of 16- and 32-bit fields, whatever the host's byte order.
#ifndef GAME_IO_LITTLE_ENDIAN_H
#define GAME_IO_LITTLE_ENDIAN_H

#include "zazTypes.h"

inline zaz::u16 readLE16(const zaz::u8* p)
{
	return zaz::u16(p[0] | (p[1] << 8));
}

inline zaz::u32 readLE32(const zaz::u8* p)
{
	return zaz::u32(p[0]) | (zaz::u32(p[1]) << 8) | (zaz::u32(p[2]) << 16) | (zaz::u32(p[3]) << 24);
}

inline void writeLE32(zaz::u8* p, zaz::u32 value)
{
	for (int i = 0; i < 4; ++i)
		p[i] = zaz::u8(value >> (8 * i));
}

#endif
