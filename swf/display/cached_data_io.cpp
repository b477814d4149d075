// Little-endian values and coordinate arrays of the shape cache file.
#include "display/cached_data_io.h"

#include "base/rt_file.h"

#include <cstring>

namespace swf
{
namespace
{
// Stores the shape cache's values byte by byte, lowest byte first, so the layout does not depend
// on the host's byte order. The write_le and read_le overloads all go through the two byte helpers
// here, floats as their raw bits. Coordinate arrays put a count before the values and check it on
// reading.
void write_bytes_le(rt_file* out, uint32_t bits, int byte_count)
{
	unsigned char bytes[4];
	for (int i = 0; i < byte_count; ++i)
		bytes[i] = uint8_t(bits >> (8 * i));
	out->write_bytes(bytes, byte_count);
}

bool read_bytes_le(rt_file* in, uint32_t* bits, int byte_count)
{
	unsigned char bytes[4];
	// A short read leaves the output untouched, so the caller's value changes only on success.
	if (in->read_bytes(bytes, byte_count) != byte_count)
		return false;
	*bits = 0;
	for (int i = 0; i < byte_count; ++i)
		*bits |= uint32_t(bytes[i]) << (8 * i);
	return true;
}

enum
{
	COORDS_PER_READ = 4096
};
} // namespace

void write_le(rt_file* out, float value)
{
	uint32_t bits;
	memcpy(&bits, &value, 4);
	write_bytes_le(out, bits, 4);
}

void write_le(rt_file* out, int32_t value)
{
	write_bytes_le(out, uint32_t(value), 4);
}

void write_le(rt_file* out, int16_t value)
{
	write_bytes_le(out, uint16_t(value), 2);
}

void write_le(rt_file* out, uint8_t value)
{
	write_bytes_le(out, value, 1);
}

bool read_le(rt_file* in, float* value)
{
	uint32_t bits;
	if (!read_bytes_le(in, &bits, 4))
		return false;
	memcpy(value, &bits, 4);
	return true;
}

bool read_le(rt_file* in, int32_t* value)
{
	uint32_t bits;
	if (!read_bytes_le(in, &bits, 4))
		return false;
	*value = int32_t(bits);
	return true;
}

bool read_le(rt_file* in, int16_t* value)
{
	// The bytes arrive without sign extension and the casts below restore the sign: FE FF gives
	// 65534, stored as -2.
	uint32_t bits;
	if (!read_bytes_le(in, &bits, 2))
		return false;
	*value = int16_t(uint16_t(bits));
	return true;
}

bool read_le(rt_file* in, uint8_t* value)
{
	uint32_t bits;
	if (!read_bytes_le(in, &bits, 1))
		return false;
	*value = uint8_t(bits);
	return true;
}

void write_coord_array(rt_file* out, const array<float>& coords)
{
	write_le(out, int32_t(coords.size()));
	for (int i = 0; i < coords.size(); ++i)
		write_le(out, coords[i]);
}

bool read_coord_array(rt_file* in, array<float>* coords)
{
	int32_t count;
	if (!read_le(in, &count) || count < 0 || (count & 1) != 0 || count > MAX_CACHED_COORDS)
		return false;
	coords->resize(0);
	while (coords->size() < count)
	{
		// A count of 10000 is read in pieces of 4096, 4096 and 1808.
		int piece = count - coords->size();
		if (piece > COORDS_PER_READ)
			piece = COORDS_PER_READ;
		int start = coords->size();
		coords->resize(start + piece);
		// On failure the array keeps its last, partly read piece, so the caller must discard the
		// contents.
		for (int i = 0; i < piece; ++i)
			if (!read_le(in, &(*coords)[start + i]))
				return false;
	}
	return true;
}
} // namespace swf
