// The definition base.
#include "player/character_def.h"

#include "avm/as_function.h"
#include "player/player.h"

namespace swf
{
character_def::character_def(player* owner) : m_player(owner)
{
}

void character_def::display(character*)
{
}

void character_def::get_bound(rect*)
{
}

void character_def::set_registered_class_constructor(const as_value& ctor)
{
	m_registered_class_constructor = ctor.to_function();
}
} // namespace swf
