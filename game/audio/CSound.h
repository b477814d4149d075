// CSound: a sound object of the object-based playback layer: status, fades and volume, and a pooled source handle.
#ifndef GAME_AUDIO_C_SOUND_H
#define GAME_AUDIO_C_SOUND_H

#include "vector3d.h"

class ALSourcesPool;
class CSoundData;

//! On this platform the layer keeps only its bookkeeping; nothing it would hand to an audio library is made.
class CSound
{
public:
	enum EStatus
	{
		kPlaying = 0,
		kPaused = 1,
		kStopping = 2,
		kStoppingAndWantToPlayAgain = 3,
		kStopped = 4
	};

	//! Takes a source handle from s_pALSourcesPool (0 when none is free or there is no pool).
	explicit CSound(CSoundData* data);
	//! Gives the handle back.
	virtual ~CSound();
	CSound(const CSound&) = delete;
	CSound& operator=(const CSound&) = delete;

	//! Played while stopping, the sound only notes that it wants to play again.
	virtual void Play(bool loop, float volume, int fadeInMs);
	//! With a fade-out the status changes when the fade ends.
	virtual void Stop(int fadeOutMs);
	virtual void Pause() {}
	virtual void Resume();
	virtual void SetPosition(const zaz::core::vector3df& position);
	virtual void Update(int) {}
	virtual void SetVolume(float volume);
	virtual void SetPitch(float) {}

	int GetStatus() const { return m_status; }
	void SetStatus(int status);
	//! Moves the fade clock by dt milliseconds; a fade-out that reaches 0 stops the sound.
	void _performFade(int dt);
	//! The volume with the fade applied.
	float GetAbsoluteVolume() const;
	void QueueStreamBuffer() {}
	void InitALSource() {}
	int GetProcessedBuffer() const { return 0; }
	int GetOpenALStatus() const { return 0; }

	static void InitStaticParameters(ALSourcesPool* pool) { s_pALSourcesPool = pool; }
	static ALSourcesPool* s_pALSourcesPool;

	CSoundData* m_data;
	bool m_loop = false;
	float m_volume = 0.0f;
	int m_status = kStopped;
	int m_preStatus = kStopped;
	unsigned m_sourceId = 0;
	int m_stopDelay = 0;
	int m_fading = 0; // 1 fading in, -1 fading out
	int m_fadeTimeCurrent = 0;
	int m_fadeTimeTotal = 0;
	void (*m_soundEndCallback)() = nullptr;

private:
	//! The sound manager's global factor (1 without a manager).
	static float globalVolume();
};

#endif
