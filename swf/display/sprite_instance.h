// The MovieClip: a character that plays the frames of a sprite or movie definition on its own display list.
#ifndef SWF_DISPLAY_SPRITE_INSTANCE_H
#define SWF_DISPLAY_SPRITE_INSTANCE_H

#include "base/array.h"
#include "base/hash.h"
#include "base/smart_ptr.h"
#include "display/character.h"
#include "display/display_list.h"

#include <cstdint>

namespace swf
{
class as_environment;
class as_function;
class canvas;
class root;

class sprite_instance : public character
{
public:
	enum
	{
		k_class_id = SPRITE_INSTANCE
	};

	sprite_instance(player* owner, movie_definition_sub* def, root* r, character* parent, int id);
	~sprite_instance() override;

	bool is(int class_id) const override { return class_id == SPRITE_INSTANCE || character::is(class_id); }
	const char* _typeof() override { return "movieclip"; }
	bool get_member(const rt_stringi& name, as_value* out) override;
	bool set_member(const rt_stringi& name, const as_value& value) override;
	//! Null also when a child has that name.
	as_value* member_slot(const rt_stringi& name) override;
	bool on_event(const event_id& id) override;
	void notify_set_member(const rt_stringi& name, const as_value& value) override;
	as_environment* get_environment() override;
	void alive() override;
	void clear_refs(hash<as_object*, bool>* visited, as_object* this_ptr) override;
	//! Also counts the children, the canvas child and the environment's target, which the clip holds.
	void count_held_objects(hash<as_object*, int>* counts) const override;
	//! Also lets go of a doomed environment target: a clip is usually its own environment's target.
	void release_refs_to(const hash<as_object*, int>& doomed) override;

	// Playing.
	void advance(float delta_seconds) override;
	int get_current_frame() const override { return m_current_frame; }
	int get_frame_count() const override;
	int get_loading_frame() const override;
	void set_play_state(play_state s) override { m_play_state = s; }
	play_state get_play_state() const override { return m_play_state; }
	//! 0-based; always leaves the clip stopped.
	void goto_frame(int target) override;
	bool goto_labeled_frame(const char* label) override;
	//! A number counts frames from 1; any other text is a label.
	void goto_frame(const rt_string& frame);
	int get_frameid_from_label(const char* label) const;

	// Frames and actions.
	void execute_frame_tags(int frame, bool state_only) override;
	void execute_frame_tags_reverse(int frame);
	void execute_remove_tags(int frame);
	execute_tag* find_previous_replace_or_add_tag(int frame, int depth, int id) override;
	void add_action_buffer(action_buffer* a) override { m_action_list.push_back(a); }
	void do_actions();
	void do_actions(const array<action_buffer*>& list) override;
	//! The frame script (0-based frame) that runs after that frame's actions.
	void add_script(int frame, as_function* f);
	void set_frame_script(int frame);

	// Timeline targets.
	character* add_display_object(unsigned short id, const rt_string& name, const array<swf_event*>& clip_events,
		int depth, bool replace, const cxform* cx, const matrix* mat, const effect* eff, float ratio,
		unsigned short clip_depth) override;
	void move_display_object(int depth, const cxform* cx, const matrix* mat, const effect* eff, float ratio,
		unsigned short clip_depth) override;
	void replace_display_object(unsigned short id, const char* name, int depth, const cxform* cx, const matrix* mat,
		const effect* eff, float ratio, unsigned short clip_depth) override;
	void remove_display_object(int depth, int id) override { m_display_list.remove_display_object(depth, id); }
	void remove_display_object(character* ch) override { m_display_list.remove_display_object(ch); }
	void remove_display_object(const rt_string& name) override;
	void clear_display_objects() override { m_display_list.clear(); }

	void update_world_matrix() override;
	void update_world_cxform() override;
	void display() override;
	void get_bound(rect* bound) override;
	character_def* get_character_def() override;
	movie_definition_sub* get_movie_definition() override { return m_def.get_ptr(); }
	bool has_keypress_event() override;
	bool is_enabled() const override;
	//! The clip's own enabled flag ("enabled" of scripts), whatever its parents say.
	bool get_enabled_flag() const { return m_enabled; }
	void set_enabled_flag(bool enabled) { m_enabled = enabled; }

	// Children made at run time.
	//! A clip of the exported sprite at the depth (replacing its occupant), advanced once; null when the
	//! export is missing or not a sprite.
	sprite_instance* attach_movie(const rt_string& export_name, const rt_string& name, int depth);
	sprite_instance* add_empty_movieclip(const char* name, int depth);
	//! A text field of width x height pixels at the depth (replacing its occupant), placed at (x, y) pixels.
	character* create_text_field(const char* name, int depth, int x, int y, int width, int height);
	//! duplicateMovieClip: a copy beside this clip in its parent; null for a clip without a MovieClip parent.
	character* clone_display_object(const rt_string& new_name, int depth) override;
	int get_highest_depth() const { return m_display_list.get_highest_depth(); }
	int get_id_at_depth(int depth) const;
	//! The drawing canvas, made on first use over every child; the same canvas while its child stays on
	//! this clip's display list. Null when the child shows no canvas.
	canvas* get_canvas();
	//! Takes the canvas child off the display list and lets it go: the next drawing starts a new canvas.
	void clear_canvas();

	// Mouse and hit tests.
	character* get_topmost_mouse_entity(float x, float y) override;
	//! An enabled clip with a mouse handler of its own; without one, the host's rule decides when set.
	bool can_handle_mouse_event() override;
	//! The host's rule for enabled clips without mouse handlers (null: such clips take no mouse events).
	typedef bool (*mouse_event_rule)(character* ch);
	static void set_mouse_event_rule(mouse_event_rule rule) { s_mouse_event_rule = rule; }
	//! The shape form maps the point (parent coordinates) into the children; the other tests the bounds.
	bool hit_test(float x, float y, bool shape_flag);
	bool hit_test(float x, float y) override { return hit_test(x, y, true); }
	//! Whether the world bounds of the two characters overlap or touch.
	bool hit_test(character* other);

	// Script variables and calls.
	//! The own members, then the names of the named children in display order.
	void enumerate(as_environment* env) override;
	const char* get_variable(const char* path) const override;
	void set_variable(const char* path, const char* value) override;
	//! The wide text is stored as UTF-8.
	void set_variable(const char* path, const wchar_t* value) override;
	//! Calls the method named name (a name or a path) on this clip; the result as text.
	using character::call_method;
	rt_string call_method(const char* name, as_value* args, int nargs) override;
	//! As call_method with arguments described by a format ("%d", "%f", "%s", "%ls"); the text stays valid
	//! until the next call.
	const char* call_method_args(const char* name, const char* arg_format, va_list args) override;
	//! The script call: runs that frame's actions without changing frame.
	void call_frame_actions(const as_value& frame) override;
	character_def* find_exported_resource(const rt_string& name) override;
	//! The byte counts of a whole movie's file; 0 for a sprite.
	int get_loaded_bytes() const;
	int get_file_bytes() const;
	//! Puts an instance of the definition in this clip's place in its parent (depth, name, transforms,
	//! ratio, clip depth; this clip leaves with its events) and answers it; null, logged, for a root clip.
	character* replace_me(character_def* def) override;
	//! loadMovie: a clip of the movie takes this clip's place as above; for a root clip the movie's new
	//! root becomes the player's current root, and its root clip is the answer.
	character* replace_me(movie_definition* def) override;

	// Values the root keeps.
	//! The root's clip (_root); the parent's answer once the root is gone.
	character* get_root_movie() override;
	void get_drag_state(drag_state* st) override;
	void set_drag_state(const drag_state& st) override;
	void stop_drag() override;
	void get_mouse_state(int* x, int* y, int* buttons) override;
	float get_pixel_scale() const override;
	void set_background_color(const rgba& color) override;
	float get_background_alpha() const override;
	//! The root's frame rate: 1 to 120 frames per second only.
	void set_fps(float fps);

	//! Gives the character that the path names (a variable of this clip's environment) the host's display
	//! callback.
	void attach_display_callback(const char* path, display_callback callback, void* arg);
	//! Prints the clip's members and children to standard output.
	void dump(rt_string& indent) override;

	display_list& get_display_list() { return m_display_list; }
	root* get_clip_root() const { return m_root.get_ptr(); }

private:
	//! Whether the init actions of the frame have run on this clip.
	bool init_actions_executed(int frame) const
	{
		return frame < m_init_actions_executed.size() && m_init_actions_executed[frame];
	}
	void mark_init_actions_executed(int frame);
	void run_goto_queue();
	void step_frame();
	void run_actions(const array<action_buffer*>& list);
	//! True, with a log line, when this clip or one of its parents plays that definition.
	bool is_played_up_the_chain(const character_def* def);
	//! The definition a placement names: a character, or else a bitmap; null when the movie has neither.
	character_def* find_placed_def(unsigned short id) const;
	//! Places a run-time child (a canvas, an attached clip) with identity transforms: it is drawn in this
	//! clip's own space, so the clip's transform reaches it once, through the clip's world matrix.
	void add_child_in_own_space(character* ch, int depth);
	//! The canvas child while it is still listed: one replaced at its depth or removed is drawn no more.
	bool has_canvas() const;
	//! Gives the other clip a canvas of its own holding a copy of this clip's drawing.
	void copy_canvas_to(sprite_instance* other);
	//! False, with a log line, for a null path or value.
	static bool variable_arguments_given(const char* path, bool has_value);
	//! Runs the key-press clip events waiting for the event's key; true when one ran.
	bool run_key_press_handlers(const event_id& id);
	//! Stores the placing tag's handlers: key presses with their key codes, the others as members.
	void add_clip_events(const array<swf_event*>& clip_events);
	//! The parent clip when it lists this clip at its depth and the clip is not leaving it; null otherwise.
	sprite_instance* parent_listing_me() const;
	//! Puts the replacement at this clip's depth in the parent, under its name and with its transforms;
	//! this clip leaves with its events.
	character* take_my_place(sprite_instance* parent, character* replacement);
	//! The movie's new root, kept by the player as its current root.
	character* replace_root(movie_definition* def);

	static mouse_event_rule s_mouse_event_rule;

	smart_ptr<movie_definition_sub> m_def;
	//! Weak: loading a movie into the player replaces the root while its clips may still be held.
	weak_ptr<root> m_root;
	display_list m_display_list;
	array<action_buffer*> m_action_list;
	array<action_buffer*> m_goto_frame_action_list;
	//! A flag per frame up to the last whose init actions have run: that frame's init actions have run.
	array<bool> m_init_actions_executed;
	as_environment* m_as_environment = nullptr;
	int16_t m_current_frame = 0;
	play_state m_play_state = PLAY;
	bool m_has_on_enter_frame = false;
	bool m_enabled = true;
	bool m_first_advance_done = false;
	smart_ptr<character> m_canvas;
	//! The key-press clip events of the placing tag, each with the player key code it waits for: one clip
	//! may answer several keys, each with its own handler.
	struct key_press_handler
	{
		int m_key_code;
		as_value m_method;
	};
	array<key_press_handler> m_key_press_handlers;
	hash<int, smart_ptr<as_function> >* m_frame_scripts = nullptr;
	smart_ptr<as_function> m_frame_script;
};
} // namespace swf

#endif
