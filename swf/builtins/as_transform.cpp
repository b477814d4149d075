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
	: as_object(owner), m_color_transform(static_cast<as_object*>(nullptr)), m_target(static_cast<as_object*>(target))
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

template <class visitor>
void as_transform::for_each_held_value(visitor visit)
{
	visit(m_color_transform);
	visit(m_target);
}

void as_transform::this_alive()
{
	player* owner = get_player();
	if (owner == nullptr || !owner->is_garbage(this))
		return;
	as_object::this_alive();
	for_each_held_value([](as_value& value) {
		if (as_object* object = value.to_object())
			mark_alive(object);
	});
}

void as_transform::count_held_objects(hash<as_object*, int>* counts) const
{
	as_object::count_held_objects(counts);
	const_cast<as_transform*>(this)->for_each_held_value([counts](as_value& value) {
		if (int* count = counts->get_value_pointer(value.to_object()))
			++*count;
	});
}

void as_transform::release_refs_to(const hash<as_object*, int>& doomed)
{
	as_object::release_refs_to(doomed);
	for_each_held_value([&doomed](as_value& value) {
		if (doomed.find_index(value.to_object()) >= 0)
			value.set_null();
	});
}

void as_transform::clear_refs(hash<as_object*, bool>* visited, as_object* target)
{
	if (visited->find_index(this) >= 0)
		return;
	as_object::clear_refs(visited, target);
	for_each_held_value([visited, target](as_value& value) {
		as_object* object = value.to_object();
		if (object == target)
			value.set_null();
		else if (object != nullptr)
			clear_refs_of(object, visited, target);
	});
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
