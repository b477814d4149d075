// StreamingSound: a sound object streamed from its file, with its buffering and resuming states.
#ifndef GAME_AUDIO_STREAMING_SOUND_H
#define GAME_AUDIO_STREAMING_SOUND_H

#include "audio/CSound.h"

class StreamingSound : public CSound
{
public:
	enum EStreamingFlags
	{
		k_looping = 1,
		k_resuming = 2,
		k_buffering = 4
	};

	explicit StreamingSound(CSoundData* data);
	//! The loop is the stream's own (k_looping), not the base's.
	void Play(bool loop, float volume, int fadeInMs) override;
	//! While playing: a buffering stream resumes over one frame.
	void Update(int dt) override;
	void SaturateBuffersAndFlush() {}
	void _SaturateAndFlushLite() {}

	unsigned char isBGMSound = 0;
	int m_frameCounter = 0;
	int m_streamingFlags = 0;
};

#endif
