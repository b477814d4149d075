// The MovieClipLoader's queue of loads and its events, and the NetConnection and NetStream stand-ins.
#include "builtins/as_mcloader.h"

#include "avm/as_environment.h"
#include "avm/event_id.h"
#include "avm/fn_call.h"
#include "builtins/builtin_table.h"
#include "display/sprite_instance.h"
#include "player/movie_def_impl.h"
#include "player/player.h"
#include "player/root.h"

namespace swf
{
namespace
{
const builtin_entry k_methods[] = {
	{"addListener", as_mcloader_addlistener, builtin_entry::HIDDEN},
	{"removeListener", as_mcloader_removelistener, builtin_entry::HIDDEN},
	{"loadClip", as_mcloader_loadclip, builtin_entry::HIDDEN},
	{"unloadClip", as_mcloader_unloadclip, builtin_entry::HIDDEN},
	{"getProgress", as_mcloader_getprogress, builtin_entry::HIDDEN},
};

as_value clip_value(character* clip)
{
	return as_value(static_cast<as_object*>(clip));
}
} // namespace

as_mcloader::as_mcloader(player* owner) : as_object(owner)
{
	install_builtins(this, make_builtin_table(k_methods), owner);
}

as_mcloader::~as_mcloader() {}

void as_mcloader::notify(int event, const array<as_value>& args)
{
	m_listeners.notify(event_id(event_id::id_code(event), 0, &args));
}

bool as_mcloader::load_clip(const char* url, const as_value& target, const fn_call& fn)
{
	player* owner = fn.get_player();
	array<as_value> args;
	args.push_back(as_value());
	smart_ptr<movie_def_impl> def;
	if (owner != nullptr)
		def = owner->create_movie(get_full_url(owner->get_workdir(), url).c_str());
	if (def == nullptr)
	{
		args.push_back(as_value("URLNotFound"));
		notify(event_id::LOAD_ERROR, args);
		return false;
	}
	loadable_movie load;
	load.m_def = def;
	if (fn.env != nullptr)
		load.m_target = cast_to<character>(fn.env->find_target(target));
	m_queue.push_back(load);
	notify(event_id::LOAD_START, args);
	return true;
}

void as_mcloader::advance(float /*delta_seconds*/)
{
	const call_hold hold(this); // a listener may drop the last other reference to the loader
	if (m_queue.empty())
	{
		if (root* r = get_root())
			r->get_advance_listener().remove(this);
		return;
	}
	// Intended: unsafe input: a load that a listener starts during the walk waits for the next advance, as handled in the same walk a listener that loads again on every completion never let the frame end.
	// The listeners run between the steps: a loadClip they call queues behind this pass's loads instead
	// of growing the queue under the walk.
	const array<loadable_movie> walked = m_queue;
	m_queue.resize(0);
	array<loadable_movie> kept;
	for (int i = 0; i < walked.size(); ++i)
	{
		loadable_movie load = walked[i];
		if (!advance_load(&load))
			kept.push_back(load);
	}
	for (int i = 0; i < m_queue.size(); ++i)
		kept.push_back(m_queue[i]);
	m_queue = kept;
}

bool as_mcloader::advance_load(loadable_movie* load)
{
	const bool making_clip = load->m_def->get_loading_frame() > 0 && !load->m_clip_made;
	if (making_clip)
	{
		load->m_clip_made = true;
		if (character* target = load->m_target.get_ptr())
			load->m_clip = target->replace_me(load->m_def.get_ptr());
		load->m_target = nullptr;
	}
	// Intended: wrong result: the events of the advance that makes the clip name it, as onLoadInit and the events after it were given null for a clip that existed.
	// Every event names the clip made from the movie (null until it is made, or when its target died).
	array<as_value> args;
	args.push_back(clip_value(load->m_clip.get_ptr()));
	if (making_clip)
		notify(event_id::LOAD_INIT, args);
	args.push_back(as_value(load->m_def->get_loaded_bytes()));
	args.push_back(as_value(load->m_def->get_file_bytes()));
	notify(event_id::LOAD_PROGRESS, args);
	if (load->m_def->get_loaded_bytes() < load->m_def->get_file_bytes())
		return false;
	notify(event_id::LOAD_COMPLETE, args);
	return true;
}

void as_global_mcloader_ctor(const fn_call& fn)
{
	fn.set_result(as_value(static_cast<as_object*>(new as_mcloader(fn.get_player()))));
}

void as_mcloader_addlistener(const fn_call& fn)
{
	fn.set_result(as_value(false));
	as_mcloader* loader = cast_to<as_mcloader>(fn.this_ptr);
	if (loader == nullptr || fn.nargs != 1)
		return;
	loader->add_listener(fn.arg(0).to_object());
	if (root* r = fn.get_root())
		r->get_advance_listener().add(loader);
	fn.set_result(as_value(true));
}

void as_mcloader_removelistener(const fn_call& fn)
{
	fn.set_result(as_value(false));
	as_mcloader* loader = cast_to<as_mcloader>(fn.this_ptr);
	if (loader == nullptr || fn.nargs != 1)
		return;
	loader->remove_listener(fn.arg(0).to_object());
	fn.set_result(as_value(true));
}

void as_mcloader_loadclip(const fn_call& fn)
{
	fn.set_result(as_value(false));
	as_mcloader* loader = cast_to<as_mcloader>(fn.this_ptr);
	if (loader == nullptr || fn.nargs != 2)
		return;
	const smart_ptr<as_mcloader> hold(loader); // a listener may drop the last other reference
	fn.set_result(as_value(loader->load_clip(fn.arg(0).to_string(), fn.arg(1), fn)));
}

void as_mcloader_unloadclip(const fn_call& fn)
{
	fn.set_result(as_value(false));
	if (fn.nargs != 1 || fn.env == nullptr)
		return;
	fn.env->load_file("", fn.arg(0));
	fn.set_result(as_value(true));
}

void as_mcloader_getprogress(const fn_call& fn)
{
	fn.set_result(as_value(static_cast<as_object*>(nullptr)));
	sprite_instance* clip = fn.nargs == 1 ? cast_to<sprite_instance>(fn.arg(0).to_object()) : nullptr;
	if (clip == nullptr)
		return;
	const smart_ptr<as_object> progress = new as_object(fn.get_player());
	progress->set_member("bytesLoaded", as_value(clip->get_loaded_bytes()));
	progress->set_member("bytesTotal", as_value(clip->get_file_bytes()));
	fn.set_result(as_value(progress.get_ptr()));
}
} // namespace swf
