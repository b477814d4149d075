// The ColorTransform object: its name table over the eight cells of its colour transform, and "rgb".
#include "builtins/as_color_transform.h"

#include "avm/fn_call.h"

namespace swf
{
namespace
{
//! A member name and the cell it reads and writes ([channel][0] multiplier, [channel][1] offset).
struct cell_member
{
	const char* m_name;
	int m_channel;
	int m_column;
};

// In the constructor's argument order.
const cell_member k_cells[] = {
	{"redMultiplier", 0, 0}, {"greenMultiplier", 1, 0}, {"blueMultiplier", 2, 0}, {"alphaMultiplier", 3, 0},
	{"redOffset", 0, 1},     {"greenOffset", 1, 1},     {"blueOffset", 2, 1},     {"alphaOffset", 3, 1},
};
const int k_cell_count = int(sizeof k_cells / sizeof k_cells[0]);
const char k_rgb_name[] = "rgb";

const cell_member* find_cell(const rt_stringi& name)
{
	for (const cell_member& cell : k_cells)
		if (name == rt_stringi(cell.m_name))
			return &cell;
	return nullptr;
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

bool as_color_transform::get_member(const rt_stringi& name, as_value* out)
{
	if (const cell_member* cell = find_cell(name))
	{
		*out = as_value(double(m_cxform.m_[cell->m_channel][cell->m_column]));
		return true;
	}
	if (name == rt_stringi(k_rgb_name))
	{
		out->set_undefined();
		return true;
	}
	return as_object::get_member(name, out);
}

bool as_color_transform::set_member(const rt_stringi& name, const as_value& value)
{
	if (const cell_member* cell = find_cell(name))
	{
		m_cxform.m_[cell->m_channel][cell->m_column] = value.to_float();
		return true;
	}
	if (name == rt_stringi(k_rgb_name))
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
