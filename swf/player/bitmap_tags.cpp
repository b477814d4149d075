// Bitmap tags: lossless pixels decoded from zlib data, empty bitmaps for the JPEG tags (the player decodes no
// JPEG data), the native image tag's data handed to the renderer as it is, and the texture hook for exported
// bitmaps.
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

#include <climits>
#include <cstring>
#include <memory>

namespace swf
{
namespace
{
texture_loader_callback s_texture_loader_callback = nullptr;

const int k_first_output_bytes = 4096;
//! Compressed bytes handed to zlib at a time.
const int k_inflate_block_bytes = 4096;
//! The most bytes zlib inflates one byte of deflated data to (1032 for long runs).
const int64_t k_best_inflate_ratio = 1032;

void add_bitmap(movie_definition_sub* movie, int id, bitmap_info* info)
{
	movie->add_bitmap_character(id, new bitmap_character(movie->get_player(), info));
}

void add_empty_bitmap(movie_definition_sub* movie, int id)
{
	add_bitmap(movie, id, render::create_bitmap_info_empty());
}

int bytes_per_pixel(const image_base* image)
{
	return image->m_type == image_base::RGBA ? 4 : 3;
}

//! Writes one pixel into a row of 3 (RGB) or 4 (RGBA) bytes per pixel.
void put_pixel(unsigned char* row, int x, int bytes_per_pixel, const unsigned char* rgba)
{
	std::memcpy(row + x * bytes_per_pixel, rgba, bytes_per_pixel);
}

int padded_to_4(int bytes)
{
	return (bytes + 3) & ~3;
}

//! Format 3: a colour table, then one index byte per pixel in rows padded to 4 bytes. An index beyond the
//! table gives transparent black.
void convert_colormapped(const unsigned char* data, int entries, image_base* image)
{
	const int entry_bytes = bytes_per_pixel(image);
	const int pitch = padded_to_4(image->m_width);
	const unsigned char* rows = data + entries * entry_bytes;
	const unsigned char none[4] = {0, 0, 0, 0};
	for (int y = 0; y < image->m_height; ++y)
	{
		const unsigned char* indices = rows + y * pitch;
		unsigned char* row = scanline(image, y);
		for (int x = 0; x < image->m_width; ++x)
			put_pixel(row, x, entry_bytes, indices[x] < entries ? data + indices[x] * entry_bytes : none);
	}
}

//! Format 4: 15-bit pixels (x RRRRR GGGGG BBBBB), rows padded to 4 bytes; opaque.
void convert_15bit(const unsigned char* data, image_base* image)
{
	const int pitch = padded_to_4(image->m_width * 2);
	for (int y = 0; y < image->m_height; ++y)
	{
		const unsigned char* pixels = data + y * pitch;
		unsigned char* row = scanline(image, y);
		for (int x = 0; x < image->m_width; ++x)
		{
			const int v = pixels[2 * x] | (pixels[2 * x + 1] << 8);
			const unsigned char rgba[4] = {uint8_t((v >> 8) & 0xF8), uint8_t((v >> 3) & 0xFC), uint8_t((v << 3) & 0xF8), 255};
			put_pixel(row, x, bytes_per_pixel(image), rgba);
		}
	}
}

//! A premultiplied colour byte back to straight colour.
uint8_t unpremultiply(int c, int a)
{
	// Intended: wrong result: colour above its alpha (bad data) clamps to 255 instead of wrapping round to a dark byte.
	const int straight = c * 255 / a;
	return static_cast<uint8_t>(straight > 255 ? 255 : straight);
}

//! Format 5: alpha, then the colour premultiplied by it (RGBA), or a skipped byte and the colour (RGB).
void convert_32bit(const unsigned char* data, image_base* image)
{
	const bool with_alpha = image->m_type == image_base::RGBA;
	for (int y = 0; y < image->m_height; ++y)
	{
		const unsigned char* pixels = data + y * image->m_width * 4;
		unsigned char* row = scanline(image, y);
		for (int x = 0; x < image->m_width; ++x)
		{
			const unsigned char* p = pixels + 4 * x;
			const int a = p[0];
			if (!with_alpha)
				put_pixel(row, x, 3, p + 1);
			else if (a == 0)
				std::memset(row + 4 * x, 0, 4);
			else
			{
				const unsigned char rgba[4] = {unpremultiply(p[1], a), unpremultiply(p[2], a), unpremultiply(p[3], a),
				                               static_cast<unsigned char>(a)};
				put_pixel(row, x, 4, rgba);
			}
		}
	}
}

//! The inflated size a lossless record announces (colour table included), or -1 for an unknown format.
int64_t lossless_data_bytes(int format, int width, int height, int table_bytes)
{
	switch (format)
	{
	case 3: return table_bytes + int64_t(padded_to_4(width)) * height;
	case 4: return int64_t(padded_to_4(width * 2)) * height;
	case 5: return int64_t(width) * 4 * height;
	default: return -1;
	}
}

//! The pixels are inflated before the image is made, so that a record claiming more pixels than its data
//! holds costs no more memory than the data does; such a record, or an unknown format, is left empty.
bitmap_info* read_lossless_bitmap(stream* in, movie_definition_sub* movie, int tag, int id, int format, int width,
                                  int height)
{
	const int bytes_per_entry = tag == 20 ? 3 : 4;
	const int entries = format == 3 ? in->read_u8() + 1 : 0;
	const int64_t expected = lossless_data_bytes(format, width, height, entries * bytes_per_entry);
	if (expected < 0)
	{
		log_error("error: bitmap %d has the unknown lossless format %d; left empty\n", id, format);
		return render::create_bitmap_info_empty();
	}
	// Intended: unsafe input: a size no image holds, or past the movie's bitmap memory, is refused instead of taking all memory.
	if (expected > image_base::k_max_bytes)
	{
		log_error("error: bitmap %d of %d x %d pixels is too large; left empty\n", id, width, height);
		return render::create_bitmap_info_empty();
	}
	if (!movie->charge_bitmap_bytes(expected))
	{
		log_error("error: bitmap %d of %d x %d pixels passes the movie's bitmap memory; left empty\n", id, width,
		          height);
		return render::create_bitmap_info_empty();
	}
	membuf data;
	const int produced = inflate_wrapper(in, &data, static_cast<int>(expected));
	// Intended: unsafe input: data shorter than its pixels leaves the bitmap empty instead of drawing unset bytes.
	if (produced < expected)
	{
		log_error("error: bitmap %d of %d x %d pixels has %d of its %d bytes of data; left empty\n", id, width, height,
		          produced, int(expected));
		return render::create_bitmap_info_empty();
	}
	std::unique_ptr<image_base> image(tag == 20 ? static_cast<image_base*>(create_rgb(width, height))
	                                            : static_cast<image_base*>(create_rgba(width, height)));
	if (image->m_data == nullptr)
		return render::create_bitmap_info_empty();
	if (format == 3)
		convert_colormapped(data.data(), entries, image.get());
	else if (format == 4)
		convert_15bit(data.data(), image.get());
	else
		convert_32bit(data.data(), image.get());
	return tag == 20 ? render::create_bitmap_info_rgb(static_cast<image_rgb*>(image.get()))
	                 : render::create_bitmap_info_rgba(static_cast<image_rgba*>(image.get()));
}
} // namespace

texture_loader_callback get_texture_loader_callback()
{
	return s_texture_loader_callback;
}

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

int inflate_wrapper(stream* in, membuf* out, int size)
{
	out->resize(0);
	// Intended: unsafe input: a size the rest of the tag cannot inflate to (zlib's best ratio is a little over 1000 to 1) is
	// refused before inflating, instead of a buffer of the claimed size being taken for data that cannot fill it.
	const int64_t available = int64_t(in->get_tag_end_position()) - in->get_position();
	if (size < 0 || (available >= 0 && int64_t(size) > available * k_best_inflate_ratio + k_first_output_bytes))
	{
		log_error("error: inflate_wrapper() %d bytes cannot come of the %lld bytes left in the tag\n", size,
		          (long long)available);
		return 0;
	}
	z_stream z;
	std::memset(&z, 0, sizeof z);
	int result = inflateInit(&z);
	if (result != Z_OK)
	{
		log_error("error: inflate_wrapper() inflateInit() returned %d\n", result);
		return 0;
	}
	// The compressed data ends its tag: it is read in blocks up to the tag's end, never past it.
	unsigned char block[k_inflate_block_bytes];
	int produced = 0;
	for (;;)
	{
		if (z.avail_out == 0)
		{
			if (produced >= size)
				break;
			const int64_t room = out->size() < k_first_output_bytes ? k_first_output_bytes : int64_t(out->size()) * 2;
			if (!out->resize(room < size ? int(room) : size))
				break;
			z.next_out = out->data() + produced;
			z.avail_out = static_cast<uInt>(out->size() - produced);
		}
		if (z.avail_in == 0)
		{
			const int left = in->get_tag_end_position() - in->get_position();
			const int wanted = left < int(sizeof block) ? left : int(sizeof block);
			const int got = wanted > 0 ? in->read_block(block, wanted) : 0;
			if (got <= 0)
				break;
			z.next_in = block;
			z.avail_in = static_cast<uInt>(got);
		}
		result = inflate(&z, Z_SYNC_FLUSH);
		produced = static_cast<int>(z.total_out);
		if (result == Z_STREAM_END)
			break;
		if (result != Z_OK)
		{
			log_error("error: inflate_wrapper() inflate() returned %d\n", result);
			break;
		}
	}
	out->resize(produced);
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
	in->read_u32(); // the offset of the alpha data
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
	add_bitmap(movie, id, read_lossless_bitmap(in, movie, tag, id, format, width, height));
}

void define_native_image_loader(stream* in, int, movie_definition_sub* movie)
{
	const int id = in->read_u16();
	const int width = in->read_u16();
	const int height = in->read_u16();
	const bool compressed = in->read_u8() != 0;
	const uint32_t data_size = in->read_u32();
	// Intended: unsafe input: a size past the movie's bitmap memory is skipped instead of taking all memory.
	if (data_size > uint32_t(INT_MAX))
	{
		log_error("error: native image %d claims %u bytes; skipped\n", id, data_size);
		return;
	}
	if (!movie->charge_bitmap_bytes(data_size))
	{
		log_error("error: native image %d of %u bytes passes the movie's bitmap memory; skipped\n", id, data_size);
		return;
	}
	membuf data;
	const int size = static_cast<int>(data_size);
	const int delivered = compressed ? inflate_wrapper(in, &data, size) : in->read_rest_of_tag(&data, size);
	// Intended: unsafe input: data shorter than its size is skipped instead of handing the renderer unset bytes.
	if (delivered != size)
	{
		log_error("error: native image %d has %d of the %u bytes it claims; skipped\n", id, delivered, data_size);
		return;
	}
	add_bitmap(movie, id, render::create_bitmap_info_native(width, height, &data));
}
} // namespace swf
