// Fixed-width types of the engine: every value that crosses a file or the network uses these.
#ifndef ZAZ_TYPES_H
#define ZAZ_TYPES_H

#include <cstdint>

namespace zaz
{
typedef uint8_t u8;
typedef int8_t s8;
// The 8-bit character type is signed (the build passes -fsigned-char): bytes from 0x80 compare below ASCII.
typedef char c8;
typedef uint16_t u16;
typedef int16_t s16;
typedef uint32_t u32;
typedef int32_t s32;
typedef uint64_t u64;
typedef int64_t s64;
typedef float f32;
typedef double f64;

static_assert(sizeof(wchar_t) == 4, "wide characters are 32 bits");
static_assert(static_cast<c8>(0x80) < 0, "c8 must be signed");
} // namespace zaz

#endif
