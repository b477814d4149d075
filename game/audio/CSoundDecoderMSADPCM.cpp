// CSoundDecoderMSADPCM: IMA ADPCM WAVE blocks to interleaved 16-bit samples.
#include "audio/CSoundDecoderMSADPCM.h"

#include <algorithm>

namespace
{
// Turns a WAVE data chunk into samples one block at a time, each block restarting the predictor
// from its own stored state. CanDecode must accept a layout before construction, since the block
// arithmetic divides by values taken from it. Decode counts the chunk bytes it has read to find
// the end, and GoTo resets that count together with the file position.
const int StateBytes = 4;
const int StereoUnitBytes = 8;
const int SamplesPerUnitByte = 2;
} // namespace

bool CSoundDecoderMSADPCM::CanDecode(const WaveLayout& layout)
{
	const int channels = layout.format.numChannels;
	const int blockAlign = layout.format.blockAlign;
	if (channels == 1)
		return blockAlign > StateBytes;
	return channels == 2 && blockAlign > 2 * StateBytes && (blockAlign - 2 * StateBytes) % StereoUnitBytes == 0;
}

// Both the file and the layout are borrowed and must outlive the decoder.
CSoundDecoderMSADPCM::CSoundDecoderMSADPCM(std::FILE* file, const WaveLayout& layout)
    : m_file(file), m_layout(layout), m_readBuffer(layout.format.blockAlign)
{
	const int channels = layout.format.numChannels;
	const int blockAlign = layout.format.blockAlign;
	m_preambleSize = static_cast<zaz::u8>(StateBytes * channels);
	// The extra 1 is the sample held in the state. Mono with 36-byte blocks gives 2 * 32 + 1 = 65;
	// stereo with 72-byte blocks gives 64 + 1 = 65 per channel.
	m_samplesPerBlock = static_cast<zaz::u32>(channels == 1 ? SamplesPerUnitByte * (blockAlign - StateBytes) + 1
	                                                        : (blockAlign - 2 * StateBytes) + 1);
	// Rounded up so that a short last block counts as a full one when there is no fact chunk.
	const zaz::u32 blocks = (layout.data.chunkSize + blockAlign - 1) / blockAlign;
	m_effectiveNbSamples = layout.hasFact ? layout.fact.factData : blocks * m_samplesPerBlock;
	m_pcmSize = m_effectiveNbSamples * 4;
	GoTo(0);
}

int CSoundDecoderMSADPCM::GetNumSamplesPerDecode(int needed)
{
	const int block = static_cast<int>(m_samplesPerBlock);
	// Rounds up to whole blocks: with 65 samples a block, 100 becomes 130.
	return (needed + block - 1) / block * block;
}

int CSoundDecoderMSADPCM::GetTotalSamples()
{
	return static_cast<int>(m_layout.data.chunkSize / m_layout.format.blockAlign * m_samplesPerBlock);
}

int CSoundDecoderMSADPCM::decodeBlock(const zaz::u8* block, int size, short* out)
{
	const bool stereo = m_layout.format.numChannels == 2;
	// A block cut inside its states, or an empty read, yields no frames.
	if (size < m_preambleSize)
		return 0;
	m_stateLeft.Load(block);
	out[0] = m_stateLeft.m_prevSample;
	if (stereo)
	{
		m_stateRight.Load(block + StateBytes);
		out[1] = m_stateRight.m_prevSample;
	}
	int frames = 1;
	const zaz::u8* data = block + m_preambleSize;
	const int dataBytes = size - m_preambleSize;
	if (!stereo)
	{
		for (int i = 0; i < dataBytes; ++i)
		{
			out[frames++] = AdpcmDecoder::DecodeNibble(m_stateLeft, data[i] & 0x0F);
			out[frames++] = AdpcmDecoder::DecodeNibble(m_stateLeft, data[i] >> 4);
		}
		return frames;
	}
	// An incomplete unit at the end of a short block is dropped, because its right half would be
	// missing.
	for (int unit = 0; unit + StereoUnitBytes <= dataBytes; unit += StereoUnitBytes)
	{
		for (int side = 0; side < 2; ++side)
		{
			AdpcmState& state = side == 0 ? m_stateLeft : m_stateRight;
			for (int i = 0; i < StateBytes; ++i)
			{
				const zaz::u8 byte = data[unit + side * StateBytes + i];
				// The low nibble comes first in time. Each side fills its own slots of the same
				// eight frames: with frames at 1, the right side's byte 1 goes to out[7] and
				// out[9].
				out[2 * (frames + 2 * i) + side] = AdpcmDecoder::DecodeNibble(state, byte & 0x0F);
				out[2 * (frames + 2 * i + 1) + side] = AdpcmDecoder::DecodeNibble(state, byte >> 4);
			}
		}
		frames += StereoUnitBytes;
	}
	return frames;
}

int CSoundDecoderMSADPCM::Decode(short* out, int nbSample, bool loop)
{
	const int blockAlign = m_layout.format.blockAlign;
	const int channels = m_layout.format.numChannels;
	if (!m_file || !out || nbSample <= 0)
		return 0;
	int written = 0;
	// The division drops any part block, so a request smaller than one block decodes nothing;
	// GetNumSamplesPerDecode gives a size that fits.
	for (int block = 0; block < nbSample / static_cast<int>(m_samplesPerBlock); ++block)
	{
		const zaz::u32 left = m_layout.data.chunkSize - m_totalDataBytesRead;
		// The limit keeps the read inside the data chunk, away from any chunks that follow it.
		const int want = static_cast<int>(std::min<zaz::u32>(left, static_cast<zaz::u32>(blockAlign)));
		const int got = want > 0 ? static_cast<int>(std::fread(m_readBuffer.data(), 1, want, m_file)) : 0;
		m_totalDataBytesRead += static_cast<zaz::u32>(got);
		written += decodeBlock(m_readBuffer.data(), got, out + written * channels);
		if (got < want || m_totalDataBytesRead >= m_layout.data.chunkSize)
		{
			m_eof = true;
			break;
		}
	}
	if (loop && m_eof)
	{
		// Rewinding also clears m_eof, so a looping sound with data keeps reporting more.
		GoTo(0);
		// The last request of a loop ends where the fact chunk's count ends, not with the last block's padding.
		// Intended: wrong result: data that ended before the fact chunk's count reported samples that were never decoded.
		const int effectiveRest = static_cast<int>(m_effectiveNbSamples % static_cast<zaz::u32>(nbSample));
		// This relies on every request of the pass having the same size: 300 effective samples in
		// requests of 130 leave 40, so a last block of 65 is cut to 40.
		if (effectiveRest != 0)
			written = std::min(written, effectiveRest);
	}
	return written;
}

void CSoundDecoderMSADPCM::GoTo(int)
{
	if (m_file)
		std::fseek(m_file, m_layout.dataOffset, SEEK_SET);
	m_totalDataBytesRead = 0;
	m_eof = m_layout.data.chunkSize == 0;
}
