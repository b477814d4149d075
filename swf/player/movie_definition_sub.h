// The interface the tag loaders fill, shared by whole movies and sprites: dictionaries, frame lists,
// frame names, exports, and the loading state (frame counts, transform caches, streaming sound).
#ifndef SWF_PLAYER_MOVIE_DEFINITION_SUB_H
#define SWF_PLAYER_MOVIE_DEFINITION_SUB_H

#include "base/arena.h"
#include "base/array.h"
#include "base/hash.h"
#include "base/jpeg_input.h"
#include "base/rt_string.h"
#include "player/execute_tag.h"
#include "player/kept_frame_tags.h"
#include "player/movie_definition.h"
#include "player/tag_loaders.h"

#include <atomic>
#include <memory>

namespace swf
{
class abc_def;
class bitmap_character_def;
class font;
class place_object_2;
class sound_sample;
class stream;

class movie_definition_sub : public movie_definition
{
public:
	explicit movie_definition_sub(player* owner) : movie_definition(owner) {}
	~movie_definition_sub() override;

	int get_frame_count() const override { return m_frame_count; }
	//! The tags of a frame; null for a frame outside the timeline. The tags kept as bytes while loading
	//! are read the first time their frame, or a later one, is asked for.
	const array<execute_tag*>* get_playlist(int frame)
	{
		if (frame >= m_kept_frames_read && has_unread_kept_tags())
			read_kept_tags_through(frame);
		return frame_tags(frame);
	}
	virtual const array<execute_tag*>* get_init_actions(int frame) const = 0;
	virtual character_def* get_exported_resource(const rt_string& symbol) = 0;
	virtual character_def* get_character_def(int id) = 0;
	//! The font registered under the id, or null.
	virtual font* get_font(int id) = 0;
	//! Non-zero when font glyph outlines are not to be read (they are read in this system).
	virtual int get_create_font_shapes() const { return 0; }
	//! Looks the name up without case; on a hit stores its frame (when frame is not null).
	virtual bool get_labeled_frame(const char* name, int* frame) const = 0;
	virtual void add_symbol_class(int id, const rt_string& class_name) = 0;
	//! Keeps the movie's ActionScript 3 block (a later one replaces it) and its name.
	virtual void add_abc(const rt_string& name, abc_def* block) = 0;
	virtual void add_scene(int frame, const rt_string& name) = 0;
	virtual void add_frame_label(int frame, const rt_string& label) = 0;
	virtual void add_character(int id, character_def* definition) = 0;
	virtual void add_font(int id, font* definition) = 0;
	//! Takes the tag into the list of the frame being loaded.
	void add_execute_tag(execute_tag* tag) { gather_frame_tag(tag, false, tag->needs_destructor()); }
	//! The same for a loader that knows its tag's type, and so what needs_destructor answers, without the
	//! virtual call (placements and removals are most of a long timeline's tags).
	void add_execute_tag(execute_tag* tag, bool needs_destructor) { gather_frame_tag(tag, false, needs_destructor); }
	virtual void add_init_action(int sprite_id, execute_tag* tag) = 0;
	//! Names the frame being loaded; name holds length bytes and a NUL after them.
	virtual void add_frame_name(const char* name, int length) = 0;
	virtual bitmap_character_def* get_bitmap_character(int id) = 0;
	virtual void add_bitmap_character(int id, bitmap_character_def* definition) = 0;
	virtual sound_sample* get_sound_sample(int id) = 0;
	virtual void add_sound_sample(int id, sound_sample* sample) = 0;
	virtual void export_resource(const rt_string& symbol, character_def* definition) = 0;
	virtual void add_import(const rt_string& source_url, int id, const rt_string& symbol) = 0;
	virtual void add_bitmap_info(bitmap_info* info) = 0;
	//! 0 asks the bitmap loaders for real bitmaps, any other value for empty ones.
	virtual int get_create_bitmaps() const = 0;
	virtual bool is_multithread() const { return false; }

	//! Where the frame tags of this timeline are made: they live as long as the timeline.
	arena& get_tag_arena() { return m_tag_arena; }

	//! The frame that tags now being read belong to (the ShowFrame tags read so far).
	int get_loading_frame() const { return m_loaded_frames; }

	// Loading state that the placement and sound tags keep per timeline.
	//! Hands back the placements whose colour transform and matrix were placed last at the depth (0 to
	//! 65535; null when none) and records the placement for those it carries. Only while the timeline's
	//! tags, the kept ones too, are read.
	void swap_placed_transforms(int depth, const place_object_2* placement, bool carries_cxform, bool carries_matrix,
	                            const place_object_2** previous_cxform_from, const place_object_2** previous_matrix_from)
	{
		*previous_cxform_from = nullptr;
		*previous_matrix_from = nullptr;
		++m_placements_read;
		placed_transforms* placed = unsigned(depth) < unsigned(m_placed_transforms.size()) ? &m_placed_transforms[depth]
		                                                                                 : placed_transforms_past_table(depth);
		if (placed == nullptr)
			return;
		*previous_cxform_from = placed->cxform_from;
		*previous_matrix_from = placed->matrix_from;
		if (carries_cxform)
			placed->cxform_from = placement;
		if (carries_matrix)
			placed->matrix_from = placement;
	}
	void set_file_attributes(bool has_metadata, bool actionscript3);
	bool get_file_attribute(int index) const { return m_file_attributes[index]; }

	//! The JPEG tables of the movie's DefineBits images (null until a JPEGTables tag); kept while the
	//! movie is read.
	void set_jpeg_loader(jpeg::input* decoder);
	jpeg::input* get_jpeg_loader() const { return m_jpeg_loader.get(); }

	//! Charges the bytes of a bitmap's pixels to this timeline's bitmap memory; false (nothing charged) past
	//! the limit, so that a movie of many large bitmaps cannot take all memory.
	bool charge_bitmap_bytes(int64_t bytes);
	//! The most bitmap bytes one movie may hold; 256 MiB unless set.
	static void set_bitmap_memory_limit(int64_t bytes);
	static int64_t bitmap_memory_limit();

	int m_stream_sound_id = -1;
	int m_stream_sound_format = 0;
	int m_stream_sound_start_frame = -1;

protected:
	//! Runs the tag loop from the stream's position to end_position: ShowFrame counts a frame, every other
	//! tag goes to its registered loader. A movie stops at an End tag; a sprite reads to its tag's end.
	//! A tag that does not move the stream forward ends the loop (a hostile length cannot hold it).
	void read_tags(stream* in, int end_position, bool stop_at_end_tag);
	//! Whether the frame being loaded has a list.
	bool loading_frame_is_listed() const { return m_loaded_frames < m_frame_count; }
	//! Deletes a tag of a frame beyond the declared ones; logs the first.
	void drop_unlisted_tag(execute_tag* tag);
	//! Takes a tag of the frame being loaded (an init action when init is set), or deletes it when the
	//! frame is beyond the declared ones. The frame's tags are gathered in one reused list and laid into
	//! the arena as the frame's own list when the frame ends: a frame costs no allocation of its own.
	//! The timeline keeps every tag it takes until it goes: frame lists only point at them.
	void gather_frame_tag(execute_tag* tag, bool init, bool needs_destructor)
	{
		if (m_reading_kept_tags)
		{
			take_frame_tag(tag, m_gathered_tags, needs_destructor);
			return;
		}
		// A tag read now follows those kept before it.
		if (!init && has_unread_kept_tags())
			read_unread_kept_tags();
		if (!loading_frame_is_listed())
		{
			drop_unlisted_tag(tag);
			return;
		}
		take_frame_tag(tag, init ? m_gathered_init_actions : m_gathered_tags, needs_destructor);
	}
	//! Runs the destructors of the tags taken that need one; the derived timelines call it first thing
	//! in their own destructors, while everything a tag may refer to still stands.
	void destroy_tags();
	//! The list that receives the tags of a frame, or init actions; null where the timeline keeps none.
	virtual array<execute_tag*>* frame_list(int frame, bool init) = 0;
	//! The tags the frame's list holds now; null for a frame outside the timeline.
	virtual const array<execute_tag*>* frame_tags(int frame) const = 0;

	int m_frame_count = 0;
	int m_loaded_frames = 0;
	//! Where the stream stood after the last tag of this timeline.
	int m_loaded_bytes = 0;
	//! Set by a definition being destroyed; a tag loop on a loader thread ends at the next tag.
	std::atomic<bool> m_stop_loading{false};

private:

	struct placed_transforms;
	//! The entry of a depth past the table: the table grown to it when that stays in proportion to the
	//! placements read, else the depth's entry among the deep ones; null for a depth no record can name.
	placed_transforms* placed_transforms_past_table(int depth);
	//! Moves the deep entries the table now reaches into it.
	void move_deep_entries_into_table();
	//! Lays the gathered tags of the frame being loaded into its lists.
	void settle_loading_frame();
	void settle(array<execute_tag*>& gathered, array<execute_tag*>* list);
	//! ShowFrame: the frame being loaded is complete.
	void end_loading_frame();
	//! Puts the tag in the gathered list, and among those to destroy when it needs it.
	void take_frame_tag(execute_tag* tag, array<execute_tag*>& gathered, bool needs_destructor)
	{
		if (needs_destructor)
			m_tags_to_destroy.push_back(tag);
		gathered.push_back(tag);
	}
	//! Runs the tag's loader, or logs that it has none.
	void load_tag(stream* in, int tag, const loader_function* loaders);

	// A long timeline's frames are mostly placements, removals and actions, and few of them are played
	// soon after loading: while the tags are read, those that lie whole in the read-ahead are kept as
	// their bytes, and their loaders read them into the frame's list the first time the frame, or a later
	// one, is asked for. Frames are read in order, as the file holds them: a placement links to the
	// transforms placed before it at its depth. A tag that the loop reads itself (one that crosses the
	// read-ahead, or any other frame tag) first has every tag kept before it read, so that each list
	// keeps the file's order.
	//! Whether the loop keeps tags of this number as bytes.
	static bool is_kept_tag(int tag);
	//! Takes the ShowFrame, frame label and kept tags that lie whole in the read-ahead and before
	//! end_position, one after another; the bytes moved past (0 when the loop must read the next tag).
	int take_tags_in_place(stream* in, int position, int end_position, const loader_function* loaders);
	//! The length of the header of the tag that starts at tag: 2 or 6 bytes.
	static int tag_header_bytes(const unsigned char* tag);
	//! Keeps the length bytes of tags that start at position in the file as one run; false when the
	//! kept bytes cannot grow.
	bool keep_run(int position, const unsigned char* bytes, int length);
	static void write_run_head(unsigned char* kept, int position, int length);
	//! The same for the tag the loop has entered at tag_start, its body read from the stream; false (the
	//! body unread) when the body is too long to keep or the kept bytes cannot grow.
	bool keep_open_tag(stream* in, int tag, int tag_start);
	//! Reads a run at once, after every tag kept before it.
	void read_run_now(const unsigned char* bytes, int length, int position);
	//! Runs the loaders of the kept tags among the length bytes of tags at bytes, which start at position
	//! in the file (a tag that runs past them reads zeros there, as past the end of the file).
	void read_run(const unsigned char* bytes, int length, int position, const loader_function* loaders);
	bool has_unread_kept_tags() const
	{
		return m_kept_frames_read < m_kept_frame_ends.size() || m_kept_tags.read() < m_kept_tags.kept();
	}
	//! While loading: reads the kept tags of the loaded frames into their lists and those of the frame
	//! being loaded into its gathered tags.
	void read_unread_kept_tags();
	//! Reads the kept tags of the frames up to frame (those loaded) into their lists.
	void read_kept_tags_through(int frame);
	//! Reads the kept runs up to the count end; their tags are gathered.
	void read_kept_tags_to(int end);
	//! Drops the kept bytes and the placements' loading state once every kept tag has been read.
	void release_kept_tags_when_read();

	// Destroyed after the frame lists of the derived timelines, whose tags and list storage it holds.
	arena m_tag_arena;
	array<execute_tag*> m_gathered_tags;
	array<execute_tag*> m_gathered_init_actions;
	//! The taken tags whose destructors free something, run when the timeline goes. Noted as each tag
	//! arrives, so that the others (most placements, every removal) are never touched again at unload.
	array<execute_tag*> m_tags_to_destroy;
	std::unique_ptr<jpeg::input> m_jpeg_loader;
	bool m_file_attributes[3] = {false, false, false};
	bool m_extra_frames_logged = false;
	//! Bytes of the bitmaps made for this timeline (charge_bitmap_bytes).
	int64_t m_bitmap_bytes = 0;
	//! The placements whose transforms were placed last at a depth, dropped when the timeline's tags, the
	//! kept ones too, are read: placements only look them up then. A table indexed by the depth finds them
	//! at once; it reaches only as deep as a few depths for each placement read, and deeper depths have
	//! entries of their own: a depth is a 16-bit number, and a table reaching the deepest takes a megabyte,
	//! which a sprite of one placement would otherwise cost.
	struct placed_transforms
	{
		const place_object_2* cxform_from = nullptr;
		const place_object_2* matrix_from = nullptr;
	};
	array<placed_transforms> m_placed_transforms;
	hash<int, placed_transforms> m_deep_placed_transforms;
	int m_placements_read = 0;

	//! Runs of tags, each within one frame: its head (k_run_head_bytes), then the tags.
	kept_frame_tags m_kept_tags;
	//! Per frame loaded (and the one loading when the tags end), the count of runs kept up to its end.
	array<int> m_kept_frame_ends;
	//! The frames whose kept tags are in their lists.
	int m_kept_frames_read = 0;
	bool m_reading_kept_tags = false;
	//! Set when the tag loop is over: no more tags will be kept.
	bool m_tags_read = false;
};
} // namespace swf

#endif
