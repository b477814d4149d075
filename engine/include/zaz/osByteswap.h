// Byte-order reversal for the big-endian fields of files.
#ifndef ZAZ_OS_BYTESWAP_H
#define ZAZ_OS_BYTESWAP_H

#include "zazTypes.h"

#include <cstring>

namespace zaz
{
namespace os
{
class Byteswap
{
public:
	static u16 byteswap(u16 num) { return static_cast<u16>((num >> 8) | (num << 8)); }
	static s16 byteswap(s16 num) { return static_cast<s16>(byteswap(static_cast<u16>(num))); }
	static u32 byteswap(u32 num)
	{
		return (num >> 24) | ((num >> 8) & 0x0000FF00u) | ((num << 8) & 0x00FF0000u) | (num << 24);
	}
	static s32 byteswap(s32 num) { return static_cast<s32>(byteswap(static_cast<u32>(num))); }
	//! The float whose bit pattern is num's with its four bytes reversed.
	static f32 byteswap(f32 num)
	{
		u32 bits;
		std::memcpy(&bits, &num, sizeof(bits));
		bits = byteswap(bits);
		f32 swapped;
		std::memcpy(&swapped, &bits, sizeof(swapped));
		return swapped;
	}
};
} // namespace os
} // namespace zaz

#endif
