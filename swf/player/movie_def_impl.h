// A loaded SWF file: header values, dictionaries by character id, one list of frame tags and one of init
// actions per frame, frame names, exports and imports, and the ActionScript 3 tables.
#ifndef SWF_PLAYER_MOVIE_DEF_IMPL_H
#define SWF_PLAYER_MOVIE_DEF_IMPL_H

#include "base/hash.h"
#include "base/hash_functors.h"
#include "base/rt_stringi.h"
#include "base/smart_ptr.h"
#include "base/zlib_adapter.h"
#include "display/rect.h"
#include "player/frame_name_table.h"
#include "player/movie_definition_sub.h"

#include <atomic>
#include <memory>
#include <thread>

namespace swf
{
class abc_def;
class root;
class rt_file;

struct import_info
{
	rt_string m_source_url;
	int m_character_id = -1;
	rt_string m_symbol;
};

class movie_def_impl : public movie_definition_sub
{
public:
	enum
	{
		k_class_id = MOVIE_DEF_IMPL
	};

	//! create_bitmaps 0 asks the bitmap tags for real bitmaps.
	explicit movie_def_impl(player* owner, int create_bitmaps = 0);
	~movie_def_impl() override;

	bool is(int class_id) const override;

	//! Takes the file (it is deleted when reading ends) and reads the whole movie. False when the file is
	//! not a SWF movie; the definition then has no frames.
	bool read(rt_file* in);
	//! The same, with the header read here and the tags on the definition's loader thread. Until
	//! wait_until_loaded returns, nothing but the destructor may touch the definition; the destructor stops
	//! the loading at the next tag and waits for the thread.
	bool read_on_loader_thread(rt_file* in);
	//! Waits for the loader thread to end (at once when there is none).
	void wait_until_loaded();
	//! A new root of the player with a root clip of this movie that has executed its first frame; the
	//! caller holds the root.
	root* create_instance();
	int get_file_bytes() const { return m_end_position; }
	int get_loaded_bytes() const { return m_loaded_bytes; }
	void set_frame_rate(float rate) { m_frame_rate = rate; }
	bool in_import_table(int id) const;

	// The character cache file: "gsc", the version byte 6, then per character of the dictionary its id
	// (16 bits) and its own record, then the id -1; little-endian.
	void output_cached_data(rt_file* out) const override;
	//! Reads a cache file into the characters it names; logs and stops at the first damage (earlier
	//! records stay read). False when the file was not read to its end mark.
	bool input_cached_data(rt_file* in) override;

	// Header values. The stage is never reported smaller than one pixel.
	int get_version() const override { return m_version; }
	float get_width_pixels() const override;
	float get_height_pixels() const override;
	float get_frame_rate() const override { return m_frame_rate; }
	const rect& get_frame_rect() const { return m_frame_rect; }

	// Dictionaries.
	void add_character(int id, character_def* definition) override;
	character_def* get_character_def(int id) override;
	void add_font(int id, font* definition) override;
	font* get_font(int id) override;
	//! The fonts this movie defined itself (imported ones left out), sorted by id.
	void get_owned_fonts(array<font*>* out) const;
	void add_bitmap_character(int id, bitmap_character_def* definition) override;
	bitmap_character_def* get_bitmap_character(int id) override;
	void add_sound_sample(int id, sound_sample* sample) override;
	sound_sample* get_sound_sample(int id) override;

	// Frame lists and tables.
	const array<execute_tag*>* get_init_actions(int frame) const override;
	void add_init_action(int sprite_id, execute_tag* tag) override;
	void add_frame_name(const char* name, int length) override;
	bool get_labeled_frame(const char* name, int* frame) const override;
	void add_frame_label(int frame, const rt_string& label) override;
	void add_scene(int frame, const rt_string& name) override;
	//! The label or scene name that DefineSceneAndFrameLabelData gave the frame; false when it gave none.
	bool get_frame_label(int frame, rt_string* label) const;
	bool get_scene(int frame, rt_string* name) const;
	void add_symbol_class(int id, const rt_string& class_name) override;
	bool get_symbol_class(int id, rt_string* class_name) const;
	void add_abc(const rt_string& name, abc_def* block) override;
	abc_def* get_abc() const { return m_abc.get_ptr(); }
	//! The ActionScript 3 class of an instance: its character id (-1 counts as 0, the movie's own)
	//! names a class in the symbol-class table; the class's traits become members of the instance and its
	//! constructor is returned. Null when the id has no class or the block has no class of that name.
	as_function* instanciate_class(character* instance) const override;
	void export_resource(const rt_string& symbol, character_def* definition) override;
	character_def* get_exported_resource(const rt_string& symbol) override;
	void add_import(const rt_string& source_url, int id, const rt_string& symbol) override;
	void visit_imported_movies(import_visitor* visitor) override;
	void add_bitmap_info(bitmap_info* info) override;
	int get_bitmap_info_count() const override { return m_bitmap_list.size(); }
	bitmap_info* get_bitmap_info(int index) const override;
	int get_create_bitmaps() const override { return m_create_bitmaps; }
	//! Whether the tags were read, here or on the loader thread.
	bool is_multithread() const override { return m_loaded || m_loader.joinable(); }

private:
	//! Reads the file header and the frame header and keeps the files for the tag loop; false (the file
	//! released) when the file is not a SWF movie.
	bool open(rt_file* in);
	//! The tag loop over the kept files, which are released afterwards.
	void read_body();
	bool read_header(rt_file* in, int* file_start, uint32_t* file_length);
	void read_frame_header(stream* in);
	array<execute_tag*>* frame_list(int frame, bool init) override;
	const array<execute_tag*>* frame_tags(int frame) const override;

	hash<int, smart_ptr<character_def> > m_characters;
	hash<int, smart_ptr<font> > m_fonts;
	hash<int, smart_ptr<bitmap_character_def> > m_bitmap_characters;
	hash<int, smart_ptr<sound_sample> > m_sound_samples;
	//! The lists of the frames up to the last that has one; room for every frame is reserved when the frame
	//! count is read.
	array<array<execute_tag*> > m_playlist;
	//! The same for init actions, reserved at the first: most movies have none.
	array<array<execute_tag*> > m_init_action_list;
	frame_name_table m_named_frames;
	hash<rt_stringi, smart_ptr<character_def>, stringi_hash_functor> m_exports;
	array<import_info> m_imports;
	array<smart_ptr<bitmap_info> > m_bitmap_list;
	int m_create_bitmaps;
	rect m_frame_rect;
	float m_frame_rate = 30.0f;
	int m_version = 0;
	int m_end_position = 0;
	std::atomic<bool> m_loaded{false}; // set by the loader thread, asked by is_multithread meanwhile
	std::unique_ptr<rt_file> m_input;
	std::unique_ptr<rt_file> m_body;
	std::unique_ptr<stream> m_bits;
	std::thread m_loader;
	bool m_compressed = false;
	hash<int, rt_string> m_symbol_classes;
	hash<int, rt_string> m_scenes;
	hash<int, rt_string> m_frame_labels;
	rt_string m_abc_name;
	smart_ptr<abc_def> m_abc;
};
} // namespace swf

#endif
