// Byte-oriented run-length coding: packets of literal bytes and runs of one repeated byte.
#ifndef ZAZ_RLE_H
#define ZAZ_RLE_H

#include "zazTypes.h"

namespace zaz
{
namespace core
{
//! Packed format: a header byte h, then
//!   h 0x00..0x7F: a literal packet, h + 1 bytes that follow as they are;
//!   h 0x80..0xFF: a run, one value byte repeated (h & 0x7F) + 1 times.
//! The encoder writes runs of 3 to 128 equal bytes and literal packets of 1 to 128 bytes; the
//! decoder also takes runs of 1 and 2. Both keep their state per call, so calls may overlap.

//! Expands in into out. Returns the full length that in describes, even when it exceeds out_size;
//! only the first out_size bytes are stored. A caller checks the result against the size it
//! expects: a truncated input gives less. A run header without its value byte expands to nothing.
s32 rle_decode(const u8* in, s32 in_size, u8* out, s32 out_size);

//! Packs in into out. Returns the length of the whole packed stream; when that exceeds out_size
//! only its first out_size bytes are stored, so a result above out_size says the output was cut.
s32 rle_encode(const u8* in, s32 in_size, u8* out, s32 out_size);
} // namespace core
} // namespace zaz

#endif
