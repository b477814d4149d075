// The operations scripts, the interpreter and the host call on a MovieClip: run-time children, mouse
// targets and hit tests, script variables, frame calls, exports, replacement and the root's values.
#include "avm/action_buffer.h"
#include "avm/as_environment.h"
#include "avm/as_value.h"
#include "avm/call_method.h"
#include "base/alloc_meter.h"
#include "base/log.h"
#include "base/script_memory.h"
#include "display/canvas.h"
#include "display/sprite_instance.h"
#include "player/character_def.h"
#include "player/execute_tag.h"
#include "player/movie_def_impl.h"
#include "player/movie_definition_sub.h"
#include "player/player.h"
#include "player/root.h"
#include "player/sprite_definition.h"
#include "text/edit_text_character_def.h"

#include <cfloat>
#include <cstdio>

namespace swf
{
namespace
{
//! A child of this name ends the mouse search: the siblings below it are not asked.
const char k_hit_zone_name[] = "hitzone";

//! Frame calls now nested on the C stack (a frame that calls itself nests without end); deeper ones are
//! refused so that such a script ends in order.
int s_frame_call_depth = 0;
// The depth is checked before it is raised, so calls made at depths 0 to 199 run and one made with
// 200 already nested is refused. The counter is shared by all clips, so two clips calling each
// other's frames use it up together.
const int k_max_frame_call_depth = 200;

// Counts up when made and down when destroyed, so the depth is given back however
// call_frame_actions is left once the guard stands.
struct frame_call_depth_guard
{
	frame_call_depth_guard() { ++s_frame_call_depth; }
	~frame_call_depth_guard() { --s_frame_call_depth; }
};

//! The text get_variable answers with, valid until the next call.
as_value& shared_variable_text()
{
	// One value serves all clips: text obtained from one clip is overwritten when get_variable is
	// called on another.
	static as_value s_text;
	return s_text;
}

//! The character's bounds in world coordinates (its parent's world matrix applied).
rect world_bound(character* ch)
{
	rect local;
	ch->get_bound(&local);
	character* parent = ch->get_parent();
	// Without a parent there is no outer matrix to apply, so the character's own bounds already
	// serve as world bounds.
	if (parent == nullptr)
		return local;
	rect mapped;
	// The result is again an upright box, so under a rotated parent it can cover more than the
	// character itself does.
	mapped.enclose_transformed_rect(parent->get_world_matrix(), local);
	return mapped;
}
} // namespace

void sprite_instance::add_child_in_own_space(character* ch, int depth)
{
	// Intended: wrong result: with the clip's own transforms the child took them twice, once placed and once through the clip's world matrix (a drawing at 0 in a clip at 100 showed at 200, half alpha became a quarter).
	m_display_list.add_display_object(ch, depth, true, &cxform::identity, &matrix::identity, &effect::identity, 0.0f, 0);
}

// The export is looked up through find_exported_resource, from this clip up through its parents.
// The result is null if the name is unknown or names something other than a sprite. The caller
// gets a raw pointer and no reference of its own.
sprite_instance* sprite_instance::attach_movie(const rt_string& export_name, const rt_string& name, int depth)
{
	character_def* def = find_exported_resource(export_name);
	if (def == nullptr || !def->is(SPRITE_DEFINITION))
		return nullptr;
	// Both refusals come before anything is built, so a refused attach leaves the display list as
	// it was.
	if (is_played_up_the_chain(def) || is_nesting_full())
		return nullptr;
	// The -1 at the end is the id. clone_display_object looks at it later: a copy of such a clip
	// gets -1 too and does not receive its drawing.
	smart_ptr<sprite_instance> clip(
		new sprite_instance(get_player(), static_cast<sprite_definition*>(def), m_root.get_ptr(), this, -1));
	clip->set_name(name);
	add_child_in_own_space(clip.get_ptr(), depth);
	// The clip is advanced only once it has its name and its place in the list, so actions run
	// here find both. The local smart_ptr holds a reference for the length of the call.
	clip->advance(1.0f);
	return clip.get_ptr();
}

sprite_instance* sprite_instance::add_empty_movieclip(const char* name, int depth)
{
	if (is_nesting_full())
		return nullptr;
	smart_ptr<sprite_definition> empty(new sprite_definition(get_player(), nullptr));
	// The clip's own timeline is made for the script as the clip is: the frame's allocation budget pays for both.
	alloc_meter::charge(script_memory::block_bytes(sizeof(sprite_definition)) +
	                    script_memory::block_bytes(empty->get_tag_arena().held_bytes()));
	// The id is 0 here, unlike the -1 of attach_movie, so cloning this clip also copies what was
	// drawn in it.
	smart_ptr<sprite_instance> clip(new sprite_instance(get_player(), empty.get_ptr(), m_root.get_ptr(), this, 0));
	clip->set_name(name != nullptr ? name : "");
	m_display_list.add_display_object(clip.get_ptr(), depth, true, &cxform::identity, &matrix::identity,
		&effect::identity, 0.0f, 0);
	return clip.get_ptr();
}

character* sprite_instance::create_text_field(const char* name, int depth, int x, int y, int width, int height)
{
	smart_ptr<edit_text_character_def> def(new edit_text_character_def(get_player(), width, height));
	// The field's own definition is made for the script as the field is, and paid for alike.
	alloc_meter::charge(script_memory::block_bytes(sizeof(edit_text_character_def)));
	// If no instance comes back, nothing has been listed yet and the definition goes with its
	// smart_ptr; the charge above stands.
	smart_ptr<character> field(def->create_character_instance(this, 0));
	if (field == nullptr)
		return nullptr;
	field->set_name(name != nullptr ? name : "");
	m_display_list.add_display_object(field.get_ptr(), depth, true, &cxform::identity, &matrix::identity,
		&effect::identity, 0.0f, 0);
	matrix m;
	// Positions arrive in pixels and the matrix works in twips, 20 to the pixel: x = 10, y = 5
	// moves the field by 200 and 100.
	m.concatenate_translation(float(x) * 20.0f, float(y) * 20.0f);
	field->set_matrix(m);
	return field.get_ptr();
}

// Makes a sibling: the copy plays the same definition under the same parent. A clip whose parent
// is not a sprite instance has no list to put the copy in and is refused.
character* sprite_instance::clone_display_object(const rt_string& new_name, int depth)
{
	character* parent = get_parent();
	if (parent == nullptr || !parent->is(SPRITE_INSTANCE))
	{
		log_error("can't clone _root\n");
		return nullptr;
	}
	sprite_instance* parent_clip = static_cast<sprite_instance*>(parent);
	// An id of -1 is handed on and any other becomes 0, so a copy of a copy is treated as the
	// first one was.
	smart_ptr<sprite_instance> copy(
		new sprite_instance(get_player(), m_def.get_ptr(), m_root.get_ptr(), parent, m_id == -1 ? -1 : 0));
	copy->set_name(new_name);
	// The key-press clip events go with the other handlers (copy_to carries those as members), before
	// the copy is listed, so that it hears key presses.
	copy->m_key_press_handlers = m_key_press_handlers;
	copy->m_has_mouse_handlers = !m_key_press_handlers.empty();
	// has_canvas is asked first because copy_canvas_to would otherwise create an empty drawing in
	// this clip as well as in the copy.
	if (m_id != -1 && has_canvas())
		copy_canvas_to(copy.get_ptr());
	// The copy enters the list with identity transforms but with this clip's ratio and clip depth;
	// the real color transform, matrix and effect are set right after.
	parent_clip->m_display_list.add_display_object(copy.get_ptr(), depth, true, &cxform::identity, &matrix::identity,
		&effect::identity, m_ratio, m_clip_depth);
	copy->set_cxform(*m_cxform);
	copy->set_matrix(*m_matrix);
	character::custom* c = copy->get_custom();
	// The effect is held by pointer, so its value is first copied into the copy's own custom block
	// and m_effect is pointed there. Sharing this clip's pointer would tie the copy to storage it
	// does not own.
	c->m_script_effect = *m_effect;
	copy->m_effect = &c->m_script_effect;
	copy_to(copy.get_ptr());
	return copy.get_ptr();
}

// Creates the drawing on first use. What callers draw on is the definition behind the m_canvas
// character, hence the step back from instance to definition. A canvas that has left the display
// list counts as absent, and a fresh one takes its place.
canvas* sprite_instance::get_canvas()
{
	if (!has_canvas())
	{
		smart_ptr<canvas> drawing(new canvas(get_player()));
		m_canvas = drawing->create_character_instance(this, -1);
		if (m_canvas == nullptr)
			return nullptr;
		add_child_in_own_space(m_canvas.get_ptr(), get_highest_depth());
	}
	character_def* def = m_canvas->get_character_def();
	return def != nullptr && def->is(CANVAS) ? static_cast<canvas*>(def) : nullptr;
}

void sprite_instance::clear_canvas()
{
	// A canvas no longer listed needs no removal, but the reference is dropped in either case, so
	// the next get_canvas starts a new drawing.
	if (has_canvas())
		m_display_list.remove_display_object(m_canvas.get_ptr());
	m_canvas = nullptr;
}

// get_canvas creates what is missing on both sides. The assignment then replaces the content of
// the other clip's drawing, while its canvas character and depth stay its own.
void sprite_instance::copy_canvas_to(sprite_instance* other)
{
	canvas* drawing = get_canvas();
	canvas* copy = other->get_canvas();
	if (drawing != nullptr && copy != nullptr)
		*copy = *drawing;
}

bool sprite_instance::has_canvas() const
{
	// A child leaving the list gets depth 0, where no canvas is placed: the depth search tells.
	return m_canvas != nullptr && m_display_list.get_character_at_depth(m_canvas->m_depth) == m_canvas.get_ptr();
}

// An answer of -1 does not prove the depth is free, since clips made by attach_movie carry the id
// -1 themselves.
int sprite_instance::get_id_at_depth(int depth) const
{
	character* ch = m_display_list.get_character_at_depth(depth);
	return ch == nullptr ? -1 : ch->m_id;
}

// The point comes in the parent's coordinates and is taken through the inverse of this clip's
// matrix before the children are asked: for a clip moved by 100, x = 130 becomes 30.
character* sprite_instance::get_topmost_mouse_entity(float x, float y)
{
	if (!get_visible())
		return nullptr;
	point local;
	m_matrix->transform_by_inverse(&local, point(x, y));
	character* found = nullptr;
	character* latest = nullptr;
	bool some_child_answered = false;
	// The search runs from the end of the list to its start, so of several children that can
	// handle the mouse the one latest in the list wins.
	for (int i = m_display_list.size() - 1; i >= 0; --i)
	{
		character* child = m_display_list.get_character(i);
		if (child == nullptr || !child->get_visible())
			continue;
		latest = child->get_topmost_mouse_entity(local.m_x, local.m_y);
		if (latest != nullptr)
		{
			some_child_answered = true;
			// A child that is hit but cannot handle the mouse does not stop the search; one
			// earlier in the list may still take the event.
			if (latest->can_handle_mouse_event())
			{
				found = latest;
				break;
			}
		}
		// The name is tested after the child was asked, so the zone itself can still answer. An
		// invisible child was skipped above and does not end the search, whatever its name.
		if (child->m_name == k_hit_zone_name)
			break;
	}
	// A clip has no area of its own here: where none of the children asked answers, it is not hit,
	// even if it has handlers.
	if (!some_child_answered)
		return nullptr;
	// A clip that handles the mouse takes the event in place of its children; their answers then
	// only show that the point lies on it.
	if (can_handle_mouse_event())
		return this;
	return found != nullptr ? found : latest;
}

// One hook for all clips. While it is null, the handler flag alone decides.
sprite_instance::mouse_event_rule sprite_instance::s_mouse_event_rule = nullptr;

bool sprite_instance::can_handle_mouse_event()
{
	// A disabled clip declines even with handlers set, so get_topmost_mouse_entity falls back on
	// what its children answered.
	if (!is_enabled())
		return false;
	return m_has_mouse_handlers || (s_mouse_event_rule != nullptr && s_mouse_event_rule(this));
}

bool sprite_instance::hit_test(float x, float y, bool shape_flag)
{
	// The plain test goes by the bounding box and does not ask for visibility, so an invisible
	// clip can be hit this way but not with shape_flag.
	if (!shape_flag)
		return world_bound(this).point_test(x, y);
	if (!get_visible())
		return false;
	point local;
	m_matrix->transform_by_inverse(&local, point(x, y));
	for (int i = 0; i < m_display_list.size(); ++i)
	{
		character* child = m_display_list.get_character(i);
		if (child->get_visible() && child->hit_test(local.m_x, local.m_y))
			return true;
	}
	return false;
}

bool sprite_instance::hit_test(character* other)
{
	if (other == nullptr)
		return false;
	const rect a = world_bound(this);
	const rect b = world_bound(other);
	// Compares boxes, not shapes. The comparisons are strict, so boxes that merely touch count as
	// a hit: one ending at x = 100 meets one starting at x = 100.
	return !(a.m_y_max < b.m_y_min || b.m_y_max < a.m_y_min || a.m_x_max < b.m_x_min || b.m_x_max < a.m_x_min);
}

void sprite_instance::enumerate(as_environment* env)
{
	// The object's own members are pushed first, then the names of the children; children without
	// a name are left out.
	as_object::enumerate(env);
	for (int i = 0; i < m_display_list.size(); ++i)
	{
		const rt_string& name = m_display_list.get_character(i)->m_name;
		if (name.size() > 0)
			env->push(as_value(name.c_str()));
	}
}

const char* sprite_instance::get_variable(const char* path) const
{
	as_value& text = shared_variable_text();
	if (path == nullptr)
	{
		text.set_string("");
		return text.to_string();
	}
	sprite_instance* self = const_cast<sprite_instance*>(this);
	// The value looked up is a temporary that ends with this statement, so its text goes into the
	// shared value and the pointer returned stays usable.
	text.set_string(self->get_environment()->get_variable(path, with_stack()).to_string());
	return text.to_string();
}

// Takes a flag instead of the value because the two set_variable overloads have different text
// types. The path is checked first, since the second message prints it.
bool sprite_instance::variable_arguments_given(const char* path, bool has_value)
{
	if (path == nullptr)
	{
		log_error("error: NULL path_to_var passed to set_variable()\n");
		return false;
	}
	if (!has_value)
	{
		log_error("error: NULL passed to set_variable('%s', NULL)\n", path);
		return false;
	}
	return true;
}

void sprite_instance::set_variable(const char* path, const char* value)
{
	if (variable_arguments_given(path, value != nullptr))
		get_environment()->set_variable(path, as_value(value), with_stack());
}

void sprite_instance::set_variable(const char* path, const wchar_t* value)
{
	if (!variable_arguments_given(path, value != nullptr))
		return;
	rt_string text;
	// The text is converted one wide character at a time up to the terminating zero, so the value
	// stored is a narrow string, as with the other overload.
	for (const wchar_t* c = value; *c != 0; ++c)
		text.append_wide_char(static_cast<unsigned int>(*c));
	get_environment()->set_variable(path, as_value(text.c_str()), with_stack());
}

rt_string sprite_instance::call_method(const char* name, as_value* args, int nargs)
{
	// The method may remove this clip from its parent; the reference keeps the object alive until
	// the call has returned.
	smart_ptr<sprite_instance> hold(this);
	return swf::call_method(get_environment(), this, name, args, nargs);
}

const char* sprite_instance::call_method_args(const char* name, const char* arg_format, va_list args)
{
	smart_ptr<sprite_instance> hold(this);
	return call_method_parsed(get_environment(), this, name, arg_format, args);
}

void sprite_instance::call_frame_actions(const as_value& frame_value)
{
	int frame = -1;
	// A string is tried as a frame label first, and only then is the value read as a number
	// counted from 1. So "3" goes to a frame labeled 3 if there is one, otherwise to index 2; the
	// number 0 gives -1 and is refused below.
	if (!(frame_value.is_string() && m_def != nullptr && m_def->get_labeled_frame(frame_value.to_string(), &frame)))
		frame = frame_value.to_int() - 1;
	if (frame < 0 || frame >= get_frame_count())
	{
		log_error("error: call_frame('%s') -- unknown frame\n", frame_value.to_string());
		return;
	}
	if (s_frame_call_depth >= k_max_frame_call_depth)
	{
		log_error("error: frame calls nested deeper than %d; call('%s') refused\n", k_max_frame_call_depth,
			frame_value.to_string());
		return;
	}
	const frame_call_depth_guard depth;
	smart_ptr<sprite_instance> hold(this);
	// Actions already waiting in the list stay there for their own turn. With 2 waiting and 3
	// added by this frame, the loop below takes index 2 three times and leaves the first 2.
	const int first_new = m_action_list.size();
	const array<execute_tag*>* tags = m_def->get_playlist(frame);
	for (int i = 0; tags != nullptr && i < tags->size(); ++i)
	{
		// Only the frame's action tags are executed; its other tags are passed over, so calling a
		// frame does not place or remove what that frame shows.
		if ((*tags)[i]->is_action_tag())
			(*tags)[i]->execute(this);
	}
	as_environment* env = get_environment();
	while (m_action_list.size() > first_new)
	{
		action_buffer* next = m_action_list[first_new];
		// The action leaves the list before it runs. If it calls another frame, that call notes
		// the list's current size, runs its own additions and returns, and index first_new still
		// names the next action here.
		m_action_list.remove(first_new);
		next->execute(env);
	}
}

// Only a whole movie's definition is asked for exports; a sprite's passes the question to its
// parent. The nearest movie that knows the name wins, and null comes back once the parents run
// out.
character_def* sprite_instance::find_exported_resource(const rt_string& name)
{
	if (m_def != nullptr && m_def->is(MOVIE_DEF_IMPL))
	{
		character_def* found = m_def->get_exported_resource(name);
		if (found != nullptr)
			return found;
	}
	character* parent = get_parent();
	return parent == nullptr ? nullptr : parent->find_exported_resource(name);
}

int sprite_instance::get_loaded_bytes() const
{
	// A clip that plays a sprite's timeline rather than a whole movie reports 0, here and in
	// get_file_bytes.
	return m_def != nullptr && m_def->is(MOVIE_DEF_IMPL) ? static_cast<movie_def_impl*>(m_def.get_ptr())->get_loaded_bytes() : 0;
}

int sprite_instance::get_file_bytes() const
{
	return m_def != nullptr && m_def->is(MOVIE_DEF_IMPL) ? static_cast<movie_def_impl*>(m_def.get_ptr())->get_file_bytes() : 0;
}

character* sprite_instance::replace_me(character_def* def)
{
	if (def == nullptr)
		return nullptr;
	if (get_parent() == nullptr)
	{
		log_error("character can't replace _root\n");
		return nullptr;
	}
	// The place is checked before the replacement is made, so no character is created that could
	// not be listed.
	sprite_instance* parent = parent_listing_me();
	if (parent == nullptr)
		return nullptr;
	smart_ptr<character> replacement(def->create_character_instance(parent, 0));
	return take_my_place(parent, replacement.get_ptr());
}

character* sprite_instance::replace_me(movie_definition* def)
{
	if (def == nullptr)
		return nullptr;
	// A clip without a parent is in no display list, so a movie loaded into it becomes a new root
	// instead.
	if (get_parent() == nullptr)
		return replace_root(def);
	sprite_instance* parent = parent_listing_me();
	if (parent == nullptr)
		return nullptr;
	// Every movie definition is a movie_definition_sub: a whole movie or a sprite.
	smart_ptr<character> replacement(
		new sprite_instance(get_player(), static_cast<movie_definition_sub*>(def), m_root.get_ptr(), parent, -1));
	return take_my_place(parent, replacement.get_ptr());
}

character* sprite_instance::replace_root(movie_definition* def)
{
	player* owner = get_player();
	// The cast below depends on this test: of the movie definitions, a sprite's cannot become the
	// root.
	if (owner == nullptr || !def->is(MOVIE_DEF_IMPL))
		return nullptr;
	root* made = static_cast<movie_def_impl*>(def)->create_instance();
	owner->keep_root(made);
	return made->get_root_movie();
}

// Both forms of replace_me rely on the depth naming this very clip, since replacement goes by
// depth and would otherwise push out whatever stands there now.
sprite_instance* sprite_instance::parent_listing_me() const
{
	character* parent = get_parent();
	if (parent == nullptr || !parent->is(SPRITE_INSTANCE))
		return nullptr;
	sprite_instance* parent_clip = static_cast<sprite_instance*>(parent);
	// A clip already leaving (its unload handler loads a movie into it) has no place left to give.
	if (parent_clip->m_display_list.get_character_at_depth(m_depth) != this ||
		parent_clip->m_display_list.is_leaving(this))
		return nullptr;
	return parent_clip;
}

character* sprite_instance::take_my_place(sprite_instance* parent, character* replacement)
{
	if (replacement == nullptr)
		return nullptr;
	// The list may hold the last reference to this clip and gives it up in the replacement, so one
	// is kept until the return.
	smart_ptr<sprite_instance> hold(this);
	smart_ptr<character> keep(replacement);
	// Scripts that reach the clip by its name find the replacement under the same one.
	replacement->set_name(m_name);
	// No transform given: the replacement takes this clip's, copying those a script set on it.
	parent->m_display_list.replace_display_object(replacement, m_depth, nullptr, nullptr, nullptr, m_ratio,
		m_clip_depth);
	return replacement;
}

character* sprite_instance::get_root_movie()
{
	root* r = m_root.get_ptr();
	return r != nullptr ? r->get_root_movie() : character::get_root_movie();
}

void sprite_instance::get_drag_state(drag_state* st)
{
	root* r = m_root.get_ptr();
	// Without a root nothing is written to st, so the caller must have filled it beforehand;
	// get_mouse_state leaves its three outputs untouched in the same way.
	if (r != nullptr)
		r->get_drag_state(st);
}

void sprite_instance::set_drag_state(const drag_state& st)
{
	root* r = m_root.get_ptr();
	if (r != nullptr)
		r->set_drag_state(st);
}

void sprite_instance::stop_drag()
{
	root* r = m_root.get_ptr();
	if (r != nullptr)
		r->stop_drag();
}

void sprite_instance::get_mouse_state(int* x, int* y, int* buttons)
{
	root* r = m_root.get_ptr();
	if (r != nullptr)
		r->get_mouse_state(x, y, buttons);
}

float sprite_instance::get_pixel_scale() const
{
	root* r = m_root.get_ptr();
	// With no root the scale is 1, which leaves sizes as they are.
	return r == nullptr ? 1.0f : r->get_pixel_scale();
}

void sprite_instance::set_background_color(const rgba& color)
{
	root* r = m_root.get_ptr();
	if (r != nullptr)
		r->set_background_color(color);
}

float sprite_instance::get_background_alpha() const
{
	root* r = m_root.get_ptr();
	return r == nullptr ? 1.0f : r->get_background_alpha();
}

void sprite_instance::set_fps(float fps)
{
	root* r = m_root.get_ptr();
	if (r != nullptr)
		r->set_frame_rate(fps);
}

void sprite_instance::attach_display_callback(const char* path, display_callback callback, void* arg)
{
	if (path == nullptr)
		return;
	// The path is resolved once, now: the callback goes to the character it names at this moment,
	// and a path that leads to no character is ignored.
	as_object* target = get_environment()->get_variable(path, with_stack()).to_object();
	if (target != nullptr && target->is(CHARACTER))
		static_cast<character*>(target)->set_display_callback(callback, arg);
}

void sprite_instance::dump(rt_string& indent)
{
	std::printf("%s*** movieclip 0x%p ***\n", indent.c_str(), static_cast<void*>(this));
	// The indent is the caller's own string, so it is saved, deepened for the members and
	// children, and put back before returning.
	const rt_string outer = indent;
	indent += "  ";
	as_object::dump(indent);
	m_display_list.dump(indent);
	indent = outer;
}
} // namespace swf
