// The Matrix object and its methods; every cell is a 32-bit float that stores 0 for an infinity.
#include "builtins/as_matrix.h"

#include "avm/fn_call.h"
#include "builtins/as_point.h"
#include "builtins/builtin_table.h"

namespace swf
{
namespace
{
// Wraps a matrix value in a script object and gives scripts methods to work on it. Translate,
// rotate, scale and concat each supply a second matrix and fold it in through apply_after, which
// changes the object in place, as invert does. Clone and transformPoint leave the object alone and
// return a new one.
const builtin_entry k_methods[] = {
	{"translate", as_matrix_translate, builtin_entry::HIDDEN},
	{"rotate", as_matrix_rotate, builtin_entry::HIDDEN},
	{"scale", as_matrix_scale, builtin_entry::HIDDEN},
	{"concat", as_matrix_concat, builtin_entry::HIDDEN},
	{"clone", as_matrix_clone, builtin_entry::HIDDEN},
	{"invert", as_matrix_invert, builtin_entry::HIDDEN},
	{"transformPoint", as_matrix_transformPoint, builtin_entry::HIDDEN},
};

//! The cells the constructor's arguments fill, in argument order.
const int k_constructor_cells[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 2}, {1, 2}};

//! The matrix a method works on when the call gives at least the arguments it needs.
as_matrix* this_matrix(const fn_call& fn, int needed_arguments)
{
	as_matrix* self = cast_to<as_matrix>(fn.this_ptr);
	// Too few arguments give null just as a wrong this does, so callers need one test for both and
	// then do nothing.
	return fn.nargs < needed_arguments ? nullptr : self;
}

void result_matrix(const fn_call& fn, const matrix& m)
{
	fn.set_result(as_value(static_cast<as_object*>(new as_matrix(fn.get_player(), m))));
}

matrix scale_rotation(float sx, float sy, float angle)
{
	matrix m;
	m.set_scale_rotation(sx, sy, angle);
	return m;
}
} // namespace

as_matrix::as_matrix(player* owner, const matrix& m) : as_object(owner), m_matrix(m)
{
	install_builtins(this, make_builtin_table(k_methods), owner);
}

// Order matters: after a translation by 10, a scale by 2 takes x = 1 to 11 and then to 22, not to
// 12. The product is built in a separate copy because m_matrix is still an operand, which also
// lets a matrix be concatenated with itself.
void as_matrix::apply_after(const matrix& other)
{
	matrix composed = other;
	composed.concatenate(m_matrix);
	m_matrix = composed;
}

void as_global_matrix_ctor(const fn_call& fn)
{
	matrix m;
	// Arguments past the sixth are ignored. With five given, the last (i = 4) goes to m_[0][2] and
	// m_[1][2] keeps its default.
	for (int i = 0; i < fn.nargs && i < 6; ++i)
		m.m_[k_constructor_cells[i][0]][k_constructor_cells[i][1]] = fn.arg(i).to_float();
	result_matrix(fn, m);
}

void as_matrix_translate(const fn_call& fn)
{
	if (as_matrix* self = this_matrix(fn, 2))
	{
		matrix translation;
		translation.concatenate_translation(fn.arg(0).to_float(), fn.arg(1).to_float());
		self->apply_after(translation);
	}
}

void as_matrix_rotate(const fn_call& fn)
{
	if (as_matrix* self = this_matrix(fn, 1))
		self->apply_after(scale_rotation(1.0f, 1.0f, fn.arg(0).to_float()));
}

void as_matrix_scale(const fn_call& fn)
{
	if (as_matrix* self = this_matrix(fn, 2))
		self->apply_after(scale_rotation(fn.arg(0).to_float(), fn.arg(1).to_float(), 0.0f));
}

void as_matrix_concat(const fn_call& fn)
{
	as_matrix* self = this_matrix(fn, 1);
	const as_matrix* other = cast_to<as_matrix>(fn.arg(0).to_object());
	if (self != nullptr && other != nullptr)
		self->apply_after(other->m_matrix);
}

void as_matrix_clone(const fn_call& fn)
{
	// The new object stores its own copy of the matrix, so later changes to either one don't reach
	// the other.
	if (as_matrix* self = this_matrix(fn, 0))
		result_matrix(fn, self->m_matrix);
}

void as_matrix_invert(const fn_call& fn)
{
	if (as_matrix* self = this_matrix(fn, 0))
	{
		// The inverse is computed from a copy, so writing m_matrix can't disturb the values still
		// being read.
		const matrix original = self->m_matrix;
		self->m_matrix.set_inverse(original);
	}
}

void as_matrix_transformPoint(const fn_call& fn)
{
	as_matrix* self = this_matrix(fn, 1);
	const as_point* given = cast_to<as_point>(fn.arg(0).to_object());
	// Without a matrix and a point the result stays unset; otherwise the given point is only read
	// and the mapped one is returned as a new object.
	if (self == nullptr || given == nullptr)
		return;
	point mapped;
	self->m_matrix.transform(&mapped, given->m_point);
	fn.set_result(as_value(static_cast<as_object*>(new as_point(fn.get_player(), mapped))));
}
} // namespace swf
