// SoundChannels: channel records, the mixer's end-of-play callbacks and the main thread's stop and release.
#include "audio/SoundChannels.h"

#include "audio/AudioLock.h"

// Keeps one record for the music stream and one for each effect channel in step with the mixer.
// The main thread ends plays and frees their data, while the mixer's callbacks only mark a record
// free and park its data in `finished`. releaseFinished must run before a record is used again, or
// the next natural end would overwrite the parked pointer and leak its data.
mChannel SoundChannels::musicChannel;
soundChannel SoundChannels::soundChannels[EFFECT_CHANNELS];

void SoundChannels::reset()
{
	AudioLock lock;
	musicChannel = mChannel();
	for (soundChannel& channel : soundChannels)
		channel = soundChannel();
	Mix_ChannelFinished(channelDone);
	Mix_HookMusicFinished(musicDone);
}

// The record is freed before the halt, so the callback the halt makes finds nothing to do.
void SoundChannels::endEffect(int channel)
{
	AudioLock lock;
	soundChannel& record = soundChannels[channel];
	if (record.idx == -1 || !record.chunk)
		return;
	Mix_Chunk* chunk = record.chunk;
	// Copied before the record is cleared; a preloaded chunk has freeChunk false and survives for
	// later plays.
	const bool release = record.freeChunk;
	record.idx = -1;
	record.isPaused = false;
	record.chunk = nullptr;
	Mix_HaltChannel(channel);
	if (release)
		Mix_FreeChunk(chunk);
}

void SoundChannels::endMusic()
{
	AudioLock lock;
	if (musicChannel.idx == -1 || !musicChannel.music)
		return;
	Mix_Music* music = musicChannel.music;
	musicChannel.idx = -1;
	musicChannel.isPaused = false;
	musicChannel.music = nullptr;
	Mix_HaltMusic();
	Mix_FreeMusic(music);
}

void SoundChannels::releaseFinished()
{
	AudioLock lock;
	for (soundChannel& record : soundChannels)
	{
		if (record.finished)
			Mix_FreeChunk(record.finished);
		record.finished = nullptr;
	}
	if (musicChannel.finished)
		Mix_FreeMusic(musicChannel.finished);
	musicChannel.finished = nullptr;
}

void SoundChannels::channelDone(int channel)
{
	if (channel < 0 || channel >= EFFECT_CHANNELS)
		return;
	soundChannel& record = soundChannels[channel];
	if (record.idx == -1 || !record.chunk)
		return;
	record.idx = -1;
	record.isPaused = false;
	// A preloaded chunk is not parked, since it stays in its preload slot.
	if (record.freeChunk)
		record.finished = record.chunk;
	record.chunk = nullptr;
}

void SoundChannels::musicDone()
{
	if (musicChannel.idx == -1 || !musicChannel.music)
		return;
	musicChannel.idx = -1;
	musicChannel.isPaused = false;
	musicChannel.finished = musicChannel.music;
	musicChannel.music = nullptr;
}
