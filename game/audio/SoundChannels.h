// SoundChannels: the records of the mixer's music stream and five effect channels, shared with the mixer's
// callbacks, which run on its audio thread.
#ifndef GAME_AUDIO_SOUND_CHANNELS_H
#define GAME_AUDIO_SOUND_CHANNELS_H

#include <SDL_mixer.h>

//! The music stream's record.
struct mChannel
{
	Mix_Music* music = nullptr; // the loaded track; null when none
	int idx = -1;               // sound id (row of the sound table); -1 when free
	bool loop = false;
	bool isPaused = false;
	Mix_Music* finished = nullptr; // a track that ended by itself, released on the main thread
};

//! One effect channel's record.
struct soundChannel
{
	Mix_Chunk* chunk = nullptr; // null when none
	int idx = -1;               // sound id; -1 when free
	bool loop = false;
	bool freeChunk = false; // the chunk was loaded for this play (not a preloaded one) and goes with it
	bool isPaused = false;
	int resId = -1;
	Mix_Chunk* finished = nullptr; // a chunk whose play ended by itself, released on the main thread
};

//! Every record is read and written under the audio lock (AudioLock). The mixer calls channelDone and
//! musicDone with that lock held, from its audio thread or from inside a halt; they only free the record and
//! set a chunk or track that must go aside, because the mixer may not be called back from its callbacks. The
//! main thread releases what was set aside (releaseFinished) before a record is used again.
class SoundChannels
{
public:
	static constexpr int EFFECT_CHANNELS = 5;

	static mChannel musicChannel;
	static soundChannel soundChannels[EFFECT_CHANNELS];

	//! Every record free; installs the callbacks.
	static void reset();

	// Main thread.
	//! Ends the effect channel's play: frees the record, halts the channel, releases a chunk loaded for it.
	static void endEffect(int channel);
	//! The same for the music track.
	static void endMusic();
	//! Releases the chunks and the track that ended by themselves.
	static void releaseFinished();

	// The mixer's callbacks.
	static void channelDone(int channel);
	static void musicDone();
};

#endif
