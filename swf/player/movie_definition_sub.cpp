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
//! A tag header's short form: 16 bits of number and length; a length of 63 says 32 bits of length follow.
const int k_short_header_bytes = 2;
const int k_long_header_bytes = 6;
const int k_long_length_mark = 0x3F;
const int k_frame_label_tag = 43;
//! A kept run starts with its position in the file and its length (4 bytes each, in the machine's order).
const int k_run_head_bytes = 8;
//! A frame tag longer than this (no placement, removal or frame script comes near) is read at once.
const int64_t k_longest_kept_body_bytes = 1 << 20;
//! The depths the table of placed transforms reaches before any placement is read, and how many deeper
//! each placement read lets it reach: in proportion to the placements, however deep they are.
const int k_table_depths_free = 32;
const int k_table_depths_per_placement = 4;
} // namespace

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

movie_definition_sub::placed_transforms* movie_definition_sub::placed_transforms_past_table(int depth)
{
	if (depth < 0 || depth > 0xFFFF)
		return nullptr;
	if (depth < k_table_depths_free + int64_t(k_table_depths_per_placement) * m_placements_read)
	{
		// A table that cannot grow leaves the depth to the deep entries.
		m_placed_transforms.resize(depth + 1);
		if (depth < m_placed_transforms.size())
		{
			if (!m_deep_placed_transforms.is_empty())
				move_deep_entries_into_table();
			return &m_placed_transforms[depth];
		}
	}
	if (placed_transforms* deep = m_deep_placed_transforms.get_value_pointer(depth))
		return deep;
	m_deep_placed_transforms.add(depth, placed_transforms());
	return m_deep_placed_transforms.get_value_pointer(depth);
}

void movie_definition_sub::move_deep_entries_into_table()
{
	hash<int, placed_transforms> deeper;
	for (const auto& entry : m_deep_placed_transforms)
	{
		if (entry.first < m_placed_transforms.size())
			m_placed_transforms[entry.first] = entry.second;
		else
			deeper.add(entry.first, entry.second);
	}
	m_deep_placed_transforms = deeper;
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

void movie_definition_sub::end_loading_frame()
{
	settle_loading_frame();
	if (loading_frame_is_listed())
		m_kept_frame_ends.push_back(m_kept_tags.kept());
	++m_loaded_frames;
}

void movie_definition_sub::load_tag(stream* in, int tag, const loader_function* loaders)
{
	// A tag header holds ten bits of tag number: the table has a place for each.
	if (loaders != nullptr && loaders[tag] != nullptr)
		loaders[tag](in, tag, this);
	else
		log_error("*** no tag loader for type %d\n", tag);
}

bool movie_definition_sub::is_kept_tag(int tag)
{
	switch (tag)
	{
	case 4:  // PlaceObject
	case 5:  // RemoveObject
	case 12: // DoAction
	case 26: // PlaceObject2
	case 28: // RemoveObject2
	case 70: // PlaceObject3
		return true;
	default:
		return false;
	}
}

int movie_definition_sub::take_tags_in_place(stream* in, int position, int end_position, const loader_function* loaders)
{
	int count = 0;
	const unsigned char* const first = in->get_readable_in_place(&count);
	const unsigned char* at = first;
	const unsigned char* const end = first + (count < end_position - position ? count : end_position - position);
	// The kept tags that follow one another in the read-ahead, labels between them included, are kept as
	// one run.
	const unsigned char* run = nullptr;
	const unsigned char* run_end = nullptr;
	for (;;)
	{
		int tag = 0, length = 0;
		if (!stream::whole_tag_at(at, int(end - at), &tag, &length))
			break;
		if (is_kept_tag(tag))
		{
			if (!loading_frame_is_listed() || loaders == nullptr || loaders[tag] == nullptr)
				break;
			if (run == nullptr)
				run = at;
			run_end = at + length;
		}
		else if (tag == k_frame_label_tag && loaders != nullptr && loaders[tag] == frame_label_loader)
		{
			const int header_bytes = tag_header_bytes(at);
			if (!name_frame_in_place(at + header_bytes, length - header_bytes, this))
				break;
		}
		else if (tag == k_show_frame_tag)
		{
			if (run != nullptr && !keep_run(position + int(run - first), run, int(run_end - run)))
				break;
			run = nullptr;
			end_loading_frame();
		}
		else
			break;
		at += length;
	}
	// The read-ahead is about to move: the run is kept now, or read at once when it cannot be.
	if (run != nullptr && !keep_run(position + int(run - first), run, int(run_end - run)))
		read_run_now(run, int(run_end - run), position + int(run - first));
	in->skip_bytes_in_place(int(at - first));
	return int(at - first);
}

int movie_definition_sub::tag_header_bytes(const unsigned char* tag)
{
	return (tag[0] & k_long_length_mark) == k_long_length_mark ? k_long_header_bytes : k_short_header_bytes;
}

bool movie_definition_sub::keep_run(int position, const unsigned char* bytes, int length)
{
	unsigned char* kept = m_kept_tags.room(k_run_head_bytes + length);
	if (kept == nullptr)
		return false;
	write_run_head(kept, position, length);
	std::memcpy(kept + k_run_head_bytes, bytes, size_t(length));
	m_kept_tags.commit(k_run_head_bytes + length);
	return true;
}

void movie_definition_sub::write_run_head(unsigned char* kept, int position, int length)
{
	std::memcpy(kept, &position, sizeof position);
	std::memcpy(kept + sizeof position, &length, sizeof length);
}

void movie_definition_sub::read_run_now(const unsigned char* bytes, int length, int position)
{
	if (has_unread_kept_tags())
		read_unread_kept_tags();
	m_reading_kept_tags = true;
	read_run(bytes, length, position, get_tag_loader_table());
	m_reading_kept_tags = false;
}

void movie_definition_sub::read_unread_kept_tags()
{
	read_kept_tags_through(m_kept_frame_ends.size() - 1);
	m_reading_kept_tags = true;
	read_kept_tags_to(m_kept_tags.kept());
	m_reading_kept_tags = false;
}

void movie_definition_sub::read_kept_tags_through(int frame)
{
	// Every loaded frame gets its list before any is read into: a list once handed out never moves.
	if (m_kept_frames_read < m_kept_frame_ends.size())
		frame_list(m_kept_frame_ends.size() - 1, false);
	m_reading_kept_tags = true;
	for (; m_kept_frames_read <= frame && m_kept_frames_read < m_kept_frame_ends.size(); ++m_kept_frames_read)
	{
		read_kept_tags_to(m_kept_frame_ends[m_kept_frames_read]);
		if (!m_gathered_tags.empty())
			settle(m_gathered_tags, frame_list(m_kept_frames_read, false));
	}
	m_reading_kept_tags = false;
	release_kept_tags_when_read();
}

bool movie_definition_sub::keep_open_tag(stream* in, int tag, int tag_start)
{
	const int body_start = in->get_position();
	const int64_t body = in->get_tag_bytes_left();
	if (body > k_longest_kept_body_bytes)
		return false;
	// The header is written again as the file has it, short or long, with the length the loader sees.
	const int header_bytes = body_start - tag_start;
	const int length = header_bytes + int(body);
	unsigned char* kept = m_kept_tags.room(k_run_head_bytes + length);
	if (kept == nullptr)
		return false;
	unsigned char* header = kept + k_run_head_bytes;
	const int code = tag << 6 | (header_bytes == k_short_header_bytes ? int(body) : k_long_length_mark);
	header[0] = uint8_t(code);
	header[1] = uint8_t(code >> 8);
	for (int i = k_short_header_bytes; i < header_bytes; ++i)
		header[i] = uint8_t(body >> (8 * (i - k_short_header_bytes)));
	const int held = header_bytes + in->read_block(header + header_bytes, int(body));
	if (held == length)
	{
		write_run_head(kept, tag_start, length);
		m_kept_tags.commit(k_run_head_bytes + length);
		return true;
	}
	// The data ends inside the tag: it is read now, past its bytes as the file would be.
	read_run_now(header, held, tag_start);
	return true;
}

void movie_definition_sub::read_run(const unsigned char* bytes, int length, int position, const loader_function* loaders)
{
	for (int offset = 0; offset < length;)
	{
		// Each tag reads at its own position in the file, as it would have while loading: positions are
		// part of what some records keep.
		stream in(bytes + offset, length - offset, position + offset);
		const int tag = in.open_tag();
		const int tag_length = in.get_tag_end_position() - (position + offset);
		if (is_kept_tag(tag))
			load_tag(&in, tag, loaders);
		in.close_tag();
		offset += tag_length;
	}
}

void movie_definition_sub::read_kept_tags_to(int end)
{
	const loader_function* loaders = get_tag_loader_table();
	while (m_kept_tags.read() < end)
	{
		int held = 0;
		const unsigned char* kept = m_kept_tags.next(&held);
		int position = 0, length = 0;
		std::memcpy(&position, kept, sizeof position);
		std::memcpy(&length, kept + sizeof position, sizeof length);
		read_run(kept + k_run_head_bytes, length, position, loaders);
		m_kept_tags.skip(k_run_head_bytes + length);
	}
}

void movie_definition_sub::release_kept_tags_when_read()
{
	if (!m_tags_read || has_unread_kept_tags())
		return;
	m_kept_tags.clear();
	m_kept_frame_ends.resize(0);
	m_kept_frame_ends.reserve(0);
	m_kept_frames_read = 0;
	m_placed_transforms.resize(0);
	m_placed_transforms.reserve(0);
	m_deep_placed_transforms.clear();
	m_placements_read = 0;
}

void movie_definition_sub::read_tags(stream* in, int end_position, bool stop_at_end_tag)
{
	const loader_function* loaders = get_tag_loader_table();
	int position = in->get_position();
	while (static_cast<unsigned>(position) < static_cast<unsigned>(end_position) && !m_stop_loading)
	{
		if (const int taken = take_tags_in_place(in, position, end_position, loaders))
		{
			position += taken;
			m_loaded_bytes = position;
			continue;
		}
		const int tag_start = position;
		const int tag = in->open_tag();
		const bool runs_past_end = static_cast<unsigned>(in->get_tag_end_position()) > static_cast<unsigned>(end_position);
		if (runs_past_end)
			log_error("error: tag %d at %d runs past the end of the data; stopping after it\n", tag, tag_start);
		if (tag == k_show_frame_tag)
			end_loading_frame();
		else if (!is_kept_tag(tag))
			load_tag(in, tag, loaders);
		else if (runs_past_end || !loading_frame_is_listed() || loaders == nullptr || loaders[tag] == nullptr ||
		         !keep_open_tag(in, tag, tag_start))
		{
			// A placement read now links to the transforms of those kept before it.
			if (has_unread_kept_tags())
				read_unread_kept_tags();
			load_tag(in, tag, loaders);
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
	if (loading_frame_is_listed())
		m_kept_frame_ends.push_back(m_kept_tags.kept());
	m_tags_read = true;
	release_kept_tags_when_read();
}
} // namespace swf
