// A bitmap font read from a ".fnt" file: a big-endian header, an offset table and one run-length-encoded
// block of 32-bit pixels per glyph.
#ifndef SWF_TEXT_DEFAULT_BITMAP_FONT_ENTITY_H
#define SWF_TEXT_DEFAULT_BITMAP_FONT_ENTITY_H

#include "base/array.h"
#include "base/membuf.h"
#include "text/bitmap_font_entity.h"

#include <cstdint>

namespace swf
{
class rt_file;

class default_bitmap_font_entity : public bitmap_font_entity
{
public:
	//! Opens the file and reads its header and offset table (and, with the provider's load-in-memory
	//! flag, every glyph record). A file that cannot be read serves no glyph.
	default_bitmap_font_entity(bitmap_glyph_provider* provider, const rt_string& path);
	~default_bitmap_font_entity() override;

	bool get_char_image(bitmap_glyph_data* data, unsigned short code, int pixel_size,
	                    bitmap_glyph_metrics* metrics) override;
	using bitmap_font_entity::get_char_image;

	//! The header fields, as read.
	int glyph_count() const { return m_glyph_count; }

private:
	bool read_header(rt_file* file, int file_size);
	uint32_t header_word(int offset) const;
	//! The bytes of glyph i's record, or null when it is missing or outside the file.
	const unsigned char* glyph_record(int index, int* size);
	bool decode_pixels(const unsigned char* record, int size);

	array<unsigned char> m_pixels; // the last decoded glyph, blue, green, red, alpha
	membuf m_record_buffer;
	membuf m_header;
	membuf* m_font_data = nullptr;
	rt_file* m_file = nullptr;
	int m_file_size = 0;
	int m_glyph_count = 0; // 0 when the file is unusable
	int m_cell_width = 0;
	int m_cell_height = 0;
};
} // namespace swf

#endif
