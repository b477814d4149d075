// SWF ADPCM decoding.
#include "player/adpcm_decoder.h"

#include "base/stream.h"

namespace swf
{
namespace
{
// Expands bit-packed codes to 16-bit samples by running prediction. decode reads the code size
// once; then, for each block, read_block_header reloads each channel's sample and step index, and
// decode_code moves both by one code at a time. Prediction state therefore carries within a block
// but not across blocks.
const int k_block_samples = 4096;

const int k_step_sizes[89] = {
	7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
	31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
	130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
	544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
	2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
	9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

//! Index moves by code size (2 to 5 bits) and code magnitude.
const int k_index_2[2] = {-1, 2};
const int k_index_3[4] = {-1, -1, 2, 4};
const int k_index_4[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
const int k_index_5[16] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};
const int* const k_index_tables[4] = {k_index_2, k_index_3, k_index_4, k_index_5};

int clamp(int value, int low, int high)
{
	return value < low ? low : value > high ? high : value;
}
} // namespace

void adpcm_decoder::read_block_header(stream* in, channel* channels, int channel_count)
{
	for (int c = 0; c < channel_count; ++c)
	{
		channels[c].sample = in->read_sint(16);
		// Six bits reach at most 63, so the index needs no clamp to stay inside the 89 step sizes.
		channels[c].step_index = static_cast<int>(in->read_uint(6));
	}
}

void adpcm_decoder::decode_code(channel& c, int code, int code_bits)
{
	const int sign = 1 << (code_bits - 1);
	const int magnitude = code & (sign - 1);
	// With 4-bit codes at index 0, code 13 has its sign bit set and magnitude 5: (11 * 7) >> 3 = 9
	// is subtracted, and the index then rises by 4.
	const int delta = ((2 * magnitude + 1) * k_step_sizes[c.step_index]) >> (code_bits - 1);
	c.sample = clamp((code & sign) ? c.sample - delta : c.sample + delta, -32768, 32767);
	c.step_index = clamp(c.step_index + k_index_tables[code_bits - 2][magnitude], 0, 88);
}

void adpcm_decoder::decode(stream* in, int sample_count, bool stereo, int16_t* out)
{
	const int code_bits = static_cast<int>(in->read_uint(2)) + 2;
	const int channel_count = stereo ? 2 : 1;
	channel channels[2];
	int done = 0;
	while (done < sample_count)
	{
		read_block_header(in, channels, channel_count);
		const int block = sample_count - done < k_block_samples ? sample_count - done : k_block_samples;
		for (int c = 0; c < channel_count; ++c)
			*out++ = static_cast<int16_t>(channels[c].sample);
		// Starts at 1 because the header's sample was already written as the block's first; 5000
		// samples take blocks of 4096 and 904, with 4095 and 903 codes per channel.
		for (int i = 1; i < block; ++i)
			for (int c = 0; c < channel_count; ++c)
			{
				decode_code(channels[c], static_cast<int>(in->read_uint(code_bits)), code_bits);
				*out++ = static_cast<int16_t>(channels[c].sample);
			}
		done += block;
	}
}
} // namespace swf
