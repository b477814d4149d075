// The base of every display object: its place in the parent, local and cached world transforms, the
// script-set values, the standard properties (_x, _alpha, _name ...) and the operations clips override.
#ifndef SWF_DISPLAY_CHARACTER_H
#define SWF_DISPLAY_CHARACTER_H

#include "avm/as_object.h"
#include "base/array.h"
#include "base/rt_string.h"
#include "base/weak_ptr.h"
#include "display/cxform.h"
#include "display/effect.h"
#include "display/matrix.h"
#include "display/rect.h"
#include "display/rgba.h"

#include <cstdarg>
#include <cstdint>

namespace swf
{
class action_buffer;
class character;
class character_def;
class execute_tag;
class movie_definition;
class movie_definition_sub;
struct swf_event;

//! What a display callback receives.
struct render_state
{
	character* ch;
	matrix world_matrix;
	cxform world_cxform;
};

class character : public as_object
{
public:
	enum
	{
		k_class_id = CHARACTER
	};

	enum play_state
	{
		PLAY = 0,
		STOP = 1
	};

	//! A script drag, stored by the root. Bounds in twips.
	struct drag_state
	{
		character* m_character = nullptr; // not owned
		bool m_lock_center = false;
		bool m_bound = false;
		float m_bound_x0 = 0.0f;
		float m_bound_y0 = 0.0f;
		float m_bound_x1 = 0.0f;
		float m_bound_y1 = 0.0f;
	};

	typedef void (*display_callback)(render_state& state, void* arg);

	//! Values scripts and the host set on one instance, made on the first such write.
	struct custom
	{
		cxform m_script_cxform;
		matrix m_script_matrix;
		effect m_script_effect;
		display_callback m_display_callback = nullptr;
		void* m_display_callback_arg = nullptr;
	};

	character(player* owner, character* parent, int id);
	~character() override;

	// Script object.
	bool is(int class_id) const override { return class_id == CHARACTER || class_id == AS_OBJECT; }
	//! Standard properties; other names are ordinary members.
	bool set_member(const rt_stringi& name, const as_value& value) override;
	//! Own members first, then the standard properties.
	bool get_member(const rt_stringi& name, as_value* out) override;
	//! Null also for the standard property names. A display object class that answers get_member or
	//! set_member its own way overrides this too.
	as_value* member_slot(const rt_stringi& name) override;

	// Input and playing; the base answers for a display object that does nothing.
	void advance(float /*delta_seconds*/) override {}
	virtual character* get_topmost_mouse_entity(float /*x*/, float /*y*/) { return nullptr; }
	virtual bool hit_test(float /*x*/, float /*y*/) { return false; }
	//! Pixels; the parent's answer (outputs untouched without one).
	virtual void get_mouse_state(int* x, int* y, int* buttons);
	virtual bool get_track_as_menu() const { return false; }
	virtual float get_pixel_scale() const { return 1.0f; }
	virtual character* get_character(int /*id*/) { return nullptr; }
	virtual movie_definition_sub* get_movie_definition();
	virtual character_def* find_exported_resource(const rt_string& name);

	// Script calls by name (clips answer).
	const char* call_method(const char* name, const char* arg_format, ...);
	virtual const char* call_method_args(const char* /*name*/, const char* /*arg_format*/, va_list /*args*/) { return nullptr; }
	virtual rt_string call_method(const char* /*name*/, as_value* /*args*/, int /*nargs*/) { return rt_string(); }

	// Timeline and display list (clips answer).
	virtual void set_play_state(play_state) {}
	virtual play_state get_play_state() const { return STOP; }
	virtual bool goto_labeled_frame(const char* /*label*/) { return false; }
	virtual execute_tag* find_previous_replace_or_add_tag(int /*frame*/, int /*depth*/, int /*id*/) { return nullptr; }
	virtual void clear_display_objects() {}
	virtual void remove_display_object(character*) {}
	virtual character* replace_me(character_def*) { return nullptr; }
	virtual character* replace_me(movie_definition*) { return nullptr; }
	virtual character* add_display_object(unsigned short /*id*/, const rt_string& /*name*/, const array<swf_event*>& /*clip_events*/,
	                                      int /*depth*/, bool /*replace_if_depth_is_occupied*/, const cxform*, const matrix*,
	                                      const effect*, float /*ratio*/, unsigned short /*clip_depth*/)
	{
		return nullptr;
	}
	virtual void move_display_object(int /*depth*/, const cxform*, const matrix*, const effect*, float /*ratio*/,
	                                 unsigned short /*clip_depth*/)
	{
	}
	virtual void replace_display_object(unsigned short /*id*/, const char* /*name*/, int /*depth*/, const cxform*, const matrix*,
	                                    const effect*, float /*ratio*/, unsigned short /*clip_depth*/)
	{
	}
	virtual void replace_display_object(character*, const char* /*name*/, int /*depth*/, bool /*use_cxform*/, const cxform&,
	                                    bool /*use_matrix*/, const matrix&, bool /*use_effect*/, const effect&, float /*ratio*/,
	                                    unsigned short /*clip_depth*/)
	{
	}
	virtual void remove_display_object(int /*depth*/, int /*id*/) {}
	virtual void execute_frame_tags(int /*frame*/, bool /*state_only*/) {}
	virtual void add_action_buffer(action_buffer*) {}
	virtual void do_actions(const array<action_buffer*>&) {}
	virtual character* clone_display_object(const rt_string& /*new_name*/, int /*depth*/) { return nullptr; }
	virtual void remove_display_object(const rt_string& /*name*/) {}

	// Dragging and the host's movie settings.
	//! The parent's answer; st untouched without one.
	virtual void get_drag_state(drag_state* st);
	virtual void set_drag_state(const drag_state&) {}
	virtual void stop_drag() {}
	virtual void call_frame_actions(const as_value& /*frame*/) {}
	virtual void set_background_color(const rgba&) {}
	virtual void set_background_alpha(float) {}
	virtual float get_background_alpha() const { return 1.0f; }
	virtual void set_display_viewport(int /*x0*/, int /*y0*/, int /*width*/, int /*height*/) {}
	virtual void set_display_bounds(int, int, int, int) {}
	virtual void* get_userdata() { return nullptr; }
	virtual void set_userdata(void*) {}
	virtual void set_variable(const char* /*path*/, const char* /*value*/) {}
	virtual void set_variable(const char* /*path*/, const wchar_t* /*value*/) {}
	virtual const char* get_variable(const char* /*path*/) const { return ""; }
	virtual void attach_display_callback(const char* /*path*/, void (*)(void*), void*) {}

	// Transforms and drawing.
	virtual void update_world_matrix();
	virtual void update_world_cxform();
	virtual void display() {}
	//! Twips; 0 for empty, inverted or NaN bounds.
	virtual float get_height();
	virtual float get_width();
	//! The definition's bounds mapped through the local matrix (parent coordinates).
	virtual void get_bound(rect* bound);
	virtual character_def* get_character_def() { return nullptr; }
	//! This character or the nearest one above it that is an instance of def; null when none is. A
	//! definition placed inside an instance of itself would nest copies of itself without end.
	character* instance_up_the_chain(const character_def* def);
	//! The most levels of characters inside characters: placing, advancing and drawing a tree walk it
	//! level by level on the stack, as calls of scripts do (bounded at 200 as well).
	static const int k_max_nesting = 200;
	//! True, with a log line, when a child of this character would lie more than k_max_nesting levels deep.
	bool is_nesting_full();
	virtual character* get_root_movie();
	virtual int get_current_frame() const { return -1; }
	virtual int get_frame_count() const { return -1; }
	virtual int get_loading_frame() const { return -1; }
	virtual bool has_looped() const { return false; }
	virtual void goto_frame(int) {}
	virtual bool get_accept_anim_moves() const { return true; }
	virtual void set_visible(bool visible) { m_visible = visible; }
	virtual bool get_visible() const { return m_visible; }
	virtual void set_display_callback(display_callback callback, void* arg);
	//! Calls the display callback, if any, bracketed by the render handler.
	virtual void do_display_callback();
	virtual bool has_keypress_event() { return false; }
	virtual bool can_handle_mouse_event() { return false; }
	virtual bool is_visible() { return true; }
	virtual int get_movie_version() { return 0; }
	virtual int get_movie_width() { return 0; }
	virtual int get_movie_height() { return 0; }
	virtual float get_movie_fps() { return 0.0f; }
	virtual bool is_enabled() const { return true; }

	// Cached world transforms, recomputed when read after a change anywhere up the parent chain.
	const matrix& get_world_matrix();
	const cxform& get_world_cxform();
	//! The outermost character from here to the root whose changed flag is set; null when none is.
	character* get_world_matrix_root_change();
	character* get_world_cxform_root_change();
	//! The non-zero blend mode of the outermost character from here to the root that has one; 0 when none.
	int get_blend_mode();

	//! Scripts, dragging and the host move an instance through the custom record.
	void set_matrix(const matrix& m);
	void set_cxform(const cxform& cx);
	void set_name(const rt_string& name);
	character* get_parent() const { return m_parent.get_ptr(); }
	//! Follows the mouse while the root's drag state names this character.
	void do_mouse_drag();
	//! The custom record, made on first use.
	custom* get_custom();

	int m_id;
	weak_ptr<character> m_parent;
	rt_string m_name;
	const cxform* m_cxform = &cxform::identity;
	const matrix* m_matrix = &matrix::identity;
	const effect* m_effect = &effect::identity;
	custom* m_custom = nullptr;
	cxform m_world_cxform;
	matrix m_world_matrix;
	float m_ratio = 0.0f;
	uint16_t m_depth = 0;
	uint16_t m_clip_depth = 0;
	bool m_world_matrix_changed = true;
	bool m_world_cxform_changed = true;
	bool m_visible = true;
	bool m_has_mouse_handlers = false;

private:
	bool get_standard_property(int member, as_value* out);
	bool set_standard_property(int member, const as_value& value);
	void set_scale_or_rotation(int member, float value);
	void set_size(int member, float pixels);
	rt_string get_target_path();
	float get_mouse_coordinate(bool y);
};
} // namespace swf

#endif
