// One running movie: its definition and root clip, time turned into frames, drawing, mouse, focus and drag.
#include "player/root.h"

#include "avm/as_value.h"
#include "avm/avm1_interpreter.h"
#include "avm/event_id.h"
#include "base/rt_random.h"
#include "display/render_handler.h"
#include "player/movie_def_impl.h"
#include "player/player.h"

#include <cmath>
#include <cstring>

namespace swf
{
namespace
{
//! The scripts of one advance (listeners, frames caught up, clip events) share one action bound.
struct frame_action_bound
{
	// The constructor and destructor pair the two calls, so the bound is closed on each way out of
	// advance, the early return included.
	frame_action_bound() { avm1_interpreter::begin_frame_advance(); }
	~frame_action_bound() { avm1_interpreter::end_frame_advance(); }
	frame_action_bound(const frame_action_bound&) = delete;
	frame_action_bound& operator=(const frame_action_bound&) = delete;
};
} // namespace

namespace
{
//! Seconds of movie time between two garbage passes.
const float k_garbage_pass_interval = 2.0f;
const float k_min_frame_rate = 1.0f;
const float k_max_frame_rate = 120.0f;

// Copies the half-open range from begin up to, but not including, end; equal pointers give an
// empty string.
rt_string text_range(const char* begin, const char* end)
{
	rt_string out;
	for (const char* c = begin; c != end; ++c)
		out += *c;
	return out;
}
} // namespace

// The geometry is set before the player learns of this root, so the player gets one with its sizes
// and frame period in place.
root::root(player* owner, movie_def_impl* def) : m_def(def), m_player(owner)
{
	m_drag.m_bound_x1 = 1.0f;
	m_drag.m_bound_y1 = 1.0f;
	init_frame_geometry();
	if (owner != nullptr)
		owner->set_root(this);
}

// With no definition the geometry keeps its member defaults: an empty viewport, pixel scale 1 and
// a period of 1/12 second.
root::root(player* owner, character* movie) : root(owner, static_cast<movie_def_impl*>(nullptr))
{
	m_movie = movie;
}

root::~root()
{
	m_movie = nullptr;
	m_def = nullptr;
}

void root::notify_key_event(player* owner, int code, bool down, uint16_t character)
{
	const smart_ptr<root> hold(this); // a handler may replace this root
	if (owner != nullptr)
		owner->notify_key_object(code, down);
	if (!down)
		return;
	event_id press(event_id::KEY_PRESS, uint8_t(code));
	press.m_character = character;
	m_keypress_listener.notify(press);
}

int root::get_movie_version() const
{
	return m_def == nullptr ? 0 : m_def->get_version();
}

// Fills only the sizes and leaves the origin at 0, 0. Without a definition, nothing changes.
void root::init_frame_geometry()
{
	if (m_def == nullptr)
		return;
	const int width = static_cast<int>(m_def->get_width_pixels());
	const int height = static_cast<int>(m_def->get_height_pixels());
	m_viewport[2] = m_display_bounds[2] = width;
	m_viewport[3] = m_display_bounds[3] = height;
	compute_pixel_scale(width, height);
	m_frame_period = 1.0f / m_def->get_frame_rate();
}

// The factor 0.05 turns twips into pixels, and the larger axis scale wins. A frame of 11000 by
// 8000 twips is 550 by 400 pixels; shown at 1100 by 600 it gives 2 and 1.5, so the scale is 2. An
// empty axis counts as 0 and leaves the choice to the other.
void root::compute_pixel_scale(int width, int height)
{
	if (m_def == nullptr)
		return;
	const rect& frame = m_def->get_frame_rect();
	const float frame_width = frame.width() * 0.05f;
	const float frame_height = frame.height() * 0.05f;
	const float sx = frame_width > 0.0f ? width / frame_width : 0.0f;
	const float sy = frame_height > 0.0f ? height / frame_height : 0.0f;
	m_pixel_scale = sx > sy ? sx : sy;
}

// Resets the display bounds to the whole viewport too, so bounds that differ from it must be set
// after this call.
void root::set_display_viewport(int x, int y, int width, int height)
{
	m_viewport[0] = m_display_bounds[0] = x;
	m_viewport[1] = m_display_bounds[1] = y;
	m_viewport[2] = m_display_bounds[2] = width;
	m_viewport[3] = m_display_bounds[3] = height;
	compute_pixel_scale(width, height);
}

void root::set_display_bounds(int x, int y, int width, int height)
{
	m_display_bounds[0] = x;
	m_display_bounds[1] = y;
	m_display_bounds[2] = width;
	m_display_bounds[3] = height;
	compute_pixel_scale(width, height);
}

void root::set_frame_rate(float fps)
{
	// The negated test also turns away NaN, for which both comparisons are false.
	if (!(fps >= k_min_frame_rate && fps <= k_max_frame_rate))
		return;
	// The period is kept even without a definition; get_frame_rate then derives the rate from it.
	m_frame_period = 1.0f / fps;
	if (m_def != nullptr)
		m_def->set_frame_rate(fps);
}

float root::get_frame_rate() const
{
	return m_def == nullptr ? 1.0f / m_frame_period : m_def->get_frame_rate();
}

void root::run_one_frame(float step)
{
	if (m_movie != nullptr)
		m_movie->advance(step);
	if (!m_on_load_sent)
	{
		// Set before the event goes out, so a frame run from inside the load handler does not send
		// it a second time.
		m_on_load_sent = true;
		if (m_movie != nullptr)
			m_movie->on_event(event_id(event_id::LOAD));
	}
	if (player* owner = m_player.get_ptr())
		owner->release_unheld_objects();
}

// The order matters: everything is set as garbage, the root clip then reports what is alive, and
// only after that is the rest cleared.
void root::run_garbage_pass()
{
	player* owner = m_player.get_ptr();
	if (owner == nullptr)
		return;
	owner->set_as_garbage();
	if (m_movie != nullptr)
		m_movie->alive();
	owner->clear_garbage();
}

// Time gathers in m_time_remainder until it reaches a period. It starts at 1 second, so the first
// call already runs a frame: at a period of 0.25, a first call with delta 0 runs one frame, or
// four with catch_up.
void root::advance(float delta_seconds, bool catch_up)
{
	smart_ptr<root> hold(this);
	frame_action_bound bound;
	m_advance_listener.advance(delta_seconds);
	m_time_remainder += delta_seconds;
	m_garbage_countdown -= delta_seconds;
	if (!(m_time_remainder >= m_frame_period))
		return;
	rt_random::next_random();
	// Until the load event has gone out, the variables are set ahead of the frame, so the movie's
	// first scripts can read them.
	if (!m_on_load_sent)
		if (const player* owner = m_player.get_ptr())
			set_flash_vars(owner->get_flash_vars());
	if (catch_up)
	{
		// The period is read afresh on every pass, so a rate changed by a script takes effect
		// within the loop.
		while (m_frame_period <= m_time_remainder)
		{
			run_one_frame(m_frame_period);
			m_time_remainder -= m_frame_period;
		}
	}
	else
	{
		// Without catch-up the clip gets the real elapsed time as its step, not the frame period.
		run_one_frame(delta_seconds);
		m_time_remainder -= m_frame_period;
	}
	const player* owner = m_player.get_ptr();
	// The countdown also falls in calls that run no frame, but a pass only follows a frame. It
	// starts at 0, so the first frame is followed by one.
	if (m_garbage_countdown <= 0.0f || (owner != nullptr && owner->garbage_pass_due()))
	{
		run_garbage_pass();
		m_garbage_countdown = k_garbage_pass_interval;
	}
	// Drops whole periods that were not run and keeps the fraction: with a period of 0.25, a
	// remainder of 0.65 after the single frame becomes 0.15.
	m_time_remainder = static_cast<float>(std::fmod(static_cast<double>(m_time_remainder), static_cast<double>(m_frame_period)));
}

void root::begin_display()
{
	// The renderer commits this movie's glyph atlases before it samples them: it must know whose they are.
	player* owner = get_player();
	render::set_context(owner != nullptr ? owner->get_context() : nullptr);
	const rect frame = m_def != nullptr ? m_def->get_frame_rect() : rect();
	const float vw = static_cast<float>(m_viewport[2]);
	const float vh = static_cast<float>(m_viewport[3]);
	const float bx = static_cast<float>(m_display_bounds[0]);
	const float by = static_cast<float>(m_display_bounds[1]);
	const float bw = static_cast<float>(m_display_bounds[2]);
	const float bh = static_cast<float>(m_display_bounds[3]);
	// Bounds smaller than the viewport widen the range of twips shown. With a frame and viewport
	// 800 pixels wide and bounds at x 100, 400 wide, sx is 2: the left edge moves out by 4000
	// twips and the right by 12000. Empty bounds use 1 to avoid dividing by zero.
	const float sx = bw > 0.0f ? vw / bw : 1.0f;
	const float sy = bh > 0.0f ? vh / bh : 1.0f;
	render::begin_display(m_background_color, m_viewport[0], m_viewport[1], m_viewport[2], m_viewport[3],
		frame.m_x_min - 20.0f * bx * sx, frame.m_x_max + 20.0f * sx * (vw - bw - bx), frame.m_y_min - 20.0f * by * sy,
		frame.m_y_max + 20.0f * sy * (vh - bh - by));
}

void root::end_display()
{
	render::end_display();
	render::set_context(nullptr);
}

void root::display()
{
	if (m_movie == nullptr || !m_movie->get_visible())
		return;
	// A clip's first advance, run when it is first drawn, may load a movie in this root's place.
	smart_ptr<root> hold(this);
	begin_display();
	m_buffered_text.resize(0);
	m_collecting_text = m_text_buffering;
	m_movie->display();
	// Must be cleared before the kept fields are drawn; otherwise they would be collected again
	// instead of drawn.
	m_collecting_text = false;
	display_buffered_text();
	end_display();
}

void root::display_buffered_text()
{
	// A field's first drawing may run scripts; the list is let go only once all are drawn.
	const array<smart_ptr<character> > fields = m_buffered_text;
	m_buffered_text.resize(0);
	for (int i = 0; i < fields.size(); ++i)
		fields[i]->display();
}

void root::notify_mouse_state(int x, int y, int buttons)
{
	m_mouse_x = x;
	m_mouse_y = y;
	m_mouse_buttons = buttons;
}

void root::get_mouse_state(int* x, int* y, int* buttons) const
{
	if (x != nullptr)
		*x = m_mouse_x;
	if (y != nullptr)
		*y = m_mouse_y;
	if (buttons != nullptr)
		*buttons = m_mouse_buttons;
}

// Changes only the character and the centre lock; the bounds stay as the last drag state left
// them.
void root::start_drag(character* ch)
{
	m_drag.m_character = ch;
	m_drag.m_lock_center = true;
}

// Compares the button and the topmost character with the previous call. Pressing on A sends it
// PRESS; moving off sends DRAG_OUT; letting go there sends RELEASE_OUTSIDE, then ROLL_OUT, and the
// character now under the mouse gets ROLL_OVER.
void root::generate_mouse_button_events(mouse_button_state* ms)
{
	// A handler may load a movie in this root's place, which lets go of a root the player alone kept.
	smart_ptr<root> hold(this);
	smart_ptr<character> active = ms->m_active_entity;
	smart_ptr<character> topmost = ms->m_topmost_entity;
	const bool handles = active != nullptr && active->can_handle_mouse_event();
	render::set_cursor(handles ? render_handler::ACTIVE_CURSOR : render_handler::SYSTEM_CURSOR);

	bool button_up_phase = !ms->m_mouse_button_state_last;
	if (ms->m_mouse_button_state_last)
	{
		// While the button is held, a menu item under the mouse takes over as the active one; the
		// item it replaces gets no DRAG_OUT.
		const bool menu_tracking = (active == nullptr || active->get_track_as_menu()) && topmost != nullptr
			&& topmost != active && topmost->get_track_as_menu();
		if (menu_tracking)
		{
			active = topmost;
			active->on_event(event_id(event_id::DRAG_OVER));
			ms->m_mouse_inside_entity_last = true;
		}
		else if (ms->m_mouse_inside_entity_last && topmost != active)
		{
			if (active != nullptr)
				active->on_event(event_id(event_id::DRAG_OUT));
			ms->m_mouse_inside_entity_last = false;
		}
		else if (!ms->m_mouse_inside_entity_last && topmost == active)
		{
			if (active != nullptr)
				active->on_event(event_id(event_id::DRAG_OVER));
			ms->m_mouse_inside_entity_last = true;
		}
		if (!ms->m_mouse_button_state_current)
		{
			ms->m_mouse_button_state_last = false;
			if (active != nullptr)
			{
				if (ms->m_mouse_inside_entity_last)
					active->on_event(event_id(event_id::RELEASE));
				else if (!active->get_track_as_menu())
					active->on_event(event_id(event_id::RELEASE_OUTSIDE));
			}
			// A release goes on into the button-up phase of the same call, so roll events follow
			// at once.
			button_up_phase = true;
		}
	}
	if (button_up_phase)
	{
		if (topmost != active)
		{
			if (active != nullptr)
				active->on_event(event_id(event_id::ROLL_OUT));
			active = topmost;
			if (active != nullptr)
				active->on_event(event_id(event_id::ROLL_OVER));
			ms->m_mouse_inside_entity_last = true;
		}
		if (ms->m_mouse_button_state_current)
		{
			// The old focus hears KILLFOCUS before the new one hears SETFOCUS. The pressed
			// character becomes the focus only if its SETFOCUS handler returns true, but gets
			// PRESS either way.
			if (m_focus != active)
			{
				if (m_focus != nullptr)
					m_focus->on_event(event_id(event_id::KILLFOCUS));
				m_focus = nullptr;
			}
			if (active != nullptr && active->on_event(event_id(event_id::SETFOCUS)))
				m_focus = active;
			if (active != nullptr)
				active->on_event(event_id(event_id::PRESS));
			ms->m_mouse_button_state_last = true;
			ms->m_mouse_inside_entity_last = true;
		}
	}
	ms->m_active_entity = active;
	ms->m_topmost_entity = topmost;
}

bool root::goto_labeled_frame(const char* label)
{
	int frame = -1;
	if (m_def == nullptr || m_movie == nullptr || label == nullptr || !m_def->get_labeled_frame(label, &frame))
		return false;
	m_movie->goto_frame(frame);
	return true;
}

// Reads name=value pairs parted by commas and sets each as a string member of the root clip. The
// text "a=1,b=x=y" sets a to "1" and b to "x=y", as only the first equals sign splits. Text left
// without an equals sign ends the reading.
void root::set_flash_vars(const rt_string& text)
{
	if (m_movie == nullptr)
		return;
	const char* at = text.c_str();
	while (*at != 0)
	{
		const char* equals = std::strchr(at, '=');
		if (equals == nullptr)
			return;
		const char* value = equals + 1;
		const char* comma = std::strchr(value, ',');
		const rt_string name = text_range(at, equals);
		const rt_string content = comma == nullptr ? rt_string(value) : text_range(value, comma);
		m_movie->set_member(name, as_value(content));
		if (comma == nullptr)
			return;
		at = comma + 1;
	}
}

void root::set_background_alpha(float alpha)
{
	// Rounds to the nearest step, then clamps: 0.5 gives 128, and 1.5 gives 383, which becomes
	// 255.
	int byte = static_cast<int>(alpha * 255.0f + 0.5f);
	byte = byte < 0 ? 0 : (byte > 255 ? 255 : byte);
	m_background_color.m_a = static_cast<uint8_t>(byte);
}
} // namespace swf
