// Placement tags: the record readers, the compact tag block and the three ways of playing it.
#include "player/place_object_2.h"

#include "base/log.h"
#include "base/rt_string.h"
#include "base/stream.h"
#include "display/character.h"
#include "display/cxform.h"
#include "display/effect.h"
#include "display/matrix.h"
#include "player/movie_definition_sub.h"
#include "player/swf_event.h"

#include <cstring>
#include <new>

namespace swf
{
namespace
{
//! The components a record carries, as the flag byte of PlaceObject2 holds them (most significant bit
//! first), with PlaceObject3's second flag byte above them.
enum record_flag
{
	HAS_MOVE = 0x01,
	HAS_CHARACTER = 0x02,
	HAS_MATRIX = 0x04,
	HAS_CXFORM = 0x08,
	HAS_RATIO = 0x10,
	HAS_NAME = 0x20,
	HAS_CLIP_DEPTH = 0x40,
	HAS_ACTIONS = 0x80,
	HAS_FILTERS = 0x100,
	HAS_BLEND_MODE = 0x200
};

//! The components that hold objects of their own and are read with the record; the others can wait in
//! the record's bytes until it is played.
const int k_object_component_flags = HAS_ACTIONS | HAS_FILTERS | HAS_BLEND_MODE;
} // namespace

//! The flags and fixed fields at the head of a record: enough to size the block before the components.
struct place_object_2::header
{
	int tag_type = 0;
	int flags = 0; // record_flag bits
	int place_type = PLACE;
	int depth = 0;
	int character_id = 0;
	bool has(int flag) const { return (flags & flag) != 0; }
};

namespace
{
//! Where the components go in a block, for one combination of those a record carries: each at its own
//! alignment after the fixed part (the block starts aligned for any type, and a long timeline holds tens
//! of thousands of blocks); 0 for a component not carried.
struct block_layout
{
	uint16_t size = 0;
	uint8_t matrix_offset = 0;
	uint8_t cxform_offset = 0;
	uint8_t name_offset = 0;
	uint8_t effect_offset = 0;
	uint8_t handlers_offset = 0;
};

enum carried_component
{
	CARRIES_MATRIX = 1,
	CARRIES_CXFORM = 2,
	CARRIES_NAME = 4,
	CARRIES_EFFECT = 8,
	CARRIES_HANDLERS = 16
};

template <class T>
constexpr uint8_t reserve(bool present, size_t* size)
{
	if (!present)
		return 0;
	const size_t offset = (*size + alignof(T) - 1) / alignof(T) * alignof(T);
	*size = offset + sizeof(T);
	return static_cast<uint8_t>(offset);
}

constexpr block_layout layout_of(int carried)
{
	block_layout layout;
	size_t size = sizeof(place_object_2);
	layout.matrix_offset = reserve<matrix>((carried & CARRIES_MATRIX) != 0, &size);
	layout.cxform_offset = reserve<cxform>((carried & CARRIES_CXFORM) != 0, &size);
	layout.name_offset = reserve<const char*>((carried & CARRIES_NAME) != 0, &size);
	layout.effect_offset = reserve<effect>((carried & CARRIES_EFFECT) != 0, &size);
	layout.handlers_offset = reserve<array<swf_event*>>((carried & CARRIES_HANDLERS) != 0, &size);
	layout.size = static_cast<uint16_t>(size);
	return layout;
}

//! The flags from HAS_MATRIX up, shifted down, index the layouts: a placement finds its layout with one
//! load instead of gathering its components' bits.
const int k_first_component_flag_shift = 2;
const int k_component_flag_combinations = 1 << 8;

constexpr int carried_of(int flags)
{
	return ((flags & HAS_MATRIX) != 0 ? CARRIES_MATRIX : 0) | ((flags & HAS_CXFORM) != 0 ? CARRIES_CXFORM : 0) |
	       ((flags & HAS_NAME) != 0 ? CARRIES_NAME : 0) |
	       ((flags & (HAS_FILTERS | HAS_BLEND_MODE)) != 0 ? CARRIES_EFFECT : 0) |
	       ((flags & HAS_ACTIONS) != 0 ? CARRIES_HANDLERS : 0);
}

struct block_layouts
{
	block_layout of[k_component_flag_combinations];
	constexpr const block_layout& for_flags(int flags) const
	{
		return of[(flags >> k_first_component_flag_shift) & (k_component_flag_combinations - 1)];
	}
};

constexpr block_layouts all_layouts()
{
	block_layouts layouts;
	for (int index = 0; index < k_component_flag_combinations; ++index)
		layouts.of[index] = layout_of(carried_of(index << k_first_component_flag_shift));
	return layouts;
}

// The last component starts after all the others, each rounded up to the alignment.
static_assert(sizeof(place_object_2) + sizeof(matrix) + sizeof(cxform) + sizeof(const char*) + sizeof(effect) +
                      5 * alignof(std::max_align_t) < 256,
              "component offsets are bytes");
//! Worked out by the compiler: a placement looks its layout up.
constexpr block_layouts k_layouts = all_layouts();

//! The longest head of a record: PlaceObject3's two flag bytes, a depth and an id.
const int k_longest_header_bytes = 6;

//! Little-endian fields from bytes known to hold them, read as the stream reads its own.
struct byte_cursor
{
	const unsigned char* at;
	int read_u8() { return *at++; }
	int read_u16()
	{
		const int value = at[0] | at[1] << 8;
		at += 2;
		return value;
	}
};

//! The components of a record read from the bytes kept in its block, as the stream would have read them
//! from the file: bits and bytes past the record's end read as zeros.
class kept_bytes
{
public:
	kept_bytes(const unsigned char* bytes, int length) : m_bytes(bytes), m_length(length) {}

	matrix read_matrix() { return read_bit_record<matrix, matrix::k_longest_record_bytes>(); }
	cxform read_cxform(bool with_alpha) { return read_bit_record<cxform, cxform::k_longest_record_bytes>(with_alpha); }
	bool at_end() const { return m_offset >= m_length; }
	int read_u16()
	{
		const int low = next_byte();
		return low | next_byte() << 8;
	}
	//! The text up to its zero byte; the block holds a zero after the kept bytes, so a name the record cuts
	//! short ends there, and one past the record's end is empty.
	const char* read_name()
	{
		const char* name = reinterpret_cast<const char*>(m_bytes + m_offset);
		skip(int(std::strlen(name)) + 1);
		return name;
	}

private:
	int next_byte()
	{
		const int byte = at_end() ? 0 : m_bytes[m_offset];
		skip(1);
		return byte;
	}
	void skip(int bytes) { m_offset = bytes < m_length - m_offset ? m_offset + bytes : m_length; }
	//! A record of bit fields, read from a zero-padded copy: the bit reader loads eight bytes at a time.
	template <class Record, int longest_bytes, class... Arguments>
	Record read_bit_record(Arguments... arguments)
	{
		unsigned char padded[longest_bytes + 8] = {};
		const int held = m_length - m_offset < longest_bytes ? m_length - m_offset : longest_bytes;
		std::memcpy(padded, m_bytes + m_offset, size_t(held));
		bit_record record(padded, 8 * held);
		const Record read(record, arguments...);
		skip((record.get_bits_read() + 7) >> 3);
		return read;
	}

	const unsigned char* m_bytes;
	int m_length;
	int m_offset = 0;
};

//! The same components read from the file's stream, for records read whole at load.
struct stream_bytes
{
	stream* in;
	arena& names;
	matrix read_matrix() { return matrix(in); }
	cxform read_cxform(bool with_alpha) { return cxform(in, with_alpha); }
	bool at_end() const { return in->get_position() >= in->get_tag_end_position(); }
	int read_u16() { return in->read_u16(); }
	//! The name's text copied into the timeline's arena.
	const char* read_name()
	{
		const char* text = nullptr;
		int length = in->read_string_in_place(&text);
		rt_string read;
		if (length < 0)
		{
			in->read_string(&read);
			text = read.c_str();
			length = read.size();
		}
		char* name = static_cast<char*>(names.allocate(size_t(length) + 1));
		std::memcpy(name, text, size_t(length) + 1);
		return name;
	}
};

// The readers fill the caller's header field by field: a header built apart and copied whole is moved
// with wide loads that wait on the narrow stores just made, which costs more than the reading.

//! PlaceObject: an id, a depth and a matrix, then a colour transform when the tag goes on.
template <class Bytes>
void read_place_object_header(Bytes& in, place_object_2::header* h)
{
	h->tag_type = 4;
	h->character_id = in.read_u16();
	h->depth = in.read_u16();
	h->flags = HAS_MATRIX | HAS_CXFORM;
}

//! PlaceObject2 and PlaceObject3: the flag byte (two for PlaceObject3), the depth and the id.
template <class Bytes>
void read_place_object_2_header(Bytes& in, int tag, place_object_2::header* h)
{
	h->tag_type = tag;
	int flags = in.read_u8();
	// Of the second byte, reserved, image, class name and bitmap cache are not used.
	if (tag == 70)
		flags |= (in.read_u8() & 0x03) << 8;
	h->flags = flags;
	h->depth = in.read_u16();
	if ((flags & HAS_CHARACTER) != 0)
		h->character_id = in.read_u16();
	if ((flags & HAS_MOVE) != 0)
		h->place_type = (flags & HAS_CHARACTER) != 0 ? place_object_2::REPLACE : place_object_2::MOVE;
}

template <class Bytes>
void read_header(Bytes& in, int tag, place_object_2::header* h)
{
	if (tag == 4)
		read_place_object_header(in, h);
	else
		read_place_object_2_header(in, tag, h);
}

//! The head of a record, read in place when the stream's read-ahead and the tag hold the longest one.
void read_header(stream* in, int tag, place_object_2::header* h)
{
	if (const unsigned char* bytes = in->get_bytes_in_place(k_longest_header_bytes))
	{
		byte_cursor cursor{bytes};
		read_header(cursor, tag, h);
		in->skip_bytes_in_place(int(cursor.at - bytes));
		return;
	}
	read_header(*in, tag, h);
}
} // namespace

void* place_object_2::operator new(size_t, arena& region, block_size size)
{
	return region.allocate(size.bytes);
}

void place_object_2::operator delete(void*, arena&, block_size)
{
}

place_object_2::place_object_2(const header& h)
	: m_place_type(static_cast<uint8_t>(h.place_type))
	, m_depth(static_cast<uint16_t>(h.depth))
	, m_character_id(static_cast<uint16_t>(h.character_id))
	, m_tag_type(static_cast<int16_t>(h.tag_type))
{
}

template <class T>
T* place_object_2::component(uint8_t offset) const
{
	if (offset == 0)
		return nullptr;
	return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + offset);
}

const matrix* place_object_2::get_matrix() const
{
	read_kept_components();
	return component<matrix>(m_matrix_offset);
}

const cxform* place_object_2::get_cxform() const
{
	read_kept_components();
	return component<cxform>(m_cxform_offset);
}

const matrix* place_object_2::get_previous_matrix() const
{
	return m_previous_matrix_from != nullptr ? m_previous_matrix_from->get_matrix() : nullptr;
}

const cxform* place_object_2::get_previous_cxform() const
{
	return m_previous_cxform_from != nullptr ? m_previous_cxform_from->get_cxform() : nullptr;
}

const char* place_object_2::get_name() const
{
	read_kept_components();
	const char* const* name = component<const char*>(m_name_offset);
	return name != nullptr ? *name : nullptr;
}

const effect* place_object_2::get_effect() const
{
	return component<effect>(m_effect_offset);
}

const array<swf_event*>* place_object_2::get_handlers() const
{
	return component<array<swf_event*>>(m_handlers_offset);
}

place_object_2::~place_object_2()
{
	if (m_effect_offset != 0)
		component<effect>(m_effect_offset)->~effect();
	if (m_handlers_offset != 0)
	{
		array<swf_event*>* handlers = component<array<swf_event*>>(m_handlers_offset);
		for (int i = 0; i < handlers->size(); ++i)
			delete (*handlers)[i];
		handlers->~array();
	}
}

bool place_object_2::needs_destructor() const
{
	return m_effect_offset != 0 || m_handlers_offset != 0;
}

template <class Bytes>
void place_object_2::read_plain_components(Bytes& in, int flags)
{
	if ((flags & HAS_MATRIX) != 0)
		new (component<matrix>(m_matrix_offset)) matrix(in.read_matrix());
	if ((flags & HAS_CXFORM) != 0)
	{
		// PlaceObject's colour transform, without alpha, is there only when the tag goes on.
		if (m_tag_type != 4)
			new (component<cxform>(m_cxform_offset)) cxform(in.read_cxform(true));
		else if (!in.at_end())
			new (component<cxform>(m_cxform_offset)) cxform(in.read_cxform(false));
		else
			new (component<cxform>(m_cxform_offset)) cxform();
	}
	if ((flags & HAS_RATIO) != 0)
		m_ratio = static_cast<uint16_t>(in.read_u16());
	if ((flags & HAS_NAME) != 0)
		*component<const char*>(m_name_offset) = in.read_name();
	if ((flags & HAS_CLIP_DEPTH) != 0)
		m_clip_depth = static_cast<uint16_t>(in.read_u16());
}

void place_object_2::read_kept_components_now()
{
	kept_bytes kept(reinterpret_cast<const unsigned char*>(this) + m_kept_offset, m_kept_length);
	m_kept_offset = 0;
	read_plain_components(kept, m_flags);
}

// Out of line: few records carry an effect or handlers, or cross the read-ahead.
void place_object_2::read_components(stream* in, const header& h, movie_definition_sub* movie)
{
	stream_bytes bytes{in, movie->get_tag_arena()};
	read_plain_components(bytes, h.flags);
	if (h.has(HAS_FILTERS | HAS_BLEND_MODE))
	{
		effect* e = new (component<effect>(m_effect_offset)) effect();
		if (h.has(HAS_FILTERS))
			read_filter_list(in, *e);
		if (h.has(HAS_BLEND_MODE))
			e->m_blend_mode = in->read_u8();
	}
	if (h.has(HAS_ACTIONS))
	{
		// The handlers' room was reserved from the flag; a list that turns out empty is not kept.
		array<swf_event*>* handlers = new (component<array<swf_event*>>(m_handlers_offset)) array<swf_event*>();
		swf_event::read_clip_actions(in, movie->get_version(), movie->get_player(), handlers);
		if (handlers->empty())
		{
			handlers->~array();
			m_handlers_offset = 0;
		}
	}
}

inline place_object_2* place_object_2::read(stream* in, int tag, movie_definition_sub* movie)
{
	header h;
	read_header(in, tag, &h);

	const block_layout& layout = k_layouts.for_flags(h.flags);
	// A record without an effect or handlers that lies whole in the read-ahead keeps its bytes, with a zero
	// after them that ends a name the record cuts short; the others are read now.
	int kept_length = 0;
	const unsigned char* kept =
		(h.flags & k_object_component_flags) == 0 ? in->get_rest_of_tag_in_place(&kept_length) : nullptr;
	const size_t block_bytes = kept != nullptr ? size_t(layout.size) + size_t(kept_length) + 1 : layout.size;
	place_object_2* tag_object = new (movie->get_tag_arena(), block_size{block_bytes}) place_object_2(h);
	tag_object->m_matrix_offset = layout.matrix_offset;
	tag_object->m_cxform_offset = layout.cxform_offset;
	tag_object->m_name_offset = layout.name_offset;
	tag_object->m_effect_offset = layout.effect_offset;
	tag_object->m_handlers_offset = layout.handlers_offset;
	if (kept != nullptr)
	{
		unsigned char* kept_copy = reinterpret_cast<unsigned char*>(tag_object) + layout.size;
		std::memcpy(kept_copy, kept, size_t(kept_length));
		kept_copy[kept_length] = 0;
		in->skip_bytes_in_place(kept_length);
		tag_object->m_kept_offset = static_cast<uint8_t>(layout.size);
		tag_object->m_kept_length = kept_length;
		tag_object->m_flags = static_cast<uint16_t>(h.flags);
	}
	else
		tag_object->read_components(in, h, movie);
	movie->swap_placed_transforms(h.depth, tag_object, layout.cxform_offset != 0, layout.matrix_offset != 0,
	                              &tag_object->m_previous_cxform_from, &tag_object->m_previous_matrix_from);
	return tag_object;
}

float place_object_2::get_ratio() const
{
	read_kept_components();
	return m_ratio == 0 ? 0.0f : static_cast<float>(m_ratio * (1.0 / 65535.0));
}

void place_object_2::execute(character* target)
{
	static const array<swf_event*> no_handlers;
	// The ratio and the clip depth are read with the other components.
	read_kept_components();
	switch (m_place_type)
	{
	case PLACE:
		target->add_display_object(m_character_id, m_name_offset ? rt_string(get_name()) : rt_string(),
		                           m_handlers_offset ? *get_handlers() : no_handlers, m_depth,
		                           m_tag_type != 4, get_cxform(), get_matrix(), get_effect(), get_ratio(), m_clip_depth);
		break;
	case MOVE:
		target->move_display_object(m_depth, get_cxform(), get_matrix(), get_effect(), get_ratio(), m_clip_depth);
		break;
	case REPLACE:
		target->replace_display_object(m_character_id, m_name_offset ? get_name() : "", m_depth, get_cxform(),
		                               get_matrix(), get_effect(), get_ratio(), m_clip_depth);
		break;
	}
}

void place_object_2::execute_state_reverse(character* target, int frame)
{
	read_kept_components();
	switch (m_place_type)
	{
	case PLACE:
		target->remove_display_object(m_depth, m_tag_type == 4 ? m_character_id : -1);
		break;
	case MOVE:
	{
		const cxform* previous_cxform = get_previous_cxform();
		const matrix* previous_matrix = get_previous_matrix();
		target->move_display_object(m_depth, previous_cxform ? previous_cxform : &cxform::identity,
		                            previous_matrix ? previous_matrix : &matrix::identity,
		                            m_effect_offset ? get_effect() : &effect::identity, get_ratio(), m_clip_depth);
		break;
	}
	case REPLACE:
	{
		execute_tag* previous = target->find_previous_replace_or_add_tag(frame, m_depth, -1);
		if (previous == nullptr)
			log_error("reverse REPLACE can't find previous replace or add tag(%d, %d)\n", frame, m_depth);
		else
			previous->execute_state(target);
		break;
	}
	}
}

int place_object_2::get_depth_id_of_replace_or_add_tag() const
{
	if (m_place_type == MOVE)
		return -1;
	const uint32_t id = m_tag_type == 4 ? m_character_id : 0xFFFFu;
	return static_cast<int>((uint32_t(m_depth) << 16) | id);
}

void place_object_2_loader(stream* in, int tag, movie_definition_sub* movie)
{
	place_object_2* placement = place_object_2::read(in, tag, movie);
	movie->add_execute_tag(placement, placement->place_object_2::needs_destructor());
}
} // namespace swf
