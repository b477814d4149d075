// A button definition from DefineButton and DefineButton2: its records per state and its condition actions.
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
const int k_define_button = 7;
const int k_define_button_2 = 34;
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
	if (tag_type == k_define_button_2)
	{
		m_button_cxform.read_rgba(in);
		if (m_has_filter_list)
		{
			effect unused; // filters of button records are read past, not applied
			read_filter_list(in, unused);
		}
		if (m_has_blend_mode)
			m_blend_mode = static_cast<uint8_t>(in->read_u8());
	}
	return true;
}

button_character_def::~button_character_def()
{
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

void button_character_def::read(stream* in, int tag_type)
{
	if (tag_type != k_define_button && tag_type != k_define_button_2)
		return;
	int offset_field = -1;
	int action_offset = 0;
	if (tag_type == k_define_button_2)
	{
		m_menu = in->read_u8() != 0;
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
		if (in->get_position() < in->get_tag_end_position())
			add_action(k_release_condition, in);
		return;
	}
	if (action_offset == 0)
		return;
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
	while (in->get_position() + 4 <= end)
	{
		const int size_field = in->get_position();
		const int size = in->read_u16();
		const int conditions = in->read_u16();
		add_action(conditions, in);
		if (size == 0)
			return;
		const int next = size_field + size;
		// A size that points back or past the tag would loop or read foreign bytes.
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
	button->read(in, tag);
	movie->add_character(id, button);
}
} // namespace swf
