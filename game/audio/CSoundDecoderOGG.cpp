// CSoundDecoderOGG: the raw file, handed out piece by piece.
#include "audio/CSoundDecoderOGG.h"

#include "io/FileStream.h"

#include <algorithm>
#include <cstring>
#include <memory>

CSoundDecoderOGG::CSoundDecoderOGG(const char* fileName)
{
	int size = 0;
	std::unique_ptr<char[]> data(fileName ? FileStream::Load(fileName, &size, false) : nullptr);
	if (!data)
		return;
	m_filedata.assign(data.get(), data.get() + size);
	m_filelength = size;
}

// Intended: crash: the whole file was copied into the caller's buffer whatever its room; it now goes out in requested
// pieces, counted in frames, from where the last one ended.
int CSoundDecoderOGG::Decode(short* out, int nbSample, bool loop)
{
	if (!out || nbSample <= 0)
		return 0;
	const long room = static_cast<long>(nbSample) * FRAME_BYTES;
	const int bytes = static_cast<int>(std::min<long>(room, m_filelength - m_position)) / FRAME_BYTES * FRAME_BYTES;
	if (bytes > 0)
		std::memcpy(out, m_filedata.data() + m_position, bytes);
	m_position += bytes;
	if (loop && m_filelength - m_position < FRAME_BYTES)
		GoTo(0);
	return bytes / FRAME_BYTES;
}
