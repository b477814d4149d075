// One instance of the Flash player: its global object, the heap list of its script objects with the
// garbage pass over them, and its current root.
#ifndef SWF_PLAYER_PLAYER_H
#define SWF_PLAYER_PLAYER_H

#include "base/array.h"
#include "base/hash.h"
#include "base/hash_functors.h"
#include "base/ref_counted.h"
#include "base/rt_string.h"
#include "base/rt_stringi.h"
#include "base/smart_ptr.h"
#include "base/weak_ptr.h"

#include <cstdint>

namespace swf
{
class as_object;
class character_def;
class movie_def_impl;
class player_context;
class root;
class rt_file;

//! Opens a movie file by path for the player; null when it cannot.
typedef rt_file* (*file_opener_callback)(const char* path);

//! Stores the opener every player loads movies through; a later call replaces it.
void register_file_opener_callback(file_opener_callback opener);

class player : public ref_counted
{
public:
	//! A player made on a context joins its list of players until it is destroyed; a player without one
	//! (a tool, a test) shares nothing.
	explicit player(player_context* context = nullptr);
	~player() override;

	//! The context the player was made on; null without one or once the context is gone.
	player_context* get_context() const { return m_context; }
	//! The current root, null once it is gone.
	root* get_root() const;
	//! Makes the root current, held weakly as the host holds it; a root the player was keeping (keep_root)
	//! is let go once another one is current.
	void set_root(root* r);
	//! Makes the root current and keeps a counted reference to it: a root that a script's loadMovie made in
	//! place of the played one has no other holder until the host takes it up through get_root.
	void keep_root(root* r);
	as_object* get_global() const { return m_global.get_ptr(); }
	//! The one plain object every script function of this player has as its "prototype".
	as_object* get_script_function_prototype() const { return m_script_function_prototype.get_ptr(); }
	//! The tick count (milliseconds) when the script globals were made; GetTime counts from it.
	uint64_t get_script_start_ticks() const { return m_script_start_ticks; }

	// Keys.
	//! The host's key entry: the current root hands the code to the Key object and, for a key going down,
	//! to its key-press listeners; nothing without a current root.
	//! A key going down or up; `character` is what the key typed (0 for none), which input fields insert.
	void notify_key_event(int code, bool down, uint16_t character = 0);
	//! Updates the script Key object of _global; logs when "Key" holds no Key object.
	void notify_key_object(int code, bool down);

	// The garbage pass: set_as_garbage, marking from the root movie (alive), then clear_garbage.
	//! Appends a counted reference to the heap list; the player is told when that becomes the object's
	//! only holder (note_unheld).
	void register_object(as_object* object);
	void set_alive(as_object* object);
	//! True while the object does not carry the current mark (not yet reached in this pass).
	bool is_garbage(as_object* object) const;
	//! Makes every stamp stale.
	void set_as_garbage() { ++m_current_mark; }
	//! Releases the objects found unheld first, then marks from the global object, keeps what outside
	//! holders still reference, cuts the references among the rest and drops it from the heap list.
	void clear_garbage();
	//! Whether a garbage pass is due before its time: script memory grew by more than a sixteenth of its
	//! limit since the last pass ended.
	bool garbage_pass_due() const;
	//! Teardown: cuts the references among the heap's objects and empties the list.
	void clear_heap();

	int get_heap_size() const { return m_heap.size(); }

	// Objects let go between passes.
	//! An object whose only holder is now the heap list (a value dropped, a clip taken off its display
	//! list): kept, with a counted reference, until the end of the frame.
	void note_unheld(as_object* object);
	//! The end of a frame: lets go of the noted objects that nothing but the heap list holds still and that
	//! listen to nothing, at once rather than at the next garbage pass, so that a movie making and dropping
	//! objects or clips each frame holds no more than its live set. What they held, let go in turn, goes
	//! too, up to a bound a frame (k_unheld_released_a_frame, or twice the objects made since the last
	//! call); the rest waits for the next frame. Cycles wait for the pass.
	void release_unheld_objects();
	//! The most unheld objects a frame releases when fewer were made since the last frame.
	static constexpr int k_unheld_released_a_frame = 1 << 16;

	// Movies.
	//! The definition loaded from the path, from the library when it is there (path compared without
	//! case); null when it cannot be opened or read, or when it is already being loaded (an import cycle).
	//! The library holds the reference.
	movie_def_impl* create_movie(const char* path);
	//! The definition of the path made into a new root, which becomes the current root and has run its
	//! first frame's tags; null when the movie cannot be made.
	smart_ptr<root> load_file(const char* path);
	const char* get_workdir() const { return m_workdir.c_str(); }
	//! The flash variables: "name=value" pairs separated by commas, which each root of this player sets
	//! on its movie before its first frame.
	void set_flash_vars(const rt_string& text) { m_flash_vars = text; }
	const rt_string& get_flash_vars() const { return m_flash_vars; }
	//! Copies the folder; null is ignored.
	void set_workdir(const char* folder);
	hash<rt_stringi, smart_ptr<character_def>, stringi_hash_functor>& get_chardef_library() { return m_library; }
	//! Whether each movie loaded is followed by its character cache file (the movie's path and ".gsc"),
	//! read when the opener finds it; off unless a host turns it on.
	static void set_use_cache_files(bool use) { s_use_cache_files = use; }
	static bool get_use_cache_files() { return s_use_cache_files; }

	//! The constructor every new MovieClip instance of this player takes (null: none yet); the player
	//! holds it.
	void set_movieclip_ctor(as_object* ctor);
	as_object* get_movieclip_ctor() const { return m_movieclip_ctor.get_ptr(); }

	// The host.
	//! The object that wraps this player (the menu layer's handle), for the host's own callbacks to find it;
	//! null at first. The player only keeps it.
	void set_host_object(void* host) { m_host_object = host; }
	void* get_host_object() const { return m_host_object; }

private:
	friend class player_context;
	void forget_context() { m_context = nullptr; }

	movie_def_impl* load_movie(const char* path);
	void read_cache_file(const char* path, movie_def_impl* movie);
	//! Teardown: reports on standard output every definition something else still holds, then empties
	//! the library.
	void clear_library();

	static bool s_use_cache_files;

	//! The heap's objects, or only those not reached in this pass, as the keys of a set (values 0).
	void gather_heap_objects(hash<as_object*, int>* set, bool garbage_only) const;
	void keep_objects_held_from_outside();
	void release_heap_objects(bool garbage_only);
	//! Drops the heap list's references to the objects of the set.
	void drop_from_heap(const hash<as_object*, int>& leaving);
	//! Takes the object out of the heap list (the last entry moves into its slot) and drops the list's
	//! reference.
	void remove_from_heap(as_object* object);
	//! Releases noted objects until the list is empty or most of them went.
	void release_unheld(int most);

	array<smart_ptr<as_object> > m_heap;
	//! Objects found with the heap list as their only holder since the last end of a frame.
	array<smart_ptr<as_object> > m_unheld;
	//! Objects registered since the last end of a frame.
	int m_registered_this_frame = 0;
	//! Set while a pass or the teardown drops objects: what they let go is theirs to release.
	bool m_collecting = false;
	//! Script memory when the last pass ended.
	long long m_memory_after_pass = 0;
	int32_t m_current_mark = 1;
	smart_ptr<as_object> m_global;
	smart_ptr<as_object> m_script_function_prototype;
	smart_ptr<as_object> m_movieclip_ctor;
	uint64_t m_script_start_ticks = 0;
	weak_ptr<root> m_current_root;
	//! The current root when the player keeps it (keep_root); null otherwise.
	smart_ptr<root> m_kept_root;
	rt_string m_workdir;
	rt_string m_flash_vars;
	hash<rt_stringi, smart_ptr<character_def>, stringi_hash_functor> m_library;
	//! Paths whose definitions are being read: asked for again meanwhile, they are an import cycle.
	hash<rt_stringi, int, stringi_hash_functor> m_loading;
	//! Holds no reference: the context lives as long as the host keeps it.
	player_context* m_context = nullptr;
	void* m_host_object = nullptr;
};
} // namespace swf

#endif
