// Placing FreeType glyphs in the alpha atlas, plain or with a glow or blur margin.
#include "text/glyph_texture_cache.h"

#include "base/sqrt_table.h"
#include "display/effect.h"
#include "display/rect.h"
#include "display/render_handler.h"
#include "menu/filter_engine.h"
#include "text/face_entity.h"
#include "text/glyph_entity.h"

#include <cstdlib>
#include <cstring>

namespace swf
{
// Serves device-font glyphs out of the alpha atlas, rendering a glyph through FreeType the first
// time its key is asked for. get_glyph_region looks the key up and, on a miss, has
// add_glyph_region render the glyph, take a region and write the pixels, with stronger ways of
// making room on later tries. A filter adds a margin to the box, and spread_glow or blur builds
// the padded image in m_scratch, which both reuse, so their result has to be written out before
// the next glyph.
texture_cache::key glyph_texture_cache::make_key(unsigned short code, const face_entity* face, int pixel_size,
                                                 const filter_info& filter)
{
	// The face by its serial: a 64-bit address does not fit the key's word.
	// Intended: wrong result: the whole pixel size takes part; by its low byte alone, sizes 10 and 266 found each other's glyphs.
	key k;
	k.m_words[0] = face->get_serial();
	k.m_words[1] = code;
	// One byte per radius, so filters cannot collide: blur_y 2 and blur_x 3 without glow give 2 <<
	// 8 | 3 << 16 = 197120.
	k.m_words[2] = uint32_t(filter.m_glow) | uint32_t(filter.m_blur_y) << 8 | uint32_t(filter.m_blur_x) << 16;
	k.m_words[3] = uint32_t(pixel_size);
	return k;
}

bool glyph_texture_cache::get_glyph_region(unsigned short code, face_entity* face, int pixel_size,
                                           const filter_info& filter, rect& out)
{
	if (face == nullptr || !is_glyph_pixel_size(pixel_size))
		return false;
	const key k = make_key(code, face, pixel_size, filter);
	region* r = find_key(k);
	if (r == nullptr)
	{
		if (!add_glyph_region(code, face, pixel_size, filter, false))
		{
			// What is queued may use any region: it is drawn before one is taken back.
			if (render_handler* handler = get_render_handler())
				handler->flush();
			if (!add_glyph_region(code, face, pixel_size, filter, true))
			{
				// Last resort, which drops the glyphs already placed. The result of the try after
				// it is not tested here, because the lookup below finds out whether it worked.
				reset();
				add_glyph_region(code, face, pixel_size, filter, false);
			}
		}
		r = find_key(k);
		if (r == nullptr)
			return false;
	}
	touch(r);
	get_region_bounds(r, out);
	return true;
}

bool glyph_texture_cache::add_glyph_region(unsigned short code, face_entity* face, int pixel_size,
                                           const filter_info& filter, bool evict)
{
	lock_pixels();
	// A width of 0 tells FreeType to use the height for both. The rendered bitmap lives in the
	// face's glyph slot, which the next load overwrites.
	if (FT_Set_Pixel_Sizes(face->m_face, 0, FT_UInt(pixel_size)) != 0 ||
	    FT_Load_Char(face->m_face, code, FT_LOAD_RENDER) != 0)
		return false;
	const FT_Bitmap& bitmap = face->m_face->glyph->bitmap;
	const int pitch = std::abs(bitmap.pitch);
	// One spare column and row beyond the bitmap, then the margin on both sides: pitch 12, 10 rows
	// and glow 3 make a box of 19 by 17.
	int box_width = pitch + 1;
	int box_height = int(bitmap.rows) + 1;
	if (filter.m_glow != 0)
	{
		box_width += 2 * filter.m_glow;
		box_height += 2 * filter.m_glow;
	}
	else
	{
		box_width += 2 * filter.m_blur_x;
		box_height += 2 * filter.m_blur_y;
	}
	get_region_size_requirement(box_width, box_height);
	region* r = evict ? find_used_region(box_width, box_height) : find_available_region(box_width, box_height);
	if (r == nullptr)
		return false;
	use_region(r, make_key(code, face, pixel_size, filter));

	if (filter.m_glow != 0)
	{
		spread_glow(bitmap, filter.m_glow, box_width, box_height);
		write_pixels(r, box_width, box_height, m_scratch.data(), box_width, box_width - 1, box_height - 1);
	}
	else if (filter.m_blur_x != 0 || filter.m_blur_y != 0)
	{
		const unsigned char* blurred = blur(bitmap, filter.m_blur_x, filter.m_blur_y, box_width, box_height);
		write_pixels(r, box_width, box_height, blurred, box_width, box_width - 1, box_height - 1);
	}
	else
		write_pixels(r, box_width, box_height, bitmap.buffer, pitch, int(bitmap.width), int(bitmap.rows));
	return true;
}

// Stamps the bitmap at offsets 0 to 2 * radius + 1 both ways; the box's spare column and row hold
// the last offset. The radius must not be 0, as the weight divides by it.
void glyph_texture_cache::spread_glow(const FT_Bitmap& bitmap, int radius, int box_width, int box_height)
{
	m_scratch.resize(box_width * box_height);
	std::memset(m_scratch.data(), 0, size_t(box_width) * size_t(box_height));
	const int pitch = std::abs(bitmap.pitch);
	const int span = 2 * radius;
	for (int row = span + 1; row >= 0; --row)
		for (int column = span + 1; column >= 0; --column)
		{
			const int dy = row - radius;
			const int dx = column - radius;
			// Falls off in a diamond around the centre: with radius 2, the centre weighs 255, one
			// pixel sideways 191.25 and two by two 0. The clamp keeps the table index within 0 to
			// 255.
			float weight = 255.0f / float(span) * float(span - std::abs(dx) - std::abs(dy));
			weight = weight < 0.0f ? 0.0f : weight > 255.0f ? 255.0f : weight;
			const float factor = float(sqrt_table[sqrt_table[int(weight)]]) * (1.0f / 255.0f);
			for (int y = 0; y < int(bitmap.rows); ++y)
				for (int x = 0; x < int(bitmap.width); ++x)
				{
					const int lit = int(factor * float(bitmap.buffer[y * pitch + x]));
					unsigned char& cell = m_scratch[(row + y) * box_width + column + x];
					const unsigned char v = static_cast<unsigned char>(lit > 255 ? 255 : lit);
					// Overlapping stamps keep the brightest value instead of adding up.
					if (v > cell)
						cell = v;
				}
		}
}

const unsigned char* glyph_texture_cache::blur(const FT_Bitmap& bitmap, int blur_x, int blur_y, int box_width,
                                               int box_height)
{
	// Two equal buffers in one allocation, the padded glyph first and the blurred result second;
	// the pointers are taken after the resize, which may move the storage.
	const int half = (box_width + 2 * blur_x) * (box_height + 2 * blur_y);
	m_scratch.resize(2 * half);
	std::memset(m_scratch.data(), 0, size_t(2) * size_t(half));
	unsigned char* a = m_scratch.data();
	unsigned char* b = a + half;

	filter_engine::raster glyph_image;
	glyph_image.pixels = bitmap.buffer;
	glyph_image.width = int(bitmap.width);
	glyph_image.height = int(bitmap.rows);
	glyph_image.pitch = std::abs(bitmap.pitch);
	filter_engine::raster padded;
	padded.pixels = a;
	padded.x = blur_x;
	padded.y = blur_y;
	padded.width = box_width - 1;
	padded.height = box_height - 1;
	padded.pitch = box_width;
	filter_engine::copy(glyph_image, padded);

	filter soften;
	soften.m_id = filter::BLUR;
	soften.blur_x = float(blur_x);
	soften.blur_y = float(blur_y);
	soften.passes = 1;
	filter_engine::params p;
	p.m_filter = &soften;
	p.src = padded;
	// The copy placed the glyph inside the margin; the blur starts at the corner again so that it
	// can spread into that margin.
	p.src.x = 0;
	p.src.y = 0;
	p.dst = p.src;
	p.dst.pixels = b;
	filter_engine::apply(p);
	return p.dst.pixels;
}
} // namespace swf
