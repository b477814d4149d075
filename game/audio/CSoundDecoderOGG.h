// CSoundDecoderOGG: the placeholder for Ogg files: it hands out the file's raw bytes and decodes nothing.
#ifndef GAME_AUDIO_C_SOUND_DECODER_OGG_H
#define GAME_AUDIO_C_SOUND_DECODER_OGG_H

#include "audio/ISoundDecoder.h"

#include <vector>

class CSoundDecoderOGG : public ISoundDecoder
{
public:
	static constexpr int FRAME_BYTES = 4; // two 16-bit channels

	explicit CSoundDecoderOGG(const char* fileName);

	//! Copies the next raw bytes of the file, at most nbSample frames of them; the frames copied.
	int Decode(short* out, int nbSample, bool loop) override;
	void GoTo(int) override { m_position = 0; }
	int GetChannel() override { return channels; }
	int GetPCMSize() override { return m_filelength; }

private:
	std::vector<char> m_filedata;
	int m_filelength = 0;
	int channels = 2;
	int m_position = 0;
};

#endif
