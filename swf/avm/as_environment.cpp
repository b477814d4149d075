// The value stack, registers, target, locals, variable lookup, paths and movie loading of the script machine.
#include "avm/as_environment.h"

#include "avm/fn_call.h"
#include "avm/variable_cache.h"
#include "base/log.h"
#include "base/rt_stringi.h"
#include "display/character.h"
#include "player/movie_def_impl.h"
#include "player/player.h"
#include "player/root.h"
#include "player/standard_member.h"

#include <cstring>

namespace swf
{
namespace
{
// One shared undefined value, so that bottom and fn_call::arg can return a reference even for an
// index out of range.
const as_value s_undefined;

//! Empties a value that refers to obj; passes the walk on through any other object it refers to.
void cut_value(as_value& value, hash<as_object*, bool>* visited, as_object* obj)
{
	// A property value is followed through its target, any other value through the object it
	// converts to.
	as_object* held = value.is_property() ? value.get_property_target() : value.to_object();
	if (held == nullptr)
		return;
	if (held == obj)
		value.set_undefined();
	else
		as_object::clear_refs_of(held, visited, obj);
}
} // namespace

as_environment::as_environment(player* owner) : m_player(owner)
{
}

// ---- Stack

void as_environment::push(const as_value& value)
{
	// push_back may move the storage before it reads its argument: copy values of this stack first.
	const as_value copy = value;
	m_stack.push_back(copy);
}

as_value as_environment::pop()
{
	if (m_stack.empty())
		return as_value();
	as_value top = m_stack.back();
	m_stack.pop_back();
	return top;
}

// The index counts from the bottom, 0 being the oldest value. The reference points into the stack,
// so a push may leave it dangling.
const as_value& as_environment::bottom(int index) const
{
	if (index < 0 || index >= m_stack.size())
		return s_undefined;
	return m_stack[index];
}

// Adds the missing values at the bottom, not the top, so that the values present keep their
// distance from the top: a, b at depth 4 becomes undefined, undefined, a, b.
void as_environment::ensure_stack_depth(int depth)
{
	const int missing = depth - m_stack.size();
	if (missing <= 0)
		return;
	const int old_size = m_stack.size();
	m_stack.resize(depth);
	// From the top down, as the ranges may overlap: going up with one missing value would
	// overwrite slot 1 before it was moved to slot 2.
	for (int i = old_size - 1; i >= 0; --i)
		m_stack[i + missing] = m_stack[i];
	// The lowest slots still hold their old values after the move, so they are emptied by hand.
	for (int i = 0; i < missing; ++i)
		m_stack[i].set_undefined();
}

// ---- Registers

void as_environment::set_register(int n, const as_value& value)
{
	as_value* slot = local_register_ptr(n);
	if (slot == nullptr)
	{
		log_error("error: local register %d is outside this function's %d registers\n", n, m_local_register_block);
		return;
	}
	*slot = value;
}

// The registers of nested calls lie end to end in one array. With an outer block of 4, a count of
// 3 makes 7 registers and returns 4; the caller must keep that number for pop_register_block.
int as_environment::push_register_block(int count)
{
	const int outer = m_local_register_block;
	m_local_register.resize(m_local_register.size() + count);
	m_local_register_block = count;
	return outer;
}

void as_environment::pop_register_block(int count, int outer_block_size)
{
	// The count must be the one given to the matching push, and blocks must end in reverse order,
	// since the registers are cut from the end.
	m_local_register.resize(m_local_register.size() - count);
	m_local_register_block = outer_block_size;
}

// ---- Target

character* as_environment::get_target() const
{
	return cast_to<character>(m_target.get_ptr());
}

void as_environment::set_target(character* target)
{
	if (m_target != target)
		m_target = target;
}

// An empty string goes back to start. A value that is neither string nor object, or a path that
// leads to no character, leaves the target as it is.
void as_environment::set_target(const as_value& target, character* start)
{
	if (target.is_string() && target.to_tu_string().size() == 0)
	{
		set_target(start);
		return;
	}
	if (!target.is_string() && !target.is_object())
		return;
	character* found = cast_to<character>(find_target(target));
	if (found != nullptr)
		set_target(found);
}

as_object* as_environment::find_target(const as_value& target) const
{
	return m_target == nullptr ? nullptr : m_target->find_target(target);
}

bool as_environment::get_member(const rt_stringi& name, as_value* out) const
{
	return m_target != nullptr && m_target->get_member(name, out);
}

void as_environment::set_member(const rt_stringi& name, const as_value& value)
{
	if (m_target != nullptr)
		m_target->set_member(name, value);
}

// ---- Variables

bool as_environment::parse_path(const rt_string& path, rt_string* target_path, rt_string* var)
{
	const char* text = path.c_str();
	// The last colon wins over any dot: "a.b:c.d" splits into "a.b" and "c.d". Without a colon the
	// last dot splits, so "a.b.c" gives "a.b" and "c".
	const char* split = std::strrchr(text, ':');
	int target_end = 0;
	if (split != nullptr)
	{
		target_end = int(split - text);
		// "/a/b/:x" names the clip /a/b; the lone "/" of "/:x" stays.
		if (target_end >= 2 && text[target_end - 1] == '/')
			--target_end;
	}
	else
	{
		split = std::strrchr(text, '.');
		// A name with no separator leaves both outputs untouched.
		if (split == nullptr)
			return false;
		target_end = int(split - text);
	}
	*target_path = rt_string(text, target_end);
	*var = split + 1;
	return true;
}

bool as_environment::is_plain_name(const rt_string& name)
{
	// Names are short: a plain walk beats setting up a library search.
	for (const char* c = name.c_str(); *c != 0; ++c)
	{
		if (*c == ':' || *c == '.')
			return false;
	}
	return true;
}

// The last step of a lookup: a few names with a fixed meaning, then the members of the global
// object. A name found nowhere gives undefined.
as_value as_environment::get_standard_variable(const rt_string& name) const
{
	player* owner = get_player();
	switch (get_standard_member(rt_stringi::view(name)))
	{
	case MTHIS:
		return as_value(static_cast<as_object*>(get_target()));
	case M_ROOT:
	case M_LEVEL0:
	{
		root* r = get_root();
		return as_value(static_cast<as_object*>(r == nullptr ? nullptr : r->get_root_movie()));
	}
	case M_GLOBAL:
		return owner == nullptr ? as_value() : as_value(owner->get_global());
	default:
		break;
	}
	as_value found;
	if (owner != nullptr && owner->get_global() != nullptr)
		owner->get_global()->get_member(rt_stringi::view(name), &found);
	return found;
}

// Inline here: the plain-name path of get_variable runs this body without one more call.
inline as_value as_environment::lookup_variable(const rt_string& name, const with_stack& with) const
{
	const rt_stringi& member_name = rt_stringi::view(name);
	// Every path returns this one value, so that it is built in the caller's place.
	as_value found;
	// The innermost with object is the last one, so it is asked first. After these come the
	// locals, the target's members and the standard names; the first that knows the name wins.
	for (int i = with.size() - 1; i >= 0; --i)
	{
		as_object* object = with[i].m_object.get_ptr();
		if (object != nullptr && object->get_member(member_name, &found))
			return found;
	}
	// Passing the barriers lets a function see the locals of the frames outside it, the newest
	// first.
	const int local = find_local(name, true);
	if (local >= 0)
		found = m_local_frames[local].m_value;
	else if (!get_member(member_name, &found))
		found = get_standard_variable(name);
	return found;
}

// Walks the with objects, locals and target in the order of lookup_variable, so that a write lands
// where a read finds the name. A name not found becomes a member of the target, or a new local
// when there is no target; the global object is not written.
inline void as_environment::assign_variable(const rt_string& name, const as_value& value, const with_stack& with)
{
	const rt_stringi& member_name = rt_stringi::view(name);
	for (int i = with.size() - 1; i >= 0; --i)
	{
		as_object* object = with[i].m_object.get_ptr();
		as_value existing;
		if (object != nullptr && object->get_member(member_name, &existing))
		{
			object->set_member(member_name, value);
			return;
		}
	}
	const int local = find_local(name, true);
	if (local >= 0)
		m_local_frames[local].m_value = value;
	else if (m_target != nullptr)
		m_target->set_member(member_name, value);
	else
		add_local(name, value);
}

// Finds where a plain name's value is stored, so that it can be read again without a search. The
// with stack is not consulted, so the answer agrees with lookup_variable only where no with object
// has the name.
variable_cache::answer as_environment::variable_slot(const rt_string& name)
{
	variable_cache::answer found;
	if (m_target == nullptr || !is_plain_name(name))
		return found;
	const int local = find_local(name, true);
	if (local >= 0)
	{
		// Points into the array of locals, which may move when one is added; add_local reports
		// that to the cache.
		found.m_slot = &m_local_frames[local].m_value;
		found.m_local = true;
	}
	else
		found.m_slot = m_target->member_slot(rt_stringi::view(name));
	return found;
}

// Writes pass display_only and reach characters alone. Reads take any object found, and try the
// path from the global object when the target doesn't lead to one.
as_object* as_environment::resolve_path_target(const rt_string& path, bool display_only) const
{
	as_object* found = find_target(as_value(path));
	if (display_only)
		return cast_to<character>(found);
	player* owner = get_player();
	if (found == nullptr && owner != nullptr && owner->get_global() != nullptr)
		found = owner->get_global()->find_target(as_value(path));
	return found;
}

// Takes the name whole: "a.b" is looked up as one name and not split into a path, as get_variable
// would do.
as_value as_environment::get_variable_raw(const rt_string& name, const with_stack& with) const
{
	return lookup_variable(name, with);
}

void as_environment::set_variable_raw(const rt_string& name, const as_value& value, const with_stack& with)
{
	assign_variable(name, value, with);
}

as_value as_environment::get_variable(const rt_string& name, const with_stack& with) const
{
	if (is_plain_name(name))
		return lookup_variable(name, with);
	rt_string path;
	rt_string var;
	if (!parse_path(name, &path, &var))
		return lookup_variable(name, with);
	// A path names its object outright, so the with objects and locals play no part; a path that
	// leads nowhere gives undefined.
	as_object* target = resolve_path_target(path, false);
	as_value found;
	if (target != nullptr)
		target->get_member(rt_stringi(var), &found);
	return found;
}

void as_environment::set_variable(const rt_string& name, const as_value& value, const with_stack& with)
{
	if (is_plain_name(name))
	{
		assign_variable(name, value, with);
		return;
	}
	rt_string path;
	rt_string var;
	if (!parse_path(name, &path, &var))
	{
		assign_variable(name, value, with);
		return;
	}
	// A path that leads to no character drops the value without a log line.
	as_object* target = resolve_path_target(path, true);
	if (target != nullptr)
		target->set_member(rt_stringi(var), value);
}

// ---- Locals

int as_environment::find_local(const rt_string& name, bool through_barriers) const
{
	for (int i = m_local_frames.size() - 1; i >= 0; --i)
	{
		const rt_string& slot_name = m_local_frames[i].m_name;
		// A slot with an empty name is the barrier at the start of a function's locals. With the
		// slots x, barrier, y, a search for x gives 0 through barriers and -1 otherwise.
		if (slot_name.size() == 0)
		{
			if (!through_barriers)
				return -1;
			continue;
		}
		if (slot_name == name)
			return i;
	}
	return -1;
}

bool as_environment::in_function_frame() const
{
	for (int i = m_local_frames.size() - 1; i >= 0; --i)
	{
		if (m_local_frames[i].m_name.size() == 0)
			return true;
	}
	return false;
}

void as_environment::add_local(const rt_string& name, const as_value& value)
{
	// Doesn't look for an older local of the same name; the new one hides it, since searches start
	// at the end.
	m_local_frames.push_back(frame_slot(name, value));
	variable_cache::note_scope_change(); // the local hides any member of its name; the locals may move
}

void as_environment::set_local(const rt_string& name, const as_value& value)
{
	// Stops at the barrier, so a local of an outer frame with the same name keeps its value and
	// this function gets its own.
	const int local = find_local(name, false);
	if (local >= 0)
		m_local_frames[local].m_value = value;
	else
		add_local(name, value);
}

void as_environment::declare_local(const rt_string& name)
{
	// A local declared again in the same function keeps its value.
	if (find_local(name, false) < 0)
		add_local(name, as_value());
}

// ---- Player and root

root* as_environment::get_root() const
{
	player* owner = get_player();
	return owner == nullptr ? nullptr : owner->get_root();
}

// ---- Movie loading

bool as_environment::load_movie_into(character* target, const char* url)
{
	player* owner = get_player();
	if (owner == nullptr)
		return false;
	movie_def_impl* movie = owner->create_movie(get_full_url(owner->get_workdir(), url).c_str());
	return movie != nullptr && target->replace_me(static_cast<movie_definition*>(movie)) != nullptr;
}

bool as_environment::load_file(const char* url, const as_value& target_value)
{
	character* target = cast_to<character>(find_target(target_value));
	if (target == nullptr)
		return false;
	// An empty address unloads the target: a child is removed from its parent, while a character
	// without a parent only loses its contents. The answer is false, as no movie was loaded.
	if (url == nullptr || url[0] == 0)
	{
		character* parent = target->get_parent();
		if (parent != nullptr)
			parent->remove_display_object(target);
		else
			target->clear_display_objects();
		return false;
	}
	// The numbers are those of get_file_type, the place in its list plus one; 0 is an unknown
	// type.
	switch (get_file_type(url))
	{
	case 1:
		return load_movie_into(target, url);
	case 2:
		log_error("swf is not linked to jpeglib -- can't load jpeg image data!\n");
		return false;
	case 3:
		log_error("swf is not linked to lib3ds -- can't load 3DS file\n");
		return false;
	default:
		return false;
	}
}

rt_string get_full_url(const rt_string& base, const char* url)
{
	// A leading slash, or a colon in second place as in "C:", marks a full path. Anything else is
	// joined to the base as it stands, with no slash added: "dir/" and "a.swf" give "dir/a.swf".
	if (url[0] == '/' || (url[0] != 0 && url[1] == ':'))
		return rt_string(url);
	rt_string full = base;
	full += url;
	return full;
}

int get_file_type(const char* path)
{
	static const char* const k_types[] = {".swf", ".jpg", ".3ds"};
	const size_t length = std::strlen(path);
	// At least one character must precede the extension: ".swf" alone gives 0, and "a.SWF" gives
	// 1, as case is ignored.
	if (length < 5)
		return 0;
	for (int i = 0; i < 3; ++i)
	{
		if (rt_string::stricmp(path + length - 4, k_types[i]) == 0)
			return i + 1;
	}
	return 0;
}

const char* next_slash_or_dot(const char* str)
{
	// Returns a pointer to the separator itself, or null when there is none. In "../x" both dots
	// are skipped and the slash is returned.
	for (const char* c = str; *c != 0; ++c)
	{
		if (c[0] == '.' && c[1] == '.')
			++c; // ".." names the parent: it is a path step, not a separator
		else if (*c == '/' || *c == '.')
			return c;
	}
	return nullptr;
}

// ---- Garbage pass

void as_environment::clear_refs(hash<as_object*, bool>* visited, as_object* obj)
{
	// The target is compared directly and not walked through; the values in locals, stack and
	// registers go through cut_value, which also follows the other objects they hold.
	if (m_target == obj)
		m_target = nullptr;
	for (int i = 0; i < m_local_frames.size(); ++i)
		cut_value(m_local_frames[i].m_value, visited, obj);
	for (int i = 0; i < m_stack.size(); ++i)
		cut_value(m_stack[i], visited, obj);
	for (as_value& reg : m_global_register)
		cut_value(reg, visited, obj);
	for (int i = 0; i < m_local_register.size(); ++i)
		cut_value(m_local_register[i], visited, obj);
}

// ---- Call frames

const as_value& fn_call::arg(int n) const
{
	// Arguments lie downwards from the first: with a first index of 7 and two arguments, arg(1)
	// reads slot 6 and arg(2) is undefined.
	if (env == nullptr || n < 0 || n >= nargs)
		return s_undefined;
	return env->bottom(first_arg_bottom_index - n);
}

void fn_call::set_result(const as_value& value) const
{
	// A caller that wants no result passes a null pointer, and the value is dropped.
	if (result != nullptr)
		*result = value;
}

player* fn_call::get_player() const
{
	return env == nullptr ? nullptr : env->get_player();
}

root* fn_call::get_root() const
{
	return env == nullptr ? nullptr : env->get_root();
}
} // namespace swf
