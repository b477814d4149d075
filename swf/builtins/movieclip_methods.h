// The MovieClip method table and the global MovieClip constructor: natives that resolve their clip,
// check their arguments, turn script depths and pixels into display depths and twips, and call the clip.
#ifndef SWF_BUILTINS_MOVIECLIP_METHODS_H
#define SWF_BUILTINS_MOVIECLIP_METHODS_H

#include "builtins/builtin_table.h"

namespace swf
{
class sprite_instance;
struct fn_call;

//! Script depths are display-list depths minus this.
const int k_script_depth_offset = 16384;

//! The rows of the MovieClip method table, drawing methods included, in the order they are added.
builtin_table movieclip_methods();

//! The clip a method works on: `this` when it is a clip, else the calling environment's target when that
//! is one; null otherwise.
sprite_instance* sprite_getptr(const fn_call& fn);

//! new MovieClip(): an empty clip of the current root, on no display list.
void as_global_movieclip_ctor(const fn_call& fn);

void sprite_play(const fn_call& fn);
void sprite_stop(const fn_call& fn);
void sprite_goto_and_stop(const fn_call& fn);
void sprite_goto_and_play(const fn_call& fn);
void sprite_next_frame(const fn_call& fn);
void sprite_prev_frame(const fn_call& fn);
void sprite_get_bytes_loaded(const fn_call& fn);
void sprite_get_bytes_total(const fn_call& fn);
void sprite_swap_depths(const fn_call& fn);
void sprite_duplicate_movieclip(const fn_call& fn);
void sprite_get_depth(const fn_call& fn);
void sprite_create_empty_movieclip(const fn_call& fn);
void sprite_remove_movieclip(const fn_call& fn);
void sprite_hit_test(const fn_call& fn);
void sprite_start_drag(const fn_call& fn);
void sprite_stop_drag(const fn_call& fn);
void sprite_loadmovie(const fn_call& fn);
void sprite_unloadmovie(const fn_call& fn);
void sprite_getnexthighestdepth(const fn_call& fn);
void sprite_instance_at_depth(const fn_call& fn);
void sprite_create_text_field(const fn_call& fn);
void sprite_attach_movie(const fn_call& fn);
void sprite_set_fps(const fn_call& fn);
void sprite_add_script(const fn_call& fn);

// The drawing methods: pixels become twips on the clip's canvas.
void sprite_begin_fill(const fn_call& fn);
void sprite_end_fill(const fn_call& fn);
void sprite_line_style(const fn_call& fn);
void sprite_move_to(const fn_call& fn);
void sprite_line_to(const fn_call& fn);
void sprite_curve_to(const fn_call& fn);
void sprite_clear(const fn_call& fn);
} // namespace swf

#endif
