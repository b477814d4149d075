// The machine state in which script runs: the value stack shared with native functions, the current
// target and the link to the player.
#ifndef SWF_AVM_AS_ENVIRONMENT_H
#define SWF_AVM_AS_ENVIRONMENT_H

#include "avm/as_value.h"
#include "base/array.h"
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
	explicit as_environment(player* owner);

	// The value stack: index 0 is the bottom, the top is the last element.
	void push(const as_value& value);
	//! The top value, removed; undefined on an empty stack.
	as_value pop();
	//! The value at that index from the bottom; an index outside the stack reads as undefined.
	const as_value& bottom(int index) const;
	int get_top_index() const { return m_stack.size() - 1; }
	int stack_size() const { return m_stack.size(); }
	//! Shrinks (or fills with undefined) the stack to that many values.
	void set_stack_size(int size) { m_stack.resize(size); }

	//! The current target when it is a display object, else null.
	character* get_target() const;
	void set_target(character* target);

	//! The player, or null once it is gone.
	player* get_player() const { return m_player.get_ptr(); }
	root* get_root() const;

	array<as_value> m_stack;

private:
	smart_ptr<as_object> m_target;
	weak_ptr<player> m_player;
};
} // namespace swf

#endif
