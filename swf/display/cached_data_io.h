// Little-endian values and coordinate arrays of the shape cache file.
#ifndef SWF_DISPLAY_CACHED_DATA_IO_H
#define SWF_DISPLAY_CACHED_DATA_IO_H

#include "base/array.h"

#include <cstdint>

namespace swf
{
class rt_file;

enum
{
	//! Coordinate arrays longer than this (64 MiB of floats) are taken as damage.
	MAX_CACHED_COORDS = 16 * 1024 * 1024
};

void write_le(rt_file* out, float value);
void write_le(rt_file* out, int32_t value);
void write_le(rt_file* out, int16_t value);
void write_le(rt_file* out, uint8_t value);
// Each reader is false when the file ended or failed before the value.
bool read_le(rt_file* in, float* value);
bool read_le(rt_file* in, int32_t* value);
bool read_le(rt_file* in, int16_t* value);
bool read_le(rt_file* in, uint8_t* value);

//! A 32-bit count of floats, then the floats.
void write_coord_array(rt_file* out, const array<float>& coords);
//! False for a negative, odd or oversized count or a file that ends early. Memory grows only with the
//! floats actually read, so a damaged count cannot allocate more than the file holds.
bool read_coord_array(rt_file* in, array<float>* coords);
} // namespace swf

#endif
