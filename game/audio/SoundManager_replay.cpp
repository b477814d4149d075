// SoundManager: the sound commands of each replay frame: recording them and performing them on playback.
#include "audio/AudioLock.h"
#include "audio/SoundChannels.h"
#include "audio/SoundManager.h"
#include "core/Application.h"
#include "io/BufferStream.h"
#include "replay/ReplayManager.h"

#include <algorithm>
#include <cstring>

namespace
{
const int SoundIdBits = 0x0FFF;
const int CommandShift = 12;
const int VolumeBits = 0x7F;
const int LoopBit = 0x80;
const float VolumeScale = 127.0f;
} // namespace

void SoundManager::SReplayData::ToBytes(zaz::u8* out) const
{
	const int unit = (soundId & SoundIdBits) | (audioCmd << CommandShift);
	out[0] = static_cast<zaz::u8>(fadeTime);
	out[1] = static_cast<zaz::u8>(fadeTime >> 8);
	out[2] = static_cast<zaz::u8>(unit);
	out[3] = static_cast<zaz::u8>(unit >> 8);
	out[4] = static_cast<zaz::u8>((volume & VolumeBits) | (loop ? LoopBit : 0));
	out[5] = 0;
}

void SoundManager::SReplayData::FromBytes(const zaz::u8* in)
{
	const int unit = in[2] | (in[3] << 8);
	fadeTime = static_cast<zaz::u16>(in[0] | (in[1] << 8));
	soundId = static_cast<zaz::u16>(unit & SoundIdBits);
	audioCmd = static_cast<zaz::u8>(unit >> CommandShift);
	volume = static_cast<zaz::u8>(in[4] & VolumeBits);
	loop = (in[4] & LoopBit) != 0;
}

// The replay manager is paused while the command runs, so that the manager's replay gate lets it through and
// nothing it does is recorded. A command naming a row the table does not have (a replay of other data) is
// skipped.
void SoundManager::SReplayData::Execute(SoundManager& manager) const
{
	ReplayManager* replay = replayManager();
	// Intended: crash: a command naming a row past the table read a resource id from outside it.
	if (!replay || audioCmd == NONE || !manager.isRow(soundId))
		return;
	replay->Pause();
	const int resId = manager.m_soundResIds[soundId];
	if (replay->m_playbackRate > 0.0f)
	{
		switch (audioCmd)
		{
		case PLAY:
		case PLAYING:
			if (!(std::strstr(manager.fileNameOf(soundId), "BGM") && manager.IsSoundExtPlaying("BGM", 0)))
				manager.playEx(resId, nullptr, loop, 1.0f, fadeTime, 1.0f, nullptr);
			break;
		case PAUSE:
			manager.Pause(resId);
			break;
		case PAUSEALL:
			manager.PauseAllSounds("");
			break;
		case RESUME:
			manager.Resume(resId);
			break;
		case RESUMEALL:
			manager.ResumeAllSounds(-1);
			break;
		case STOP:
			manager.stop(resId, fadeTime);
			break;
		case STOPALL:
			manager.stopAllSounds(fadeTime, true);
			break;
		default:
			break;
		}
	}
	replay->Resume();
}

void SoundManager::AddReplayCmd(SReplayData::EReplayAudioCmd cmd, int soundId, bool loop, float volume, int fadeTime)
{
	const ReplayManager* replay = replayManager();
	if (!replay || !isRow(soundId))
		return;
	if (replay->m_state == ReplayManager::PAUSE)
	{
		m_bAddReplayCmd[soundId] = false;
		return;
	}
	if (replay->m_state != ReplayManager::RECORD || m_nbPendingReplayCmds >= MAX_REPLAY_CMDS)
		return;
	const SReplayData* pending = m_replayData;
	if (std::any_of(pending, pending + m_nbPendingReplayCmds,
	                [cmd, soundId](const SReplayData& c) { return c.audioCmd == cmd && c.soundId == soundId; }))
		return;
	SReplayData& record = m_replayData[m_nbPendingReplayCmds++];
	record.audioCmd = static_cast<zaz::u8>(cmd);
	record.soundId = static_cast<zaz::u16>(soundId & SoundIdBits);
	record.loop = loop;
	record.volume = static_cast<zaz::u8>(std::clamp(static_cast<int>(volume * VolumeScale), 0, VolumeBits));
	record.fadeTime = static_cast<zaz::u16>(fadeTime);
	m_bAddReplayCmd[soundId] = true;
}

void SoundManager::ClearReplayCmds()
{
	m_nbPendingReplayCmds = 0;
	std::fill(std::begin(m_replayData), std::end(m_replayData), SReplayData());
}

void SoundManager::InitReplayable()
{
	IReplayable::InitReplayable();
	m_bCmdBased = true;
}

// The background track that plays gets a PLAYING command in every frame, so that playback from any position
// starts it again; it carries the track's own loop flag.
void SoundManager::update(double)
{
	SoundChannels::releaseFinished();
	if (!isInitialized())
		return;
	const ReplayManager* replay = replayManager();
	if (replay && replay->m_state == ReplayManager::RECORD)
		ClearReplayCmds();
	int track;
	bool loop;
	{
		AudioLock lock;
		track = SoundChannels::musicChannel.idx;
		loop = SoundChannels::musicChannel.loop;
	}
	// Intended: wrong result: only the music record's own row is recorded as playing, not every flagged row, which would restart sounds that were never playing.
	if (isRow(track) && m_bAddReplayCmd[track])
		AddReplayCmd(SReplayData::PLAYING, track, loop, m_musicVolume, 0);
	m_numSoundsPlaying = 0;
}

void SoundManager::UpdateRecordReplay(BufferStream& frame)
{
	zaz::u8 bytes[MAX_REPLAY_CMDS * SReplayData::BYTES];
	for (int i = 0; i < MAX_REPLAY_CMDS; ++i)
		m_replayData[i].ToBytes(bytes + i * SReplayData::BYTES);
	frame.Write(bytes, sizeof(bytes));
}

void SoundManager::UpdatePlaybackReplay(BufferStream& frame)
{
	zaz::u8 bytes[MAX_REPLAY_CMDS * SReplayData::BYTES] = {};
	frame.Read(bytes, sizeof(bytes));
	for (int i = 0; i < MAX_REPLAY_CMDS; ++i)
		m_replayData[i].FromBytes(bytes + i * SReplayData::BYTES);
	for (const SReplayData& command : m_replayData)
		command.Execute(*this);
}
