// The definition base.
#include "player/character_def.h"

#include "avm/as_environment.h"
#include "avm/as_function.h"
#include "avm/call_method.h"
#include "display/character.h"
#include "player/generic_character.h"
#include "player/player.h"

namespace swf
{
// Supplies what a definition does when its class overrides nothing: it draws nothing, sets no
// bounds and makes a generic instance.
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

character* character_def::create_character_instance(character* parent, int id)
{
	return new generic_character(get_player(), this, parent, id);
}

void character_def::instanciate_registered_class(character* instance)
{
	// Without a registered constructor the definition's own class is asked for, and the answer is
	// stored for later instances.
	if (m_registered_class_constructor == nullptr)
		m_registered_class_constructor = instanciate_class(instance);
	as_function* ctor = m_registered_class_constructor.get_ptr();
	if (ctor == nullptr)
		return;
	instance->m_this_redirect = instance;
	// The prototype is set before the constructor runs, so the constructor's code already finds it
	// on the instance.
	instance->create_proto(as_value(ctor));
	as_environment env(get_player());
	call_method(as_value(ctor), &env, as_value(instance), 0, 0);
}
} // namespace swf
