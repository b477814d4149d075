// The table of tag loaders: which SWF tag numbers the player understands and the function that reads each.
#ifndef SWF_PLAYER_TAG_LOADERS_H
#define SWF_PLAYER_TAG_LOADERS_H

namespace swf
{
class movie_definition_sub;
class stream;

//! Reads one tag body (the stream stands at its first byte) into the movie or sprite being loaded.
typedef void (*loader_function)(stream* in, int tag, movie_definition_sub* movie);

//! Tags 0 to 1023 (the numbers a tag header can hold); a later loader of a tag replaces the earlier.
void register_tag_loader(int tag, loader_function loader);
//! Finds the loader of a tag; stores it in *out when out is not null.
bool get_tag_loader(int tag, loader_function* out);
//! The loaders indexed by tag number (1024 entries, null where none), or null when none was ever
//! registered; valid until clears_tag_loaders. A tag loop looks them up here once, not per tag.
const loader_function* get_tag_loader_table();
//! Whether the table holds a loader.
bool is_tag_loaders_initialized();
//! Empties and frees the table.
void clears_tag_loaders();
//! Fills the table once; later calls register nothing.
void ensure_loaders_registered();

// Process-wide logging switches: parse, action and display-list logging start off, debug logging on.
bool get_verbose_parse();
void set_verbose_parse(bool on);
bool get_verbose_action();
void set_verbose_action(bool on);
bool get_verbose_dlist();
void set_verbose_dlist(bool on);
bool get_verbose_debug();

// The loaders of the small tags of the table.
void end_loader(stream* in, int tag, movie_definition_sub* movie);
void null_loader(stream* in, int tag, movie_definition_sub* movie);
void frame_label_loader(stream* in, int tag, movie_definition_sub* movie);
//! Names the frame being loaded with the text at the start of a FrameLabel body of length bytes, when
//! its zero byte lies among them; false (nothing named) otherwise.
bool name_frame_in_place(const unsigned char* body, int length, movie_definition_sub* movie);
void symbol_class_loader(stream* in, int tag, movie_definition_sub* movie);
//! DoABC: the flags (dropped), the block's name and the block, which the movie keeps.
void define_abc_loader(stream* in, int tag, movie_definition_sub* movie);
void define_scene_loader(stream* in, int tag, movie_definition_sub* movie);
void define_file_attribute_loader(stream* in, int tag, movie_definition_sub* movie);
void define_csm_textsetting_loader(stream* in, int tag, movie_definition_sub* movie);
void define_enable_debugger_loader(stream* in, int tag, movie_definition_sub* movie);
void define_video_loader(stream* in, int tag, movie_definition_sub* movie);
void video_loader(stream* in, int tag, movie_definition_sub* movie);
void define_tabindex_loader(stream* in, int tag, movie_definition_sub* movie);
void define_metadata_loader(stream* in, int tag, movie_definition_sub* movie);
} // namespace swf

#endif
