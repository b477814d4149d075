// CSound: status changes, fades and volumes.
#include "audio/CSound.h"

#include "audio/ALSourcesPool.h"
#include "audio/SoundManager.h"
#include "core/Application.h"

// Keeps a sound's status, fade clock and volume, and borrows a source handle from the shared pool
// for the object's lifetime. Play and Stop start a fade, _performFade advances it, and
// GetAbsoluteVolume scales the volume by its progress.
ALSourcesPool* CSound::s_pALSourcesPool = nullptr;

namespace
{
const int StopDelayFrames = 3;
}

CSound::CSound(CSoundData* data) : m_data(data)
{
	if (s_pALSourcesPool)
		m_sourceId = s_pALSourcesPool->GetALSource();
}

CSound::~CSound()
{
	if (m_sourceId != 0 && s_pALSourcesPool)
		s_pALSourcesPool->ReleaseALSource(m_sourceId);
}

float CSound::globalVolume()
{
	const SoundManager* manager = Application::GetInstance().m_soundManager;
	return manager ? manager->m_globalVolume : 1.0f;
}

void CSound::SetStatus(int status)
{
	if (status == m_status)
		return;
	m_preStatus = m_status;
	m_status = status;
}

void CSound::Play(bool loop, float volume, int fadeInMs)
{
	// The new loop, volume and fade are dropped, and m_preStatus stays as it was.
	if (m_status == kStopping)
	{
		m_status = kStoppingAndWantToPlayAgain;
		return;
	}
	m_loop = loop;
	m_volume = volume;
	if (fadeInMs > 0)
	{
		m_fadeTimeTotal = fadeInMs;
		m_fadeTimeCurrent = 1;
		m_fading = 1;
	}
	SetStatus(kPlaying);
}

void CSound::Stop(int fadeOutMs)
{
	m_stopDelay = StopDelayFrames;
	if (fadeOutMs > 0)
	{
		// Counts down from the full time: 50 ms into a 200 ms fade-out the factor is 150 / 200 =
		// 0.75.
		m_fadeTimeTotal = m_fadeTimeCurrent = fadeOutMs;
		m_fading = -1;
	}
	else
		SetStatus(kStopping);
}

void CSound::Resume()
{
	SetStatus(kPlaying);
}

void CSound::SetPosition(const zaz::core::vector3df&) {}

void CSound::SetVolume(float volume)
{
	m_volume = volume * globalVolume();
}

void CSound::_performFade(int dt)
{
	if (m_fading == 0)
		return;
	m_fadeTimeCurrent += dt * m_fading;
	if (m_fading > 0 && m_fadeTimeCurrent >= m_fadeTimeTotal)
		m_fading = 0;
	else if (m_fading < 0 && m_fadeTimeCurrent <= 0)
	{
		m_fading = 0;
		// Without a fade time, Stop sets kStopping at once.
		Stop(0);
	}
}

float CSound::GetAbsoluteVolume() const
{
	const float volume = m_volume * globalVolume();
	if (m_fading == 0 || m_fadeTimeTotal <= 0)
		return volume;
	return volume * static_cast<float>(m_fadeTimeCurrent) / static_cast<float>(m_fadeTimeTotal);
}
