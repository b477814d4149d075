// The Color object: reads and sets the colour multipliers of one display object.
#ifndef SWF_BUILTINS_AS_COLOR_H
#define SWF_BUILTINS_AS_COLOR_H

#include "avm/as_object.h"
#include "base/weak_ptr.h"
#include "display/cxform.h"

namespace swf
{
class character;
struct fn_call;

class as_color : public as_object
{
public:
	enum
	{
		k_class_id = AS_COLOR
	};

	//! Bound to the character, weakly; its current colour transform becomes the base of setTransform.
	as_color(player* owner, character* target);

	bool is(int class_id) const override { return class_id == AS_COLOR || as_object::is(class_id); }

	//! The target while it lives; a dead reference is cleared.
	character* get_target();
	const cxform& get_base() const { return m_base; }

private:
	weak_ptr<character> m_target;
	cxform m_base;
};

//! "Color"(clip): exactly one argument that is a display object; otherwise nothing is made.
void as_global_color_ctor(const fn_call& fn);

//! getRGB(): the multipliers as 0xRRGGBB, each channel the ceiling of 255 x multiplier, low byte.
void as_color_getRGB(const fn_call& fn);
//! setRGB(rgb): the multipliers become the channels / 255; offsets and alpha stay.
void as_color_setRGB(const fn_call& fn);
//! getTransform(): {ra, rb, ga, gb, ba, bb, aa, ab}, each pair the channel's multiplier as a percentage
//! and on a 0..255 scale.
void as_color_gettransform(const fn_call& fn);
//! setTransform(object): multipliers from the base transform, by the percentages (or the 0..255 values).
void as_color_settransform(const fn_call& fn);
} // namespace swf

#endif
