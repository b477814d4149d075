// Reading ".fnt" files: header, offset table, and run-length-decoded glyph pixels. Every count, offset
// and run is checked against the file: a damaged font gives no glyph rather than reading past its data.
#include "text/default_bitmap_font_entity.h"

#include "base/rt_file.h"
#include "text/bitmap_glyph_provider.h"

#include <cstring>

namespace swf
{
namespace
{
enum
{
	HEADER_BYTES = 40,
	GLYPH_COUNT = 12,
	CELL_WIDTH = 16,
	CELL_HEIGHT = 20,
	BASELINE = 24,
	FONT_SIZE = 28,
	SPACING = 32,
	FIRST_CODE = 36,
	OFFSETS = 40,
	RECORD_HEADER_BYTES = 4,
	// Intended: unsafe input: cells beyond this are refused, as a hostile header sized the pixel buffer without bound.
	MAX_CELL_SIDE = 1024
};

uint32_t big_endian_32(const unsigned char* p)
{
	return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

int big_endian_16(const unsigned char* p)
{
	return int(p[0]) << 8 | int(p[1]);
}
} // namespace

default_bitmap_font_entity::default_bitmap_font_entity(bitmap_glyph_provider* provider, const rt_string& path)
	: bitmap_font_entity(provider, path)
{
	rt_file* file = new rt_file(path.c_str(), "rb");
	int size = -1;
	if (file->get_error() == RT_FILE_NO_ERROR && file->go_to_end() == RT_FILE_NO_ERROR)
	{
		size = file->get_position();
		file->set_position(0);
	}
	if (size < HEADER_BYTES || !read_header(file, size))
	{
		m_glyph_count = 0;
		delete file;
		return;
	}
	m_file_size = size;
	if (!provider->get_load_in_memory())
	{
		m_file = file;
		return;
	}
	m_font_data = new membuf();
	file->read_fully(m_font_data, size - m_header.size());
	delete file;
	if (m_font_data->size() != size - m_header.size())
		m_glyph_count = 0;
}

default_bitmap_font_entity::~default_bitmap_font_entity()
{
	delete m_font_data;
	delete m_file;
}

uint32_t default_bitmap_font_entity::header_word(int offset) const
{
	return big_endian_32(m_header.data() + offset);
}

bool default_bitmap_font_entity::read_header(rt_file* file, int file_size)
{
	file->read_fully(&m_header, HEADER_BYTES);
	if (m_header.size() != HEADER_BYTES)
		return false;
	// Intended: wrong result: the line height is the constant 51.2 that (1024 / (size x 20)) x size gives for every size; computed, a size of 0 made it not-a-number.
	m_line_height = 51.2f;
	const int32_t count = int32_t(header_word(GLYPH_COUNT));
	const int32_t width = int32_t(header_word(CELL_WIDTH));
	const int32_t height = int32_t(header_word(CELL_HEIGHT));
	if (count < 0 || width <= 0 || height <= 0 || width > MAX_CELL_SIDE || height > MAX_CELL_SIDE)
		return false;
	if ((int64_t(count) + 11) * 4 > file_size)
		return false;
	file->set_position(0);
	m_header.resize(0);
	file->read_fully(&m_header, (count + 11) * 4);
	if (m_header.size() != (count + 11) * 4)
		return false;
	m_glyph_count = count;
	m_cell_width = width;
	m_cell_height = height;
	return true;
}

const unsigned char* default_bitmap_font_entity::glyph_record(int index, int* size)
{
	const uint32_t start = header_word(OFFSETS + index * 4);
	const uint32_t end = header_word(OFFSETS + (index + 1) * 4);
	const uint32_t data_start = uint32_t(m_header.size());
	if (start >= end || start < data_start || end > uint32_t(m_file_size) || end - start < RECORD_HEADER_BYTES)
		return nullptr;
	*size = int(end - start);
	if (m_font_data != nullptr)
		return m_font_data->data() + (start - data_start);
	if (m_file == nullptr || m_file->set_position(int(start)) != RT_FILE_NO_ERROR)
		return nullptr;
	m_record_buffer.resize(0);
	m_file->read_fully(&m_record_buffer, *size);
	return m_record_buffer.size() == *size ? m_record_buffer.data() : nullptr;
}

bool default_bitmap_font_entity::decode_pixels(const unsigned char* record, int size)
{
	const int total = m_cell_width * m_cell_height;
	m_pixels.resize(total * 4);
	int produced = 0;
	int at = RECORD_HEADER_BYTES;
	// A pixel is alpha, blue, green, red from the most significant byte.
	// Intended: wrong result: the atlas takes blue first, as the renderer's textures keep their pixels; red first showed every glyph with red and blue swapped.
	auto put = [&](uint32_t argb) {
		unsigned char* pixel = m_pixels.data() + produced * 4;
		pixel[0] = uint8_t(argb >> 16);
		pixel[1] = uint8_t(argb >> 8);
		pixel[2] = uint8_t(argb);
		pixel[3] = uint8_t(argb >> 24);
		++produced;
	};
	while (produced < total)
	{
		if (at >= size)
			return false; // the run-length data ends before the cell is full
		const int control = record[at++];
		const int run = (control & 0x7F) + 1;
		if ((control & 0x80) != 0)
		{
			if (at + 4 > size)
				return false;
			const uint32_t value = big_endian_32(record + at);
			at += 4;
			for (int i = 0; i < run && produced < total; ++i)
				put(value);
			continue;
		}
		for (int i = 0; i < run && produced < total; ++i)
		{
			if (at + 4 > size)
				return false;
			put(big_endian_32(record + at));
			at += 4;
		}
	}
	return true;
}

bool default_bitmap_font_entity::get_char_image(bitmap_glyph_data* data, unsigned short code, int pixel_size,
                                                bitmap_glyph_metrics* metrics)
{
	if (m_glyph_count == 0)
		return false;
	const int64_t index = int64_t(code) - int64_t(int32_t(header_word(FIRST_CODE)));
	if (index < 0 || index >= m_glyph_count)
		return false;
	int size = 0;
	const unsigned char* record = glyph_record(int(index), &size);
	if (record == nullptr)
		return false;
	if (metrics != nullptr)
	{
		if (!is_glyph_pixel_size(pixel_size))
			return false;
		const int left = big_endian_16(record);
		const int right = big_endian_16(record + 2);
		metrics->m_left = left;
		metrics->m_baseline = int32_t(header_word(BASELINE));
		metrics->m_width = m_cell_width;
		metrics->m_height = m_cell_height;
		const float spacing = float(int32_t(header_word(SPACING)));
		const float advance = (spacing + float(right - left + 1)) * (1024.0f / float(pixel_size * 20));
		// The spacing is the file's: an advance beyond the integer range is held at its ends.
		metrics->m_advance = advance >= 2147483520.0f ? INT32_MAX : advance <= -2147483520.0f ? -INT32_MAX : int(advance);
	}
	if (data != nullptr)
	{
		if (!decode_pixels(record, size))
			return false;
		data->m_pitch = m_cell_width * 4;
		data->m_width = m_cell_width;
		data->m_height = m_cell_height;
		data->m_pixels = m_pixels.data();
	}
	return true;
}
} // namespace swf
