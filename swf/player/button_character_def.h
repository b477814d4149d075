// A button definition from DefineButton and DefineButton2: its records per state and its condition actions,
// and the transition sounds of DefineButtonSound.
#ifndef SWF_PLAYER_BUTTON_CHARACTER_DEF_H
#define SWF_PLAYER_BUTTON_CHARACTER_DEF_H

#include "base/array.h"
#include "base/smart_ptr.h"
#include "display/cxform.h"
#include "display/effect.h"
#include "display/matrix.h"
#include "player/character_def.h"
#include "player/sound_sample.h"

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
	effect m_filters; // kept with the record, not applied to its character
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

struct button_sound_entry;

class button_character_def : public character_def
{
public:
	//! SOUNDINFO of a transition sound.
	struct sound_info
	{
		//! One envelope point: position in samples at 44.1 kHz, left and right levels.
		struct envelope
		{
			uint32_t m_sample_pos44 = 0;
			uint16_t m_level0 = 0;
			uint16_t m_level1 = 0;
		};

		//! Reads the record; false when the tag ends inside it (the envelope points that fit are kept).
		bool read(stream* in);

		bool m_no_multiple = false;
		bool m_stop_playback = false;
		bool m_has_envelope = false;
		bool m_has_loops = false;
		bool m_has_out_point = false;
		bool m_has_in_point = false;
		uint32_t m_in_point = 0;
		uint32_t m_out_point = 0;
		uint16_t m_loop_count = 0;
		array<envelope> m_envelopes;
	};

	//! The transition sounds, in the order of m_sound.
	enum sound_transition
	{
		SOUND_ROLL_OUT = 0,
		SOUND_ROLL_OVER = 1,
		SOUND_PRESS = 2,
		SOUND_RELEASE = 3,
		SOUND_COUNT = 4
	};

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
	//! Tag 17, after the id: the four transition sounds, their samples found in the movie.
	void read(stream* in, int tag_type, movie_definition_sub* movie);
	character* create_character_instance(character* parent, int id) override;

	bool m_menu = false;
	array<button_record> m_button_records;
	array<button_action> m_button_actions;
	//! Empty, or the SOUND_COUNT transition sounds.
	array<button_sound_entry> m_sound;

private:
	void read_sounds(stream* in, movie_definition_sub* movie);
	void read_condition_actions(stream* in);
	void add_action(int conditions, stream* in);
};

//! One transition sound: the sample played (or stopped) and how.
struct button_sound_entry
{
	uint16_t m_sound_id = 0; // 0: none
	smart_ptr<sound_sample> m_sample; // null when the movie has no sample of that id
	button_character_def::sound_info m_sound_style;
};

//! Tags 7 and 34.
void define_button_loader(stream* in, int tag, movie_definition_sub* movie);
//! Tag 17: the sounds of an earlier button; an id that names no button is logged and skipped.
void button_sound_loader(stream* in, int tag, movie_definition_sub* movie);
} // namespace swf

#endif
