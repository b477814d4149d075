// The sound back end the player hands its audio to; this system installs none, so Flash content is silent.
#ifndef SWF_PLAYER_SOUND_HANDLER_H
#define SWF_PLAYER_SOUND_HANDLER_H

namespace swf
{
class sound_handler
{
public:
	//! Format codes as stored in SWF, except 7: signed 16-bit samples in machine order, interleaved
	//! left, right when stereo.
	enum format_type
	{
		FORMAT_RAW = 0,
		FORMAT_ADPCM = 1,
		FORMAT_MP3 = 2,
		FORMAT_UNCOMPRESSED = 3,
		FORMAT_NATIVE16 = 7
	};

	virtual ~sound_handler() {}

	//! A new sound over a copy of the data (which may be null); its id.
	virtual int sound_create(const void* data, int data_bytes, int sample_count, int format, int sample_rate,
	                         bool stereo) = 0;
	virtual void sound_append(int sound_id, const void* data, int data_bytes) = 0;
	virtual void sound_play(int sound_id, int loop_count) = 0;
	virtual void sound_stop(int sound_id) = 0;
	virtual void sound_release(int sound_id) = 0;
	//! Whether the back end can be used now.
	virtual bool sound_ready() = 0;
	// What scripts' Sound objects ask; a back end that plays only the movies' own sounds keeps these.
	//! A sound read from a file; its id, or a negative value when it cannot be read.
	virtual int sound_open_url(const char* /*url*/) { return -1; }
	//! Volume 0 (silent) to 100 (full).
	virtual void sound_set_volume(int /*sound_id*/, int /*volume*/) {}
	//! The playing position of the sound, in the back end's unit.
	virtual int sound_get_position(int /*sound_id*/) { return 0; }
	//! Stops every sound now playing (the StopSounds action).
	virtual void stop_all_sounds() {}
};

//! Installs the back end (null removes it); not owned.
void set_sound_handler(sound_handler* handler);
//! The installed back end when it is ready, else null.
sound_handler* get_sound_handler();
//! The installed back end, ready or not.
sound_handler* get_installed_sound_handler();
//! Hz of a 2-bit SWF rate code: 5512, 11025, 22050, 44100.
int get_sample_rate(int code);
} // namespace swf

#endif
