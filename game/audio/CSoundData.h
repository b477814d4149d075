// CSoundData: the descriptor of a sound's data for the object-based playback layer.
#ifndef GAME_AUDIO_C_SOUND_DATA_H
#define GAME_AUDIO_C_SOUND_DATA_H

//! Keeps the type bits and the resource id; on this platform no audio-library buffer is made for it.
class CSoundData
{
public:
	CSoundData(int type, int resId, const char* name);
	virtual ~CSoundData() = default;

	void loadSoundChunk() {}
	void loadSoundMusic() {}
	void UploadBufferData() {}

	int m_type;
	int m_resId;
	int m_rate = 0;
	int m_channel = 0;
	unsigned char* m_buffer = nullptr;
	int m_bufferSize = 0;
	unsigned m_bufferIds[4] = {};
	int m_bufferCount = 0;
};

#endif
