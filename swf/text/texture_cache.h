// One texture cut into regions on a grid of 8 x 8-pixel cells, handed out to writers that cache small
// images in it (glyph atlases, the filter cache), found again by a 16-byte key and taken back by age.
#ifndef SWF_TEXT_TEXTURE_CACHE_H
#define SWF_TEXT_TEXTURE_CACHE_H

#include "base/array.h"
#include "base/hash.h"
#include "base/smart_ptr.h"
#include "display/bitmap_info.h"

#include <cstdint>

namespace swf
{
class player_context;
class rect;

class texture_cache
{
public:
	//! A free or used region, named by the record of its top-left cell; sizes in cells.
	struct region
	{
		uint64_t m_timestamp = 0; // the cache's use counter when last handed out or found
		int32_t m_width = 0;
		int32_t m_height = 0;
	};

	//! What a writer caches in a region, as four words of its own choosing; equal when all bytes are.
	struct key
	{
		uint32_t m_words[4] = {0, 0, 0, 0};
		bool operator==(const key& other) const;
	};

	enum
	{
		CELL_SIZE = 8
	};

	//! Sizes are raised to whole cells; format 1 makes an alpha texture, any other an RGBA one (a render
	//! target when asked).
	texture_cache(int width, int height, int format, bool render_target);
	texture_cache(const texture_cache&) = delete;
	texture_cache& operator=(const texture_cache&) = delete;

	//! The whole texture becomes one free region; every key is forgotten.
	void reset();

	//! Raises each size to the next multiple of 8, at least 8.
	static void get_region_size_requirement(int& width, int& height);
	//! Best fit among the free regions (pixels, multiples of 8); the remainder goes back to the free list.
	//! Null when nothing fits. The caller stamps the region and enters its key.
	region* find_available_region(int width, int height);
	//! Takes back the least recently used region at least that large, forgetting its key. Null when none.
	region* find_used_region(int width, int height);
	//! Shrinks r to width x height cells; the strip to its right and the strip below become free.
	void subdivide_region(region* r, int width, int height);
	//! The pixel rectangle of a region.
	void get_region_bounds(const region* r, rect& out) const;

	//! Stamps the region as used now and enters it under the key (replacing an entry of the same key).
	void use_region(region* r, const key& k);
	//! The region entered under the key, or null.
	region* find_key(const key& k) const;
	//! Makes the region the most recently used one.
	void touch(region* r);
	//! The texture's pixels for writing, locked on first use (a lock with nothing cached clears them);
	//! null when the texture has no pixel memory.
	unsigned char* lock_pixels();
	//! Clears the region's box (w x h pixels from its top-left) and copies rows of the image into it.
	void write_pixels(const region* r, int box_width, int box_height, const unsigned char* src, int src_pitch,
	                  int width, int height);
	//! Hands the written pixels to the texture.
	void unlock_pixels();
	//! Unlocks the glyph atlases of the context, so that their pixels reach the textures before a draw.
	static void unlock_all(player_context* ctx);

	//! Checks that the cells of the free and used regions are disjoint and inside the texture.
	bool verify_integrity() const;
	bool verify_integrity(const region* r) const;

	bitmap_info* get_bitmap_info() const { return m_bitmap_info.get_ptr(); }
	int get_format() const { return m_format; }
	int get_used_count() const { return m_used_regions.size(); }
	const array<region*>& get_available_regions() const { return m_available_regions; }
	//! The index of the region's top-left cell.
	int cell_index(const region* r) const { return int(r - m_regions.data()); }

private:
	int columns() const;
	region* take_available(int index, int width, int height);

	uint64_t m_timestamp = 0;
	array<region> m_regions;
	array<region*> m_available_regions;
	hash<key, region*> m_used_regions;
	smart_ptr<bitmap_info> m_bitmap_info;
	int32_t m_format = 1;
	unsigned char* m_locked_pixels = nullptr;
};
} // namespace swf

#endif
