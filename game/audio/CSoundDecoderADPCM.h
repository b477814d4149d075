// CSoundDecoderADPCM: decoder of ".swav" files: mono IMA ADPCM after a 40-byte header and a 4-byte initial state.
#ifndef GAME_AUDIO_C_SOUND_DECODER_ADPCM_H
#define GAME_AUDIO_C_SOUND_DECODER_ADPCM_H

#include "audio/AdpcmDecoder.h"
#include "audio/ISoundDecoder.h"

#include <cstdio>
#include <memory>
#include <vector>

//! Output is interleaved stereo with both channels equal; the header's fields are not used.
class CSoundDecoderADPCM : public ISoundDecoder
{
public:
	static constexpr long HEADER_BYTES = 40;
	static constexpr int READ_BUFFER_BYTES = 4096;

	//! Opens the file under the application folder; IsOpen tells whether it could.
	explicit CSoundDecoderADPCM(const char* fileName);
	~CSoundDecoderADPCM() override;

	bool IsOpen() const { return m_file != nullptr; }
	//! out holds nbSample stereo frames; decodes up to nbSample samples.
	int Decode(short* out, int nbSample, bool loop) override;
	//! Back to the start of the data, whatever the sample.
	void GoTo(int sample) override;
	//! What Decode writes: two channels of 16-bit samples.
	int GetChannel() override { return 2; }
	int GetSampleFormat() override { return 16; }

private:
	std::unique_ptr<AdpcmState> m_state; // read from the file at the first Decode
	std::FILE* m_file = nullptr;
	std::vector<zaz::u8> m_readBuffer;
};

#endif
