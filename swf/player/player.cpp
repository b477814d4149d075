// The player's global object, heap list and garbage pass.
#include "player/player.h"

#include "avm/as_object.h"
#include "base/log.h"
#include "base/rt_file.h"
#include "base/rt_random.h"
#include "base/rt_timer.h"
#include "base/script_memory.h"
#include "builtins/as_key.h"
#include "builtins/global_functions.h"
#include "player/movie_def_impl.h"
#include "player/player_context.h"
#include "player/root.h"

#include "player/tag_loaders.h"

#include <algorithm>
#include <cstdio>

namespace swf
{
namespace
{
file_opener_callback s_opener_function = nullptr;
} // namespace

void register_file_opener_callback(file_opener_callback opener)
{
	s_opener_function = opener;
}

player::player(player_context* context)
	: m_context(context)
{
	m_global = new as_object(this);
	set_alive(m_global.get_ptr());
	m_script_function_prototype = new as_object(this);
	m_script_start_ticks = rt_timer::get_ticks();
	action_init(this);
	// Clips are made with the script's own MovieClip constructor: `clip.constructor == MovieClip` holds.
	as_value movieclip;
	if (m_global->get_member(rt_stringi("MovieClip"), &movieclip))
		m_movieclip_ctor = movieclip.to_object();
	if (m_context != nullptr)
		m_context->add_player(this);
	// Nothing seeds the generator: stirring it by the clock's seconds keeps two runs from drawing alike.
	for (uint64_t stirs = rt_timer::get_systime() & 0xFF; stirs > 0; --stirs)
		rt_random::next_random();
}

player::~player()
{
	m_current_root = nullptr;
	m_kept_root = nullptr;
	m_global = nullptr;
	m_script_function_prototype = nullptr;
	m_movieclip_ctor = nullptr;
	if (m_context != nullptr)
		m_context->remove_player(this);
	clear_heap();
	clear_library();
}

bool player::s_use_cache_files = false;

void player::set_movieclip_ctor(as_object* ctor)
{
	m_movieclip_ctor = ctor;
}

void player::clear_library()
{
	for (const auto& entry : m_library)
	{
		const int references = entry.second->get_ref_count();
		if (references > 1)
		{
			std::printf("memory leaks is found out: on exit movie_definition_sub ref_count > 1\n");
			std::printf("this = 0x%p, ref_count = %d\n", static_cast<void*>(entry.second.get_ptr()), references);
		}
	}
	m_library.clear();
}

void player::set_workdir(const char* folder)
{
	if (folder != nullptr)
		m_workdir = folder;
}

movie_def_impl* player::create_movie(const char* path)
{
	smart_ptr<character_def> cached;
	if (m_library.get(rt_stringi(path), &cached))
		return cast_to<movie_def_impl>(cached.get_ptr());
	// Intended: crash: a movie importing itself, directly or through others, is not loaded again while it loads; each import loaded it anew until the stack overflowed.
	if (m_loading.get(rt_stringi(path), nullptr))
	{
		log_error("error: '%s' is already being loaded (an import cycle); not loaded again\n", path);
		return nullptr;
	}
	m_loading.add(rt_stringi(path), 0);
	movie_def_impl* movie = load_movie(path);
	m_loading.erase(rt_stringi(path));
	return movie;
}

smart_ptr<root> player::load_file(const char* path)
{
	// Held while the root is made: its first frame's scripts may run a garbage pass or load other movies.
	smart_ptr<movie_def_impl> movie(create_movie(path));
	if (movie == nullptr)
		return nullptr;
	return smart_ptr<root>(movie->create_instance());
}

//! A file that opens but holds no movie (its header is not a SWF header) is kept as an empty definition of
//! no frames, as any other: a later request takes it from the library without opening the file again.
movie_def_impl* player::load_movie(const char* path)
{
	if (s_opener_function == nullptr)
	{
		log_error("error: no file opener function; can't create movie.\tSee swf::register_file_opener_callback\n");
		return nullptr;
	}
	rt_file* in = s_opener_function(path);
	if (in == nullptr)
	{
		log_error("failed to open '%s'; can't create movie.\n", path);
		return nullptr;
	}
	if (in->get_error() != RT_FILE_NO_ERROR)
	{
		log_error("error: file opener can't open '%s'\n", path);
		delete in;
		return nullptr;
	}
	ensure_loaders_registered();
	smart_ptr<movie_def_impl> movie(new movie_def_impl(this));
	const bool has_body = movie->read(in);
	if (has_body && s_use_cache_files)
		read_cache_file(path, movie.get_ptr());
	m_library.add(rt_stringi(path), movie.get_ptr());
	return movie.get_ptr();
}

void player::read_cache_file(const char* path, movie_def_impl* movie)
{
	rt_string cache_path(path);
	cache_path += ".gsc";
	rt_file* cache = s_opener_function(cache_path.c_str());
	if (cache == nullptr)
		return;
	// A file the opener could not open carries its error code: there is no cache to read.
	if (cache->get_error() == 0)
		movie->input_cached_data(cache);
	delete cache;
}

void player::notify_key_event(int code, bool down, uint16_t character)
{
	if (root* r = get_root())
		r->notify_key_event(this, code, down, character);
}

void player::notify_key_object(int code, bool down)
{
	as_value member;
	if (m_global != nullptr)
		m_global->get_member("Key", &member);
	as_key* key = cast_to<as_key>(member.to_object());
	if (key == nullptr)
	{
		log_error("swf::notify_key_event(): no Key built-in\n");
		return;
	}
	if (down)
		key->set_key_down(code);
	else
		key->set_key_up(code);
}

root* player::get_root() const
{
	return m_current_root.get_ptr();
}

void player::set_root(root* r)
{
	m_current_root = r;
	if (m_kept_root != r)
		m_kept_root = nullptr;
}

// Intended: crash: the root a script's loadMovie made in place of the played one is kept counted; held only weakly, the first reference taken and dropped on it (its own advance's) freed it while in use.
void player::keep_root(root* r)
{
	set_root(r);
	m_kept_root = r;
}

void player::register_object(as_object* object)
{
	object->m_heap_index = m_heap.size();
	m_heap.push_back(smart_ptr<as_object>(object));
	object->report_when_unheld();
	++m_registered_this_frame;
}

void player::set_alive(as_object* object)
{
	object->m_alive_mark = m_current_mark;
}

bool player::is_garbage(as_object* object) const
{
	return object->m_alive_mark != m_current_mark;
}

void player::clear_garbage()
{
	// What was found unheld since the last frame is garbage of this pass too, and so is what it held.
	release_unheld(m_heap.size());
	if (m_global != nullptr)
		m_global->this_alive();
	keep_objects_held_from_outside();
	release_heap_objects(true);
	m_memory_after_pass = script_memory::in_use();
}

// A pass marks every live object: due at each sixteenth of the limit that script memory grew by, it runs at
// most sixteen times while memory fills up to the limit, however much the movie keeps.
bool player::garbage_pass_due() const
{
	return script_memory::in_use() - m_memory_after_pass > script_memory::limit() / 16;
}

//! An unreached object that native code still holds (a host value, a timer, an environment's stack) is
//! not garbage: its references are more than the heap list's one and those that other unreached objects
//! hold. Such objects are marked, with everything they reach, before any cycle is cut.
// Intended: lost data: a held object and what it reaches stay whole in the heap list; cutting the references back to each (A.partner = B, B.owner = A, A held) emptied A.partner while its holder still read it.
void player::keep_objects_held_from_outside()
{
	hash<as_object*, int> inner_references;
	gather_heap_objects(&inner_references, true);
	for (const auto& entry : inner_references)
		entry.first->count_held_objects(&inner_references);
	array<as_object*> held_from_outside;
	for (const auto& entry : inner_references)
		if (entry.first->get_ref_count() - 1 > entry.second)
			held_from_outside.push_back(entry.first);
	// alive() also reaches what a display object holds besides members: a clip's children (a root that a
	// script has just loaded is held by nothing the pass walks).
	for (int i = 0; i < held_from_outside.size(); ++i)
	{
		held_from_outside[i]->this_alive();
		held_from_outside[i]->alive();
	}
}

// Sized first: a pass that finds a million objects would otherwise rebuild the set twenty times.
void player::gather_heap_objects(hash<as_object*, int>* set, bool garbage_only) const
{
	const auto chosen = [this, garbage_only](const smart_ptr<as_object>& object) {
		return object != nullptr && (!garbage_only || is_garbage(object.get_ptr()));
	};
	int count = 0;
	for (int i = 0; i < m_heap.size(); ++i)
		count += chosen(m_heap[i]) ? 1 : 0;
	set->resize(count);
	for (int i = 0; i < m_heap.size(); ++i)
		if (chosen(m_heap[i]))
			set->add(m_heap[i].get_ptr(), 0);
}

//! Every reference among the released objects is cut first: each is then held by the heap list alone and
//! is freed when the list lets go, without a chain of destructors or a walk per object.
void player::release_heap_objects(bool garbage_only)
{
	hash<as_object*, int> doomed;
	gather_heap_objects(&doomed, garbage_only);
	m_collecting = true;
	for (const auto& entry : doomed)
		entry.first->release_refs_to(doomed);
	drop_from_heap(doomed);
	m_collecting = false;
}

// Each object of the set lives until its own entry goes: the heap list holds it.
void player::drop_from_heap(const hash<as_object*, int>& leaving)
{
	for (const auto& entry : leaving)
		if (entry.first->m_heap_index >= 0)
			remove_from_heap(entry.first);
}

void player::remove_from_heap(as_object* object)
{
	const int index = object->m_heap_index;
	const int last = m_heap.size() - 1;
	const smart_ptr<as_object> leaving = m_heap[index];
	if (index != last)
	{
		m_heap[index] = m_heap[last];
		m_heap[index]->m_heap_index = index;
	}
	m_heap.resize(last);
	object->m_heap_index = -1;
}

void player::note_unheld(as_object* object)
{
	if (object->m_heap_index < 0)
		return;
	// What a pass or the teardown lets go is theirs: a survivor is told about again next time.
	if (m_collecting)
		object->report_when_unheld();
	else
		m_unheld.push_back(smart_ptr<as_object>(object));
}

// Intended: unsafe input: objects are freed at the end of the frame that let go of them, and by passes due as memory
// grows, not only by the pass every 2 s: a movie making and dropping arrays held 3.27 GB, and that pass
// stalled its frame for 4.4 s.
void player::release_unheld_objects()
{
	const int most = std::max(k_unheld_released_a_frame, 2 * m_registered_this_frame);
	m_registered_this_frame = 0;
	release_unheld(most);
}

void player::release_unheld(int most)
{
	for (int released = 0; released < most && !m_unheld.empty();)
	{
		// Out of the list before anything is freed: what it held is noted onto the list meanwhile.
		smart_ptr<as_object> object = m_unheld.back();
		m_unheld.pop_back();
		as_object* const noted = object.get_ptr();
		const bool in_heap = noted->m_heap_index >= 0;
		// One reference is the heap list's, one this loop's: no script value, display list or native
		// holder can reach the object any more, and no listener list calls it.
		const bool unheld = in_heap && noted->get_ref_count() == 2 && !noted->is_listed();
		if (unheld)
		{
			remove_from_heap(noted);
			++released;
		}
		object = nullptr;
		if (in_heap && !unheld)
			noted->report_when_unheld();
	}
}

void player::clear_heap()
{
	m_collecting = true;
	m_unheld.resize(0);
	m_collecting = false;
	release_heap_objects(false);
}
} // namespace swf
