// StreamingSound: play and the per-frame buffering states.
#include "audio/StreamingSound.h"

StreamingSound::StreamingSound(CSoundData* data) : CSound(data)
{
	SetStatus(kStopped);
}

void StreamingSound::Play(bool loop, float volume, int fadeInMs)
{
	if (m_status == kStopping)
	{
		m_status = kStoppingAndWantToPlayAgain;
		return;
	}
	// The base is told not to loop; m_loop and k_looping are set after its call and carry the
	// stream's own choice.
	CSound::Play(false, volume, fadeInMs);
	m_loop = loop;
	if (loop)
		m_streamingFlags |= k_looping;
	else
		m_streamingFlags &= ~k_looping;
}

void StreamingSound::Update(int)
{
	if (m_status != kPlaying)
		return;
	if (m_streamingFlags & k_buffering)
	{
		// One update turns buffering into resuming with a count of 1; the next lowers it to 0 and
		// clears the flag.
		m_frameCounter = 1;
		m_streamingFlags = (m_streamingFlags & ~k_buffering) | k_resuming;
	}
	else if (m_streamingFlags & k_resuming)
	{
		if (--m_frameCounter <= 0)
			m_streamingFlags &= ~k_resuming;
	}
}
