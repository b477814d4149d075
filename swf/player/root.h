// One running movie: its definition and root clip, time turned into frames, drawing, mouse, focus and drag.
#ifndef SWF_PLAYER_ROOT_H
#define SWF_PLAYER_ROOT_H

#include "avm/listener.h"
#include "base/array.h"
#include "base/ref_counted.h"
#include "base/rt_string.h"
#include "base/smart_ptr.h"
#include "base/weak_ptr.h"
#include "display/character.h"
#include "display/rgba.h"

#include <cstdint>

namespace swf
{
class movie_def_impl;
class player;

//! The state of the mouse-button event generator between two calls.
struct mouse_button_state
{
	smart_ptr<character> m_active_entity;
	smart_ptr<character> m_topmost_entity; // the character under the mouse, stored by the caller
	bool m_mouse_button_state_last = false; // down at the previous call
	bool m_mouse_button_state_current = false; // down now, set by the caller
	bool m_mouse_inside_entity_last = false;
};

class root : public ref_counted
{
public:
	//! A root of the movie (which may be null for a host-made clip); it becomes the player's current root.
	root(player* owner, movie_def_impl* def);
	//! A root showing a clip the host made.
	root(player* owner, character* movie);
	~root() override;

	void set_root_movie(character* movie) { m_movie = movie; }
	character* get_root_movie() const { return m_movie.get_ptr(); }
	movie_def_impl* get_movie_definition() const { return m_def.get_ptr(); }
	//! The SWF version of the root's movie; 0 for a root that shows a host-made clip.
	int get_movie_version() const;
	player* get_player() const { return m_player.get_ptr(); }

	//! Runs a frame when a frame period has gathered; with catch-up, as many as fit. After it, a garbage
	//! pass every 2 seconds of movie time, or sooner when the player finds one due (garbage_pass_due).
	void advance(float delta_seconds, bool catch_up = false);
	void display();
	void begin_display();
	void end_display();

	//! Accepts 1 to 120 frames per second; anything else is ignored.
	void set_frame_rate(float fps);
	float get_frame_rate() const;
	float get_pixel_scale() const { return m_pixel_scale; }
	void set_display_viewport(int x, int y, int width, int height);
	void set_display_bounds(int x, int y, int width, int height);
	//! The display bounds in pixels: x, y, width, height.
	const int32_t* get_display_bounds() const { return m_display_bounds; }

	void notify_mouse_state(int x, int y, int buttons);
	void get_mouse_state(int* x, int* y, int* buttons) const;
	void start_drag(character* ch);
	void stop_drag() { m_drag.m_character = nullptr; }
	void get_drag_state(character::drag_state* st) const { *st = m_drag; }
	void set_drag_state(const character::drag_state& st) { m_drag = st; }
	void set_active_entity(character* ch) { m_focus = ch; }
	character* get_active_entity() const { return m_focus.get_ptr(); }

	//! Sends the press, release, roll and drag events that the change since the last call makes.
	void generate_mouse_button_events(mouse_button_state* ms);

	bool goto_labeled_frame(const char* label);
	void set_flash_vars(const rt_string& text);
	void set_background_color(const rgba& color) { m_background_color = color; }
	void set_background_alpha(float alpha);
	float get_background_alpha() const { return m_background_color.m_a / 255.0f; }
	//! While text buffering is on, display lists hand their text fields to the root, which draws them after
	//! the rest of the movie: over everything else of the frame.
	void set_text_buffering(bool on) { m_text_buffering = on; }
	bool get_text_buffering() const { return m_text_buffering; }
	//! True while display draws the movie with text buffering on: text fields met then wait for the end.
	bool collects_text() const { return m_collecting_text; }
	//! Keeps a text field met while drawing, for the end of the frame.
	void buffer_text(character* field) { m_buffered_text.push_back(field); }
	void* get_userdata() const { return m_userdata; }
	void set_userdata(void* data) { m_userdata = data; }

	//! The player's Key object takes the key; for a key going down every key-press listener then gets the
	//! key-press event with the code.
	void notify_key_event(player* owner, int code, bool down, uint16_t character = 0);
	//! The characters that have an onKeyPress member.
	listener& get_keypress_listener() { return m_keypress_listener; }
	//! Objects advanced with the elapsed time on every call (loaders, interval timers).
	listener& get_advance_listener() { return m_advance_listener; }

private:
	void init_frame_geometry();
	void compute_pixel_scale(int width, int height);
	void run_one_frame(float step);
	void run_garbage_pass();
	void display_buffered_text();

	smart_ptr<movie_def_impl> m_def;
	smart_ptr<character> m_movie;
	int32_t m_viewport[4] = {0, 0, 0, 0};
	int32_t m_display_bounds[4] = {0, 0, 0, 0};
	float m_pixel_scale = 1.0f;
	rgba m_background_color;
	int32_t m_mouse_x = 0;
	int32_t m_mouse_y = 0;
	int32_t m_mouse_buttons = 0;
	void* m_userdata = nullptr;
	character::drag_state m_drag;
	bool m_on_load_sent = false;
	bool m_text_buffering = false;
	bool m_collecting_text = false; // only inside display: drawing from elsewhere draws fields in place
	array<smart_ptr<character> > m_buffered_text;
	smart_ptr<character> m_focus;
	float m_time_remainder = 1.0f;
	float m_frame_period = 1.0f / 12.0f;
	float m_garbage_countdown = 0.0f;
	listener m_keypress_listener;
	listener m_advance_listener;
	weak_ptr<player> m_player;
};
} // namespace swf

#endif
