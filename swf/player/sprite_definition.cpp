// Sprite timelines.
#include "player/sprite_definition.h"


#include "base/log.h"
#include "display/sprite_instance.h"
#include "base/smart_ptr.h"
#include "base/stream.h"
#include "player/bitmap_character_def.h"
#include "player/execute_tag.h"
#include "player/sound_sample.h"
#include "text/font.h"

namespace swf
{
// Without a containing movie this makes an empty sprite that needs no read: one frame, already
// counted as loaded, holding a tag that does nothing. With one, the frame count comes from read.
sprite_definition::sprite_definition(player* owner, movie_definition_sub* containing)
	: movie_definition_sub(owner)
	, m_containing_movie(containing)
{
	if (containing != nullptr)
		return;
	m_frame_count = 1;
	m_loaded_frames = 1;
	m_playlist.resize(1);
	// The empty tag frees nothing: the arena takes it back with the rest.
	m_playlist[0].push_back(new (get_tag_arena()) execute_tag());
}

sprite_definition::~sprite_definition()
{
	// Loading is told to stop before the tags are destroyed.
	m_stop_loading = true;
	destroy_tags();
}

bool sprite_definition::is(int class_id) const
{
	return class_id == SPRITE_DEFINITION || movie_definition::is(class_id);
}

character* sprite_definition::create_character_instance(character* parent, int id)
{
	// The new instance shares its parent's root; without a parent it has none.
	root* r = parent != nullptr ? parent->get_root() : nullptr;
	return new sprite_instance(get_player(), this, r, parent, id);
}

void sprite_definition::read(stream* in)
{
	// The end of the sprite's own tag is taken before its nested tags are read, since it is the
	// limit for read_tags.
	const int end = in->get_tag_end_position();
	m_frame_count = in->read_u16();
	// A count of 0 is treated as 1, so a sprite that was read has at least one frame.
	if (m_frame_count == 0)
		m_frame_count = 1;
	read_tags(in, end, false);
}

int sprite_definition::get_version() const
{
	return m_containing_movie != nullptr ? m_containing_movie->get_version() : 0;
}

float sprite_definition::get_frame_rate() const
{
	return m_containing_movie != nullptr ? m_containing_movie->get_frame_rate() : 0.0f;
}

// A sprite keeps no dictionary: this and the lookups below ask the containing movie, and give null
// when there is none.
character_def* sprite_definition::get_character_def(int id)
{
	return m_containing_movie != nullptr ? m_containing_movie->get_character_def(id) : nullptr;
}

font* sprite_definition::get_font(int id)
{
	return m_containing_movie != nullptr ? m_containing_movie->get_font(id) : nullptr;
}

bitmap_character_def* sprite_definition::get_bitmap_character(int id)
{
	return m_containing_movie != nullptr ? m_containing_movie->get_bitmap_character(id) : nullptr;
}

sound_sample* sprite_definition::get_sound_sample(int id)
{
	return m_containing_movie != nullptr ? m_containing_movie->get_sound_sample(id) : nullptr;
}

character_def* sprite_definition::get_exported_resource(const rt_string& symbol)
{
	return m_containing_movie != nullptr ? m_containing_movie->get_exported_resource(symbol) : nullptr;
}

const array<execute_tag*>* sprite_definition::frame_tags(int frame) const
{
	static const array<execute_tag*> no_tags;
	if (frame < 0 || frame >= m_frame_count)
		return nullptr;
	// A frame within the count but without a list yet gets the shared empty list; null is kept for
	// frames outside the range.
	return frame < m_playlist.size() ? &m_playlist[frame] : &no_tags;
}

//! The lists grow with the frames that hold tags: a sprite claiming 65535 frames in a few bytes costs
//! nothing until its frames arrive.
array<execute_tag*>* sprite_definition::frame_list(int frame, bool init)
{
	// Null tells the caller that there is no list to add to: a sprite holds no init actions.
	if (init || frame < 0)
		return nullptr;
	if (m_playlist.size() <= frame)
		m_playlist.resize(frame + 1);
	return &m_playlist[frame];
}

// The name goes to the frame now loading, m_loaded_frames. A repeated name is logged and then
// points to the later frame.
void sprite_definition::add_frame_name(const char* name, int length)
{
	int old_frame = 0;
	if (m_named_frames.get(name, &old_frame))
		log_error("add_frame_name(%d, '%s') -- frame name already assigned to frame %d; overriding\n", m_loaded_frames,
		          name, old_frame);
	m_named_frames.set(name, length, m_loaded_frames);
}

bool sprite_definition::get_labeled_frame(const char* name, int* frame) const
{
	return m_named_frames.get(name, frame);
}

namespace
{
//! A definition a loader made for the refused add is released here (nothing else holds it).
void release(character_def* definition)
{
	smart_ptr<character_def> dropped(definition);
}
} // namespace

// This and the other refused adds release what they are given, so the caller must not use the
// definition afterwards unless it holds a reference of its own.
void sprite_definition::add_character(int, character_def* definition)
{
	log_error("add_character tag appears in sprite tags!\n");
	release(definition);
}

void sprite_definition::add_font(int, font* definition)
{
	log_error("add_font tag appears in sprite tags!\n");
	release(definition);
}

void sprite_definition::add_bitmap_character(int, bitmap_character_def* definition)
{
	log_error("add_bc appears in sprite tags!\n");
	release(definition);
}

void sprite_definition::add_sound_sample(int, sound_sample* sample)
{
	log_error("add sam appears in sprite tags!\n");
	release(sample);
}

void sprite_definition::add_init_action(int, execute_tag* tag)
{
	log_error("sprite_definition::add_init_action called!  Ignored.\n");
	// The tag is freed with delete, so it must come from plain new and not from a tag arena.
	delete tag;
}

// Unlike the adds, this leaves the definition alone and releases nothing.
void sprite_definition::export_resource(const rt_string&, character_def*)
{
	log_error("can't export from sprite\n");
}

void sprite_loader(stream* in, int, movie_definition_sub* movie)
{
	// Intended: crash: a sprite inside a sprite is refused before its body is read; read first, sprites nested deep in a file overflowed the stack.
	if (movie->is(SPRITE_DEFINITION))
	{
		log_error("add_character tag appears in sprite tags!\n");
		return;
	}
	const int id = in->read_u16();
	// The smart pointer keeps the sprite alive while its tags are read. It joins the dictionary
	// only afterwards, so its own tags cannot find it there under its id.
	smart_ptr<sprite_definition> sprite(new sprite_definition(movie->get_player(), movie));
	sprite->read(in);
	movie->add_character(id, sprite.get_ptr());
}
} // namespace swf
