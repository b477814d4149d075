// The MovieClipLoader: loads movie files into clips and reports each load to its listeners.
#ifndef SWF_BUILTINS_AS_MCLOADER_H
#define SWF_BUILTINS_AS_MCLOADER_H

#include "avm/as_object.h"
#include "avm/listener.h"
#include "base/array.h"
#include "base/smart_ptr.h"
#include "base/weak_ptr.h"

namespace swf
{
class character;
class movie_def_impl;
struct fn_call;

//! Files are read whole inside loadClip, which sends onLoadStart (or onLoadError); the clip is placed and
//! onLoadInit, onLoadProgress and onLoadComplete are sent from the advances that follow, while the loader
//! is on its root's advance list (addListener puts it there).
class as_mcloader : public as_object
{
public:
	enum
	{
		k_class_id = AS_MCLOADER
	};

	explicit as_mcloader(player* owner);
	~as_mcloader() override;

	bool is(int class_id) const override { return class_id == AS_MCLOADER || as_object::is(class_id); }
	//! Places the movies whose first frame is read and reports every queued load; finished loads leave
	//! the queue, and an empty queue takes the loader off its root's advance list.
	void advance(float delta_seconds) override;

	//! Listeners are held weakly; one already listed is not added again.
	void add_listener(as_object* object) { m_listeners.add(object); }
	void remove_listener(as_object* object) { m_listeners.remove(object); }
	//! Queues the movie file for the target; false, after onLoadError, when the file cannot be read.
	bool load_clip(const char* url, const as_value& target, const fn_call& fn);
	int get_queue_size() const { return m_queue.size(); }

private:
	struct loadable_movie
	{
		smart_ptr<movie_def_impl> m_def;
		weak_ptr<character> m_target;
		//! The clip made from the movie; weak: its parent's display list holds it, and may let it go.
		weak_ptr<character> m_clip;
		bool m_clip_made = false;
	};

	//! One advance of one load; true when it is finished.
	bool advance_load(loadable_movie* load);
	void notify(int event, const array<as_value>& args);

	listener m_listeners;
	array<loadable_movie> m_queue;
};

void as_global_mcloader_ctor(const fn_call& fn);
void as_mcloader_addlistener(const fn_call& fn);
void as_mcloader_removelistener(const fn_call& fn);
void as_mcloader_loadclip(const fn_call& fn);
void as_mcloader_unloadclip(const fn_call& fn);
void as_mcloader_getprogress(const fn_call& fn);
} // namespace swf

#endif
