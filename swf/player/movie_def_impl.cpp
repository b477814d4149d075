// Reading a SWF file into a movie definition, and the definition's tables.
#include "player/movie_def_impl.h"

#include "avm/abc_def.h"
#include "avm/as_3_function.h"
#include "base/buffered_file.h"
#include "base/log.h"
#include "base/rt_file.h"
#include "base/stream.h"
#include "base/zlib_adapter.h"
#include "builtins/global_functions.h"
#include "display/bitmap_info.h"
#include "display/cached_data_io.h"
#include "display/sprite_instance.h"
#include "player/bitmap_character.h"
#include "player/execute_tag.h"
#include "player/root.h"
#include "player/sound_sample.h"
#include "text/font.h"

#include <climits>
#include <cstring>
#include <cmath>
#include <memory>

namespace swf
{
namespace
{
// Loads a movie in two stages and then answers lookups in what was loaded. Opening the file checks
// the header, chooses a buffered or inflating body and reads the stage size, frame rate and frame
// count. The tag loop then runs over that body, on the calling thread or on a loader thread, and
// tag loaders fill the dictionaries, frame lists and name tables through the add functions. The
// header must come first, because the frame count bounds the frame lists. Later, an instance is
// made from the finished definition, and character records can be saved to or restored from a
// cache file.
const int k_header_bytes = 8;
//! A compressed body is read ahead in large pieces: each call into the inflater copies what it made
//! into the inflater's 32 KB history, so pieces much longer than that leave most of it uncopied.
const int k_compressed_body_read_ahead_bytes = 128 * 1024;

//! Twips to whole pixels, rounded up.
float stage_pixels(float twips)
{
	return std::ceil(twips * 0.05f);
}

//! Keeps a definition alive while a lookup hands it out without the lookup's own reference.
template <class T, class K, class H>
T* find_in(const hash<K, smart_ptr<T>, H>& table, const K& key)
{
	// The local reference is gone on return, so the raw pointer is good only while the table, or a
	// reference the caller takes, holds the object.
	smart_ptr<T> found;
	return table.get(key, &found) ? found.get_ptr() : nullptr;
}
} // namespace

movie_def_impl::movie_def_impl(player* owner, int create_bitmaps)
	: movie_definition_sub(owner)
	, m_create_bitmaps(create_bitmaps)
{
}

// The loader thread writes into this object's members, so it has to end before they are destroyed,
// and destroying a thread that is still joinable would end the program. The base destructor also
// stops loading and destroys tags, but it runs only after these members are gone.
movie_def_impl::~movie_def_impl()
{
	m_stop_loading = true;
	wait_until_loaded();
	destroy_tags();
}

bool movie_def_impl::is(int class_id) const
{
	return class_id == MOVIE_DEF_IMPL || movie_definition::is(class_id);
}

// Leaves the file just past the eight bytes, where the body starts. On failure the version and the
// compressed flag keep their old values.
bool movie_def_impl::read_header(rt_file* in, int* file_start, uint32_t* file_length)
{
	*file_start = in->get_position();
	// Zeroed so that the signature test below reads defined bytes even when the file is shorter
	// than a header.
	unsigned char header[k_header_bytes] = {0};
	const int got = in->read_bytes(header, k_header_bytes);
	const bool plain = header[0] == 'F', compressed = header[0] == 'C';
	if (got != k_header_bytes || !(plain || compressed) || header[1] != 'W' || header[2] != 'S')
	{
		log_error("swf::movie_def_impl::read() -- file does not start with a SWF header!\n");
		return false;
	}
	// The byte after the signature is the version, and the next four are the length, lowest byte
	// first: 10 02 00 00 gives 0x210, or 528 bytes. Each byte is widened to unsigned before
	// shifting, so a high top byte cannot overflow a signed int.
	m_version = header[3];
	m_compressed = compressed;
	*file_length = uint32_t(header[4]) | uint32_t(header[5]) << 8 | uint32_t(header[6]) << 16 | uint32_t(header[7]) << 24;
	return true;
}

// The fields lie one after another in the stream, so the rectangle, rate and count must be read in
// this order.
void movie_def_impl::read_frame_header(stream* in)
{
	m_frame_rect.read(in);
	// The rate is fixed point with eight fraction bits: a stored 0x1800 is 6144, and 6144 / 256
	// gives 24 frames per second.
	const int rate = in->read_u16();
	// Intended: wrong result: a frame rate of 0 keeps the default rate; as 0 it made the frame period endless and the movie never played a frame past its first.
	if (rate == 0)
		log_error("warning: the movie's frame rate is 0; playing it at %g frames per second\n", m_frame_rate);
	else
		m_frame_rate = static_cast<float>(rate) * (1.0f / 256.0f);
	m_frame_count = in->read_u16();
	// At least one frame has to exist, since the frame lookups reject any index not below the
	// count and a new instance runs frame 0.
	if (m_frame_count == 0)
		m_frame_count = 1;
	// Room for every frame's list, made as frames get tags: lists handed out stay where they are.
	m_playlist.reserve(m_frame_count);
}

bool movie_def_impl::read(rt_file* input)
{
	if (!open(input))
		return false;
	read_body();
	return true;
}

// Call it at most once per definition: assigning to a thread member that is still joinable ends
// the program. A bad header is reported at once, before any thread starts.
bool movie_def_impl::read_on_loader_thread(rt_file* input)
{
	if (!open(input))
		return false;
	m_loader = std::thread(&movie_def_impl::read_body, this);
	return true;
}

void movie_def_impl::wait_until_loaded()
{
	// Joining leaves the thread unjoinable, so a second call, such as the destructor's after the
	// owner's, returns immediately.
	if (m_loader.joinable())
		m_loader.join();
}

bool movie_def_impl::open(rt_file* input)
{
	// Ownership is taken before the header is checked, so the file is deleted on the failure path
	// too.
	std::unique_ptr<rt_file> in(input);
	int file_start = 0;
	uint32_t file_length = 0;
	if (!read_header(in.get(), &file_start, &file_length))
		return false;
	// Plain bodies are read at their file offsets; compressed ones count the inflated body from 0.
	std::unique_ptr<rt_file> body;
	int64_t end_position = 0;
	if (m_compressed)
	{
		// The header's length counts the eight header bytes even though they are not compressed. A
		// length of 528 therefore leaves an inflated body that ends at 520.
		end_position = int64_t(file_length) - k_header_bytes;
		body.reset(zlib_adapter::make_inflater(in.get()));
	}
	else
	{
		body.reset(get_buffered_file(in.get()));
		end_position = int64_t(file_start) + file_length;
	}
	// The tag loop compares positions as unsigned numbers, so a negative end would look enormous.
	// A compressed file claiming 5 bytes gives -3, which becomes 0, and the loop does not start.
	m_end_position = static_cast<int>(end_position < 0 ? 0 : end_position > INT_MAX ? INT_MAX : end_position);
	// The body was built on a raw pointer to the input. Moving the owners into members leaves the
	// objects where they are, so that pointer and the stream's pointer to the body stay good.
	m_input = std::move(in);
	m_body = std::move(body);
	m_bits.reset(new stream(m_body.get(), m_compressed ? k_compressed_body_read_ahead_bytes
	                                                   : stream::k_default_read_ahead_bytes));
	read_frame_header(m_bits.get());
	return true;
}

// Runs on the loader thread or directly in read(), and relies on open() having set the stream and
// the end position.
void movie_def_impl::read_body()
{
	read_tags(m_bits.get(), m_end_position, true);
	// The tables serve only the images of this file. The body goes before the input it reads from.
	set_jpeg_loader(nullptr);
	m_bits.reset();
	m_body.reset();
	m_input.reset();
	m_loaded = true;
}

float movie_def_impl::get_width_pixels() const
{
	return stage_pixels(m_frame_rect.width());
}

float movie_def_impl::get_height_pixels() const
{
	return stage_pixels(m_frame_rect.height());
}

// A linear search over the imports in the order they were added.
bool movie_def_impl::in_import_table(int id) const
{
	for (int i = 0; i < m_imports.size(); ++i)
		if (m_imports[i].m_character_id == id)
			return true;
	return false;
}

void movie_def_impl::add_character(int id, character_def* definition)
{
	m_characters.add(id, definition);
}

character_def* movie_def_impl::get_character_def(int id)
{
	// A pending import is only logged. The lookup still goes ahead and returns whatever the
	// dictionary holds, or null.
	if (in_import_table(id))
		log_error("get_character_def(): character_id %d is still waiting to be imported\n", id);
	return find_in(m_characters, id);
}

void movie_def_impl::add_font(int id, font* definition)
{
	m_fonts.add(id, definition);
}

font* movie_def_impl::get_font(int id)
{
	if (in_import_table(id))
		log_error("get_font(): font_id %d is still waiting to be imported\n", id);
	return find_in(m_fonts, id);
}

void movie_def_impl::get_owned_fonts(array<font*>* out) const
{
	out->resize(0);
	// Kept in step with the output so each insertion can compare ids. Fonts met as 7, 3, 5 give 7,
	// then 3 7, then 3 5 7.
	array<int> ids; // the dictionary id of each font in out
	for (hash<int, smart_ptr<font> >::const_iterator it = m_fonts.begin(); it != m_fonts.end(); ++it)
	{
		font* owned = it->second.get_ptr();
		if (owned == nullptr || owned->get_owning_movie() != this)
			continue;
		// After every font of a smaller or equal id: equal ids keep the dictionary's order.
		int at = out->size();
		while (at > 0 && ids[at - 1] > it->first)
			--at;
		out->insert(at, owned);
		ids.insert(at, it->first);
	}
}

void movie_def_impl::add_bitmap_character(int id, bitmap_character_def* definition)
{
	m_bitmap_characters.add(id, definition);
	// The image is also put in the movie's bitmap list, so it can be reached by index as well as
	// by character id.
	add_bitmap_info(definition->get_bitmap_info());
}

bitmap_character_def* movie_def_impl::get_bitmap_character(int id)
{
	return find_in(m_bitmap_characters, id);
}

void movie_def_impl::add_sound_sample(int id, sound_sample* sample)
{
	m_sound_samples.add(id, sample);
}

sound_sample* movie_def_impl::get_sound_sample(int id)
{
	return find_in(m_sound_samples, id);
}

namespace
{
// Shared by all frames that exist but have no tags, so callers can tell an empty frame from one
// out of range, which gives null.
const array<execute_tag*> k_no_tags;

//! The list of the frame, made with those before it when it has none yet; the lists' room was reserved
//! for every frame, so none of them moves.
array<execute_tag*>* list_of(array<array<execute_tag*> >& lists, int frame)
{
	// With two lists made, asking for frame 4 grows the array to five, leaving frames 2 and 3
	// empty.
	if (lists.size() <= frame)
		lists.resize(frame + 1);
	return &lists[frame];
}
} // namespace

const array<execute_tag*>* movie_def_impl::frame_tags(int frame) const
{
	if (frame < 0 || frame >= m_frame_count)
		return nullptr;
	return frame < m_playlist.size() ? &m_playlist[frame] : &k_no_tags;
}

const array<execute_tag*>* movie_def_impl::get_init_actions(int frame) const
{
	if (frame < 0 || frame >= m_frame_count)
		return nullptr;
	return frame < m_init_action_list.size() ? &m_init_action_list[frame] : &k_no_tags;
}

void movie_def_impl::add_init_action(int, execute_tag* tag)
{
	// The sprite id is ignored: the tag joins the init actions of the frame now loading and
	// reaches that frame's list when the frame is settled.
	gather_frame_tag(tag, true, tag->needs_destructor());
}

array<execute_tag*>* movie_def_impl::frame_list(int frame, bool init)
{
	// Null tells the base class that no list is kept for this frame. That happens for tags after
	// the last declared frame, such as index 10 of a 10-frame movie.
	if (frame < 0 || frame >= m_frame_count)
		return nullptr;
	if (!init)
		return list_of(m_playlist, frame);
	// Most movies have no init actions: their room is reserved at the first.
	if (m_init_action_list.capacity() < m_frame_count)
		m_init_action_list.reserve(m_frame_count);
	return list_of(m_init_action_list, frame);
}

void movie_def_impl::add_frame_name(const char* name, int length)
{
	// The count of finished frames is also the index of the frame now loading, so a name read
	// before the first ShowFrame goes to frame 0.
	m_named_frames.set(name, length, m_loaded_frames);
}

bool movie_def_impl::get_labeled_frame(const char* name, int* frame) const
{
	return m_named_frames.get(name, frame);
}

void movie_def_impl::add_frame_label(int frame, const rt_string& label)
{
	// This table goes from frame to label and is separate from the named frames, so a label added
	// here is not found by get_labeled_frame.
	m_frame_labels.set(frame, label);
}

void movie_def_impl::add_scene(int frame, const rt_string& name)
{
	m_scenes.set(frame, name);
}

bool movie_def_impl::get_frame_label(int frame, rt_string* label) const
{
	return m_frame_labels.get(frame, label);
}

bool movie_def_impl::get_scene(int frame, rt_string* name) const
{
	return m_scenes.get(frame, name);
}

void movie_def_impl::add_symbol_class(int id, const rt_string& class_name)
{
	m_symbol_classes.set(id, class_name);
}

bool movie_def_impl::get_symbol_class(int id, rt_string* class_name) const
{
	return m_symbol_classes.get(id, class_name);
}

void movie_def_impl::add_abc(const rt_string& name, abc_def* block)
{
	// One block is held at a time, and a later call replaces both the name and the block.
	m_abc_name = name;
	m_abc = block;
}

as_function* movie_def_impl::instanciate_class(character* instance) const
{
	rt_string class_name;
	const int id = instance->m_id == -1 ? 0 : instance->m_id;
	if (m_abc == nullptr || !get_symbol_class(id, &class_name))
		return nullptr;
	// The members come from the instance entry at the character's id; the constructor, by the class's name.
	if (id < 0 || id >= m_abc->m_instance.size())
	{
		log_error("error: no ActionScript 3 instance entry %d for the class '%s'\n", id, class_name.c_str());
		return nullptr;
	}
	const instance_info* record = m_abc->m_instance[id].get_ptr();
	for (int i = 0; i < record->m_trait.size(); ++i)
	{
		const traits_info* trait = record->m_trait[i].get_ptr();
		const rt_string* name = m_abc->get_multiname_name(trait->m_name);
		if (name == nullptr)
			continue;
		as_value value;
		switch (trait->m_kind)
		{
		case traits_info::SLOT:
		case traits_info::CONST:
			value = as_value(0);
			break;
		case traits_info::METHOD:
		case traits_info::GETTER:
		case traits_info::SETTER:
			// Methods, getters and setters are all stored as the plain function object under the
			// trait's name.
			value = as_value(static_cast<as_object*>(m_abc->get_method(trait->m_index)));
			break;
		default: // classes and functions
			break;
		}
		instance->set_member(rt_stringi(*name), value);
	}
	return m_abc->get_class_constructor(class_name);
}

void movie_def_impl::export_resource(const rt_string& symbol, character_def* definition)
{
	m_exports.set(rt_stringi(symbol), definition);
}

character_def* movie_def_impl::get_exported_resource(const rt_string& symbol)
{
	return find_in(m_exports, rt_stringi(symbol));
}

void movie_def_impl::add_import(const rt_string& source_url, int id, const rt_string& symbol)
{
	import_info info;
	info.m_source_url = source_url;
	info.m_character_id = id;
	info.m_symbol = symbol;
	m_imports.push_back(info);
}

void movie_def_impl::visit_imported_movies(import_visitor* visitor)
{
	// Used as a set: the stored 0 means nothing. URLs are visited in the order of their first
	// import.
	hash<rt_stringi, int, stringi_hash_functor> visited;
	for (int i = 0; i < m_imports.size(); ++i)
	{
		const rt_stringi url(m_imports[i].m_source_url);
		if (visited.get(url, nullptr))
			continue;
		visited.add(url, 0);
		visitor->visit(url.c_str());
	}
}

void movie_def_impl::add_bitmap_info(bitmap_info* info)
{
	m_bitmap_list.push_back(info);
}

bitmap_info* movie_def_impl::get_bitmap_info(int index) const
{
	return index >= 0 && index < m_bitmap_list.size() ? m_bitmap_list[index].get_ptr() : nullptr;
}

root* movie_def_impl::create_instance()
{
	root* r = new root(get_player(), this);
	// The local reference holds the clip while it is set up and runs its first frame.
	smart_ptr<sprite_instance> movie(new sprite_instance(get_player(), this, r, nullptr, -1));
	// Set before the frame's tags run, so that their scripts can already read it.
	movie->set_member("$version", as_value(get_player_name()));
	r->set_root_movie(movie.get_ptr());
	movie->execute_frame_tags(0, false);
	return r;
}
namespace
{
const char k_cache_magic[3] = {'g', 's', 'c'};
const uint8_t k_cache_version = 6;
const int16_t k_cache_end = -1;
} // namespace

void movie_def_impl::output_cached_data(rt_file* out) const
{
	out->write_bytes(k_cache_magic, 3);
	write_le(out, k_cache_version);
	for (const auto& entry : m_characters)
	{
		write_le(out, int16_t(entry.first));
		entry.second->output_cached_data(out);
	}
	write_le(out, k_cache_end);
}

// Load the movie first, since each record is read by the character already in the dictionary under
// its id. Records carry no length, so after an unknown id or a damaged record the next one cannot
// be found, and reading stops.
bool movie_def_impl::input_cached_data(rt_file* in)
{
	char magic[3] = {};
	uint8_t version = 0;
	if (in->read_bytes(magic, 3) != 3 || !read_le(in, &version) || std::memcmp(magic, k_cache_magic, 3) != 0)
	{
		log_error("cache file does not have the correct format; skipping\n");
		return false;
	}
	if (version != k_cache_version)
	{
		log_error("cached data is version %d, but we require version %d; skipping\n", version, k_cache_version);
		return false;
	}
	for (;;)
	{
		int16_t id = 0;
		if (in->get_error() != 0)
		{
			log_error("error reading cache file (characters); skipping\n");
			return false;
		}
		if (!read_le(in, &id))
		{
			log_error("unexpected eof reading cache file (characters); skipping\n");
			return false;
		}
		// The end mark is tested before the dictionary lookup, which would otherwise report it as
		// an unknown character.
		if (id == k_cache_end)
			return true;
		smart_ptr<character_def> definition;
		if (!m_characters.get(id, &definition) || definition == nullptr)
		{
			log_error("sync error in cache file (reading characters)!  Skipping rest of cache data.\n");
			return false;
		}
		if (!definition->input_cached_data(in))
		{
			log_error("cache file record of character %d is damaged; skipping the rest\n", int(id));
			return false;
		}
	}
}
} // namespace swf
