// WaveHeaders: walking a RIFF WAVE file's chunks.
#include "audio/WaveHeaders.h"

#include "io/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace
{
const int FormatFieldBytes = 16;

bool readBytes(std::FILE* file, zaz::u8* out, size_t count)
{
	return std::fread(out, 1, count, file) == count;
}
} // namespace

// Intended: wrong result: a chunk before the data or a longer format chunk was read as the data's header, so the wave played as noise.
bool WaveLayout::Read(std::FILE* file)
{
	zaz::u8 bytes[FormatFieldBytes];
	if (!file || std::fseek(file, 0, SEEK_END) != 0)
		return false;
	const long fileSize = std::ftell(file);
	std::rewind(file);
	if (!readBytes(file, bytes, 12) || std::memcmp(bytes, "RIFF", 4) || std::memcmp(bytes + 8, "WAVE", 4))
		return false;
	std::memcpy(riff.chunkId, bytes, 4);
	riff.filesize = readLE32(bytes + 4);
	std::memcpy(riff.riffType, bytes + 8, 4);

	bool hasFormat = false;
	long at = 12;
	while (at + 8 <= fileSize)
	{
		std::fseek(file, at, SEEK_SET);
		if (!readBytes(file, bytes, 8))
			return false;
		const zaz::u32 size = readLE32(bytes + 4);
		const long body = at + 8;
		if (!std::memcmp(bytes, "fmt ", 4) && size >= FormatFieldBytes)
		{
			zaz::u8 f[FormatFieldBytes];
			if (!readBytes(file, f, sizeof(f)))
				return false;
			std::memcpy(format.chunkId, bytes, 4);
			format.chunkDataSize = size;
			format.compressionCode = readLE16(f);
			format.numChannels = readLE16(f + 2);
			format.sampleRate = readLE32(f + 4);
			format.avgBytesPerSample = readLE32(f + 8);
			format.blockAlign = readLE16(f + 12);
			format.significantBitsPerSample = readLE16(f + 14);
			hasFormat = true;
		}
		else if (!std::memcmp(bytes, "fact", 4) && size >= 4)
		{
			zaz::u8 f[4];
			if (!readBytes(file, f, sizeof(f)))
				return false;
			std::memcpy(fact.chunkId, bytes, 4);
			fact.chunkDataSize = size;
			fact.factData = readLE32(f);
			hasFact = true;
		}
		else if (!std::memcmp(bytes, "data", 4))
		{
			std::memcpy(data.chunkId, bytes, 4);
			data.chunkSize = static_cast<zaz::u32>(std::min<long>(size, fileSize - body));
			dataOffset = body;
			return hasFormat;
		}
		// Chunks are padded to an even size.
		at = body + static_cast<long>(size) + (size & 1);
	}
	return false;
}
