// The tag-loader table, its registration, and the loaders of the small tags (frame labels, symbol
// classes, scenes, file attributes, and the tags that are read and dropped).
#include "player/tag_loaders.h"

#include "avm/abc_def.h"
#include "avm/do_action.h"
#include "base/log.h"
#include "base/rt_string.h"
#include "base/stream.h"
#include "player/bitmap_tags.h"
#include "player/button_character_def.h"
#include "player/import_export_tags.h"
#include "player/movie_definition_sub.h"
#include "player/place_object_2.h"
#include "player/remove_object_2.h"
#include "player/set_background_color.h"
#include "player/shape_tags.h"
#include "player/sound_tags.h"
#include "player/sprite_definition.h"
#include "text/text_tags.h"

#include <memory>

namespace swf
{
namespace
{
//! A tag header holds a 10-bit tag number: the loaders are indexed by it directly.
const int k_tag_numbers = 1024;

struct loader_table
{
	loader_function loaders[k_tag_numbers] = {};
	int count = 0;
};

//! Made on first use and freed by clears_tag_loaders or at exit.
std::unique_ptr<loader_table>& tag_loaders()
{
	static std::unique_ptr<loader_table> s_tag_loaders;
	return s_tag_loaders;
}

bool s_verbose_parse = false;
bool s_verbose_action = false;
bool s_verbose_dlist = false;
const bool s_verbose_debug = true;

//! Each record of a count-prefixed table takes at least this many bytes; a count that the tag's bytes
//! cannot hold is a lie and is cut to what can be there.
int bounded_count(stream* in, uint32_t count, int min_record_bytes)
{
	const int64_t room = in->get_tag_bytes_left() / min_record_bytes;
	return static_cast<int>(int64_t(count) < room ? int64_t(count) : room);
}

struct registration
{
	int tag;
	loader_function loader;
};

//! The tags this player understands.
const registration k_loaders[] = {
	{0, end_loader},
	{2, define_shape_loader},
	{4, place_object_2_loader},
	{5, remove_object_2_loader},
	{6, define_bits_jpeg_loader},
	{7, define_button_loader},
	{8, jpeg_tables_loader},
	{9, set_background_color_loader},
	{10, define_font_loader},
	{11, define_text_loader},
	{12, do_action_loader},
	{13, define_font_info_loader},
	{14, define_sound_loader},
	{15, start_sound_loader},
	{17, button_sound_loader},
	{18, sound_stream_head_loader},
	{19, sound_stream_block_loader},
	{20, define_bits_lossless_2_loader},
	{21, define_bits_jpeg2_loader},
	{22, define_shape_loader},
	{24, null_loader},
	{26, place_object_2_loader},
	{28, remove_object_2_loader},
	{32, define_shape_loader},
	{33, define_text_loader},
	{34, define_button_loader},
	{35, define_bits_jpeg3_loader},
	{36, define_bits_lossless_2_loader},
	{37, define_edit_text_loader},
	{39, sprite_loader},
	{43, frame_label_loader},
	{45, sound_stream_head_loader},
	{46, define_shape_morph_loader},
	{48, define_font_loader},
	{56, export_loader},
	{57, import_loader},
	{58, define_enable_debugger_loader},
	{59, do_init_action_loader},
	{60, define_video_loader},
	{61, video_loader},
	{62, define_font_info_loader},
	{64, define_enable_debugger_loader},
	{66, define_tabindex_loader},
	{69, define_file_attribute_loader},
	{70, place_object_2_loader},
	{73, define_font_alignzones_loader},
	{74, define_csm_textsetting_loader},
	{75, define_font_loader},
	{76, symbol_class_loader},
	{77, define_metadata_loader},
	{82, define_abc_loader},
	{83, define_shape_loader},
	{84, define_shape_morph_loader},
	{86, define_scene_loader},
	{88, define_font_name_loader},
	{200, define_native_image_loader},
};
} // namespace

bool get_verbose_parse()
{
	return s_verbose_parse;
}

void set_verbose_parse(bool on)
{
	s_verbose_parse = on;
}

bool get_verbose_action()
{
	return s_verbose_action;
}

void set_verbose_action(bool on)
{
	s_verbose_action = on;
}

bool get_verbose_dlist()
{
	return s_verbose_dlist;
}

void set_verbose_dlist(bool on)
{
	s_verbose_dlist = on;
}

bool get_verbose_debug()
{
	return s_verbose_debug;
}

void register_tag_loader(int tag, loader_function loader)
{
	if (tag < 0 || tag >= k_tag_numbers || loader == nullptr)
	{
		log_error("register_tag_loader: no tag %d can be read; its loader is not registered\n", tag);
		return;
	}
	std::unique_ptr<loader_table>& table = tag_loaders();
	if (!table)
		table.reset(new loader_table());
	if (table->loaders[tag] == nullptr)
		++table->count;
	table->loaders[tag] = loader;
}

bool get_tag_loader(int tag, loader_function* out)
{
	const std::unique_ptr<loader_table>& table = tag_loaders();
	if (!table || tag < 0 || tag >= k_tag_numbers || table->loaders[tag] == nullptr)
		return false;
	if (out != nullptr)
		*out = table->loaders[tag];
	return true;
}

const loader_function* get_tag_loader_table()
{
	const std::unique_ptr<loader_table>& table = tag_loaders();
	return table ? table->loaders : nullptr;
}

bool is_tag_loaders_initialized()
{
	const std::unique_ptr<loader_table>& table = tag_loaders();
	return table && table->count > 0;
}

void clears_tag_loaders()
{
	tag_loaders().reset();
}

void ensure_loaders_registered()
{
	if (is_tag_loaders_initialized())
		return;
	for (const registration& r : k_loaders)
		register_tag_loader(r.tag, r.loader);
}

void end_loader(stream*, int, movie_definition_sub*)
{
}

void null_loader(stream*, int, movie_definition_sub*)
{
}

void frame_label_loader(stream* in, int, movie_definition_sub* movie)
{
	int length = 0;
	const unsigned char* body = in->get_rest_of_tag_in_place(&length);
	if (body != nullptr && name_frame_in_place(body, length, movie))
		return;
	rt_string name;
	in->read_string(&name);
	movie->add_frame_name(name.c_str(), name.size());
}

bool name_frame_in_place(const unsigned char* body, int length, movie_definition_sub* movie)
{
	// Labels are looked at where they lie: the table copies them into its own text. They are a few bytes
	// long: a loop over them costs less than a call to find their end.
	int text = 0;
	while (text < length && body[text] != 0)
		++text;
	if (text == length)
		return false;
	movie->add_frame_name(reinterpret_cast<const char*>(body), text);
	return true;
}

void symbol_class_loader(stream* in, int, movie_definition_sub* movie)
{
	const int count = bounded_count(in, in->read_u16(), 3);
	for (int i = 0; i < count; ++i)
	{
		const int id = in->read_u16();
		rt_string class_name;
		in->read_string(&class_name);
		movie->add_symbol_class(id, class_name);
	}
}

void define_abc_loader(stream* in, int, movie_definition_sub* movie)
{
	in->read_u32(); // flags
	rt_string name;
	in->read_string(&name);
	const smart_ptr<abc_def> block = new abc_def(movie->get_player());
	block->read(in, movie);
	movie->add_abc(name, block.get_ptr());
}

void define_scene_loader(stream* in, int, movie_definition_sub* movie)
{
	// The counts are 32 bits and the tag's length is only claimed: a record that reads no byte means the
	// file's data has ended, and the rest of the count is not there.
	const int scenes = bounded_count(in, in->read_vu32(), 2);
	for (int i = 0; i < scenes; ++i)
	{
		const int start = in->get_position();
		const int offset = static_cast<int>(in->read_vu32());
		rt_string name;
		in->read_string(&name);
		if (in->get_position() == start)
			return;
		movie->add_scene(offset, name);
	}
	const int labels = bounded_count(in, in->read_vu32(), 2);
	for (int i = 0; i < labels; ++i)
	{
		const int start = in->get_position();
		const int frame = static_cast<int>(in->read_vu32());
		rt_string label;
		in->read_string(&label);
		if (in->get_position() == start)
			return;
		movie->add_frame_label(frame, label);
	}
}

void define_file_attribute_loader(stream* in, int, movie_definition_sub* movie)
{
	const int flags = in->read_u8();
	in->read_uint(24);
	movie->set_file_attributes((flags & 0x10) != 0, (flags & 0x08) != 0);
}

void define_csm_textsetting_loader(stream* in, int tag, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	character_def* definition = movie->get_character_def(id);
	if (definition == nullptr)
	{
		log_error("define_csm_textsetting_loader: can't find character w/ id %d\n", id);
		return;
	}
	definition->csm_textsetting(in, tag);
}

void define_enable_debugger_loader(stream* in, int tag, movie_definition_sub*)
{
	if (tag == 64)
		in->read_u16();
	rt_string password_digest;
	in->read_string(&password_digest);
}

void define_video_loader(stream* in, int, movie_definition_sub*)
{
	in->read_u16();
}

void video_loader(stream* in, int, movie_definition_sub* movie)
{
	movie->get_character_def(in->read_u16());
}

void define_tabindex_loader(stream* in, int, movie_definition_sub*)
{
	in->read_u16();
	in->read_u16();
}

void define_metadata_loader(stream* in, int, movie_definition_sub*)
{
	rt_string metadata;
	in->read_string(&metadata);
}
} // namespace swf
