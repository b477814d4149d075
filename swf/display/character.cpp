// Display-object base: standard properties, cached world transforms, the custom record, forwarding to the
// parent and the display callback.
#include "display/character.h"

#include "avm/variable_cache.h"
#include "base/log.h"

#include "display/point.h"
#include "display/render_handler.h"
#include "player/character_def.h"
#include "player/standard_member.h"

#include <cfloat>
#include <cmath>

namespace swf
{
namespace
{
// Gives a display object its placement, colour and script-visible properties, and passes questions
// about the movie, the mouse and dragging up to its parent. Property writes change a copy of the
// matrix or colour transform and store it through set_matrix or set_cxform, which keep it in the
// custom record and mark the cached world value as stale. Scripts see pixels, percent and degrees,
// while the matrices work in twips, plain factors and radians; the constants here convert between
// them.
const float k_twips_to_pixels = 0.05f;
const float k_pixels_to_twips = 20.0f;
const float k_radians_to_degrees = 57.2957763671875f;
const float k_degrees_to_radians = 0.0174532942f;

//! A whole number of pixels, truncated toward zero.
double truncated_pixels(float twips)
{
	return std::trunc(double(twips * k_twips_to_pixels));
}

//! An extent that is empty, inverted or NaN counts as 0.
float extent(float min, float max)
{
	const float size = max - min;
	return size >= FLT_MIN ? size : 0.0f;
}
} // namespace

character::character(player* owner, character* parent, int id) : as_object(owner), m_id(id), m_parent(parent)
{
}

character::~character()
{
	delete m_custom;
}

// Created on first need and deleted by the destructor. m_matrix and m_cxform may point into the
// record, so it must not be replaced or freed earlier.
character::custom* character::get_custom()
{
	if (m_custom == nullptr)
		m_custom = new custom();
	return m_custom;
}

void character::set_matrix(const matrix& m)
{
	custom* c = get_custom();
	c->m_script_matrix = m;
	// The pointer moves to the character's own copy; the matrix it showed before may belong to
	// someone else and is not written to.
	m_matrix = &c->m_script_matrix;
	m_world_matrix_changed = true;
}

void character::set_cxform(const cxform& cx)
{
	custom* c = get_custom();
	c->m_script_cxform = cx;
	// m_cxform can point at the shared cxform::identity, so the pointer is moved and the old
	// target left alone.
	m_cxform = &c->m_script_cxform;
	m_world_cxform_changed = true;
}

void character::set_name(const rt_string& name)
{
	if (&name != &m_name)
		m_name = name;
	// The parent finds children by name before its members: a variable of this name may now reach it.
	variable_cache::note_scope_change();
}

// Members.

bool character::get_member(const rt_stringi& name, as_value* out)
{
	// Stored members win on reading, while set_member tries the standard property first: writing
	// "_x" moves the character and creates no member.
	if (as_object::get_member(name, out))
		return true;
	return get_standard_property(get_standard_member(name), out);
}

bool character::set_member(const rt_stringi& name, const as_value& value)
{
	if (set_standard_property(get_standard_member(name), value))
		return true;
	return as_object::set_member(name, value);
}

as_value* character::member_slot(const rt_stringi& name)
{
	// A standard property is computed on reading, and a store through a slot would bypass its
	// setter, so no slot is given out.
	if (get_standard_member(name) != M_INVALID_MEMBER)
		return nullptr;
	return answering_own_member(name);
}

bool character::get_standard_property(int member, as_value* out)
{
	switch (member)
	{
	// The third column of the matrix holds the translation in twips: 200 reads as 10 pixels, and
	// fractions are kept.
	case M_X:
		*out = as_value(m_matrix->m_[0][2] * k_twips_to_pixels);
		return true;
	case M_Y:
		*out = as_value(m_matrix->m_[1][2] * k_twips_to_pixels);
		return true;
	case M_XSCALE:
		*out = as_value(m_matrix->get_x_scale() * 100.0f);
		return true;
	case M_YSCALE:
		*out = as_value(m_matrix->get_y_scale() * 100.0f);
		return true;
	// Row 3 of the colour transform is alpha and column 0 its multiplier, so 0.5 reads as 50.
	case M_ALPHA:
		*out = as_value(m_cxform->m_[3][0] * 100.0f);
		return true;
	case M_VISIBLE:
		*out = as_value(get_visible());
		return true;
	// Unlike the position, sizes lose their fraction: 1999 twips are 99.95 pixels and read as 99.
	case M_WIDTH:
		*out = as_value(truncated_pixels(get_width()));
		return true;
	case M_HEIGHT:
		*out = as_value(truncated_pixels(get_height()));
		return true;
	case M_ROTATION:
		*out = as_value(m_matrix->get_rotation() * k_radians_to_degrees);
		return true;
	case M_TARGET:
		*out = as_value(get_target_path());
		return true;
	case M_NAME:
		*out = as_value(m_name);
		return true;
	case M_DROPTARGET:
		*out = as_value("/_root");
		return true;
	case M_URL:
		*out = as_value("swf");
		return true;
	case M_HIGHQUALITY:
		*out = as_value(true);
		return true;
	case M_FOCUSRECT:
		*out = as_value(false);
		return true;
	case M_SOUNDBUFTIME:
		*out = as_value(0);
		return true;
	case M_XMOUSE:
	case M_YMOUSE:
		*out = as_value(get_mouse_coordinate(member == M_YMOUSE));
		return true;
	case M_PARENT:
	case MDOT2:
		*out = as_value(static_cast<as_object*>(get_parent()));
		return true;
	case M_THIS:
	case MDOT:
		*out = as_value(static_cast<as_object*>(this));
		return true;
	case M_ROOT:
	case M_LEVEL0:
		*out = as_value(static_cast<as_object*>(get_root_movie()));
		return true;
	case M_GLOBAL:
		*out = as_value(get_global());
		return true;
	default:
		return false;
	}
}

//! True when the name is a standard property this class answers (the value may still be ignored).
bool character::set_standard_property(int member, const as_value& value)
{
	switch (member)
	{
	case M_X:
	case M_Y:
	{
		// Edits a copy and hands it to set_matrix, which also marks the world matrix as changed; 5
		// pixels are stored as 100 twips.
		matrix m = *m_matrix;
		m.m_[member == M_Y ? 1 : 0][2] = value.to_float() * k_pixels_to_twips;
		set_matrix(m);
		return true;
	}
	case M_XSCALE:
	case M_YSCALE:
		set_scale_or_rotation(member, value.to_float() * 0.01f);
		return true;
	case M_ROTATION:
		set_scale_or_rotation(member, value.to_float() * k_degrees_to_radians);
		return true;
	case M_WIDTH:
	case M_HEIGHT:
		set_size(member, value.to_float());
		return true;
	case M_ALPHA:
	{
		cxform cx = *m_cxform;
		cx.m_[3][0] = value.to_float() * 0.01f;
		set_cxform(cx);
		return true;
	}
	case M_VISIBLE:
		set_visible(value.to_bool());
		return true;
	case M_NAME:
		set_name(value.to_tu_string());
		return true;
	// Accepted without effect. Returning true keeps set_member from storing a plain member, which
	// get_member would find before the fixed value.
	case M_HIGHQUALITY:
	case M_FOCUSRECT:
	case M_SOUNDBUFTIME:
		return true;
	// Read-only properties such as M_TARGET also end here, and set_member then passes the name on
	// to as_object.
	default:
		return false;
	}
}

//! Sets one of x scale, y scale and rotation, reading the other two back from the matrix.
void character::set_scale_or_rotation(int member, float value)
{
	matrix m = *m_matrix;
	const float x_scale = member == M_XSCALE ? value : m.get_x_scale();
	const float y_scale = member == M_YSCALE ? value : m.get_y_scale();
	const float rotation = member == M_ROTATION ? value : m.get_rotation();
	m.set_scale_rotation(x_scale, y_scale, rotation);
	set_matrix(m);
}

//! Scales the instance to a width or height in pixels. Values not above 0 are ignored.
void character::set_size(int member, float pixels)
{
	// The negated test also turns away NaN, for which every comparison is false.
	if (!(pixels > 0.0f))
		return;
	const float current = (member == M_WIDTH ? get_width() : get_height()) * k_twips_to_pixels;
	// Intended: wrong result: an instance of no extent keeps its scale; dividing by its zero size would set it to 0 or NaN.
	if (!(current > 0.0f))
		return;
	// The measured size already includes the present scale, so that scale is multiplied by the
	// ratio of sizes. An unrotated instance 50 pixels wide at scale 1, set to 100, gets 100 * 1 /
	// 50 = 2.
	const float scale = member == M_WIDTH ? m_matrix->get_x_scale() : m_matrix->get_y_scale();
	set_scale_or_rotation(member == M_WIDTH ? M_XSCALE : M_YSCALE, pixels * scale / current);
}

rt_string character::get_target_path()
{
	character* parent = get_parent();
	if (parent == nullptr)
		return rt_string("/");
	as_value parent_target;
	parent->get_member("_target", &parent_target);
	rt_string path = parent_target.to_tu_string();
	// A top-level parent answers "/", which already ends in a slash. A clip "b" inside "a" below
	// it therefore gives "/a/b", not "//a/b".
	if (path != "/")
		path += "/";
	path += m_name.size() > 0 ? m_name.c_str() : "noname";
	return path;
}

float character::get_mouse_coordinate(bool y)
{
	// The zeros stand when there is no parent to ask, because the base get_mouse_state then writes
	// nothing.
	int x_pixels = 0;
	int y_pixels = 0;
	int buttons = 0;
	get_mouse_state(&x_pixels, &y_pixels, &buttons);
	point local;
	// Matrices work in twips, so the mouse pixels are scaled up before the inverse transform and
	// the result is scaled back down.
	get_world_matrix().transform_by_inverse(&local, point(x_pixels * k_pixels_to_twips, y_pixels * k_pixels_to_twips));
	return (y ? local.m_y : local.m_x) * k_twips_to_pixels;
}

// Forwarding to the parent.

void character::get_mouse_state(int* x, int* y, int* buttons)
{
	if (character* parent = get_parent())
		parent->get_mouse_state(x, y, buttons);
}

character* character::instance_up_the_chain(const character_def* def)
{
	// The walk starts at this character, so its own definition counts as well as those of its
	// ancestors.
	for (character* c = this; c != nullptr; c = c->get_parent())
	{
		if (c->get_character_def() == def)
			return c;
	}
	return nullptr;
}

bool character::is_nesting_full()
{
	// Starts at 1 for the child about to be created, then adds this character and each ancestor.
	// With a limit of 3, a chain of two may take a child and a chain of three may not.
	int levels = 1;
	for (character* c = this; c != nullptr; c = c->get_parent())
	{
		if (++levels > k_max_nesting)
		{
			log_error("error: characters nest more than %d levels deep; the deeper ones are left out\n", k_max_nesting);
			return true;
		}
	}
	return false;
}

movie_definition_sub* character::get_movie_definition()
{
	character* parent = get_parent();
	return parent == nullptr ? nullptr : parent->get_movie_definition();
}

character_def* character::find_exported_resource(const rt_string& name)
{
	character* parent = get_parent();
	return parent == nullptr ? nullptr : parent->find_exported_resource(name);
}

void character::get_drag_state(drag_state* st)
{
	if (character* parent = get_parent())
		parent->get_drag_state(st);
}

character* character::get_root_movie()
{
	character* parent = get_parent();
	return parent == nullptr ? nullptr : parent->get_root_movie();
}

const char* character::call_method(const char* name, const char* arg_format, ...)
{
	va_list args;
	va_start(args, arg_format);
	const char* result = call_method_args(name, arg_format, args);
	va_end(args);
	return result;
}

// Bounds.

void character::get_bound(rect* bound)
{
	*bound = rect();
	// Without a definition the default rectangle is transformed instead. The result is in the
	// parent's coordinates, because the character's own matrix is applied.
	if (character_def* definition = get_character_def())
		definition->get_bound(bound);
	m_matrix->transform(bound);
}

float character::get_width()
{
	rect bound;
	get_bound(&bound);
	return extent(bound.m_x_min, bound.m_x_max);
}

float character::get_height()
{
	rect bound;
	get_bound(&bound);
	return extent(bound.m_y_min, bound.m_y_max);
}

// World transforms.

character* character::get_world_matrix_root_change()
{
	character* outermost = nullptr;
	// The walk goes on after a match, so a changed ancestor further up replaces it; null means
	// that nothing in the chain is marked.
	for (character* c = this; c != nullptr; c = c->get_parent())
		if (c->m_world_matrix_changed)
			outermost = c;
	return outermost;
}

character* character::get_world_cxform_root_change()
{
	character* outermost = nullptr;
	for (character* c = this; c != nullptr; c = c->get_parent())
		if (c->m_world_cxform_changed)
			outermost = c;
	return outermost;
}

const matrix& character::get_world_matrix()
{
	if (character* changed = get_world_matrix_root_change())
		changed->update_world_matrix();
	return m_world_matrix;
}

const cxform& character::get_world_cxform()
{
	if (character* changed = get_world_cxform_root_change())
		changed->update_world_cxform();
	return m_world_cxform;
}

void character::update_world_matrix()
{
	if (character* parent = get_parent())
		m_world_matrix = parent->get_world_matrix();
	else
		m_world_matrix.set_identity();
	// The parent's world matrix must be in place first, as the own matrix is applied within it:
	// with no scale or rotation, a parent at 100 and an offset of 20 give 120.
	m_world_matrix.concatenate(*m_matrix);
	m_world_matrix_changed = false;
}

void character::update_world_cxform()
{
	if (character* parent = get_parent())
		m_world_cxform = parent->get_world_cxform();
	else
		m_world_cxform = cxform::identity;
	// Comparing the address is enough to skip the multiplication for a character that still uses
	// the shared identity.
	if (m_cxform != &cxform::identity)
		m_world_cxform.concatenate(*m_cxform);
	m_world_cxform_changed = false;
}

int character::get_blend_mode()
{
	int mode = 0;
	// Each match overwrites the one before, so the outermost character with a mode other than 0
	// decides; 0 means that none is set.
	for (character* c = this; c != nullptr; c = c->get_parent())
		if (c->m_effect->m_blend_mode != 0)
			mode = c->m_effect->m_blend_mode;
	return mode;
}

// Display callback and dragging.

void character::set_display_callback(display_callback callback, void* arg)
{
	custom* c = get_custom();
	c->m_display_callback = callback;
	c->m_display_callback_arg = arg;
}

void character::do_display_callback()
{
	// Tests the pointer directly, since get_custom would allocate a record for a character that
	// has no callback.
	if (m_custom == nullptr || m_custom->m_display_callback == nullptr)
		return;
	// The callback runs without a renderer too; only the begin and end calls around it need one.
	render_handler* handler = get_render_handler();
	if (handler != nullptr)
		handler->begin_display_callback();
	render_state state;
	state.ch = this;
	state.world_matrix = get_world_matrix();
	state.world_cxform = get_world_cxform();
	m_custom->m_display_callback(state, m_custom->m_display_callback_arg);
	if (handler != nullptr)
		handler->end_display_callback();
}

void character::do_mouse_drag()
{
	drag_state st;
	get_drag_state(&st);
	// Only the character being dragged goes on, so the call in each character's advance costs
	// little for the others.
	if (st.m_character != this)
		return;
	int x = 0;
	int y = 0;
	int buttons = 0;
	get_mouse_state(&x, &y, &buttons);
	point world(x * k_pixels_to_twips, y * k_pixels_to_twips);
	// The limits are compared with the world position in twips, so this must come before the
	// conversion to the parent's space.
	if (st.m_bound)
	{
		// Upper bound first, so inverted bounds (x0 > x1) settle on the lower one.
		world.m_x = std::fmax(std::fmin(world.m_x, st.m_bound_x1), st.m_bound_x0);
		world.m_y = std::fmax(std::fmin(world.m_y, st.m_bound_y1), st.m_bound_y0);
	}
	// Relative dragging is not done: without lock-to-centre the character stays where it is.
	if (!st.m_lock_center)
		return;
	// A character's translation is relative to its parent, so the world point goes through the
	// inverse of the parent's world matrix; without a parent it is used as it is.
	point local = world;
	if (character* parent = get_parent())
		parent->get_world_matrix().transform_by_inverse(&local, world);
	// Starting from the present matrix keeps scale and rotation; only the translation is replaced.
	matrix m = *m_matrix;
	// An infinite coordinate, such as a division by a zero scale gives, is stored as 0 to keep it
	// out of the matrix and the world transforms built from it.
	m.m_[0][2] = std::isinf(local.m_x) ? 0.0f : local.m_x;
	m.m_[1][2] = std::isinf(local.m_y) ? 0.0f : local.m_y;
	set_matrix(m);
}
} // namespace swf
