// The flash.geom Transform: binds to one display object; a ColorTransform assigned to its
// "colorTransform" colours that object.
#ifndef SWF_BUILTINS_AS_TRANSFORM_H
#define SWF_BUILTINS_AS_TRANSFORM_H

#include "avm/as_value_holder.h"

namespace swf
{
class character;
struct fn_call;

//! The Transform members by id; a name outside the table gives the invalid id.
enum as_transform_member
{
	TRANSFORM_COLOR_TRANSFORM = 1,
	TRANSFORM_CONCATENATED_COLOR_TRANSFORM,
	TRANSFORM_MATRIX,
	TRANSFORM_CONCATENATED_MATRIX,
	TRANSFORM_PIXEL_BOUNDS,
	TRANSFORM_INVALID
};

//! The member id of a name (case ignored).
as_transform_member get_transform_member(const rt_stringi& name);

class as_transform : public as_value_holder<as_transform>
{
public:
	enum
	{
		k_class_id = AS_TRANSFORM
	};

	//! Holds the character (counted) for as long as the Transform lives.
	as_transform(player* owner, character* target);

	bool is(int class_id) const override { return class_id == AS_TRANSFORM || as_object::is(class_id); }
	//! "colorTransform": the last ColorTransform assigned, or null; "matrix", "concatenatedMatrix",
	//! "concatenatedColorTransform" and "pixelBounds" are found and read undefined.
	bool get_member(const rt_stringi& name, as_value* out) override;
	//! "colorTransform" copies a ColorTransform's values onto the target (anything else only lets the held
	//! one go); writes of the other names of the table are ignored.
	bool set_member(const rt_stringi& name, const as_value& value) override;


private:
	friend class as_value_holder<as_transform>;
	//! The garbage pass sees these values as held by this object.
	template <class visitor>
	void for_each_held_value(visitor visit)
	{
		visit(m_color_transform);
		visit(m_target);
	}

	as_value m_color_transform; // an as_color_transform, or null
	as_value m_target;          // the character
};

//! "Transform"(clip): exactly one argument; a Transform for a display object, else null.
void as_global_transform_ctor(const fn_call& fn);
} // namespace swf

#endif
