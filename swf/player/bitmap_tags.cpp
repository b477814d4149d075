// Bitmap tags: lossless pixels decoded from zlib data, empty bitmaps for the JPEG tags, the native image
// tag's data handed to the renderer as it is, and the texture hook for exported bitmaps.
#include "player/bitmap_tags.h"

#include "base/image.h"
#include "base/log.h"
#include "base/membuf.h"
#include "base/rt_string.h"
#include "base/stream.h"
#include "display/bitmap_info.h"
#include "display/render_handler.h"
#include "player/bitmap_character.h"
#include "player/movie_definition_sub.h"

#include <zlib.h>

#include <cstring>
#include <memory>

namespace swf
{
namespace
{
texture_loader_callback s_texture_loader_callback = nullptr;

//! deflate never compresses better than about 1032 to 1: a claim of more output than that is a lie that
//! would only make us allocate memory the data cannot fill.
const int64_t k_max_inflate_ratio = 1032;
const int64_t k_zlib_overhead = 64;

int64_t bytes_left_in_tag(stream* in)
{
	const int64_t left = int64_t(in->get_tag_end_position()) - in->get_position();
	return left > 0 ? left : 0;
}

bool compressed_data_can_hold(stream* in, int64_t bytes)
{
	return bytes <= bytes_left_in_tag(in) * k_max_inflate_ratio + k_zlib_overhead;
}

void add_bitmap(movie_definition_sub* movie, int id, bitmap_info* info)
{
	movie->add_bitmap_character(id, new bitmap_character(movie->get_player(), info));
}

void add_empty_bitmap(movie_definition_sub* movie, int id)
{
	add_bitmap(movie, id, render::create_bitmap_info_empty());
}

//! Writes one pixel into a row of 3 (RGB) or 4 (RGBA) bytes per pixel.
void put_pixel(unsigned char* row, int x, int bytes_per_pixel, const unsigned char* rgba)
{
	std::memcpy(row + x * bytes_per_pixel, rgba, bytes_per_pixel);
}

int bytes_per_pixel(const image_base* image)
{
	return image->m_type == image_base::RGBA ? 4 : 3;
}

int padded_to_4(int bytes)
{
	return (bytes + 3) & ~3;
}

//! Format 3: a colour table, then one index byte per pixel in rows padded to 4 bytes. An index beyond the
//! table gives transparent black.
void read_colormapped(stream* in, image_base* image)
{
	const int entries = in->read_u8() + 1;
	const int entry_bytes = bytes_per_pixel(image);
	const int pitch = padded_to_4(image->m_width);
	const int table_bytes = entries * entry_bytes;
	membuf data;
	data.resize(table_bytes + pitch * image->m_height);
	std::memset(data.data(), 0, data.size());
	inflate_wrapper(in, data.data(), data.size());
	const unsigned char none[4] = {0, 0, 0, 0};
	for (int y = 0; y < image->m_height; ++y)
	{
		const unsigned char* indices = data.data() + table_bytes + y * pitch;
		unsigned char* row = scanline(image, y);
		for (int x = 0; x < image->m_width; ++x)
		{
			const int index = indices[x];
			put_pixel(row, x, entry_bytes, index < entries ? data.data() + index * entry_bytes : none);
		}
	}
}

//! Format 4: 15-bit pixels (x RRRRR GGGGG BBBBB), rows padded to 4 bytes; opaque.
void read_15bit(stream* in, image_base* image)
{
	const int pitch = padded_to_4(image->m_width * 2);
	membuf data;
	data.resize(pitch * image->m_height);
	std::memset(data.data(), 0, data.size());
	inflate_wrapper(in, data.data(), data.size());
	for (int y = 0; y < image->m_height; ++y)
	{
		const unsigned char* pixels = data.data() + y * pitch;
		unsigned char* row = scanline(image, y);
		for (int x = 0; x < image->m_width; ++x)
		{
			const int v = pixels[2 * x] | (pixels[2 * x + 1] << 8);
			const unsigned char rgba[4] = {uint8_t((v >> 8) & 0xF8), uint8_t((v >> 3) & 0xFC), uint8_t((v << 3) & 0xF8), 255};
			put_pixel(row, x, bytes_per_pixel(image), rgba);
		}
	}
}

//! A premultiplied colour byte back to straight colour; colour above its alpha (bad data) clamps to 255.
uint8_t unpremultiply(int c, int a)
{
	const int straight = c * 255 / a;
	return static_cast<uint8_t>(straight > 255 ? 255 : straight);
}

//! Format 5 into RGBA: alpha then premultiplied colour, inflated straight into the image and converted there.
void read_32bit_rgba(stream* in, image_base* image)
{
	const int bytes = image->m_width * 4 * image->m_height;
	inflate_wrapper(in, image->m_data, bytes);
	for (int i = 0; i < bytes; i += 4)
	{
		unsigned char* p = image->m_data + i;
		const int a = p[0];
		if (a == 0)
		{
			std::memset(p, 0, 4);
			continue;
		}
		const uint8_t r = unpremultiply(p[1], a), g = unpremultiply(p[2], a), b = unpremultiply(p[3], a);
		p[0] = r;
		p[1] = g;
		p[2] = b;
		p[3] = static_cast<uint8_t>(a);
	}
}

//! Format 5 into RGB: the first byte of each pixel is skipped.
void read_32bit_rgb(stream* in, image_base* image)
{
	membuf data;
	data.resize(image->m_width * 4 * image->m_height);
	std::memset(data.data(), 0, data.size());
	inflate_wrapper(in, data.data(), data.size());
	for (int y = 0; y < image->m_height; ++y)
	{
		const unsigned char* pixels = data.data() + y * image->m_width * 4;
		unsigned char* row = scanline(image, y);
		for (int x = 0; x < image->m_width; ++x)
			put_pixel(row, x, 3, pixels + 4 * x + 1);
	}
}

//! The inflated size a lossless record claims, or -1 for a format without pixels of its own.
int64_t lossless_data_bytes(int format, int width, int height)
{
	switch (format)
	{
	case 3: return int64_t(padded_to_4(width)) * height;
	case 4: return int64_t(padded_to_4(width * 2)) * height;
	case 5: return int64_t(width) * 4 * height;
	default: return -1;
	}
}

void decode_lossless(stream* in, int format, image_base* image)
{
	switch (format)
	{
	case 3: read_colormapped(in, image); break;
	case 4: read_15bit(in, image); break;
	case 5: image->m_type == image_base::RGBA ? read_32bit_rgba(in, image) : read_32bit_rgb(in, image); break;
	default: break;
	}
}

bitmap_info* read_lossless_bitmap(stream* in, int tag, int id, int format, int width, int height)
{
	if (!compressed_data_can_hold(in, lossless_data_bytes(format, width, height)))
	{
		log_error("error: bitmap %d claims %d x %d pixels, more than its %d bytes of data can hold; left empty\n", id,
		          width, height, int(bytes_left_in_tag(in)));
		return render::create_bitmap_info_empty();
	}
	std::unique_ptr<image_base> image(tag == 20 ? static_cast<image_base*>(create_rgb(width, height))
	                                            : static_cast<image_base*>(create_rgba(width, height)));
	if (image->m_data == nullptr)
		return render::create_bitmap_info_empty();
	std::memset(image->m_data, 0, size_t(image->m_pitch) * image->m_height);
	decode_lossless(in, format, image.get());
	return tag == 20 ? render::create_bitmap_info_rgb(static_cast<image_rgb*>(image.get()))
	                 : render::create_bitmap_info_rgba(static_cast<image_rgba*>(image.get()));
}
} // namespace

void register_texture_loader_callback(texture_loader_callback callback)
{
	s_texture_loader_callback = callback;
}

void substitute_bitmap_character(const rt_string& name, bitmap_character_def* definition, movie_definition_sub*)
{
	if (s_texture_loader_callback == nullptr)
		return;
	bitmap_info* info = definition->get_bitmap_info();
	zaz::video::ITexture* texture = s_texture_loader_callback(name.c_str(), info->get_width(), info->get_height());
	if (texture != nullptr)
		info->set_texture(texture);
}

int inflate_wrapper(stream* in, void* buffer, int size)
{
	z_stream z;
	std::memset(&z, 0, sizeof z);
	z.next_out = static_cast<Bytef*>(buffer);
	z.avail_out = static_cast<uInt>(size);
	int result = inflateInit(&z);
	if (result != Z_OK)
	{
		log_error("error: inflate_wrapper() inflateInit() returned %d\n", result);
		return 0;
	}
	unsigned char byte = 0;
	while (z.avail_out > 0 && in->read_block(&byte, 1) == 1)
	{
		z.next_in = &byte;
		z.avail_in = 1;
		result = inflate(&z, Z_SYNC_FLUSH);
		if (result == Z_STREAM_END)
			break;
		if (result != Z_OK)
		{
			log_error("error: inflate_wrapper() inflate() returned %d\n", result);
			break;
		}
	}
	const int produced = size - static_cast<int>(z.avail_out);
	result = inflateEnd(&z);
	if (result != Z_OK)
		log_error("error: inflate_wrapper() inflateEnd() return %d\n", result);
	return produced;
}

void define_bits_jpeg_loader(stream* in, int, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	if (movie->get_create_bitmaps() == 0)
		log_error("swf is not linked to jpeglib -- can't load jpeg image data!\n");
	add_empty_bitmap(movie, id);
}

void define_bits_jpeg2_loader(stream* in, int tag, movie_definition_sub* movie)
{
	define_bits_jpeg_loader(in, tag, movie);
}

void define_bits_jpeg3_loader(stream* in, int, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	in->read_u32(); // offset of the alpha data
	if (movie->get_create_bitmaps() == 0)
		log_error("swf is not linked to jpeglib/zlib -- can't load jpeg/zipped image data!\n");
	add_empty_bitmap(movie, id);
}

void jpeg_tables_loader(stream*, int, movie_definition_sub*)
{
}

void define_bits_lossless_2_loader(stream* in, int tag, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	const int format = in->read_u8();
	const int width = in->read_u16();
	const int height = in->read_u16();
	if (movie->get_create_bitmaps() != 0 || in->get_position() >= in->get_tag_end_position())
	{
		add_empty_bitmap(movie, id);
		return;
	}
	add_bitmap(movie, id, read_lossless_bitmap(in, tag, id, format, width, height));
}

void define_native_image_loader(stream* in, int, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	const int width = in->read_u16();
	const int height = in->read_u16();
	const bool compressed = in->read_u8() != 0;
	const uint32_t data_size = in->read_u32();
	const bool fits = compressed ? compressed_data_can_hold(in, data_size) : data_size <= bytes_left_in_tag(in);
	if (!fits)
	{
		log_error("error: native image %d claims %u bytes, more than its tag holds; skipped\n", id, data_size);
		return;
	}
	membuf data;
	data.resize(static_cast<int>(data_size));
	const int delivered = compressed ? inflate_wrapper(in, data.data(), data.size()) : in->read_block(data.data(), data.size());
	if (delivered != data.size())
	{
		log_error("error: native image %d delivered %d of its %u bytes; skipped\n", id, delivered, data_size);
		return;
	}
	add_bitmap(movie, id, render::create_bitmap_info_native(width, height, &data));
}
} // namespace swf
