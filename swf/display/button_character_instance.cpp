// A placed button: one character per record, the records of its state shown, its hit area and the
// condition actions its mouse and key events run.
#include "display/button_character_instance.h"

#include "avm/event_id.h"
#include "base/log.h"
#include "display/point.h"
#include "player/button_character_def.h"
#include "player/movie_definition_sub.h"
#include "player/sound_handler.h"
#include "player/swf_event.h"

#include <cfloat>

namespace swf
{
namespace
{
// Keeps one child character per button record and picks by mouse state which of them are drawn,
// advanced and measured. The constructor fills the child array in step with the definition's
// records and leaves null where no child was made, so one index serves both. A mouse event is
// looked up in the transition table, which gives the new state, the sound and the condition bit;
// the matching action buffers are then handed to the parent. Hit testing uses the definitions of
// the hit-test records instead of the children, whatever the state.
struct mouse_transition
{
	event_id::id_code event;
	int new_state;
	int sound; // the transition sound played, -1 for none
	int condition_bit;
};

typedef button_character_instance instance;
typedef button_character_def def;
const mouse_transition k_transitions[] = {
	{event_id::PRESS, instance::DOWN, def::SOUND_PRESS, def::OVER_UP_TO_OVER_DOWN},
	{event_id::RELEASE, instance::OVER, def::SOUND_RELEASE, def::OVER_DOWN_TO_OVER_UP},
	{event_id::RELEASE_OUTSIDE, instance::UP, -1, def::OUT_DOWN_TO_IDLE},
	{event_id::ROLL_OVER, instance::OVER, def::SOUND_ROLL_OVER, def::IDLE_TO_OVER_UP},
	{event_id::ROLL_OUT, instance::UP, def::SOUND_ROLL_OUT, def::OVER_UP_TO_IDLE},
	{event_id::DRAG_OVER, instance::DOWN, -1, def::OUT_DOWN_TO_OVER_DOWN},
	{event_id::DRAG_OUT, instance::OVER, -1, def::OVER_DOWN_TO_OUT_DOWN},
};
} // namespace

button_character_instance::button_character_instance(button_character_def* def, character* parent, int id)
	: character(def->get_player(), parent, id), m_def(def)
{
	m_record_character.resize(def->m_button_records.size());
	movie_definition_sub* movie = parent != nullptr ? parent->get_movie_definition() : nullptr;
	for (int i = 0; i < def->m_button_records.size(); ++i)
	{
		// A reference into the shared definition: a character looked up here stays there for later
		// instances and for the hit test.
		button_record& r = def->m_button_records[i];
		if (r.m_character_def == nullptr && movie != nullptr)
			r.m_character_def = movie->get_character_def(r.m_character_id);
		if (r.m_character_def == nullptr)
			continue;
		// The depth is the same for all records, so a full chain ends the loop; the remaining
		// slots stay null and the later loops skip them.
		if (is_nesting_full())
			break;
		// Creating such a character would build this button again inside itself, without end.
		if (instance_up_the_chain(r.m_character_def) != nullptr)
		{
			log_error("error: button record %d names character %d, which encloses the button; left empty\n", i,
			          r.m_character_id);
			continue;
		}
		character* ch = r.m_character_def->create_character_instance(this, r.m_character_id);
		m_record_character[i] = ch;
		if (ch == nullptr)
			continue;
		ch->set_matrix(r.m_button_matrix);
		ch->set_cxform(r.m_button_cxform);
	}
}

button_character_instance::~button_character_instance() {}

bool button_character_instance::is_active(const button_record& r) const
{
	switch (m_mouse_state)
	{
	case UP:
		return r.m_up;
	case DOWN:
		return r.m_down;
	default:
		return r.m_over;
	}
}

void button_character_instance::play_transition_sound(int sound)
{
	sound_handler* handler = get_sound_handler();
	// The -1 of a transition without sound must be turned away before it is used as an index
	// below.
	if (sound < 0 || m_def->m_sound.empty() || handler == nullptr)
		return;
	const button_sound_entry& entry = m_def->m_sound[sound];
	// A sound id that the movie defines no sample for has nothing to play.
	if (entry.m_sound_id == 0 || entry.m_sample == nullptr)
		return;
	if (entry.m_sound_style.m_stop_playback)
		handler->sound_stop(entry.m_sample->m_sound_id);
	else
		handler->sound_play(entry.m_sample->m_sound_id, entry.m_sound_style.m_loop_count);
}

bool button_character_instance::run_actions_matching(int condition_bit, int key_code)
{
	character* parent = get_parent();
	array<action_buffer*> matching;
	for (int i = 0; i < m_def->m_button_actions.size(); ++i)
	{
		const button_action& a = m_def->m_button_actions[i];
		// A key code other than 0 selects by key alone and ignores the conditions; with 0 the bit
		// decides. A release passes OVER_DOWN_TO_OVER_UP, so an action matches if its mask holds
		// that bit, whatever other bits are set.
		const bool matches = key_code != 0 ? swf_event::player_key_code(a.get_key_code()) == key_code
		                                   : (a.m_conditions & condition_bit) != 0;
		if (matches)
			matching.push_back(a.m_actions);
	}
	if (matching.empty())
		return false;
	// The parent is not tested because on_event has already returned when there is none; another
	// caller must do the same.
	parent->do_actions(matching);
	return true;
}

bool button_character_instance::on_event(const event_id& id)
{
	if (get_parent() == nullptr)
		return false;
	// The actions may release the last other reference to this button; this one keeps it alive
	// until the return.
	smart_ptr<button_character_instance> hold(this);
	// Key presses change no state and play no sound. Code 0 is refused because
	// run_actions_matching would take it for a mouse event.
	if (id.m_id == event_id::KEY_PRESS)
		return id.m_key_code != 0 && run_actions_matching(0, id.m_key_code);
	for (const mouse_transition& t : k_transitions)
	{
		if (t.event != id.m_id)
			continue;
		// Set before the actions are handed over, so a script that they run finds the new state.
		m_mouse_state = t.new_state;
		play_transition_sound(t.sound);
		return run_actions_matching(t.condition_bit, 0);
	}
	return false;
}

void button_character_instance::advance(float delta_seconds)
{
	do_mouse_drag();
	for (int i = 0; i < m_record_character.size(); ++i)
	{
		character* ch = m_record_character[i].get_ptr();
		if (ch == nullptr)
			continue;
		if (is_active(m_def->m_button_records[i]))
			ch->advance(delta_seconds);
		else
			ch->alive();
	}
}

character* button_character_instance::get_topmost_mouse_entity(float x, float y)
{
	if (!get_visible())
		return nullptr;
	// The point comes in the parent's coordinates. It goes through the inverse of the button's
	// matrix, then of the record's, because a definition tests points in its own space.
	point local;
	m_matrix->transform_by_inverse(&local, point(x, y));
	for (int i = 0; i < m_def->m_button_records.size(); ++i)
	{
		const button_record& r = m_def->m_button_records[i];
		// The up, over and down flags are not asked, so a record can serve as hit area without
		// ever being shown.
		if (!r.m_hit_test || r.m_character_def == nullptr)
			continue;
		point in_record;
		r.m_button_matrix.transform_by_inverse(&in_record, local);
		if (r.m_character_def->point_test_local(in_record.m_x, in_record.m_y))
			return this;
	}
	return nullptr;
}

void button_character_instance::get_mouse_state(int* x, int* y, int* buttons)
{
	character* parent = get_parent();
	if (parent != nullptr)
		parent->get_mouse_state(x, y, buttons);
}

void button_character_instance::execute_frame_tags(int frame, bool state_only)
{
	// Keeps the button, and with it the child array, alive for the whole loop even if a child's
	// tags release it.
	smart_ptr<button_character_instance> hold(this);
	for (int i = 0; i < m_record_character.size(); ++i)
	{
		if (m_record_character[i] != nullptr)
			m_record_character[i]->execute_frame_tags(frame, state_only);
	}
}

void button_character_instance::display()
{
	if (!is_visible())
		return;
	for (int i = 0; i < m_record_character.size(); ++i)
	{
		if (m_record_character[i] != nullptr && is_active(m_def->m_button_records[i]))
			m_record_character[i]->display();
	}
	do_display_callback();
}

void button_character_instance::get_bound(rect* bound)
{
	if (m_record_character.empty())
		return;
	// Starts inverted so that the first rectangle replaces it. It stays inverted when no active
	// record has a character, and get_width and get_height then give 0.
	bound->m_x_min = bound->m_y_min = FLT_MAX;
	bound->m_x_max = bound->m_y_max = -FLT_MAX;
	for (int i = 0; i < m_record_character.size(); ++i)
	{
		character* ch = m_record_character[i].get_ptr();
		if (ch == nullptr || !is_active(m_def->m_button_records[i]))
			continue;
		rect r;
		ch->get_bound(&r);
		// The child's bounds are in the button's space; each is carried into the parent's before
		// the union.
		m_matrix->transform(&r);
		bound->expand_to_rect(r);
	}
}

character_def* button_character_instance::get_character_def()
{
	return m_def.get_ptr();
}

character* button_character_instance::get_root_movie()
{
	character* parent = get_parent();
	return parent == nullptr ? nullptr : parent->get_root_movie();
}

bool button_character_instance::has_keypress_event()
{
	for (int i = 0; i < m_def->m_button_actions.size(); ++i)
	{
		if (m_def->m_button_actions[i].get_key_code() != 0)
			return true;
	}
	return false;
}
} // namespace swf
