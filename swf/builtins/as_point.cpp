// The Point object: its members and its add, subtract and normalize methods, in 32-bit floats.
#include "builtins/as_point.h"

#include "avm/fn_call.h"
#include "builtins/builtin_table.h"

#include <cmath>

namespace swf
{
namespace
{
// Point keeps its coordinates in m_point and answers reads and writes of them by name before the
// ordinary members are looked at. The natives in this table are installed on every instance.
// Adding and subtracting leave both operands alone and return a new point, while normalize
// rescales the point it is called on and sets no result.
const builtin_entry k_methods[] = {
	{"add", as_point_add, builtin_entry::HIDDEN},
	{"subtract", as_point_subtract, builtin_entry::HIDDEN},
	{"normalize", as_point_normalize, builtin_entry::HIDDEN},
};

//! A new point made by the call's player.
void result_point(const fn_call& fn, const point& p)
{
	fn.set_result(as_value(static_cast<as_object*>(new as_point(fn.get_player(), p))));
}

//! This point and the first argument's, when both are points.
bool two_points(const fn_call& fn, as_point** self, as_point** other)
{
	*self = cast_to<as_point>(fn.this_ptr);
	*other = fn.nargs < 1 ? nullptr : cast_to<as_point>(fn.arg(0).to_object());
	// Both outputs are written even on failure, so a caller must check the result before using
	// either pointer.
	return *self != nullptr && *other != nullptr;
}
} // namespace

as_point::as_point(player* owner, const point& p) : as_object(owner), m_point(p)
{
	// The rows are stored through this class's own set_member, so a method named "x" or "y" would
	// be turned into a number instead of being installed.
	install_builtins(this, make_builtin_table(k_methods), owner);
}

bool as_point::get_member(const rt_stringi& name, as_value* out)
{
	if (name == rt_stringi("x"))
		*out = as_value(double(m_point.m_x));
	else if (name == rt_stringi("y"))
		*out = as_value(double(m_point.m_y));
	else if (name == rt_stringi("length"))
		*out = as_value(double(m_point.get_length()));
	else
		return as_object::get_member(name, out);
	return true;
}

bool as_point::set_member(const rt_stringi& name, const as_value& value)
{
	if (name == rt_stringi("x"))
		m_point.m_x = value.to_float();
	else if (name == rt_stringi("y"))
		m_point.m_y = value.to_float();
	else
		return as_object::set_member(name, value);
	return true;
}

void as_global_point_ctor(const fn_call& fn)
{
	point p;
	// One argument, or three, leaves the default point: there is no partial fill.
	if (fn.nargs == 2)
		p = point(fn.arg(0).to_float(), fn.arg(1).to_float());
	result_point(fn, p);
}

void as_point_add(const fn_call& fn)
{
	as_point* self = nullptr;
	as_point* other = nullptr;
	if (two_points(fn, &self, &other))
		result_point(fn, point(self->m_point.m_x + other->m_point.m_x, self->m_point.m_y + other->m_point.m_y));
}

void as_point_subtract(const fn_call& fn)
{
	as_point* self = nullptr;
	as_point* other = nullptr;
	if (two_points(fn, &self, &other))
		result_point(fn, point(self->m_point.m_x - other->m_point.m_x, self->m_point.m_y - other->m_point.m_y));
}

void as_point_normalize(const fn_call& fn)
{
	as_point* self = cast_to<as_point>(fn.this_ptr);
	if (self == nullptr || fn.nargs < 1)
		return;
	float k = fn.arg(0).to_float();
	if (k == 0.0f)
		return;
	point& p = self->m_point;
	// A point of length 0 becomes NaN or infinite, as the division gives.
	k = k / std::sqrt(p.m_y * p.m_y + p.m_x * p.m_x);
	// By now k is the wanted length divided by the current one. For (3, 4) and a wanted length of
	// 10, k is 10 / 5 = 2 and the point becomes (6, 8); a negative length also turns it round.
	p.m_y = p.m_y * k;
	p.m_x = k * p.m_x;
}
} // namespace swf
