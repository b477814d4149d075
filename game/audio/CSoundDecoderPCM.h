// CSoundDecoderPCM: the PCM WAVE decoder: the data chunk's frames copied as they are.
#ifndef GAME_AUDIO_C_SOUND_DECODER_PCM_H
#define GAME_AUDIO_C_SOUND_DECODER_PCM_H

#include "audio/ISoundDecoder.h"
#include "audio/WaveHeaders.h"

class CSoundDecoderPCM : public ISoundDecoder
{
public:
	//! Reads from `file` (owned by the WAVE front end) over the chunks the front end found.
	CSoundDecoderPCM(std::FILE* file, const WaveLayout& layout);

	//! out takes nbSample x blockAlign bytes; only whole frames are read.
	int Decode(short* out, int nbSample, bool loop) override;
	void GoTo(int sample) override;
	int GetSamplingRate() override { return static_cast<int>(m_layout.format.sampleRate); }
	int GetSampleFormat() override { return m_layout.format.significantBitsPerSample; }
	int GetChannel() override { return m_layout.format.numChannels; }
	int GetPCMSize() override { return static_cast<int>(m_layout.data.chunkSize); }
	int GetNbEffectiveSamples() override { return frames(); }
	int GetTotalSamples() override { return frames(); }
	bool HasMoreData() override { return m_totalDataBytesRead < m_layout.data.chunkSize; }

private:
	int frames() const { return static_cast<int>(m_layout.data.chunkSize / m_layout.format.blockAlign); }

	std::FILE* m_file;
	const WaveLayout& m_layout;
	zaz::u32 m_totalDataBytesRead = 0;
};

#endif
