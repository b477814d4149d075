// The Transform object: its member table and the colour it gives its display object.
#include "builtins/as_transform.h"

#include "avm/fn_call.h"
#include "base/hash.h"
#include "builtins/as_color_transform.h"
#include "display/character.h"
#include "player/player.h"

namespace swf
{
// Member names become ids through one table shared by all players, and reads and writes both
// branch on the id; a name outside the table goes on to the ordinary members of as_object. Only
// the colour member has an effect: assigning it stores the given object and passes its values to
// the display object held in m_target.
as_transform_member get_transform_member(const rt_stringi& name)
{
	// Built on the first look-up, freed at exit.
	static const hash<rt_stringi, int, stringi_hash_functor> members = [] {
		hash<rt_stringi, int, stringi_hash_functor> table;
		table.add("colorTransform", TRANSFORM_COLOR_TRANSFORM);
		table.add("concatenatedColorTransform", TRANSFORM_CONCATENATED_COLOR_TRANSFORM);
		table.add("matrix", TRANSFORM_MATRIX);
		table.add("concatenatedMatrix", TRANSFORM_CONCATENATED_MATRIX);
		table.add("pixelBounds", TRANSFORM_PIXEL_BOUNDS);
		return table;
	}();
	// The result of the look-up is not tested; a name that is not found keeps this preset id.
	int id = TRANSFORM_INVALID;
	members.get(name, &id);
	return as_transform_member(id);
}

as_transform::as_transform(player* owner, character* target)
	: as_value_holder(owner), m_color_transform(static_cast<as_object*>(nullptr)), m_target(static_cast<as_object*>(target))
{
}

bool as_transform::get_member(const rt_stringi& name, as_value* out)
{
	switch (get_transform_member(name))
	{
	case TRANSFORM_COLOR_TRANSFORM:
		*out = m_color_transform;
		return true;
	case TRANSFORM_INVALID:
		return as_object::get_member(name, out);
	default: // found, but carrying nothing
		out->set_undefined();
		return true;
	}
}

bool as_transform::set_member(const rt_stringi& name, const as_value& value)
{
	const as_transform_member id = get_transform_member(name);
	if (id == TRANSFORM_INVALID)
		return as_object::set_member(name, value);
	// Passing these names on would create ordinary members that get_member could not reach, since
	// it answers them from the table first.
	if (id != TRANSFORM_COLOR_TRANSFORM)
		return true; // taken and ignored
	// Any other kind of value casts to null, which empties the held member but leaves the display
	// object with the colour it already has.
	as_color_transform* given = cast_to<as_color_transform>(value.to_object());
	m_color_transform.set_as_object(given);
	character* target = cast_to<character>(m_target.to_object());
	if (given != nullptr && target != nullptr)
		target->set_cxform(given->m_cxform); // a copy: later changes wait for the next assignment
	return true;
}

void as_global_transform_ctor(const fn_call& fn)
{
	// With another argument count no result is set, unlike the explicit null for an argument that
	// is not a display object.
	if (fn.nargs != 1)
		return;
	character* target = cast_to<character>(fn.arg(0).to_object());
	as_object* made = target == nullptr ? nullptr : new as_transform(fn.get_player(), target);
	fn.set_result(as_value(made));
}
} // namespace swf
