// Drawing glyph runs: outlines through the shape renderer, device and bitmap glyphs as rectangles of
// their atlases, inline images, and boxes for characters no font has.
#include "text/display_glyph_records.h"

#include "base/log.h"
#include "display/character.h"
#include "display/cxform.h"
#include "display/fill_style.h"
#include "display/line_style.h"
#include "display/matrix.h"
#include "display/render_handler.h"
#include "display/rgba.h"
#include "player/movie_definition_sub.h"
#include "player/player.h"
#include "player/player_context.h"
#include "text/bitmap_font_entity.h"
#include "text/bitmap_glyph_provider.h"
#include "text/face_entity.h"
#include "text/glyph_provider.h"

namespace swf
{
namespace
{
//! The glyph atlases of the instance's player context; either may be absent.
struct atlases
{
	glyph_texture_cache* m_device = nullptr;
	bitmap_glyph_texture_cache* m_bitmap = nullptr;
};

atlases find_atlases(character* instance)
{
	atlases a;
	player* owner = instance->get_player();
	player_context* context = owner != nullptr ? owner->get_context() : nullptr;
	if (context == nullptr)
		return a;
	if (glyph_provider* device = context->get_glyph_provider())
		a.m_device = device->get_texture_cache();
	if (bitmap_glyph_provider* bitmaps = context->get_bitmap_glyph_provider())
		a.m_bitmap = bitmaps->get_texture_cache();
	return a;
}

void draw_missing_glyph_box(const matrix& m, const rgba& color)
{
	static const float box[] = {32, 32, 480, 32, 480, -656, 32, -656, 32, 32};
	render::set_matrix(m);
	render::line_style_color(color);
	render::draw_line_strip(box, 5);
}

void draw_underline(const matrix& m, const rgba& color, float length)
{
	const float line[] = {0, 60, length, 60};
	render::set_matrix(m);
	render::line_style_color(color);
	render::draw_line_strip(line, 2);
}

bool is_texture_of(const texture_cache* atlas, const bitmap_info* image)
{
	return atlas != nullptr && atlas->get_bitmap_info() == image;
}

//! Texture coordinates of a region holding an image of extent (x_max, y_max) of its box, plus a margin.
rect region_uv(const rect& region, float w, float h, const rect& bounds, float margin_x, float margin_y)
{
	rect uv;
	uv.m_x_min = region.m_x_min;
	uv.m_x_max = region.m_x_min + w * bounds.m_x_max + margin_x;
	uv.m_y_min = region.m_y_min;
	uv.m_y_max = region.m_y_min + h * bounds.m_y_max + margin_y;
	return uv;
}

//! An atlas or own-texture glyph: its box scaled from fractions to the em square, its atlas rectangle.
void draw_image_glyph(const matrix& m, glyph& g, const rgba& color, const atlases& a, bool zones,
                      const glyph_texture_cache::filter_info& filter)
{
	// Intended: crash: a glyph of no pixel size, or whose atlas region cannot be had, is not drawn; the first divided
	// by zero and the second drew from a region that was never filled.
	if (!(g.m_bounds.m_x_max > 0.0f && g.m_bounds.m_y_max > 0.0f) || g.m_fontsize <= 0)
		return;
	rect d;
	d.m_x_min = -g.m_bounds.m_x_min;
	d.m_x_max = g.m_bounds.m_x_max - g.m_bounds.m_x_min;
	d.m_y_min = -g.m_bounds.m_y_min;
	d.m_y_max = g.m_bounds.m_y_max - g.m_bounds.m_y_min;
	const float k = 1024.0f / float(g.m_fontsize);
	bitmap_info* image = g.m_bitmap_info.get_ptr();
	rect uv;
	float sx, sy;
	const bool from_device = is_texture_of(a.m_device, image);
	// Intended: wrong result: an image of neither atlas is drawn as the glyph's own texture; handed to the bitmap-font atlas, a
	// device glyph's face was read as a bitmap font.
	if (from_device || is_texture_of(a.m_bitmap, image))
	{
		rect r;
		const bool placed =
			from_device ? a.m_device->get_glyph_region(g.m_code, static_cast<face_entity*>(g.m_fontlib.get_ptr()), g.m_fontsize,
			                                           glyph_texture_cache::filter_info(), r)
			            : a.m_bitmap->get_glyph_region(g.m_code, static_cast<bitmap_font_entity*>(g.m_fontlib.get_ptr()),
			                                           g.m_fontsize, r);
		if (!placed)
			return; // too large for the atlas: the glyph is not drawn
		const float w = r.width();
		const float h = r.height();
		// A blur wins over a glow; the filtered image is larger by the margin on each side.
		glyph_texture_cache::filter_info wanted;
		if (filter.m_blur_x != 0 || filter.m_blur_y != 0)
		{
			wanted.m_blur_x = filter.m_blur_x;
			wanted.m_blur_y = filter.m_blur_y;
		}
		else
			wanted.m_glow = filter.m_glow;
		const int blur_margin_x = wanted.m_glow != 0 ? wanted.m_glow : wanted.m_blur_x;
		const int blur_margin_y = wanted.m_glow != 0 ? wanted.m_glow : wanted.m_blur_y;
		if (from_device && (blur_margin_x != 0 || blur_margin_y != 0))
		{
			rect filtered;
			if (!a.m_device->get_glyph_region(g.m_code, static_cast<face_entity*>(g.m_fontlib.get_ptr()), g.m_fontsize,
			                                  wanted, filtered))
				return;
			uv = region_uv(filtered, w, h, g.m_bounds, 2.0f * blur_margin_x, 2.0f * blur_margin_y);
			d.m_x_max += 2.0f * blur_margin_x / w;
			d.m_y_max += 2.0f * blur_margin_y / h;
		}
		else
			uv = region_uv(r, w, h, g.m_bounds, 0.0f, 0.0f);
		const float tw = float(image->get_width());
		const float th = float(image->get_height());
		uv.m_x_min /= tw;
		uv.m_x_max /= tw;
		uv.m_y_min /= th;
		uv.m_y_max /= th;
		sx = k * w;
		sy = k * h;
	}
	else
	{
		// The glyph's own texture (device glyphs without an atlas): its bounds are already texture fractions.
		uv.m_x_min = 0.0f;
		uv.m_x_max = g.m_bounds.m_x_max;
		uv.m_y_min = 0.0f;
		uv.m_y_max = g.m_bounds.m_y_max;
		sx = float(image->get_width()) * k;
		sy = float(image->get_height()) * k;
	}
	if (zones)
	{
		sx *= 20.0f;
		sy *= 20.0f;
	}
	d.m_x_min *= sx;
	d.m_x_max *= sx;
	d.m_y_min *= sy;
	d.m_y_max *= sy;
	render::draw_bitmap(m, image, d, uv, color);
}

void draw_inline_image(const matrix& m, glyph& g, const rgba& color)
{
	rect d;
	d.m_x_min = 0.0f;
	d.m_x_max = g.m_bounds.m_x_max;
	d.m_y_min = -g.m_bounds.m_y_max;
	d.m_y_max = 0.0f;
	rect uv;
	uv.m_x_max = 1.0f;
	uv.m_y_max = 1.0f;
	render::draw_bitmap(m, g.m_bitmap_info.get_ptr(), d, uv, color);
}
} // namespace

void display_glyph_records(const matrix& local, character* instance, array<text_glyph_record>& records,
                           movie_definition_sub* movie, const rgba* override_color, uint8_t glow_radius, uint8_t blur_x,
                           uint8_t blur_y)
{
	matrix base = instance->get_world_matrix();
	base.concatenate(local);
	const cxform cx = instance->get_world_cxform();
	const float pixel_scale = instance->get_pixel_scale();
	if (cx.m_[3][0] == 0.0f && cx.m_[3][1] == 0.0f)
		return;

	// One solid fill and no lines, on fixed storage: drawing text allocates nothing per call.
	alignas(fill_style) unsigned char fill_storage[sizeof(fill_style)];
	alignas(line_style) unsigned char line_storage[sizeof(line_style)];
	array<fill_style> fills(reinterpret_cast<fill_style*>(fill_storage), 1);
	fills.resize(1);
	array<line_style> lines(reinterpret_cast<line_style*>(line_storage), 1);

	const atlases a = find_atlases(instance);
	glyph_texture_cache::filter_info filter;
	filter.m_glow = glow_radius;
	filter.m_blur_x = blur_x;
	filter.m_blur_y = blur_y;

	float x = 0.0f;
	float y = 0.0f;
	for (int i = 0; i < records.size(); ++i)
	{
		text_glyph_record& run = records[i];
		if (run.m_font == nullptr && run.m_font_required)
		{
			run.m_font = movie != nullptr ? movie->get_font(run.m_font_id) : nullptr;
			if (run.m_font == nullptr)
			{
				log_error("error: text style with undefined font; font_id = %d\n", run.m_font_id);
				continue;
			}
		}
		const bool zones = run.m_font != nullptr && run.m_font->has_zones();
		float scale = run.m_text_height / 1024.0f;
		if (zones)
			scale *= 0.05f;
		if (run.m_has_x_offset)
			x = run.m_x_offset;
		if (run.m_has_y_offset)
			y = run.m_y_offset;

		fills[0].m_color = run.m_color;
		rgba color = cx.transform(run.m_color);
		if (override_color != nullptr)
		{
			color.m_r = override_color->m_r;
			color.m_g = override_color->m_g;
			color.m_b = override_color->m_b;
			color.m_a = uint8_t(int(color.m_a) * int(override_color->m_a) / 255);
		}

		for (int j = 0; j < run.m_glyphs.size(); ++j)
		{
			glyph& g = run.m_glyphs[j];
			matrix m = base;
			m.concatenate_translation(x, y);
			m.concatenate_scale(scale);
			if (g.m_glyph_index == -1 && g.m_bitmap_info == nullptr)
				draw_missing_glyph_box(m, color);
			else
			{
				if (run.m_underline)
					draw_underline(m, color, g.m_advance / scale);
				if (g.m_bitmap_info != nullptr)
				{
					if (g.m_kind == glyph::INLINE_IMAGE)
						draw_inline_image(m, g, color);
					else
						draw_image_glyph(m, g, color, a, zones, filter);
				}
				else if (g.m_shape_glyph != nullptr)
					g.m_shape_glyph->display(m, cx, pixel_scale, fills, lines);
				else if (g.m_glyph_index >= 0 && run.m_font != nullptr)
				{
					if (shape_character_def* outline = run.m_font->get_glyph_by_index(g.m_glyph_index))
						outline->display(m, cx, pixel_scale, fills, lines);
				}
			}
			x += g.m_advance;
		}
	}
}
} // namespace swf
