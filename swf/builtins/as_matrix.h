// The flash.geom Matrix: a 2 x 3 affine transform that scripts compose, invert and apply to points.
#ifndef SWF_BUILTINS_AS_MATRIX_H
#define SWF_BUILTINS_AS_MATRIX_H

#include "avm/as_object.h"
#include "display/matrix.h"

namespace swf
{
struct fn_call;

//! The six values are not script members: scripts see them through transformPoint and clone.
class as_matrix : public as_object
{
public:
	enum
	{
		k_class_id = AS_MATRIX
	};

	as_matrix(player* owner, const matrix& m);

	bool is(int class_id) const override { return class_id == AS_MATRIX || as_object::is(class_id); }

	//! This matrix becomes other x this: a point goes through the old matrix first, then through other.
	void apply_after(const matrix& other);

	matrix m_matrix;
};

//! "Matrix"(a, b, c, d, tx, ty): the given ones of the first six arguments into m_[0][0], m_[0][1],
//! m_[1][0], m_[1][1], m_[0][2], m_[1][2]; the rest keep the identity.
void as_global_matrix_ctor(const fn_call& fn);
void as_matrix_translate(const fn_call& fn);
void as_matrix_rotate(const fn_call& fn);
void as_matrix_scale(const fn_call& fn);
void as_matrix_concat(const fn_call& fn);
void as_matrix_clone(const fn_call& fn);
void as_matrix_invert(const fn_call& fn);
void as_matrix_transformPoint(const fn_call& fn);
} // namespace swf

#endif
