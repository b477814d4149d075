// Region bookkeeping of a cached texture: best-fit allocation, eviction by age, subdivision and reset.
#include "text/texture_cache.h"

#include "base/image.h"
#include "display/rect.h"
#include "display/render_handler.h"
#include "player/player_context.h"
#include "text/bitmap_glyph_provider.h"
#include "text/glyph_provider.h"

#include <cstring>
#include <initializer_list>

namespace swf
{
// All 16 bytes take part, so a writer that leaves a word unused must give it the same value each
// time or its lookups miss.
bool texture_cache::key::operator==(const key& other) const
{
	return std::memcmp(m_words, other.m_words, sizeof(m_words)) == 0;
}

texture_cache::texture_cache(int width, int height, int format, bool render_target) : m_format(format)
{
	// Both sizes are raised in place before any bitmap is made, so the texture holds whole cells
	// only and reset() drops no partial column or row.
	get_region_size_requirement(width, height);
	if (format == 1)
		m_bitmap_info = render::create_bitmap_info_alpha(width, height, nullptr);
	else if (!render_target)
	{
		image_rgba* cleared = create_rgba(width, height);
		if (cleared->m_data != nullptr)
			std::memset(cleared->m_data, 0, size_t(cleared->m_pitch) * size_t(cleared->m_height));
		m_bitmap_info = render::create_bitmap_info_rgba(cleared);
		delete cleared;
	}
	else
		m_bitmap_info = render::create_bitmap_info_target(width, height);
	m_bitmap_info->set_writable();
	reset();
}

int texture_cache::columns() const
{
	return m_bitmap_info->get_width() / CELL_SIZE;
}

// This is the only place m_regions is sized. The free list and the key table hold pointers into
// it, so it must not grow or move between resets, and region pointers kept from before a reset no
// longer stand for what was cached.
void texture_cache::reset()
{
	m_used_regions.clear();
	m_available_regions.resize(0);
	m_timestamp = 0;
	const int cols = columns();
	const int rows = m_bitmap_info->get_height() / CELL_SIZE;
	m_regions.resize(0);
	m_regions.resize(cols * rows);
	if (m_regions.size() == 0)
		return;
	m_regions[0].m_width = cols;
	m_regions[0].m_height = rows;
	m_available_regions.push_back(&m_regions[0]);
}

// 13 becomes 13 + (8 - 5) = 16, 16 stays 16, and zero or a negative size becomes 8.
void texture_cache::get_region_size_requirement(int& width, int& height)
{
	for (int* v : {&width, &height})
	{
		if (*v < CELL_SIZE)
			*v = CELL_SIZE;
		else if (*v % CELL_SIZE != 0)
			*v += CELL_SIZE - *v % CELL_SIZE;
	}
}

texture_cache::region* texture_cache::find_available_region(int width, int height)
{
	const int w = width / CELL_SIZE;
	const int h = height / CELL_SIZE;
	int choice = -1;
	for (int i = 0; i < m_available_regions.size(); ++i)
	{
		const region* r = m_available_regions[i];
		if (r->m_width < w || r->m_height < h)
			continue;
		const region* best = choice < 0 ? nullptr : m_available_regions[choice];
		// Being smaller in one direction is enough to replace the choice, so list order matters:
		// for a 1 x 1 request, 2 x 9 replaces an earlier 4 x 4.
		if (best == nullptr || r->m_width < best->m_width || r->m_height < best->m_height)
			choice = i;
	}
	return choice < 0 ? nullptr : take_available(choice, w, h);
}

texture_cache::region* texture_cache::take_available(int index, int width, int height)
{
	// The pointer is read before the removal, after which the index no longer names this region.
	region* r = m_available_regions[index];
	m_available_regions.remove(index);
	if (r->m_width > width || r->m_height > height)
		subdivide_region(r, width, height);
	return r;
}

// Scans every used region for the smallest timestamp among those large enough. A larger victim is
// cut to size and its remainder joins the free list; the caller must enter the result with
// use_region(), as with a free region.
texture_cache::region* texture_cache::find_used_region(int width, int height)
{
	const int w = width / CELL_SIZE;
	const int h = height / CELL_SIZE;
	const key* oldest_key = nullptr;
	region* oldest = nullptr;
	for (const auto& e : m_used_regions)
	{
		region* r = e.second;
		if (r == nullptr || r->m_width < w || r->m_height < h)
			continue;
		if (oldest == nullptr || r->m_timestamp < oldest->m_timestamp)
		{
			oldest = r;
			oldest_key = &e.first;
		}
	}
	if (oldest == nullptr)
		return nullptr;
	// The key is copied because oldest_key points into the table entry that the erase removes.
	const key evicted = *oldest_key;
	m_used_regions.erase(evicted);
	if (oldest->m_width > w || oldest->m_height > h)
		subdivide_region(oldest, w, h);
	return oldest;
}

// With 32 columns, cutting 3 x 2 from a 10 x 6 region at cell 0 frees 7 x 2 at cell 3 and 10 x 4
// at cell 64. Free pieces are never joined again except by reset().
void texture_cache::subdivide_region(region* r, int width, int height)
{
	const int i = cell_index(r);
	const int old_width = r->m_width;
	const int old_height = r->m_height;
	if (old_width - width > 0)
	{
		region& right = m_regions[i + width];
		right.m_width = old_width - width;
		right.m_height = height;
		right.m_timestamp = 0;
		m_available_regions.push_back(&right);
	}
	if (old_height - height > 0)
	{
		region& below = m_regions[i + height * columns()];
		below.m_width = old_width;
		below.m_height = old_height - height;
		below.m_timestamp = 0;
		m_available_regions.push_back(&below);
	}
	r->m_width = width;
	r->m_height = height;
}

// With 32 columns, a 3 x 2 region at cell 67 lies in column 3, row 2: x runs from 24 to 48 and y
// from 16 to 32, the upper bounds exclusive.
void texture_cache::get_region_bounds(const region* r, rect& out) const
{
	const int n = cell_index(r);
	const int c = columns();
	out.m_x_min = float((n % c) * CELL_SIZE);
	out.m_x_max = out.m_x_min + float(r->m_width * CELL_SIZE);
	out.m_y_min = float((n / c) * CELL_SIZE);
	out.m_y_max = out.m_y_min + float(r->m_height * CELL_SIZE);
}

// A region from either search is in neither the free list nor the key table until it is entered
// here; if it never is, its cells stay out of use until reset().
void texture_cache::use_region(region* r, const key& k)
{
	touch(r);
	m_used_regions.set(k, r);
}

// A lookup does not count as a use: call touch() on a hit, or the region keeps its old age and may
// be evicted early.
texture_cache::region* texture_cache::find_key(const key& k) const
{
	region* r = nullptr;
	return m_used_regions.get(k, &r) ? r : nullptr;
}

void texture_cache::touch(region* r)
{
	r->m_timestamp = m_timestamp;
	++m_timestamp;
}

unsigned char* texture_cache::lock_pixels()
{
	if (m_locked_pixels != nullptr)
		return m_locked_pixels;
	m_locked_pixels = m_bitmap_info->lock();
	// Once any key is entered the pixels are kept, since clearing would wipe cached images.
	// m_format serves as the bytes per pixel.
	if (m_locked_pixels != nullptr && m_used_regions.size() == 0)
		std::memset(m_locked_pixels, 0,
		            size_t(m_bitmap_info->get_width()) * size_t(m_bitmap_info->get_height()) * size_t(m_format));
	return m_locked_pixels;
}

// The box is not checked against the region, so the caller must keep it inside. A 10 x 9 image in
// a 16 x 16 box leaves 6 zeroed columns and 7 zeroed rows; a larger image is clipped to the box.
// The lock stays held for further writes until unlock_pixels().
void texture_cache::write_pixels(const region* r, int box_width, int box_height, const unsigned char* src,
                                 int src_pitch, int width, int height)
{
	unsigned char* pixels = lock_pixels();
	if (pixels == nullptr)
		return;
	rect bounds;
	get_region_bounds(r, bounds);
	const size_t stride = size_t(m_bitmap_info->get_width()) * size_t(m_format);
	unsigned char* first = pixels + (size_t(bounds.m_x_min) + size_t(bounds.m_y_min) * size_t(m_bitmap_info->get_width())) * m_format;
	for (int y = 0; y < box_height; ++y)
		std::memset(first + y * stride, 0, size_t(box_width) * m_format);
	for (int y = 0; y < height && y < box_height; ++y)
	{
		const unsigned char* row = src + size_t(y) * size_t(src_pitch);
		unsigned char* out = first + y * stride;
		const int count = width < box_width ? width : box_width;
		std::memcpy(out, row, size_t(count) * m_format);
	}
}

void texture_cache::unlock_pixels()
{
	if (m_locked_pixels == nullptr)
		return;
	m_bitmap_info->unlock();
	m_locked_pixels = nullptr;
}

// Reaches only the atlases of these two providers; any other cache must be unlocked by its user.
// Atlases that are not locked are left alone.
void texture_cache::unlock_all(player_context* ctx)
{
	if (ctx == nullptr)
		return;
	if (glyph_provider* fonts = ctx->get_glyph_provider())
		if (texture_cache* atlas = fonts->get_texture_cache())
			atlas->unlock_pixels();
	if (bitmap_glyph_provider* fonts = ctx->get_bitmap_glyph_provider())
		if (texture_cache* atlas = fonts->get_texture_cache())
			atlas->unlock_pixels();
}

bool texture_cache::verify_integrity(const region* r) const
{
	const int n = cell_index(r);
	const int c = columns();
	// The column test stops a region from running past the right edge into the next row, which an
	// index check alone would miss.
	return n >= 0 && n < m_regions.size() && r->m_width > 0 && r->m_height > 0 && n % c + r->m_width <= c &&
	       n / c + r->m_height <= m_regions.size() / c;
}

bool texture_cache::verify_integrity() const
{
	array<uint8_t> owner;
	owner.resize(m_regions.size());
	const int c = columns();
	auto claim = [&](const region* r) {
		// The bounds are checked first, so the cell loop below cannot index outside owner.
		if (!verify_integrity(r))
			return false;
		const int n = cell_index(r);
		for (int y = 0; y < r->m_height; ++y)
			for (int x = 0; x < r->m_width; ++x)
			{
				uint8_t& cell = owner[n + y * c + x];
				if (cell != 0)
					return false;
				cell = 1;
			}
		return true;
	};
	for (int i = 0; i < m_available_regions.size(); ++i)
		if (!claim(m_available_regions[i]))
			return false;
	for (const auto& e : m_used_regions)
		if (!claim(e.second))
			return false;
	return true;
}
} // namespace swf
