// The blend mode and filter list that a display object is drawn with.
#ifndef SWF_DISPLAY_EFFECT_H
#define SWF_DISPLAY_EFFECT_H

#include "base/array.h"
#include "display/rgba.h"

#include <cstdint>

namespace swf
{
//! What only a drop shadow has: its colour and where it falls.
struct drop_shadow_params
{
	rgba drop_shadow_color; // blue, green, red, alpha in m_r, m_g, m_b, m_a
	float angle = 0.0f; // radians
	float distance = 0.0f;
	int mode = 0; // the whole flags byte (0x80 inner, 0x40 knockout, 0x20 composite, 0x1F passes)
};

//! One filter of a display object; only the fields of its kind are meaningful. A glow shares the strength
//! and flag fields with the drop shadow.
struct filter : drop_shadow_params
{
	enum filter_id
	{
		DROP_SHADOW = 0,
		BLUR = 1,
		GLOW = 2
	};

	uint8_t m_id = BLUR;
	rgba glow_color; // blue first, as drop_shadow_color
	float sub_strength = 0.0f; // strength byte 1, a signed byte taken as it is
	bool inner = false; // inner shadow or inner glow
	bool knockout = false;
	bool composite_source = false;
	float strength = 0.0f; // the 5-bit strength
	float blur_x = 0.0f;
	float blur_y = 0.0f;
	int passes = 1;
};

struct effect
{
	//! Normal blending, no filters: shared by every display object placed without an effect.
	static const effect identity;

	int32_t m_blend_mode = 0; // 0 normal
	array<filter> m_filters;
};

class stream;

//! Reads an SWF filter list (a count byte, then each filter's id byte and fields) and appends the drop
//! shadows, blurs and glows to the effect's filters; the other kinds are read and dropped. Nothing is read
//! past the tag's end. An id above 7 has no payload that is known: nothing is read for it, and the next
//! byte is taken as the next entry's id.
void read_filter_list(stream* in, effect& out);
} // namespace swf

#endif
