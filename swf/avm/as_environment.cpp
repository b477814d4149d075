// The value stack, target and player link of the script machine.
#include "avm/as_environment.h"

#include "avm/fn_call.h"
#include "display/character.h"
#include "player/player.h"

namespace swf
{
namespace
{
const as_value s_undefined;
} // namespace

as_environment::as_environment(player* owner) : m_player(owner)
{
}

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

const as_value& as_environment::bottom(int index) const
{
	if (index < 0 || index >= m_stack.size())
		return s_undefined;
	return m_stack[index];
}

character* as_environment::get_target() const
{
	return cast_to<character>(m_target.get_ptr());
}

void as_environment::set_target(character* target)
{
	m_target = target;
}

root* as_environment::get_root() const
{
	player* owner = get_player();
	return owner == nullptr ? nullptr : owner->get_root();
}

const as_value& fn_call::arg(int n) const
{
	if (env == nullptr || n < 0 || n >= nargs)
		return s_undefined;
	return env->bottom(first_arg_bottom_index - n);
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
