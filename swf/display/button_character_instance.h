// A placed button: one character per record, the records of its state shown, its hit area and the
// condition actions its mouse and key events run.
#ifndef SWF_DISPLAY_BUTTON_CHARACTER_INSTANCE_H
#define SWF_DISPLAY_BUTTON_CHARACTER_INSTANCE_H

#include "base/array.h"
#include "base/smart_ptr.h"
#include "display/character.h"

namespace swf
{
class button_character_def;
struct button_record;

class button_character_instance : public character
{
public:
	enum mouse_state
	{
		UP = 0,
		DOWN = 1,
		OVER = 2
	};

	button_character_instance(button_character_def* def, character* parent, int id);
	~button_character_instance() override;

	//! Sets the state, plays the transition's sound and hands the matching condition actions to the parent;
	//! false when none ran.
	bool on_event(const event_id& id) override;
	void advance(float delta_seconds) override;
	character* get_topmost_mouse_entity(float x, float y) override;
	bool hit_test(float x, float y) override { return get_topmost_mouse_entity(x, y) != nullptr; }
	void get_mouse_state(int* x, int* y, int* buttons) override;
	void execute_frame_tags(int frame, bool state_only) override;
	void display() override;
	void get_bound(rect* bound) override;
	character_def* get_character_def() override;
	character* get_root_movie() override;
	bool has_keypress_event() override;
	bool can_handle_mouse_event() override { return true; }

	int get_button_state() const { return m_mouse_state; }

private:
	bool is_active(const button_record& r) const;
	//! Plays, or with its stop flag stops, the definition's transition sound of that index (-1: none).
	void play_transition_sound(int sound);
	bool run_actions_matching(int condition_bit, int key_code);

	smart_ptr<button_character_def> m_def;
	array<smart_ptr<character> > m_record_character;
	int m_mouse_state = UP;
};
} // namespace swf

#endif
