// CSoundDecoderMSADPCM: the IMA ADPCM WAVE decoder (compression code 17), mono or stereo, block by block.
#ifndef GAME_AUDIO_C_SOUND_DECODER_MSADPCM_H
#define GAME_AUDIO_C_SOUND_DECODER_MSADPCM_H

#include "audio/AdpcmDecoder.h"
#include "audio/ISoundDecoder.h"
#include "audio/WaveHeaders.h"

#include <vector>

//! A block starts with each channel's 4-byte state, whose sample is the block's first; mono data follows two
//! samples a byte, stereo data in 8-byte units of four left then four right bytes. Output is interleaved and
//! holds every sample of every block (the fact chunk's count may end within the last block).
class CSoundDecoderMSADPCM : public ISoundDecoder
{
public:
	//! Whether the front end's layout is one this decoder can read: one or two channels and blocks longer than
	//! their states (stereo data in whole 8-byte units).
	static bool CanDecode(const WaveLayout& layout);

	//! Reads from `file` (owned by the WAVE front end) over the chunks the front end found.
	CSoundDecoderMSADPCM(std::FILE* file, const WaveLayout& layout);

	//! Whole blocks only: out holds nbSample frames of GetChannel() samples.
	int Decode(short* out, int nbSample, bool loop) override;
	//! Back to the start of the data.
	void GoTo(int sample) override;
	int GetNumSamplesPerDecode(int needed) override;
	int GetSamplingRate() override { return static_cast<int>(m_layout.format.sampleRate); }
	int GetSampleFormat() override { return m_layout.format.significantBitsPerSample; }
	int GetChannel() override { return m_layout.format.numChannels; }
	int GetPCMSize() override { return static_cast<int>(m_pcmSize); }
	int GetNbEffectiveSamples() override { return static_cast<int>(m_effectiveNbSamples); }
	int GetTotalSamples() override;
	bool HasMoreData() override { return !m_eof; }
	int GetSamplesPerBlock() const { return static_cast<int>(m_samplesPerBlock); }

private:
	//! Decodes one block of `size` bytes into out; the frames written.
	int decodeBlock(const zaz::u8* block, int size, short* out);

	AdpcmState m_stateLeft;
	AdpcmState m_stateRight;
	std::FILE* m_file;
	const WaveLayout& m_layout;
	std::vector<zaz::u8> m_readBuffer;
	zaz::u32 m_pcmSize = 0;
	zaz::u32 m_effectiveNbSamples = 0;
	zaz::u32 m_samplesPerBlock = 0;
	zaz::u8 m_preambleSize = 0;
	zaz::u32 m_totalDataBytesRead = 0;
	bool m_eof = false;
};

#endif
