// A DefineSprite's own timeline: frame lists and frame names of its own, dictionary requests forwarded to
// the movie that contains it. A script-made clip uses one without a containing movie: one empty frame.
#ifndef SWF_PLAYER_SPRITE_DEFINITION_H
#define SWF_PLAYER_SPRITE_DEFINITION_H

#include "player/frame_name_table.h"
#include "player/movie_definition_sub.h"

namespace swf
{
class sprite_definition : public movie_definition_sub
{
public:
	enum
	{
		k_class_id = SPRITE_DEFINITION
	};

	//! The containing movie is not counted: it outlives its sprites. Without one, the definition is
	//! complete at once with one frame that does nothing.
	sprite_definition(player* owner, movie_definition_sub* containing);
	~sprite_definition() override;

	bool is(int class_id) const override;
	//! A MovieClip playing this timeline, in the root of its parent.
	character* create_character_instance(character* parent, int id) override;
	//! Reads the sprite's frame count and tags, from just after its id to the end of its tag.
	void read(stream* in);

	int get_version() const override;
	float get_frame_rate() const override;
	float get_width_pixels() const override { return 1.0f; }
	float get_height_pixels() const override { return 1.0f; }

	// Forwarded to the containing movie (null without one).
	character_def* get_character_def(int id) override;
	font* get_font(int id) override;
	bitmap_character_def* get_bitmap_character(int id) override;
	sound_sample* get_sound_sample(int id) override;
	character_def* get_exported_resource(const rt_string& symbol) override;

	const array<execute_tag*>* get_init_actions(int) const override { return nullptr; }
	void add_frame_name(const char* name, int length) override;
	bool get_labeled_frame(const char* name, int* frame) const override;

	// The dictionary and the init actions belong to the movie: refused with a log line.
	void add_character(int id, character_def* definition) override;
	void add_font(int id, font* definition) override;
	void add_bitmap_character(int id, bitmap_character_def* definition) override;
	void add_sound_sample(int id, sound_sample* sample) override;
	void add_init_action(int sprite_id, execute_tag* tag) override;
	void export_resource(const rt_string& symbol, character_def* definition) override;

	// Movie-wide tables a sprite does not keep.
	void add_symbol_class(int, const rt_string&) override {}
	void add_abc(const rt_string&, abc_def*) override {}
	void add_scene(int, const rt_string&) override {}
	void add_frame_label(int, const rt_string&) override {}
	void add_import(const rt_string&, int, const rt_string&) override {}
	void add_bitmap_info(bitmap_info*) override {}
	void visit_imported_movies(import_visitor*) override {}
	int get_bitmap_info_count() const override { return 0; }
	bitmap_info* get_bitmap_info(int) const override { return nullptr; }
	int get_create_bitmaps() const override { return 0; }

private:
	array<execute_tag*>* frame_list(int frame, bool init) override;
	const array<execute_tag*>* frame_tags(int frame) const override;
	movie_definition_sub* m_containing_movie;
	array<array<execute_tag*> > m_playlist;
	frame_name_table m_named_frames;
};

//! Tag 39: the sprite's id, then its timeline; added to the movie's dictionary.
void sprite_loader(stream* in, int tag, movie_definition_sub* movie);
} // namespace swf

#endif
