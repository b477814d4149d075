// Bitmap fonts by name and style, their shared metrics cache and their atlas.
#include "text/bitmap_glyph_provider.h"

#include "base/log.h"
#include "display/rect.h"
#include "display/render_handler.h"
#include "text/default_bitmap_font_entity.h"
#include "text/default_bitmap_glyph_provider.h"
#include "text/fontfile.h"
#include "text/glyph_provider.h"

#include <cstring>

namespace swf
{
namespace
{
uint32_t next_serial()
{
	// One static counter serves the whole process, so entities of different providers differ too,
	// and a font loaded again after clear_fonts gets a new number.
	static uint32_t s_serial = 0;
	return ++s_serial;
}

bool is_fnt_path(const rt_string& path)
{
	return std::strstr(path.c_str(), ".fnt") != nullptr || std::strstr(path.c_str(), ".FNT") != nullptr;
}
} // namespace

bitmap_glyph_provider::bitmap_glyph_provider(int atlas_width, int atlas_height, bool load_in_memory)
	: m_load_in_memory(load_in_memory)
{
	if (atlas_width > 0 && atlas_height > 0)
		m_texture_cache = new bitmap_glyph_texture_cache(atlas_width, atlas_height);
}

bitmap_glyph_provider::~bitmap_glyph_provider()
{
	// Entities keep an uncounted pointer to this provider, so one still referenced elsewhere must
	// not be asked for glyph bounds after this.
	m_font_entities.clear();
	if (m_texture_cache != nullptr)
		m_texture_cache->reset();
	delete m_texture_cache;
}

void bitmap_glyph_provider::clear_fonts()
{
	// Atlas keys hold entity serials and a reloaded font gets a new one, so regions left from the
	// old fonts could no longer be found and would just take up space.
	m_font_entities.clear();
	if (m_texture_cache != nullptr)
		m_texture_cache->reset();
}

bitmap_font_entity* bitmap_glyph_provider::get_font_entity(const rt_string& name, bool bold, bool italic)
{
	const rt_stringi key(font_style_key(name, bold, italic));
	smart_ptr<bitmap_font_entity> known;
	// A hit may carry null: a name without a ".fnt" file is stored too, so the host is not asked
	// about it again until clear_fonts.
	if (m_font_entities.get(key, &known))
		return known.get_ptr();
	rt_string path;
	if (!get_fontfile(name.c_str(), path, bold, italic) || !is_fnt_path(path))
	{
		m_font_entities.add(key, nullptr);
		return nullptr;
	}
	for (const auto& e : m_font_entities)
		if (e.second != nullptr && e.second->get_path() == path)
		{
			m_font_entities.add(key, e.second);
			return e.second.get_ptr();
		}
	bitmap_font_entity* entity = get_font_entity_impl(path);
	m_font_entities.add(key, entity);
	return entity;
}

bitmap_font_entity* default_bitmap_glyph_provider::get_font_entity_impl(const rt_string& path)
{
	// A file that cannot be read still gives an entity, one whose get_char_image returns false for
	// every code.
	return new default_bitmap_font_entity(this, path);
}

bitmap_font_entity::bitmap_font_entity(bitmap_glyph_provider* provider, const rt_string& path)
	: m_provider(provider)
	, m_path(path)
	, m_serial(next_serial())
{
}

bitmap_font_entity::~bitmap_font_entity()
{
	for (const auto& e : m_glyph_entities)
		delete e.second;
}

bitmap_info* bitmap_font_entity::get_char_image(unsigned short code, int pixel_size, rect* bounds, float* advance)
{
	if (!is_glyph_pixel_size(pixel_size))
		return nullptr;
	const int key = glyph_entity_key(code, pixel_size);
	glyph_entity* entity = nullptr;
	if (!m_glyph_entities.get(key, &entity))
	{
		bitmap_glyph_data data;
		bitmap_glyph_metrics metrics;
		// Only the metrics are used here, but asking for the pixels as well makes a glyph with
		// broken pixel data fail now instead of being cached.
		if (!get_char_image(&data, code, pixel_size, &metrics))
			return nullptr;
		if (m_provider->get_texture_cache() == nullptr)
		{
			log_error("bitmap texture cache not initialized\n");
			return nullptr;
		}
		// The box must be sized exactly as in add_glyph_region, since drawing multiplies these
		// fractions by the region's size: 20 pixels in a box of 32 give 0.625, and 0.625 x 32 is
		// 20 again.
		int w = metrics.m_width + 1;
		int h = metrics.m_height + 1;
		texture_cache::get_region_size_requirement(w, h);
		entity = new glyph_entity();
		entity->m_bounds.m_x_max = float(metrics.m_width) / float(w);
		entity->m_bounds.m_y_max = float(metrics.m_height) / float(h);
		// The minimums are not edges but the origin's offset inside the cell; the drawing code
		// subtracts them from both sides, while the maximums stay the full cell extent.
		entity->m_bounds.m_x_min = float(metrics.m_left) / float(w);
		entity->m_bounds.m_y_min = float(metrics.m_baseline) / float(h);
		// Takes back the 20 in the metrics' divisor. Ten pixels at size 20 come as 10 x 1024 / 400
		// = 25.6, cut to 25, and become 500, so advances move in steps of 20.
		entity->m_advance = float(metrics.m_advance) * 20.0f;
		m_glyph_entities.set(key, entity);
	}
	if (bounds != nullptr)
		*bounds = entity->m_bounds;
	if (advance != nullptr)
		*advance = entity->m_advance;
	return m_provider->get_texture_cache() != nullptr ? m_provider->get_texture_cache()->get_bitmap_info() : nullptr;
}

void bitmap_font_entity::copy_argb(const unsigned char* src, int x, int y, int src_pitch, unsigned char* dst,
                                   int row_length, int rows)
{
	for (int row = 0; row < rows; ++row)
		std::memcpy(dst + row * row_length, src + x * 4 + (y + row) * src_pitch, size_t(row_length));
}

texture_cache::key bitmap_glyph_texture_cache::make_key(unsigned short code, const bitmap_font_entity* entity,
                                                        int pixel_size)
{
	// The entity by its serial: a 64-bit address does not fit the key's word.
	// Intended: wrong result: the whole pixel size takes part; by its low byte alone, two sizes 256 apart found each other's glyphs.
	key k;
	k.m_words[0] = entity->get_serial();
	k.m_words[1] = code;
	k.m_words[3] = uint32_t(pixel_size);
	return k;
}

bool bitmap_glyph_texture_cache::get_glyph_region(unsigned short code, bitmap_font_entity* entity, int pixel_size,
                                                  rect& out)
{
	if (entity == nullptr)
		return false;
	const key k = make_key(code, entity, pixel_size);
	region* r = find_key(k);
	if (r == nullptr)
	{
		if (!add_glyph_region(code, entity, pixel_size))
		{
			// Flushed before the reset, because drawing still queued may refer to regions that are
			// about to be given to other glyphs.
			if (render_handler* handler = get_render_handler())
				handler->flush();
			reset();
			add_glyph_region(code, entity, pixel_size);
		}
		r = find_key(k);
		if (r == nullptr)
			return false;
	}
	get_region_bounds(r, out);
	return true;
}

bool bitmap_glyph_texture_cache::add_glyph_region(unsigned short code, bitmap_font_entity* entity, int pixel_size)
{
	lock_pixels();
	bitmap_glyph_data data;
	// Without metrics the pixel size does not affect the decode: the cell is copied unscaled, and
	// each size asked for gets its own region through the key.
	if (!entity->get_char_image(&data, code, pixel_size, nullptr))
		return false;
	int box_width = data.m_width + 1;
	int box_height = data.m_height + 1;
	get_region_size_requirement(box_width, box_height);
	region* r = find_available_region(box_width, box_height);
	if (r == nullptr)
		return false;
	use_region(r, make_key(code, entity, pixel_size));
	// The pixels belong to the entity and last until its next decode, so they are copied before
	// anything else can ask it for a glyph.
	write_pixels(r, box_width, box_height, data.m_pixels, data.m_pitch, data.m_width, data.m_height);
	return true;
}
} // namespace swf
