// The shared tag loop and per-timeline loading state of movies and sprites.
#include "player/movie_definition_sub.h"

#include "base/jpeg_input.h"
#include "base/log.h"
#include "base/stream.h"
#include "player/execute_tag.h"
#include "player/sound_handler.h"
#include "player/tag_loaders.h"
#include "text/font.h"

#include <cstring>

namespace swf
{
namespace
{
const int k_end_tag = 0;
const int k_show_frame_tag = 1;
} // namespace

font* movie_definition_sub::get_font(int id)
{
	return cast_to<font>(get_character_def(id));
}

movie_definition_sub::~movie_definition_sub()
{
	m_stop_loading = true;
	destroy_tags();
	// The streaming sound belongs to this timeline: the back end would otherwise keep it to the end.
	if (m_stream_sound_id >= 0)
		if (sound_handler* handler = get_sound_handler())
			handler->sound_release(m_stream_sound_id);
}

namespace
{
int64_t s_bitmap_memory_limit = int64_t(256) << 20;
} // namespace

bool movie_definition_sub::charge_bitmap_bytes(int64_t bytes)
{
	if (bytes < 0 || m_bitmap_bytes + bytes > s_bitmap_memory_limit)
		return false;
	m_bitmap_bytes += bytes;
	return true;
}

void movie_definition_sub::set_bitmap_memory_limit(int64_t bytes)
{
	s_bitmap_memory_limit = bytes;
}

int64_t movie_definition_sub::bitmap_memory_limit()
{
	return s_bitmap_memory_limit;
}

void movie_definition_sub::set_jpeg_loader(jpeg::input* decoder)
{
	m_jpeg_loader.reset(decoder);
}

bool movie_definition_sub::cache_depth(int depth)
{
	if (depth < 0 || depth > 0xFFFF)
		return false;
	m_placed_transforms.resize(depth + 1);
	return true;
}

void movie_definition_sub::set_file_attributes(bool has_metadata, bool actionscript3)
{
	m_file_attributes[0] = has_metadata;
	m_file_attributes[1] = actionscript3;
	m_file_attributes[2] = has_metadata;
}

void movie_definition_sub::drop_unlisted_tag(execute_tag* tag)
{
	if (!m_extra_frames_logged)
		log_error("frame %d is beyond the %d frames the movie declares; its frame tags are dropped\n",
		          m_loaded_frames, m_frame_count);
	m_extra_frames_logged = true;
	delete tag;
}

void movie_definition_sub::destroy_tags()
{
	for (int i = 0; i < m_tags_to_destroy.size(); ++i)
		delete m_tags_to_destroy[i];
	m_tags_to_destroy.resize(0);
}

void movie_definition_sub::settle_loading_frame()
{
	if (!m_gathered_tags.empty())
		settle(m_gathered_tags, frame_list(m_loaded_frames, false));
	if (!m_gathered_init_actions.empty())
		settle(m_gathered_init_actions, frame_list(m_loaded_frames, true));
}

void movie_definition_sub::settle(array<execute_tag*>& gathered, array<execute_tag*>* list)
{
	// A timeline that keeps no list still holds the tags: they go with it.
	if (list != nullptr)
	{
		// The list is rebuilt on storage cut from the arena, after whatever it already held (mostly
		// nothing: a frame's tags are settled once, at its ShowFrame).
		const int held = list->size();
		const int count = held + gathered.size();
		execute_tag** storage = static_cast<execute_tag**>(m_tag_arena.allocate(sizeof(execute_tag*) * size_t(count)));
		if (held != 0)
			std::memcpy(storage, list->data(), sizeof(execute_tag*) * size_t(held));
		std::memcpy(storage + held, gathered.data(), sizeof(execute_tag*) * size_t(gathered.size()));
		list->~array();
		new (list) array<execute_tag*>(storage, count, count);
	}
	gathered.resize(0);
}

void movie_definition_sub::read_tags(stream* in, int end_position, bool stop_at_end_tag)
{
	const loader_function* loaders = get_tag_loader_table();
	int position = in->get_position();
	while (static_cast<unsigned>(position) < static_cast<unsigned>(end_position) && !m_stop_loading)
	{
		const int tag_start = position;
		const int tag = in->open_tag();
		const bool runs_past_end = static_cast<unsigned>(in->get_tag_end_position()) > static_cast<unsigned>(end_position);
		if (runs_past_end)
			log_error("error: tag %d at %d runs past the end of the data; stopping after it\n", tag, tag_start);
		if (tag == k_show_frame_tag)
		{
			settle_loading_frame();
			++m_loaded_frames;
		}
		else
		{
			// A tag header holds ten bits of tag number: the table has a place for each.
			if (loaders != nullptr && loaders[tag] != nullptr)
				loaders[tag](in, tag, this);
			else
				log_error("*** no tag loader for type %d\n", tag);
		}
		position = in->close_tag();
		m_loaded_bytes = position;
		if (runs_past_end)
			break;
		if (position <= tag_start)
		{
			log_error("error: the tag at %d does not move the stream (the data ends early); stopping\n", tag_start);
			break;
		}
		if (stop_at_end_tag && tag == k_end_tag && position != end_position)
		{
			log_msg("warning: hit stream-end tag, but not at the end of the file yet; stopping for safety\n");
			break;
		}
	}
	// Tags after the last ShowFrame belong to the frame that was loading.
	settle_loading_frame();
	m_placed_transforms.resize(0);
	m_placed_transforms.reserve(0);
}
} // namespace swf
