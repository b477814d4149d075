// The machine state in which script runs: the value stack shared with native functions, the global and
// local registers, the current target, the local variables of running script functions and the player link.
#ifndef SWF_AVM_AS_ENVIRONMENT_H
#define SWF_AVM_AS_ENVIRONMENT_H

#include "avm/as_value.h"
#include "avm/variable_cache.h"
#include "avm/with_stack_entry.h"
#include "base/array.h"
#include "base/hash.h"
#include "base/rt_string.h"
#include "base/smart_ptr.h"
#include "base/weak_ptr.h"

namespace swf
{
class character;
class player;
class root;

class as_environment
{
public:
	//! A local variable; an empty name is the barrier a script function call sets before its locals.
	struct frame_slot
	{
		frame_slot() {}
		frame_slot(const rt_string& name, const as_value& value) : m_name(name), m_value(value) {}
		rt_string m_name;
		as_value m_value;
	};

	enum
	{
		GLOBAL_REGISTER_COUNT = 4
	};

	explicit as_environment(player* owner);

	// ---- The value stack: index 0 is the bottom, the top is the last element.
	void push(const as_value& value);
	//! Takes the value's contents; it must not be a value of this stack.
	void push(as_value&& value) { m_stack.push_back(static_cast<as_value&&>(value)); }
	//! Builds the new top in place from the arguments, which must not refer into this stack.
	template <class... Args>
	void emplace(Args&&... args)
	{
		m_stack.emplace_back(static_cast<Args&&>(args)...);
	}
	//! Makes room for n more values, so that n calls of emplace_in_room need no check each; false when the
	//! stack cannot grow that far.
	bool make_stack_room(int n) { return m_stack.make_room(n); }
	template <class... Args>
	void emplace_in_room(Args&&... args)
	{
		m_stack.emplace_in_room(static_cast<Args&&>(args)...);
	}
	//! The room past the top: values built there count once commit_stack_room adds them.
	as_value* stack_room() { return m_stack.data() + m_stack.size(); }
	//! Values that fit past the top without the stack growing.
	int stack_spare() const { return m_stack.capacity() - m_stack.size(); }
	void commit_stack_room(int n) { m_stack.commit_room(n); }
	//! The top value, removed; undefined on an empty stack.
	as_value pop();
	//! The value at that index from the bottom; an index outside the stack reads as undefined.
	const as_value& bottom(int index) const;
	//! The value n places below the top (0 = top); the stack must hold more than n values.
	as_value& top(int n) { return m_stack[m_stack.size() - 1 - n]; }
	//! Removes the top n values (all of them when fewer are there).
	void drop(int n)
	{
		if (n == 1)
			m_stack.pop_back();
		else
			m_stack.resize(n >= m_stack.size() ? 0 : m_stack.size() - n);
	}
	//! Removes the top n values, which must be there and hold no reference and no text (is_plain), so
	//! that nothing needs releasing.
	void drop_plain(int n) { m_stack.resize_plain(m_stack.size() - n); }
	int get_top_index() const { return m_stack.size() - 1; }
	int stack_size() const { return m_stack.size(); }
	//! Shrinks (or fills with undefined) the stack to that many values.
	void set_stack_size(int size) { m_stack.resize(size); }
	//! Makes the stack at least that deep by adding undefined values at its bottom, so that code reading below
	//! what it pushed reads undefined instead of memory outside the stack.
	void ensure_stack_depth(int depth);

	// ---- Registers.
	//! Global register 0..3 (code outside DefineFunction2 bodies); null for another number.
	as_value* global_register_ptr(int n)
	{
		return n >= 0 && n < GLOBAL_REGISTER_COUNT ? &m_global_register[n] : nullptr;
	}
	//! Local register n of the innermost DefineFunction2 body; null outside that body's register block.
	as_value* local_register_ptr(int n)
	{
		// Register n is counted from the end of the array, so nested calls need no base index; numbers past
		// the innermost block would reach the registers of an outer call.
		if (n < 0 || n >= m_local_register_block)
			return nullptr;
		return &m_local_register[m_local_register.size() - 1 - n];
	}
	as_value* get_register(int n) { return local_register_ptr(n); }
	//! Assigns local register n; a number outside the innermost block is refused with a log line.
	void set_register(int n, const as_value& value);
	//! Appends a register block of count undefined registers for a DefineFunction2 call; returns the size of
	//! the block it replaces as innermost, for pop_register_block.
	int push_register_block(int count);
	void pop_register_block(int count, int outer_block_size);

	// ---- Target.
	//! The current target when it is a display object, else null.
	character* get_target() const;
	void set_target(character* target);
	//! SetTarget: an empty string returns to start, a path or object that names a display object makes it
	//! the target, anything else changes nothing.
	void set_target(const as_value& target, character* start);
	//! Resolves a path or object from the current target; null without a target.
	as_object* find_target(const as_value& target) const;
	//! The target as the object it is, for identity tests.
	as_object* target_object() const { return m_target.get_ptr(); }
	//! The target's member; false without a target.
	bool get_member(const rt_stringi& name, as_value* out) const;
	//! Sets the target's member; nothing without a target.
	void set_member(const rt_stringi& name, const as_value& value);

	// ---- Variables.
	//! A plain name or a dotted, slash or colon path; undefined when not found.
	as_value get_variable(const rt_string& name, const with_stack& with) const;
	void set_variable(const rt_string& name, const as_value& value, const with_stack& with);
	//! A plain name through the with-blocks, the locals, the target and the standard names; no path.
	as_value get_variable_raw(const rt_string& name, const with_stack& with) const;
	void set_variable_raw(const rt_string& name, const as_value& value, const with_stack& with);
	//! What the plain name reads and writes as a variable outside any with-block: the slot of a local's
	//! value, or the target's member slot (valid until the locals or the target's member table change);
	//! no slot when a path, a child, a standard or builtin name or the globals answer, or without a target.
	variable_cache::answer variable_slot(const rt_string& name);
	//! Splits "a.b.c" into "a.b" and "c", "/a/b/:x" and "/a/b:x" into "/a/b" and "x"; false for a plain name.
	static bool parse_path(const rt_string& path, rt_string* target_path, rt_string* var);
	//! True for a name that parse_path would not split (no ':' and no '.'), found without splitting it.
	static bool is_plain_name(const rt_string& name);

	// ---- Locals (names compared with case).
	//! Index of the newest slot of that name, or -1; without through_barriers only the current frame.
	int find_local(const rt_string& name, bool through_barriers) const;
	void add_local(const rt_string& name, const as_value& value);
	void set_local(const rt_string& name, const as_value& value);
	void declare_local(const rt_string& name);
	int local_frame_count() const { return m_local_frames.size(); }
	//! True while a script function call is running here (its frame barrier is in the locals).
	bool in_function_frame() const;
	void set_local_frame_count(int count)
	{
		if (count < m_local_frames.size())
			variable_cache::note_scope_change(); // the slots of the dropped locals go
		m_local_frames.resize(count);
	}
	as_value& local_value(int index) { return m_local_frames[index].m_value; }

	// ---- Player and root.
	//! The player, or null once it is gone.
	player* get_player() const { return m_player.get_ptr(); }
	root* get_root() const;

	// ---- Movie loading.
	//! loadMovie into the target (an empty url unloads it); false when nothing was loaded.
	bool load_file(const char* url, const as_value& target);

	// ---- Garbage pass.
	//! Drops every reference to obj held here; passes the walk on through the other objects.
	void clear_refs(hash<as_object*, bool>* visited, as_object* obj);

	array<as_value> m_stack;
	as_value m_global_register[GLOBAL_REGISTER_COUNT];
	array<as_value> m_local_register;

private:
	// The bodies of get_variable_raw and set_variable_raw, which get_variable and set_variable also run.
	as_value lookup_variable(const rt_string& name, const with_stack& with) const;
	void assign_variable(const rt_string& name, const as_value& value, const with_stack& with);
	as_object* resolve_path_target(const rt_string& path, bool display_only) const;
	as_value get_standard_variable(const rt_string& name) const;
	bool load_movie_into(character* target, const char* url);

	int m_local_register_block = 0; // size of the innermost DefineFunction2 register block
	smart_ptr<as_object> m_target;
	array<frame_slot> m_local_frames;
	weak_ptr<player> m_player;
};

//! The url alone when absolute (a drive letter or a leading '/'), else base followed directly by url.
rt_string get_full_url(const rt_string& base, const char* url);
//! 1 for ".swf", 2 for ".jpg", 3 for ".3ds" (case ignored), 0 for anything else or a path under 5 characters.
int get_file_type(const char* path);
//! The first '/' or single '.' of a path (a ".." pair is stepped over); null when there is none.
const char* next_slash_or_dot(const char* str);
} // namespace swf

#endif
