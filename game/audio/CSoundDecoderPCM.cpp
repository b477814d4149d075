// CSoundDecoderPCM: reading whole frames of the data chunk.
#include "audio/CSoundDecoderPCM.h"

#include <algorithm>

// Copies frames straight from the data chunk into the caller's buffer, with m_totalDataBytesRead
// marking how much of the chunk is used. The file and layout are borrowed, and blockAlign must not
// be zero.
CSoundDecoderPCM::CSoundDecoderPCM(std::FILE* file, const WaveLayout& layout) : m_file(file), m_layout(layout)
{
	GoTo(0);
}

int CSoundDecoderPCM::Decode(short* out, int nbSample, bool loop)
{
	const zaz::u32 blockAlign = m_layout.format.blockAlign;
	if (!m_file || !out || nbSample <= 0)
		return 0;
	const zaz::u32 framesLeft = (m_layout.data.chunkSize - m_totalDataBytesRead) / blockAlign;
	const zaz::u32 frames = std::min<zaz::u32>(static_cast<zaz::u32>(nbSample), framesLeft);
	const size_t got = std::fread(out, 1, frames * blockAlign, m_file);
	const int framesRead = static_cast<int>(got / blockAlign);
	m_totalDataBytesRead += static_cast<zaz::u32>(got);
	// Rewinds in the same call that takes the last frame or comes up short, so the next call
	// starts at the beginning.
	if (loop && (static_cast<zaz::u32>(framesRead) == framesLeft || got < frames * blockAlign))
		GoTo(0);
	return framesRead;
}

void CSoundDecoderPCM::GoTo(int)
{
	if (m_file)
		std::fseek(m_file, m_layout.dataOffset, SEEK_SET);
	m_totalDataBytesRead = 0;
}
