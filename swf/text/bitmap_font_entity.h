// One bitmap font of the bitmap-font provider, with its glyph metrics by code and pixel size.
#ifndef SWF_TEXT_BITMAP_FONT_ENTITY_H
#define SWF_TEXT_BITMAP_FONT_ENTITY_H

#include "base/hash.h"
#include "base/ref_counted.h"
#include "base/rt_string.h"
#include "text/glyph_entity.h"

#include <cstdint>

namespace swf
{
class bitmap_glyph_provider;
class bitmap_info;
class rect;

//! One decoded glyph: rows of width x 4 bytes (blue, green, red, alpha, as the atlas keeps them), valid until
//! the next decode.
struct bitmap_glyph_data
{
	int m_pitch = 0;
	int m_width = 0;
	int m_height = 0;
	const unsigned char* m_pixels = nullptr;
};

//! Pixels, and the advance in pixels x 1024 / (pixel size x 20).
struct bitmap_glyph_metrics
{
	int m_left = 0;
	int m_baseline = 0;
	int m_width = 0;
	int m_height = 0;
	int m_advance = 0;
};

class bitmap_font_entity : public ref_counted
{
public:
	bitmap_font_entity(bitmap_glyph_provider* provider, const rt_string& path);
	~bitmap_font_entity() override;

	//! Decodes one glyph; either output may be null. False when the font has no such glyph.
	virtual bool get_char_image(bitmap_glyph_data* data, unsigned short code, int pixel_size,
	                            bitmap_glyph_metrics* metrics) = 0;
	//! The glyph's bounds (fractions of its atlas box) and advance (1/1024 of the pixel size), and the
	//! atlas texture; null without the glyph or without an atlas.
	bitmap_info* get_char_image(unsigned short code, int pixel_size, rect* bounds, float* advance);
	//! Copies rows of row_length bytes from the source window at (x, y) to dst.
	static void copy_argb(const unsigned char* src, int x, int y, int src_pitch, unsigned char* dst, int row_length,
	                      int rows);

	const rt_string& get_path() const { return m_path; }
	float get_line_height() const { return m_line_height; }
	//! Stands for the entity in atlas keys.
	uint32_t get_serial() const { return m_serial; }

protected:
	bitmap_glyph_provider* m_provider; // not counted: the provider owns the entity
	rt_string m_path;
	float m_line_height = 1.0f;

private:
	hash<int, glyph_entity*> m_glyph_entities;
	uint32_t m_serial;
};
} // namespace swf

#endif
