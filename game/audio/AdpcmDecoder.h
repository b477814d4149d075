// AdpcmDecoder: IMA ADPCM nibble decoding with the standard step and index tables.
#ifndef GAME_AUDIO_ADPCM_DECODER_H
#define GAME_AUDIO_ADPCM_DECODER_H

#include "zazTypes.h"

//! The predictor of one channel; 4 bytes on disk (sample, index, padding), as block and file headers hold it.
struct AdpcmState
{
	zaz::s16 m_prevSample = -1;
	zaz::u8 m_prevIndex = 255;

	//! From the 4 stored bytes; an index past the table is clamped onto it.
	void Load(const zaz::u8* bytes);
};

class AdpcmDecoder
{
public:
	static const int cAdpcmStepSizeTable[89];
	static const int cAdpcmIndexTable[16];

	//! The next sample of the channel from a 4-bit code.
	static zaz::s16 DecodeNibble(AdpcmState& state, int nibble);
};

#endif
