// The MovieClip natives other than drawing: timeline control, depths, run-time children, hit tests,
// dragging, loading, the frame rate and frame scripts.
#include "builtins/movieclip_methods.h"

#include "avm/as_environment.h"
#include "avm/as_function.h"
#include "avm/fn_call.h"
#include "base/log.h"
#include "display/display_list.h"
#include "display/sprite_instance.h"
#include "player/player.h"
#include "player/root.h"
#include "player/sprite_definition.h"

#include <cmath>
#include <cstdint>

namespace swf
{
namespace
{
// Script names and their natives. The rows from beginFill to lineStyle point at the drawing
// natives, which are defined in movieclip_drawing.cpp; the others are defined below.
const builtin_entry k_methods[] = {
	{"play", sprite_play, 0},
	{"stop", sprite_stop, 0},
	{"gotoAndStop", sprite_goto_and_stop, 0},
	{"gotoAndPlay", sprite_goto_and_play, 0},
	{"nextFrame", sprite_next_frame, 0},
	{"prevFrame", sprite_prev_frame, 0},
	{"getBytesLoaded", sprite_get_bytes_loaded, 0},
	{"getBytesTotal", sprite_get_bytes_total, 0},
	{"swapDepths", sprite_swap_depths, 0},
	{"duplicateMovieClip", sprite_duplicate_movieclip, 0},
	{"getDepth", sprite_get_depth, 0},
	{"createEmptyMovieClip", sprite_create_empty_movieclip, 0},
	{"removeMovieClip", sprite_remove_movieclip, 0},
	{"hitTest", sprite_hit_test, 0},
	{"startDrag", sprite_start_drag, 0},
	{"stopDrag", sprite_stop_drag, 0},
	{"loadMovie", sprite_loadmovie, 0},
	{"unloadMovie", sprite_unloadmovie, 0},
	{"getNextHighestDepth", sprite_getnexthighestdepth, 0},
	{"getInstanceAtDepth", sprite_instance_at_depth, 0},
	{"createTextField", sprite_create_text_field, 0},
	{"attachMovie", sprite_attach_movie, 0},
	{"beginFill", sprite_begin_fill, 0},
	{"endFill", sprite_end_fill, 0},
	{"lineTo", sprite_line_to, 0},
	{"moveTo", sprite_move_to, 0},
	{"curveTo", sprite_curve_to, 0},
	{"clear", sprite_clear, 0},
	{"lineStyle", sprite_line_style, 0},
	{"setFPS", sprite_set_fps, 0},
	{"addFrameScript", sprite_add_script, 0},
};

//! The display depth a script depth names, computed wide: a script depth near the 32-bit limits must
//! not wrap into a valid one.
int64_t display_depth_of(const as_value& script_depth)
{
	// Script depth 1 gives 16385 and -16384 gives 0. For 2147483647 the sum is 2147500031, which
	// does not fit in 32 bits, so the widening must come before the addition.
	return int64_t(script_depth.to_int()) + k_script_depth_offset;
}

//! The display depth of a depth argument; false, logged, when it lies outside the display list's 16-bit
//! depths (a clip made there would sit on no list, or at a wrapped depth).
// Intended: corrupted data: a script depth outside the display list is refused with a logged error, as the clip was made at a wrapped depth that broke the list's depth order.
bool checked_display_depth(const as_value& script_depth, int* out)
{
	const int64_t depth = display_depth_of(script_depth);
	// Clamps before narrowing to int: 2147500031 becomes INT32_MAX, which is still far outside the
	// 16-bit depths, so the check sees a depth that is too large and not a wrapped one.
	if (!display_list::is_valid_depth(depth < INT32_MIN ? INT32_MIN : depth > INT32_MAX ? INT32_MAX : int(depth)))
		return false;
	*out = int(depth);
	// The output is written only on success; callers must leave without using their depth when the
	// result is false.
	return true;
}

//! Goes to the frame the argument names (a frame number or a label), then sets the play state.
void goto_frame_then(const fn_call& fn, character::play_state state, const char* missing_argument_message)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip == nullptr)
		return;
	// A missing argument is logged, while an argument of an unusable kind is ignored without a
	// message.
	if (fn.nargs < 1)
	{
		log_error("%s", missing_argument_message);
		return;
	}
	const as_value& frame = fn.arg(0);
	// Accepts a string or a number other than NaN. Anything else leaves both the frame and the
	// play state as they were.
	const bool usable = frame.is_string() || (frame.is_number() && !std::isnan(frame.to_number()));
	if (!usable)
		return;
	// Numbers and labels both go in as text, so one goto_frame overload serves both. Its outcome
	// is not looked at: the play state is set next even if no such frame exists.
	clip->goto_frame(frame.to_tu_string());
	clip->set_play_state(state);
}

//! A hit-test coordinate: a number that is not NaN, in twips; anything else is 0.
float hit_coordinate(const as_value& v)
{
	// Strings are not converted, so the text "10" counts as 0. The number 12.5 gives 250 twips.
	if (!v.is_number() || std::isnan(v.to_number()))
		return 0.0f;
	return float(v.to_number() * 20.0);
}

//! The clip's parent when it is a clip.
sprite_instance* parent_clip_of(sprite_instance* clip)
{
	// Null when the parent is some other kind of object, so each caller has to test the result
	// before using it.
	return cast_to<sprite_instance>(clip->get_parent());
}

//! Exchanges the depths of two clips of one parent.
void swap_with(sprite_instance* clip, as_object* other_object)
{
	// Reached from both forms of swapDepths, so the other object may be a character that is not a
	// clip, such as a text field found at the wanted depth. That case is logged here too and
	// nothing is swapped.
	sprite_instance* other = cast_to<sprite_instance>(other_object);
	if (other == nullptr)
	{
		log_error("It is impossible to swap NULL character\n");
		return;
	}
	sprite_instance* parent = parent_clip_of(clip);
	// Depths have meaning only within one parent's display list, so clips of different parents
	// cannot trade them.
	if (parent == nullptr || other->get_parent() != clip->get_parent())
	{
		log_error("MovieClips should have the same parent\n");
		return;
	}
	// Both depth fields are exchanged before the list is told, so swap_characters receives clips
	// that already carry their new depths. Fields and list positions must change together, or the
	// list would no longer be in depth order.
	const uint16_t depth = clip->m_depth;
	clip->m_depth = other->m_depth;
	other->m_depth = depth;
	parent->get_display_list().swap_characters(clip, other);
}

//! Copies the members of the init object, when it is one, onto the new clip.
void copy_init_object(const as_value& init, character* made)
{
	// Does nothing when the argument is not an object or when no clip was made, so callers can
	// pass both on unchecked.
	as_object* object = init.to_object();
	if (object != nullptr && made != nullptr)
		object->copy_to(made);
}
} // namespace

builtin_table movieclip_methods()
{
	return make_builtin_table(k_methods);
}

sprite_instance* sprite_getptr(const fn_call& fn)
{
	if (sprite_instance* clip = cast_to<sprite_instance>(fn.this_ptr))
		return clip;
	// A native called as a bare function, as play() in a frame script, may have no clip as its
	// this; the environment's target then stands in for it.
	return fn.env == nullptr ? nullptr : cast_to<sprite_instance>(fn.env->get_target());
}

void as_global_movieclip_ctor(const fn_call& fn)
{
	player* owner = fn.get_player();
	root* r = fn.get_root();
	// The smart pointer keeps the empty definition alive while the new clip is being constructed
	// from it.
	smart_ptr<sprite_definition> empty(new sprite_definition(owner, nullptr));
	// The root movie becomes the clip's parent although the clip is not put on its display list.
	// Without a root the parent is null.
	character* parent = r == nullptr ? nullptr : r->get_root_movie();
	fn.set_result(as_value(static_cast<as_object*>(new sprite_instance(owner, empty.get_ptr(), r, parent, 0))));
}

void sprite_play(const fn_call& fn)
{
	if (sprite_instance* clip = sprite_getptr(fn))
		clip->set_play_state(character::PLAY);
}

void sprite_stop(const fn_call& fn)
{
	if (sprite_instance* clip = sprite_getptr(fn))
		clip->set_play_state(character::STOP);
}

// Differs from sprite_goto_and_stop only in the play state and the message; goto_frame_then does
// the work.
void sprite_goto_and_play(const fn_call& fn)
{
	goto_frame_then(fn, character::PLAY, "error: sprite_goto_and_play needs one arg\n");
}

void sprite_goto_and_stop(const fn_call& fn)
{
	goto_frame_then(fn, character::STOP, "error: sprite_goto_and_stop needs one arg\n");
}

void sprite_next_frame(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip == nullptr)
		return;
	const int current = clip->get_current_frame();
	if (current < clip->get_frame_count())
		clip->goto_frame(current + 1);
	// The clip is stopped even when it was already at the end and did not move.
	clip->set_play_state(character::STOP);
}

void sprite_prev_frame(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip == nullptr)
		return;
	const int current = clip->get_current_frame();
	// At frame 0 there is nothing before it, so the clip stays there and is only stopped.
	if (current > 0)
		clip->goto_frame(current - 1);
	clip->set_play_state(character::STOP);
}

void sprite_get_bytes_loaded(const fn_call& fn)
{
	if (sprite_instance* clip = sprite_getptr(fn))
		fn.set_result(as_value(clip->get_loaded_bytes()));
}

void sprite_get_bytes_total(const fn_call& fn)
{
	if (sprite_instance* clip = sprite_getptr(fn))
		fn.set_result(as_value(clip->get_file_bytes()));
}

// Takes either a depth number or another clip. A number moves the clip to that depth if it is free
// and otherwise swaps with the occupant; an object goes straight to swap_with.
void sprite_swap_depths(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip == nullptr)
		return;
	if (fn.nargs != 1)
	{
		log_error("swapDepths needs one arg\n");
		return;
	}
	const as_value& target = fn.arg(0);
	if (target.is_number())
	{
		// NaN passes is_number, so it has to be refused before it is turned into a depth.
		if (std::isnan(target.to_number()))
		{
			log_error("swapDepths has received invalid arg\n");
			return;
		}
		int depth = 0;
		// A clip already at the wanted depth stops here; otherwise it would be found as its own
		// occupant and swapped with itself.
		if (!checked_display_depth(target, &depth) || depth == clip->m_depth)
			return;
		// Depth changes go through the parent's display list, so a clip without a parent clip,
		// such as the root, cannot change depth.
		sprite_instance* parent = parent_clip_of(clip);
		if (parent == nullptr)
		{
			log_error("can't do _root.swapDepths\n");
			return;
		}
		character* occupant = parent->get_display_list().get_character_at_depth(depth);
		if (occupant == nullptr)
		{
			// The depth is free, so only this clip moves and no other depth changes.
			parent->get_display_list().change_character_depth(clip, depth);
			return;
		}
		swap_with(clip, occupant);
		return;
	}
	if (!target.is_object())
	{
		log_error("swapDepths has received invalid arg\n");
		return;
	}
	swap_with(clip, target.to_object());
}

void sprite_duplicate_movieclip(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip == nullptr)
		return;
	if (fn.nargs < 2)
	{
		log_error("duplicateMovieClip needs 2 or 3 args\n");
		return;
	}
	int depth = 0;
	if (!checked_display_depth(fn.arg(1), &depth))
		return;
	// The new clip gets the display depth, already offset and checked, not the script's number.
	character* copy = clip->clone_display_object(fn.arg(0).to_tu_string(), depth);
	if (fn.nargs == 3)
		copy_init_object(fn.arg(2), copy);
	// If no copy was made, the script receives a null object.
	fn.set_result(as_value(static_cast<as_object*>(copy)));
}

// The reverse of display_depth_of: display depth 16385 reads as 1, and 0 reads as -16384.
void sprite_get_depth(const fn_call& fn)
{
	if (sprite_instance* clip = sprite_getptr(fn))
		fn.set_result(as_value(int(clip->m_depth) - k_script_depth_offset));
}

void sprite_create_empty_movieclip(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip == nullptr)
		return;
	// Any count other than two is refused, so extra arguments are not ignored here.
	if (fn.nargs != 2)
	{
		log_error("createEmptyMovieClip needs 2 args\n");
		return;
	}
	int depth = 0;
	if (!checked_display_depth(fn.arg(1), &depth))
		return;
	fn.set_result(as_value(static_cast<as_object*>(clip->add_empty_movieclip(fn.arg(0).to_string(), depth))));
}

void sprite_remove_movieclip(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip == nullptr)
		return;
	// Removal is the parent's work, so a clip with no parent clip stays where it is, without a
	// message.
	if (sprite_instance* parent = parent_clip_of(clip))
		parent->remove_display_object(static_cast<character*>(clip));
}

void sprite_hit_test(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip == nullptr)
		return;
	// Set first so that each later failure answers false. Without a clip the call has already
	// returned with no result.
	fn.set_result(as_value(false));
	if (fn.nargs == 0)
	{
		log_error("hitTest() wrong parameters\n");
		return;
	}
	if (fn.nargs == 1)
	{
		// The one-argument form tests against another character, found through the calling
		// environment; with no environment no target can be found.
		character* other = fn.env == nullptr ? nullptr : cast_to<character>(fn.env->find_target(fn.arg(0)));
		if (other == nullptr)
		{
			log_error("hitTest: can't find target\n");
			return;
		}
		fn.set_result(as_value(clip->hit_test(other)));
		return;
	}
	// The flag is read only when there are exactly three arguments; with two it is false.
	const bool shape_flag = fn.nargs == 3 && fn.arg(2).to_bool();
	fn.set_result(as_value(clip->hit_test(hit_coordinate(fn.arg(0)), hit_coordinate(fn.arg(1)), shape_flag)));
}

// The root keeps the drag, so a clip without a root is left alone. No arguments are read.
void sprite_start_drag(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	root* r = clip == nullptr ? nullptr : clip->get_clip_root();
	if (r != nullptr)
		r->start_drag(clip);
}

void sprite_stop_drag(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	root* r = clip == nullptr ? nullptr : clip->get_clip_root();
	if (r == nullptr)
		return;
	character::drag_state dragged;
	r->get_drag_state(&dragged);
	// Ends the drag only if this clip is the one being dragged, so calling stopDrag on one clip
	// leaves another clip's drag running.
	if (dragged.m_character == clip)
		r->stop_drag();
}

void sprite_loadmovie(const fn_call& fn)
{
	// The load goes through the calling environment, so without one the call does nothing.
	if (sprite_getptr(fn) == nullptr || fn.nargs < 1 || fn.env == nullptr)
		return;
	fn.env->load_file(fn.arg(0).to_string(), as_value(fn.this_ptr));
}

void sprite_unloadmovie(const fn_call& fn)
{
	if (sprite_getptr(fn) == nullptr || fn.env == nullptr)
		return;
	fn.env->load_file("", as_value(fn.this_ptr));
}

void sprite_getnexthighestdepth(const fn_call& fn)
{
	// The clip answers in display depths, so the offset is taken off: 16384 becomes script depth
	// 0.
	if (sprite_instance* clip = sprite_getptr(fn))
		fn.set_result(as_value(clip->get_highest_depth() - k_script_depth_offset));
}

void sprite_instance_at_depth(const fn_call& fn)
{
	// Null is set before the clip is looked up, so the script gets null on every early return,
	// even without a clip.
	fn.set_result(as_value(static_cast<as_object*>(nullptr)));
	sprite_instance* clip = sprite_getptr(fn);
	if (clip == nullptr || fn.nargs < 1)
		return;
	const int64_t depth = display_depth_of(fn.arg(0));
	// The wide value is compared before it is narrowed, so the cast below is exact. Script depths
	// -16384 to 49151 pass; others give null with no log message from here, as asking about a
	// depth creates nothing.
	if (depth < 0 || depth > 0xFFFF)
		return;
	fn.set_result(as_value(static_cast<as_object*>(clip->get_display_list().get_character_at_depth(int(depth)))));
}

void sprite_create_text_field(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip == nullptr)
		return;
	// From here on a failure answers null; without a clip no result is set at all.
	fn.set_result(as_value(static_cast<as_object*>(nullptr)));
	if (fn.nargs != 6)
	{
		log_error("createTextField: the number of arguments must be 6\n");
		return;
	}
	int depth = 0;
	if (!checked_display_depth(fn.arg(1), &depth))
		return;
	// The last four arguments are passed as integers.
	character* field = clip->create_text_field(fn.arg(0).to_string(), depth, fn.arg(2).to_int(), fn.arg(3).to_int(),
		fn.arg(4).to_int(), fn.arg(5).to_int());
	fn.set_result(as_value(static_cast<as_object*>(field)));
}

void sprite_attach_movie(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	if (clip == nullptr)
		return;
	if (fn.nargs < 3)
	{
		log_error("attachMovie needs 3 or 4 args\n");
		return;
	}
	int depth = 0;
	// The depth is argument 2 here, while duplicateMovieClip and createEmptyMovieClip have it as
	// argument 1.
	if (!checked_display_depth(fn.arg(2), &depth))
		return;
	sprite_instance* attached = clip->attach_movie(fn.arg(0).to_tu_string(), fn.arg(1).to_tu_string(), depth);
	// The init members are copied after attach_movie returns, so they are not yet on the clip
	// while it is being attached.
	if (fn.nargs > 3)
		copy_init_object(fn.arg(3), attached);
	fn.set_result(as_value(static_cast<as_object*>(attached)));
}

void sprite_set_fps(const fn_call& fn)
{
	// A call with any other number of arguments is ignored without a message.
	sprite_instance* clip = sprite_getptr(fn);
	if (clip != nullptr && fn.nargs == 1)
		clip->set_fps(fn.arg(0).to_float());
}

void sprite_add_script(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	// Adds one frame and function pair per call; a longer list of pairs is ignored as a whole.
	if (clip != nullptr && fn.nargs == 2)
		clip->add_script(fn.arg(0).to_int(), fn.arg(1).to_function());
}
} // namespace swf
