// CSoundDecoderADPCM: ".swav" decoding.
#include "audio/CSoundDecoderADPCM.h"

#include "core/AppPath.h"

#include <algorithm>

// Streams the file from disk in pieces of up to READ_BUFFER_BYTES, expanding each byte to two
// samples. The file position and m_state advance together across calls: the state is loaded from
// the bytes after the header, and GoTo resets both.
CSoundDecoderADPCM::CSoundDecoderADPCM(const char* fileName) : m_readBuffer(READ_BUFFER_BYTES)
{
	std::unique_ptr<char[]> path(GetCurrentPath(fileName ? fileName : ""));
	m_file = fileName ? std::fopen(path.get(), "rb") : nullptr;
	if (m_file)
		std::fseek(m_file, HEADER_BYTES, SEEK_SET);
}

CSoundDecoderADPCM::~CSoundDecoderADPCM()
{
	if (m_file)
		std::fclose(m_file);
}

int CSoundDecoderADPCM::Decode(short* out, int nbSample, bool loop)
{
	if (!m_file || !out || nbSample <= 0)
		return 0;
	if (!m_state)
	{
		zaz::u8 stored[4];
		if (std::fread(stored, 1, sizeof(stored), m_file) != sizeof(stored))
			return 0;
		m_state = std::make_unique<AdpcmState>();
		m_state->Load(stored);
	}
	int decoded = 0;
	// A byte holds two samples, so an odd request is rounded down: 101 asks for 50 bytes and gives
	// 100.
	int bytesLeft = nbSample / 2;
	while (bytesLeft > 0)
	{
		const size_t want = static_cast<size_t>(std::min(bytesLeft, READ_BUFFER_BYTES));
		const size_t got = std::fread(m_readBuffer.data(), 1, want, m_file);
		for (size_t i = 0; i < got; ++i)
			for (const int nibble : {m_readBuffer[i] & 0x0F, m_readBuffer[i] >> 4})
			{
				const short sample = AdpcmDecoder::DecodeNibble(*m_state, nibble);
				out[2 * decoded] = out[2 * decoded + 1] = sample;
				++decoded;
			}
		bytesLeft -= static_cast<int>(got);
		if (got < want)
			break;
	}
	if (loop && decoded < nbSample)
		GoTo(0);
	return decoded;
}

void CSoundDecoderADPCM::GoTo(int)
{
	if (m_file)
		std::fseek(m_file, HEADER_BYTES, SEEK_SET);
	// Dropping the state makes the next Decode reload it from the bytes the seek has just returned
	// to.
	m_state.reset();
}
