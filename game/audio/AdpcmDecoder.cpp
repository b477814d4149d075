// AdpcmDecoder: the IMA ADPCM tables and one step of the predictor.
#include "audio/AdpcmDecoder.h"

#include "io/LittleEndian.h"

#include <algorithm>

// Turns 4-bit codes into 16-bit samples by adding scaled steps to the previous sample. Load fills
// a channel's state from its header, and each DecodeNibble call moves that state on, so codes must
// come in stream order with one state per channel.
const int AdpcmDecoder::cAdpcmStepSizeTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Bit 8 is just the sign, so the second half repeats the first.
const int AdpcmDecoder::cAdpcmIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

namespace
{
const int MaxIndex = 88;
}

void AdpcmState::Load(const zaz::u8* bytes)
{
	m_prevSample = static_cast<zaz::s16>(readLE16(bytes));
	m_prevIndex = std::min<zaz::u8>(bytes[2], MaxIndex);
}

zaz::s16 AdpcmDecoder::DecodeNibble(AdpcmState& state, int nibble)
{
	// Clamped again because a state that was never loaded holds index 255.
	const int step = cAdpcmStepSizeTable[std::min<int>(state.m_prevIndex, MaxIndex)];
	// From sample 0 and step 7, code 7 gives 0 + 7 + 3 + 1 = 11, and the index rises by 8.
	int difference = step >> 3;
	if (nibble & 4)
		difference += step;
	if (nibble & 2)
		difference += step >> 1;
	if (nibble & 1)
		difference += step >> 2;
	const int sample = state.m_prevSample + ((nibble & 8) ? -difference : difference);
	state.m_prevSample = static_cast<zaz::s16>(std::clamp(sample, -32768, 32767));
	state.m_prevIndex = static_cast<zaz::u8>(std::clamp(state.m_prevIndex + cAdpcmIndexTable[nibble & 15], 0, MaxIndex));
	return state.m_prevSample;
}
