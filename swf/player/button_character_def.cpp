// A button definition from DefineButton and DefineButton2: its records per state and its condition actions,
// and the transition sounds of DefineButtonSound.
#include "player/button_character_def.h"

#include "avm/action_buffer.h"
#include "base/log.h"
#include "base/stream.h"
#include "display/button_character_instance.h"
#include "display/effect.h"
#include "player/movie_definition_sub.h"

namespace swf
{
namespace
{
// Turns the bytes of a button tag into a definition, choosing the branch by tag number. The
// loaders take the id off the stream and read works on the rest: tags 7 and 34 fill a new button
// with records and then actions, while tag 17 gives sounds to a button the movie already holds, so
// it has to come later. Offsets, sizes and the envelope count are checked against the tag's end
// before they steer the reading.
const int k_define_button = 7;
const int k_define_button_2 = 34;
const int k_define_button_sound = 17;
//! Bytes of one envelope point: position, left level, right level.
const int k_envelope_point_bytes = 8;
//! DefineButton's one action block runs on release.
const int k_release_condition = 8;
} // namespace

bool button_record::read(stream* in, int tag_type)
{
	if (in->get_position() >= in->get_tag_end_position())
		return false;
	const int flags = in->read_u8();
	if (flags == 0)
		return false;
	m_has_blend_mode = (flags & 0x20) != 0;
	m_has_filter_list = (flags & 0x10) != 0;
	m_hit_test = (flags & 0x08) != 0;
	m_down = (flags & 0x04) != 0;
	m_over = (flags & 0x02) != 0;
	m_up = (flags & 0x01) != 0;
	m_character_id = in->read_u16();
	m_button_layer = in->read_u16();
	m_button_matrix.read(in);
	// Only tag 34 carries a colour transform, filters and a blend mode, in this order. For tag 7
	// the two flags are kept but no bytes are read for them.
	if (tag_type == k_define_button_2)
	{
		m_button_cxform.read_rgba(in);
		if (m_has_filter_list)
			read_filter_list(in, m_filters);
		if (m_has_blend_mode)
			m_blend_mode = static_cast<uint8_t>(in->read_u8());
	}
	return true;
}

button_character_def::~button_character_def()
{
	// button_action has no destructor and its copies share the pointer, so each block is deleted
	// here, once per entry.
	for (int i = 0; i < m_button_actions.size(); ++i)
		delete m_button_actions[i].m_actions;
}

void button_character_def::add_action(int conditions, stream* in)
{
	button_action a;
	a.m_conditions = conditions;
	a.m_actions = new action_buffer;
	a.m_actions->read(in);
	m_button_actions.push_back(a);
}

bool button_character_def::sound_info::read(stream* in)
{
	const int flags = in->read_u8();
	m_stop_playback = (flags & 0x20) != 0;
	m_no_multiple = (flags & 0x10) != 0;
	m_has_envelope = (flags & 0x08) != 0;
	m_has_loops = (flags & 0x04) != 0;
	m_has_out_point = (flags & 0x02) != 0;
	m_has_in_point = (flags & 0x01) != 0;
	if (m_has_in_point)
		m_in_point = in->read_u32();
	if (m_has_out_point)
		m_out_point = in->read_u32();
	if (m_has_loops)
		m_loop_count = static_cast<uint16_t>(in->read_u16());
	if (!m_has_envelope)
		return true;
	const int count = in->read_u8();
	// The count is a byte of the file: only the points the tag really holds are read.
	const int64_t room = in->get_tag_bytes_left() / k_envelope_point_bytes;
	// With a count of 5 and 20 bytes left, room is 2: two points are read and the result is false.
	const int points = count < room ? count : static_cast<int>(room);
	m_envelopes.resize(points);
	for (int i = 0; i < points; ++i)
	{
		m_envelopes[i].m_sample_pos44 = in->read_u32();
		m_envelopes[i].m_level0 = static_cast<uint16_t>(in->read_u16());
		m_envelopes[i].m_level1 = static_cast<uint16_t>(in->read_u16());
	}
	return points == count;
}

void button_character_def::read_sounds(stream* in, movie_definition_sub* movie)
{
	// sound_info::read leaves a value alone when its flag is clear, so the entries must start from
	// their defaults.
	m_sound.resize(0);
	m_sound.resize(SOUND_COUNT);
	for (int i = 0; i < SOUND_COUNT; ++i)
	{
		button_sound_entry& entry = m_sound[i];
		entry.m_sound_id = static_cast<uint16_t>(in->read_u16());
		// An id of 0 has no style record behind it; reading one would take the bytes of the next
		// sound.
		if (entry.m_sound_id == 0)
			continue;
		entry.m_sample = movie->get_sound_sample(entry.m_sound_id);
		if (!entry.m_sound_style.read(in))
		{
			log_error("button_sound_loader: the envelope of sound %d runs past the end of the tag\n", i);
			// The failing entry stays, and the ones after it keep id 0, which means no sound.
			return;
		}
	}
}

void button_character_def::read(stream* in, int tag_type, movie_definition_sub* movie)
{
	if (tag_type == k_define_button_sound)
	{
		read_sounds(in, movie);
		return;
	}
	if (tag_type != k_define_button && tag_type != k_define_button_2)
		return;
	int offset_field = -1;
	int action_offset = 0;
	if (tag_type == k_define_button_2)
	{
		m_menu = in->read_u8() != 0;
		// The action offset counts from its own field, so the position is taken before the field
		// is read.
		offset_field = in->get_position();
		action_offset = in->read_u16();
	}
	for (;;)
	{
		button_record r;
		if (!r.read(in, tag_type))
			break;
		m_button_records.push_back(r);
	}
	if (tag_type == k_define_button)
	{
		// Tag 7 has no condition word, so its block gets the OVER_DOWN_TO_OVER_UP bit. A tag that
		// ends with its records adds no action.
		if (in->get_position() < in->get_tag_end_position())
			add_action(k_release_condition, in);
		return;
	}
	if (action_offset == 0)
		return;
	// With the field at 100 and an offset of 20, the actions start at 120. An offset of 1 would
	// point into the two-byte field itself.
	const int first = offset_field + action_offset;
	if (action_offset < 2 || first >= in->get_tag_end_position())
	{
		log_error("define_button2: action offset %d lies outside the tag\n", action_offset);
		return;
	}
	in->set_position(first);
	read_condition_actions(in);
}

void button_character_def::read_condition_actions(stream* in)
{
	const int end = in->get_tag_end_position();
	// Each pass needs 4 bytes, two for the size and two for the conditions.
	while (in->get_position() + 4 <= end)
	{
		const int size_field = in->get_position();
		const int size = in->read_u16();
		const int conditions = in->read_u16();
		add_action(conditions, in);
		if (size == 0)
			return;
		// The size counts from its own field and 0 marks the last action: a field at 200 with size
		// 30 puts the next one at 230, wherever the action reader stopped.
		const int next = size_field + size;
		// Intended: unsafe input: a size that points back or past the tag would loop or read foreign bytes: the records end.
		if (size < 4 || next >= end)
		{
			log_error("define_button2: condition action size %d lies outside the tag\n", size);
			return;
		}
		in->set_position(next);
	}
}

character* button_character_def::create_character_instance(character* parent, int id)
{
	return new button_character_instance(this, parent, id);
}

void define_button_loader(stream* in, int tag, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	button_character_def* button = new button_character_def(movie->get_player());
	button->read(in, tag, movie);
	movie->add_character(id, button);
}

void button_sound_loader(stream* in, int tag, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	button_character_def* button = dynamic_cast<button_character_def*>(movie->get_character_def(id));
	// The cast gives null both for an unknown id and for a character of another kind.
	if (button == nullptr)
	{
		log_error("button_sound_loader: character %d is not a button\n", id);
		return;
	}
	button->read(in, tag, movie);
}
} // namespace swf
