// A button definition from DefineButton and DefineButton2: its records per state and its condition actions.
#ifndef SWF_PLAYER_BUTTON_CHARACTER_DEF_H
#define SWF_PLAYER_BUTTON_CHARACTER_DEF_H

#include "base/array.h"
#include "display/cxform.h"
#include "display/matrix.h"
#include "player/character_def.h"

#include <cstdint>

namespace swf
{
class action_buffer;
class movie_definition_sub;

//! One character of a button, shown in the states its flags name.
struct button_record
{
	//! Reads one record; false at the list's closing zero byte or the end of the tag.
	bool read(stream* in, int tag_type);

	bool m_has_blend_mode = false;
	bool m_has_filter_list = false;
	bool m_hit_test = false;
	bool m_down = false;
	bool m_over = false;
	bool m_up = false;
	int m_character_id = 0;
	character_def* m_character_def = nullptr; // the movie's, looked up on first use
	int m_button_layer = 0;
	matrix m_button_matrix;
	cxform m_button_cxform;
	uint8_t m_blend_mode = 0;
};

//! Action code run on the mouse transitions or the key its condition word names.
struct button_action
{
	//! The key code of a key condition (bits 9 to 15), 0 for none.
	int get_key_code() const { return (m_conditions >> 9) & 0x7F; }

	int m_conditions = 0;
	action_buffer* m_actions = nullptr; // owned
};

class button_character_def : public character_def
{
public:
	//! Condition bits of the mouse transitions.
	enum condition
	{
		IDLE_TO_OVER_UP = 1 << 0,
		OVER_UP_TO_IDLE = 1 << 1,
		OVER_UP_TO_OVER_DOWN = 1 << 2,
		OVER_DOWN_TO_OVER_UP = 1 << 3,
		OVER_DOWN_TO_OUT_DOWN = 1 << 4,
		OUT_DOWN_TO_OVER_DOWN = 1 << 5,
		OUT_DOWN_TO_IDLE = 1 << 6
	};

	explicit button_character_def(player* owner) : character_def(owner) {}
	~button_character_def() override;

	//! Tag 7 or 34, after the id; a bad action offset or size ends the reading of actions with a log line.
	void read(stream* in, int tag_type);
	character* create_character_instance(character* parent, int id) override;

	bool m_menu = false;
	array<button_record> m_button_records;
	array<button_action> m_button_actions;

private:
	void read_condition_actions(stream* in);
	void add_action(int conditions, stream* in);
};

//! Tags 7 and 34.
void define_button_loader(stream* in, int tag, movie_definition_sub* movie);
} // namespace swf

#endif
