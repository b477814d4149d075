// SoundManager: background music: shuffled "BGM" tracks, the track paused for a jingle, the win and lose jingles.
#include "audio/AudioLock.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundChannels.h"
#include "audio/SoundManager.h"
#include "core/Application.h"
#include "core/Random.h"
#include "data/FileManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
const int BackgroundTracks = 16;
const char* const FirstTrack = "BGM12.ogg";
} // namespace

// A fresh shuffle of the sixteen tracks by constant name; a constant the map lacks queues -1.
void SoundManager::refillBGMQueue()
{
	std::vector<int> tracks;
	for (int i = 1; i <= BackgroundTracks; ++i)
	{
		// The longest name, "bgm16_ogg", takes 9 characters and a terminator, so it fits the 16
		// bytes.
		char constant[16];
		std::snprintf(constant, sizeof(constant), "bgm%d_ogg", i);
		tracks.push_back(FileManager::GetId(constant));
	}
	while (!tracks.empty())
	{
		// Erasing each pick keeps a track from coming twice within one refill. The last track of
		// one shuffle can still be the first of the next.
		const int pick = Random::GetRandom(0, static_cast<int>(tracks.size()));
		m_bgmQueue.push_back(tracks[pick]);
		tracks.erase(tracks.begin() + pick);
	}
}

void SoundManager::PlayRandomBGM(float volume, bool loop)
{
	Application& app = Application::GetInstance();
	if ((m_flags & k_musicDisabled) || app.GetKestraState())
		return;
	// The refill comes before the checks below, so the queue can be filled by a call that starts
	// nothing.
	if (m_bgmQueue.empty())
		refillBGMQueue();
	if (app.m_bIsInIGM || app.m_bPauseRequested || IsSoundExtPlaying("BGM", 0))
		return;
	if (std::any_of(std::begin(JINGLES), std::end(JINGLES),
	                [this](const char* jingle) { return IsSoundPlaying(FileManager::GetId(jingle), 0); }))
		return;
	// A track paused earlier takes priority over the queue, and this call's volume and loop are
	// not applied to it. The id is copied and the member cleared before Resume, so the next call
	// goes on to the queue.
	if (m_pausedBGMId >= 0)
	{
		const int paused = m_pausedBGMId;
		m_pausedBGMId = -1;
		Resume(paused);
		return;
	}
	// The entry leaves the queue before it is checked, so a -1 costs one call without music and
	// cannot block the tracks behind it.
	int track = m_bgmQueue.front();
	m_bgmQueue.pop_front();
	if (track == -1)
		return;
	// The first background start plays the fixed track in place of the one just popped, which does
	// not return before a later refill.
	if (app.m_bFirstBGM)
	{
		app.m_bFirstBGM = false;
		track = FileManager::GetId(FirstTrack);
	}
	if (!Application::s_gameMusicUsed)
		return;
	playEx(track, nullptr, loop, volume, 0, 1.0f, nullptr);
	if (MusicPlayer* player = musicPlayer())
	{
		player->setMusicTrackIndex(FileManager::s_mgr ? FileManager::s_mgr->_GetCstName(track) : nullptr);
		player->m_isPaused = false;
	}
}

// Returns the resource id, not the row, of the first playing music row whose file name contains
// "BGM" in capitals, or -1 when there is none.
int SoundManager::FindPlayingBGMId()
{
	if (!isInitialized())
		return -1;
	for (int row = 0; row < m_numSounds; ++row)
		if (isMusicRow(row) && std::strstr(fileNameOf(row), "BGM") && IsSoundPlaying(m_soundResIds[row], 0))
			return m_soundResIds[row];
	return -1;
}

void SoundManager::PauseAllBGM(const char* exceptName)
{
	if (isReplayPlaying() || !isInitialized())
		return;
	// A null or empty name gives -1, the value used for no exception.
	const int except = exceptName && *exceptName ? FileManager::GetId(exceptName) : -1;
	for (int row = 0; row < m_numSounds; ++row)
		if (isMusicRow(row) && m_soundResIds[row] != except && IsSoundPlaying(m_soundResIds[row], 0))
			pauseRow(row);
}

// Only the music stream resumes: a jingle paused on an effect channel stays paused.
void SoundManager::ResumeAllBGM(int exceptResId)
{
	if (isReplayPlaying())
		return;
	bool otherMusicRow = false;
	for (int row = 0; row < m_numSounds; ++row)
		otherMusicRow = otherMusicRow || (isMusicRow(row) && m_soundResIds[row] != exceptResId);
	if (isInitialized() && otherMusicRow)
	{
		// Held from the read of the music record to the change of isPaused, so that the two stay
		// one step for other holders of the lock.
		AudioLock lock;
		mChannel& music = SoundChannels::musicChannel;
		if (music.music)
		{
			if (music.isPaused)
				Mix_ResumeMusic();
			music.isPaused = false;
		}
	}
	keepMusicPanelPause();
}

// Ends the win and lose jingles that play on effect channels; the music stream is not touched
// here.
void SoundManager::StopPlayingWinLoseBGM(int exceptResId, int)
{
	if (isReplayPlaying() || !isInitialized())
		return;
	for (int row = 0; row < m_numSounds; ++row)
	{
		const char* name = fileNameOf(row);
		const bool jingle = std::any_of(std::begin(JINGLES), std::end(JINGLES),
		                                [name](const char* j) { return std::strstr(name, j) != nullptr; });
		if (!isMusicRow(row) || m_soundResIds[row] == exceptResId || !jingle || !IsSoundPlaying(m_soundResIds[row], 0))
			continue;
		// The loop runs on after a match because one row can occupy several channels. The lock
		// covers both the idx test and endEffect, so the channel tested is the channel ended.
		for (int channel = 0; channel < EFFECT_CHANNELS; ++channel)
		{
			AudioLock lock;
			if (SoundChannels::soundChannels[channel].idx == row)
				SoundChannels::endEffect(channel);
		}
	}
}
