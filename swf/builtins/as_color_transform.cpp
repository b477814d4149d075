// The ColorTransform object: its name table over the eight cells of its colour transform, and "rgb".
#include "builtins/as_color_transform.h"

#include "avm/fn_call.h"
#include "base/hash.h"

namespace swf
{
namespace
{
//! A member's name and the cell it reads and writes ([channel][0] multiplier, [channel][1] offset).
struct cell_member
{
	const char* m_name;
	int m_channel;
	int m_column;
};

// In the constructor's argument order; member ids 1 to 8 are their positions plus one.
const cell_member k_cells[] = {
	{"redMultiplier", 0, 0}, {"greenMultiplier", 1, 0}, {"blueMultiplier", 2, 0}, {"alphaMultiplier", 3, 0},
	{"redOffset", 0, 1},     {"greenOffset", 1, 1},     {"blueOffset", 2, 1},     {"alphaOffset", 3, 1},
};
const int k_cell_count = int(sizeof k_cells / sizeof k_cells[0]);

//! The cell of a member id, or null for "rgb" and names not in the table.
const cell_member* cell_of(as_color_transform_member id)
{
	return id >= COLOR_TRANSFORM_RED_MULTIPLIER && id <= COLOR_TRANSFORM_ALPHA_OFFSET ? &k_cells[id - 1] : nullptr;
}

//! A constant opaque colour: no multipliers, the colour's channels as offsets.
void set_constant_colour(cxform* cx, int32_t rgb)
{
	for (int channel = 0; channel < 4; ++channel)
		cx->m_[channel][0] = 0.0f;
	cx->m_[0][1] = float((rgb >> 16) & 0xFF);
	cx->m_[1][1] = float((rgb >> 8) & 0xFF);
	cx->m_[2][1] = float(rgb & 0xFF);
	cx->m_[3][1] = 255.0f;
}
} // namespace

as_color_transform_member get_color_transform_member(const rt_stringi& name)
{
	// Built on the first look-up, freed at exit.
	static const hash<rt_stringi, int, stringi_hash_functor> members = [] {
		hash<rt_stringi, int, stringi_hash_functor> table;
		for (int i = 0; i < k_cell_count; ++i)
			table.add(k_cells[i].m_name, i + 1);
		table.add("rgb", COLOR_TRANSFORM_RGB);
		return table;
	}();
	int id = COLOR_TRANSFORM_INVALID;
	members.get(name, &id);
	return as_color_transform_member(id);
}

bool as_color_transform::get_member(const rt_stringi& name, as_value* out)
{
	const as_color_transform_member id = get_color_transform_member(name);
	if (const cell_member* cell = cell_of(id))
	{
		*out = as_value(double(m_cxform.m_[cell->m_channel][cell->m_column]));
		return true;
	}
	if (id == COLOR_TRANSFORM_RGB)
	{
		out->set_undefined();
		return true;
	}
	return as_object::get_member(name, out);
}

bool as_color_transform::set_member(const rt_stringi& name, const as_value& value)
{
	const as_color_transform_member id = get_color_transform_member(name);
	if (const cell_member* cell = cell_of(id))
	{
		m_cxform.m_[cell->m_channel][cell->m_column] = value.to_float();
		return true;
	}
	if (id == COLOR_TRANSFORM_RGB)
	{
		set_constant_colour(&m_cxform, value.to_int());
		return true;
	}
	return as_object::set_member(name, value);
}

void as_global_color_transform_ctor(const fn_call& fn)
{
	cxform cx;
	if (fn.nargs <= k_cell_count)
		for (int i = 0; i < fn.nargs; ++i)
			cx.m_[k_cells[i].m_channel][k_cells[i].m_column] = fn.arg(i).to_float();
	fn.set_result(as_value(static_cast<as_object*>(new as_color_transform(fn.get_player(), cx))));
}
} // namespace swf
