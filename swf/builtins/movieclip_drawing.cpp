// The MovieClip drawing natives: pixels become twips and script colours become rgba on the clip's canvas.
#include "avm/fn_call.h"
#include "builtins/movieclip_methods.h"
#include "display/canvas.h"
#include "display/rgba.h"
#include "display/sprite_instance.h"

#include <cmath>
#include <cstdint>

namespace swf
{
namespace
{
const float k_twips_per_pixel = 20.0f;
const float k_max_line_thickness = 255.0f; // pixels

//! A 32-bit integer of a float by truncation, saturating, 0 for NaN.
int32_t truncate_to_int(float value)
{
	if (std::isnan(value))
		return 0;
	if (value >= 2147483647.0f)
		return INT32_MAX;
	if (value <= -2147483648.0f)
		return INT32_MIN;
	return int32_t(value);
}

//! Red from bits 16-23, green from 8-15, blue from 0-7; opaque.
rgba colour_of(int32_t rgb)
{
	return rgba(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255);
}

float twips(const as_value& pixels)
{
	return float(pixels.to_number()) * k_twips_per_pixel;
}

//! The clip's canvas, made on first use; null when the method has no clip.
canvas* canvas_of(const fn_call& fn)
{
	sprite_instance* clip = sprite_getptr(fn);
	return clip == nullptr ? nullptr : clip->get_canvas();
}

//! The line width in twips of a thickness in pixels, 0 to 255 (NaN gives 0).
uint16_t line_width_of(const as_value& thickness)
{
	float pixels = float(thickness.to_number());
	if (!(pixels >= 0.0f))
		pixels = 0.0f;
	if (pixels > k_max_line_thickness)
		pixels = k_max_line_thickness;
	return uint16_t(uint32_t(pixels * k_twips_per_pixel) & 0xFFFF);
}

//! The alpha byte of a percentage, 0 to 100 (NaN gives 0).
uint8_t alpha_of(const as_value& percent)
{
	float alpha = float(percent.to_number());
	if (!(alpha >= 0.0f))
		alpha = 0.0f;
	if (alpha > 100.0f)
		alpha = 100.0f;
	return uint8_t(alpha * 2.55f);
}
} // namespace

void sprite_begin_fill(const fn_call& fn)
{
	canvas* drawing = canvas_of(fn);
	if (drawing == nullptr)
		return;
	// The fill is always opaque: an alpha argument is not read.
	drawing->begin_fill(fn.nargs < 1 ? colour_of(0) : colour_of(fn.arg(0).to_int()));
}

void sprite_end_fill(const fn_call& fn)
{
	if (canvas* drawing = canvas_of(fn))
		drawing->end_fill();
}

void sprite_line_style(const fn_call& fn)
{
	canvas* drawing = canvas_of(fn);
	if (drawing == nullptr)
		return;
	if (fn.nargs < 1)
	{
		drawing->m_current_line = 0;
		drawing->add_path(false);
		return;
	}
	rgba colour = colour_of(0);
	if (fn.nargs >= 2)
		colour = colour_of(truncate_to_int(fn.arg(1).to_float()));
	if (fn.nargs >= 3)
		colour.m_a = alpha_of(fn.arg(2));
	drawing->set_line_style(line_width_of(fn.arg(0)), colour);
}

void sprite_move_to(const fn_call& fn)
{
	canvas* drawing = canvas_of(fn);
	if (drawing != nullptr && fn.nargs >= 2)
		drawing->move_to(twips(fn.arg(0)), twips(fn.arg(1)));
}

void sprite_line_to(const fn_call& fn)
{
	canvas* drawing = canvas_of(fn);
	if (drawing != nullptr && fn.nargs >= 2)
		drawing->line_to(twips(fn.arg(0)), twips(fn.arg(1)));
}

void sprite_curve_to(const fn_call& fn)
{
	canvas* drawing = canvas_of(fn);
	if (drawing != nullptr && fn.nargs >= 4)
		drawing->curve_to(twips(fn.arg(0)), twips(fn.arg(1)), twips(fn.arg(2)), twips(fn.arg(3)));
}

void sprite_clear(const fn_call& fn)
{
	if (sprite_instance* clip = sprite_getptr(fn))
		clip->clear_canvas();
}
} // namespace swf
