// The flash.geom Point: two coordinates with a computed length.
#ifndef SWF_BUILTINS_AS_POINT_H
#define SWF_BUILTINS_AS_POINT_H

#include "avm/as_object.h"
#include "display/point.h"

namespace swf
{
struct fn_call;

class as_point : public as_object
{
public:
	enum
	{
		k_class_id = AS_POINT
	};

	as_point(player* owner, const point& p);

	bool is(int class_id) const override { return class_id == AS_POINT || as_object::is(class_id); }
	//! "x", "y" and "length" (computed on every read), names compared without case.
	bool get_member(const rt_stringi& name, as_value* out) override;
	//! "x" and "y" store the value's number; other names, "length" included, are ordinary members.
	bool set_member(const rt_stringi& name, const as_value& value) override;

	point m_point;
};

//! "Point"(x, y): with exactly two arguments, else (0, 0).
void as_global_point_ctor(const fn_call& fn);
void as_point_add(const fn_call& fn);
void as_point_subtract(const fn_call& fn);
void as_point_normalize(const fn_call& fn);
} // namespace swf

#endif
