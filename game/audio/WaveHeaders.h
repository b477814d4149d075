// WaveHeaders: the RIFF WAVE chunk headers the wave decoders read, and where the chunks lie in a file.
#ifndef GAME_AUDIO_WAVE_HEADERS_H
#define GAME_AUDIO_WAVE_HEADERS_H

#include "zazTypes.h"

#include <cstdio>

struct RiffHeader
{
	char chunkId[4] = {};
	zaz::u32 filesize = 0;
	char riffType[4] = {};
};

struct FormatHeader
{
	char chunkId[4] = {};
	zaz::u32 chunkDataSize = 0;
	zaz::u16 compressionCode = 0;
	zaz::u16 numChannels = 0;
	zaz::u32 sampleRate = 0;
	zaz::u32 avgBytesPerSample = 0;
	zaz::u16 blockAlign = 0;
	zaz::u16 significantBitsPerSample = 0;
};

struct FactHeader
{
	char chunkId[4] = {};
	zaz::u32 chunkDataSize = 0;
	zaz::u32 factData = 0; // samples per channel
};

struct DataHeader
{
	char chunkId[4] = {};
	zaz::u32 chunkSize = 0;
};

//! A wave file's chunks found by walking them: "fmt " (at least 16 bytes), an optional "fact" and "data", in any
//! order and with any other chunks between them. The data size is cut to what the file holds.
struct WaveLayout
{
	RiffHeader riff;
	FormatHeader format;
	FactHeader fact;
	DataHeader data;
	long dataOffset = 0;
	bool hasFact = false;

	//! False for a file that is not RIFF WAVE or lacks its format or data chunk.
	bool Read(std::FILE* file);
};

#endif
