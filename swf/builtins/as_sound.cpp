// The Sound object and its natives over the player's sound back end.
#include "builtins/as_sound.h"

#include "avm/as_environment.h"
#include "avm/fn_call.h"
#include "base/log.h"
#include "builtins/builtin_table.h"
#include "display/character.h"
#include "player/character_def.h"
#include "player/player.h"
#include "player/sound_handler.h"
#include "player/sound_sample.h"

namespace swf
{
namespace
{
// A script's Sound is a thin handle: it stores a back-end id, and the natives fetch the back end
// on each call and pass that id on. The id comes either from attachSound, which looks up an
// exported sample, or from loadSound, which opens a file. The m_loaded flag tells the two apart,
// because only a loaded id belongs to the object and may be released by it. Until one of them
// succeeds the id is -1.
const builtin_entry k_members[] = {
	{"attachSound", sound_attach, builtin_entry::HIDDEN},
	{"start", sound_start, builtin_entry::HIDDEN},
	{"stop", sound_stop, builtin_entry::HIDDEN},
	{"setVolume", sound_volume, builtin_entry::HIDDEN},
	{"loadSound", sound_load, builtin_entry::HIDDEN},
	{"position", sound_get_position, builtin_entry::HIDDEN | builtin_entry::GETTER},
};

const int k_max_volume = 100;

//! The Sound of the call and the installed, ready back end; null when either is missing.
sound_handler* handler_for(const fn_call& fn, as_sound** sound)
{
	*sound = cast_to<as_sound>(fn.this_ptr);
	// A non-null result therefore proves that *sound is set too, which is why the natives test
	// only the handler.
	return *sound == nullptr ? nullptr : get_sound_handler();
}
} // namespace

as_sound::as_sound(player* owner, character* target) : as_object(owner), m_target(target)
{
	install_builtins(this, make_builtin_table(k_members), owner);
}

as_sound::~as_sound()
{
	release_loaded();
}

character* as_sound::get_target()
{
	character* target = m_target.get_ptr();
	if (target == nullptr)
		m_target = nullptr;
	return target;
}

void as_sound::release_loaded()
{
	// Neither m_handle nor m_loaded is reset here, so a caller other than the destructor must
	// overwrite both straight afterwards, or a later call would release the same id again.
	sound_handler* handler = get_sound_handler();
	if (m_loaded && m_handle >= 0 && handler != nullptr)
		handler->sound_release(m_handle);
}

void as_sound::attach(int sound_id)
{
	release_loaded();
	m_handle = sound_id;
	m_loaded = false;
}

void as_sound::take_loaded(int sound_id)
{
	release_loaded();
	m_handle = sound_id;
	m_loaded = true;
}

void as_global_sound_ctor(const fn_call& fn)
{
	character* target = nullptr;
	if (fn.nargs >= 1 && fn.env != nullptr)
		target = cast_to<character>(fn.env->find_target(fn.arg(0)));
	fn.set_result(as_value(static_cast<as_object*>(new as_sound(fn.get_player(), target))));
}

void sound_attach(const fn_call& fn)
{
	as_sound* sound = cast_to<as_sound>(fn.this_ptr);
	if (sound == nullptr)
		return;
	if (fn.nargs < 1)
	{
		log_error("attach sound needs one argument\n");
		return;
	}
	// A Sound without a living target searches from the target of the calling environment instead.
	character* place = sound->get_target();
	if (place == nullptr && fn.env != nullptr)
		place = fn.env->get_target();
	if (place == nullptr)
		return;
	character_def* found = place->find_exported_resource(fn.arg(0).to_tu_string());
	// An unknown export name returns before attach, so the sound held so far stays in place.
	if (found == nullptr)
		return;
	const sound_sample* sample = cast_to<sound_sample>(found);
	if (sample == nullptr)
	{
		log_error("sound sample is NULL\n");
		return;
	}
	sound->attach(sample->m_sound_id);
}

void sound_start(const fn_call& fn)
{
	as_sound* sound = nullptr;
	// The first argument, the offset, is not read: start(5, 3) plays with a loop count of 3, and
	// start(5) with 0.
	if (sound_handler* handler = handler_for(fn, &sound))
		handler->sound_play(sound->get_handle(), fn.nargs >= 2 ? fn.arg(1).to_int() : 0);
}

void sound_stop(const fn_call& fn)
{
	as_sound* sound = nullptr;
	if (sound_handler* handler = handler_for(fn, &sound))
		handler->sound_stop(sound->get_handle());
}

void sound_volume(const fn_call& fn)
{
	if (fn.nargs < 1)
	{
		log_error("set volume of sound needs one argument\n");
		return;
	}
	as_sound* sound = nullptr;
	sound_handler* handler = handler_for(fn, &sound);
	const int volume = fn.arg(0).to_int();
	// Both ends are accepted: 0 and 100 are forwarded, while -1 and 101 leave the volume as it
	// was.
	if (handler != nullptr && volume >= 0 && volume <= k_max_volume)
		handler->sound_set_volume(sound->get_handle(), volume);
}

void sound_load(const fn_call& fn)
{
	as_sound* sound = nullptr;
	sound_handler* handler = handler_for(fn, &sound);
	player* owner = fn.get_player();
	if (handler == nullptr || fn.nargs < 2 || owner == nullptr)
		return;
	const int handle = handler->sound_open_url(get_full_url(owner->get_workdir(), fn.arg(0).to_string()).c_str());
	// The old sound is given up only once the new one is open, so a failed load keeps it.
	if (handle >= 0)
		sound->take_loaded(handle);
}

void sound_get_position(const fn_call& fn)
{
	as_sound* sound = nullptr;
	if (sound_handler* handler = handler_for(fn, &sound))
		fn.set_result(as_value(handler->sound_get_position(sound->get_handle())));
}
} // namespace swf
