// The Sound object: names one sound of the player's sound back end and forwards start, stop, volume
// and position requests to it. Without a back end only attachSound changes the object.
#ifndef SWF_BUILTINS_AS_SOUND_H
#define SWF_BUILTINS_AS_SOUND_H

#include "avm/as_object.h"
#include "base/weak_ptr.h"

namespace swf
{
class character;
struct fn_call;

class as_sound : public as_object
{
public:
	enum
	{
		k_class_id = AS_SOUND
	};

	//! The target (held weakly, may be null) is where attachSound looks for exported sounds.
	as_sound(player* owner, character* target);
	//! Releases a sound the object loaded itself.
	~as_sound() override;

	bool is(int class_id) const override { return class_id == AS_SOUND || as_object::is(class_id); }

	//! The target while it lives; a dead reference is cleared.
	character* get_target();
	//! A sound of the movie: the back end's id of its samples, never released here.
	void attach(int sound_id);
	//! A sound read from a file: owned, released when replaced or when the object goes.
	void take_loaded(int sound_id);
	int get_handle() const { return m_handle; }

private:
	void release_loaded();

	int m_handle = -1;
	bool m_loaded = false;
	weak_ptr<character> m_target;
};

//! "Sound"([target]): the target when the argument names a display object.
void as_global_sound_ctor(const fn_call& fn);
//! attachSound(export name): the movie's exported sound of that name.
void sound_attach(const fn_call& fn);
//! start([offset, loops]): plays with the loop count (0 without the second argument).
void sound_start(const fn_call& fn);
void sound_stop(const fn_call& fn);
//! setVolume(0..100); other volumes are ignored.
void sound_volume(const fn_call& fn);
//! loadSound(url, streaming): a sound read from the file, relative to the player's working folder.
void sound_load(const fn_call& fn);
//! The "position" getter: the back end's playing position; undefined without a back end.
void sound_get_position(const fn_call& fn);
} // namespace swf

#endif
