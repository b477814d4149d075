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
	layout.name_offset = reserve<rt_string>((carried & CARRIES_NAME) != 0, &size);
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
static_assert(sizeof(place_object_2) + sizeof(matrix) + sizeof(cxform) + sizeof(rt_string) + sizeof(effect) +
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
	return component<matrix>(m_matrix_offset);
}

const cxform* place_object_2::get_cxform() const
{
	return component<cxform>(m_cxform_offset);
}

const rt_string* place_object_2::get_name() const
{
	return component<rt_string>(m_name_offset);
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
	if (m_name_offset != 0)
		component<rt_string>(m_name_offset)->~rt_string();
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
	return (m_name_offset != 0 && get_name()->owns_heap_text()) || m_effect_offset != 0 || m_handlers_offset != 0;
}

// Inline, like read: both have the loader as their one caller.
inline void place_object_2::read_components(stream* in, const header& h, movie_definition_sub* movie)
{
	if (h.has(HAS_MATRIX))
		new (component<matrix>(m_matrix_offset)) matrix(in);
	if (h.has(HAS_CXFORM))
	{
		if (h.tag_type != 4)
			new (component<cxform>(m_cxform_offset)) cxform(in, true);
		else if (in->get_position() < in->get_tag_end_position())
			new (component<cxform>(m_cxform_offset)) cxform(in, false);
		else
			new (component<cxform>(m_cxform_offset)) cxform();
	}
	if (h.has(HAS_RATIO))
		m_ratio = static_cast<uint16_t>(in->read_u16());
	if (h.has(HAS_NAME))
	{
		// Names mostly lie whole in the read-ahead: built from there in one step.
		const char* text = nullptr;
		const int length = in->read_string_in_place(&text);
		if (length >= 0)
			new (component<rt_string>(m_name_offset)) rt_string(text, length);
		else
			in->read_string(new (component<rt_string>(m_name_offset)) rt_string());
	}
	if (h.has(HAS_CLIP_DEPTH))
		m_clip_depth = static_cast<uint16_t>(in->read_u16());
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
	place_object_2* tag_object = new (movie->get_tag_arena(), block_size{layout.size}) place_object_2(h);
	tag_object->m_matrix_offset = layout.matrix_offset;
	tag_object->m_cxform_offset = layout.cxform_offset;
	tag_object->m_name_offset = layout.name_offset;
	tag_object->m_effect_offset = layout.effect_offset;
	tag_object->m_handlers_offset = layout.handlers_offset;
	tag_object->read_components(in, h, movie);
	movie->swap_cached_transforms(h.depth, tag_object->get_cxform(), tag_object->get_matrix(),
	                              &tag_object->m_previous_cxform, &tag_object->m_previous_matrix);
	return tag_object;
}

float place_object_2::get_ratio() const
{
	return m_ratio == 0 ? 0.0f : static_cast<float>(m_ratio * (1.0 / 65535.0));
}

void place_object_2::execute(character* target)
{
	static const array<swf_event*> no_handlers;
	switch (m_place_type)
	{
	case PLACE:
		target->add_display_object(m_character_id, m_name_offset ? *get_name() : rt_string(),
		                           m_handlers_offset ? *get_handlers() : no_handlers, m_depth,
		                           m_tag_type != 4, get_cxform(), get_matrix(), get_effect(), get_ratio(), m_clip_depth);
		break;
	case MOVE:
		target->move_display_object(m_depth, get_cxform(), get_matrix(), get_effect(), get_ratio(), m_clip_depth);
		break;
	case REPLACE:
		target->replace_display_object(m_character_id, m_name_offset ? get_name()->c_str() : "", m_depth, get_cxform(),
		                               get_matrix(), get_effect(), get_ratio(), m_clip_depth);
		break;
	}
}

void place_object_2::execute_state_reverse(character* target, int frame)
{
	switch (m_place_type)
	{
	case PLACE:
		target->remove_display_object(m_depth, m_tag_type == 4 ? m_character_id : -1);
		break;
	case MOVE:
		target->move_display_object(m_depth, m_previous_cxform ? m_previous_cxform : &cxform::identity,
		                            m_previous_matrix ? m_previous_matrix : &matrix::identity,
		                            m_effect_offset ? get_effect() : &effect::identity, get_ratio(), m_clip_depth);
		break;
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
