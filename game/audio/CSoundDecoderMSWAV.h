// CSoundDecoderMSWAV: the RIFF WAVE front end: finds the chunks, then hands every operation to an IMA ADPCM or a
// PCM decoder.
#ifndef GAME_AUDIO_C_SOUND_DECODER_MSWAV_H
#define GAME_AUDIO_C_SOUND_DECODER_MSWAV_H

#include "audio/ISoundDecoder.h"
#include "audio/WaveHeaders.h"

#include <cstdio>
#include <memory>

//! A file that cannot be opened or read as a wave file leaves no inner decoder: IsValid() is false and every
//! operation gives the interface's defaults (Decode 0).
class CSoundDecoderMSWAV : public ISoundDecoder
{
public:
	static constexpr int IMA_ADPCM = 17;
	static constexpr int PCM = 1;

	explicit CSoundDecoderMSWAV(const char* fileName);
	~CSoundDecoderMSWAV() override;

	bool IsValid() const { return decoder != nullptr; }
	int Decode(short* out, int nbSample, bool loop) override { return decoder ? decoder->Decode(out, nbSample, loop) : 0; }
	void GoTo(int sample) override
	{
		if (decoder)
			decoder->GoTo(sample);
	}
	int GetNumSamplesPerDecode(int needed) override { return decoder ? decoder->GetNumSamplesPerDecode(needed) : needed; }
	int GetSamplingRate() override { return decoder ? decoder->GetSamplingRate() : -1; }
	int GetSampleFormat() override { return decoder ? decoder->GetSampleFormat() : -1; }
	int GetChannel() override { return decoder ? decoder->GetChannel() : -1; }
	int GetPCMSize() override { return decoder ? decoder->GetPCMSize() : -1; }
	int GetNbEffectiveSamples() override { return decoder ? decoder->GetNbEffectiveSamples() : -1; }
	int GetTotalSamples() override { return decoder ? decoder->GetTotalSamples() : -1; }
	bool HasMoreData() override { return decoder && decoder->HasMoreData(); }

private:
	std::unique_ptr<ISoundDecoder> decoder;
	std::FILE* m_file = nullptr;
	WaveLayout m_layout;
};

#endif
