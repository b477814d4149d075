// The flash.geom ColorTransform: a colour transform whose eight values scripts read and write by name.
#ifndef SWF_BUILTINS_AS_COLOR_TRANSFORM_H
#define SWF_BUILTINS_AS_COLOR_TRANSFORM_H

#include "avm/as_object.h"
#include "display/cxform.h"

namespace swf
{
struct fn_call;

//! The ColorTransform members by id; a name outside the table gives the invalid id.
enum as_color_transform_member
{
	COLOR_TRANSFORM_RED_MULTIPLIER = 1,
	COLOR_TRANSFORM_GREEN_MULTIPLIER,
	COLOR_TRANSFORM_BLUE_MULTIPLIER,
	COLOR_TRANSFORM_ALPHA_MULTIPLIER,
	COLOR_TRANSFORM_RED_OFFSET,
	COLOR_TRANSFORM_GREEN_OFFSET,
	COLOR_TRANSFORM_BLUE_OFFSET,
	COLOR_TRANSFORM_ALPHA_OFFSET,
	COLOR_TRANSFORM_RGB,
	COLOR_TRANSFORM_INVALID
};

//! The member id of a name (case ignored).
as_color_transform_member get_color_transform_member(const rt_stringi& name);

class as_color_transform : public as_object
{
public:
	enum
	{
		k_class_id = AS_COLOR_TRANSFORM
	};

	as_color_transform(player* owner, const cxform& cx) : as_object(owner), m_cxform(cx) {}

	bool is(int class_id) const override { return class_id == AS_COLOR_TRANSFORM || as_object::is(class_id); }
	//! The multipliers and offsets ("redMultiplier" ... "alphaOffset", case ignored); "rgb" reads undefined.
	bool get_member(const rt_stringi& name, as_value* out) override;
	//! The eight values store the number as a float (an infinity as 0); "rgb" makes a constant opaque
	//! colour of 0xRRGGBB.
	bool set_member(const rt_stringi& name, const as_value& value) override;

	cxform m_cxform;
};

//! "ColorTransform"(redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier, redOffset, greenOffset,
//! blueOffset, alphaOffset): one to eight of them; none, or more than eight, give the identity.
void as_global_color_transform_ctor(const fn_call& fn);
} // namespace swf

#endif
