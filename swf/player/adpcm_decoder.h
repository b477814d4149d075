// The SWF ADPCM decoder: 2- to 5-bit codes in blocks of 4096 samples per channel to signed 16-bit samples.
#ifndef SWF_PLAYER_ADPCM_DECODER_H
#define SWF_PLAYER_ADPCM_DECODER_H

#include <cstdint>

namespace swf
{
class stream;

class adpcm_decoder
{
public:
	//! Reads the code size and the blocks of sample_count samples per channel from the stream into out
	//! (sample_count values, or 2 x sample_count interleaved left, right when stereo).
	static void decode(stream* in, int sample_count, bool stereo, int16_t* out);

private:
	struct channel
	{
		int sample = 0;
		int step_index = 0;
	};

	static void read_block_header(stream* in, channel* channels, int channel_count);
	static void decode_code(channel& c, int code, int code_bits);
};
} // namespace swf

#endif
