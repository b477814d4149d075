// The Transform object: its member table and the colour it gives its display object.
#include "builtins/as_transform.h"

#include "avm/fn_call.h"
#include "builtins/as_color_transform.h"
#include "display/character.h"
#include "player/player.h"

namespace swf
{
namespace
{
const char k_color_transform_name[] = "colorTransform";
//! Members that exist but carry nothing: reads give undefined, writes are taken and ignored.
const char* const k_empty_members[] = {"concatenatedColorTransform", "matrix", "concatenatedMatrix", "pixelBounds"};

bool is_empty_member(const rt_stringi& name)
{
	for (const char* member : k_empty_members)
		if (name == rt_stringi(member))
			return true;
	return false;
}
} // namespace

as_transform::as_transform(player* owner, character* target)
	: as_value_holder(owner), m_color_transform(static_cast<as_object*>(nullptr)), m_target(static_cast<as_object*>(target))
{
}

bool as_transform::get_member(const rt_stringi& name, as_value* out)
{
	if (name == rt_stringi(k_color_transform_name))
	{
		*out = m_color_transform;
		return true;
	}
	if (is_empty_member(name))
	{
		out->set_undefined();
		return true;
	}
	return as_object::get_member(name, out);
}

bool as_transform::set_member(const rt_stringi& name, const as_value& value)
{
	if (is_empty_member(name))
		return true;
	if (!(name == rt_stringi(k_color_transform_name)))
		return as_object::set_member(name, value);
	as_color_transform* given = cast_to<as_color_transform>(value.to_object());
	m_color_transform.set_as_object(given);
	character* target = cast_to<character>(m_target.to_object());
	if (given != nullptr && target != nullptr)
		target->set_cxform(given->m_cxform); // a copy: later changes wait for the next assignment
	return true;
}

void as_global_transform_ctor(const fn_call& fn)
{
	if (fn.nargs != 1)
		return;
	character* target = cast_to<character>(fn.arg(0).to_object());
	as_object* made = target == nullptr ? nullptr : new as_transform(fn.get_player(), target);
	fn.set_result(as_value(made));
}
} // namespace swf
