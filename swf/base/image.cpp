// Image storage, pixel access, mip halving, the alpha image hash and the TGA writer.
#include "base/image.h"

#include "base/log.h"
#include "base/rt_file.h"

#include <climits>
#include <cstring>
#include <new>

namespace swf
{
namespace
{
//! Bytes per row for the kind, or -1 when pitch x height does not fit an int.
int64_t checked_pitch(int width, int height, int bytes_per_pixel, int alignment)
{
	// The sizes can come straight from a movie, so negative ones are refused before the products
	// below are formed.
	if (width < 0 || height < 0)
		return -1;
	// Rounds the row up to the next multiple of alignment: 5 pixels of 3 bytes at alignment 4 give
	// (15 + 3) / 4 * 4 = 16, and alignment 1 leaves the row as it is.
	const int64_t pitch = (int64_t(width) * bytes_per_pixel + alignment - 1) / alignment * alignment;
	if (pitch * height > image_base::k_max_bytes)
		return -1;
	return pitch;
}

int rgb_pitch(int width)
{
	// Must agree with the alignment of 4 that image_rgb passes to its constructor: a width of 5
	// gives 18 & ~3 = 16 in both.
	return (width * 3 + 3) & ~3;
}

//! The new level of a halving: pixel (x, y) is the truncated mean of its 2 x 2 block, channel by channel.
void box_filter_in_place(image_base* image, int bytes_per_pixel, int new_width, int new_height, int new_pitch)
{
	// Working in place is possible because an output byte never lies past the source bytes still
	// to be read: rows and pixels are written in rising order, and the new pitch is no larger than
	// the old one that scanline still uses.
	for (int y = 0; y < new_height; ++y)
	{
		const unsigned char* top = scanline(image, 2 * y);
		const unsigned char* bottom = scanline(image, 2 * y + 1);
		unsigned char* out = image->m_data + y * new_pitch;
		for (int x = 0; x < new_width; ++x)
		{
			const int left = 2 * x * bytes_per_pixel;
			const int right = left + bytes_per_pixel;
			// The sum is formed in int, so four bytes cannot overflow it: 10, 11, 12 and 14 add up
			// to 47 and give 11.
			for (int c = 0; c < bytes_per_pixel; ++c)
				out[x * bytes_per_pixel + c] =
				    static_cast<unsigned char>((top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c]) / 4);
		}
	}
}

void halve(image_base* image, int bytes_per_pixel, int (*pitch_for)(int))
{
	const int new_width = image->m_width / 2 < 1 ? 1 : image->m_width / 2;
	const int new_height = image->m_height / 2 < 1 ? 1 : image->m_height / 2;
	const int new_pitch = pitch_for(new_width);
	if (image->m_width == 2 * new_width && image->m_height == 2 * new_height)
		box_filter_in_place(image, bytes_per_pixel, new_width, new_height, new_pitch);
	// The size and pitch change only after the filter, which finds its source rows through the old
	// m_pitch. The allocation keeps its first size.
	image->m_width = new_width;
	image->m_height = new_height;
	image->m_pitch = new_pitch;
}

void write_u8(rt_file* out, uint8_t value)
{
	out->write_bytes(&value, 1);
}

void write_u16le(rt_file* out, uint16_t value)
{
	write_u8(out, uint8_t(value & 0xFF));
	write_u8(out, uint8_t(value >> 8));
}
} // namespace

image_base::image_base(unsigned char* data, int width, int height, int pitch, id_image type)
	: m_type(type)
	, m_data(data)
	, m_width(width)
	, m_height(height)
	, m_pitch(pitch)
{
}

image_base::image_base(int width, int height, int bytes_per_pixel, int pitch_alignment, id_image type)
	: m_type(type)
	, m_data(nullptr)
	, m_width(0)
	, m_height(0)
	, m_pitch(0)
{
	// The members stay at 0 x 0 with null data until the allocation has succeeded, so both early
	// returns leave an empty image that loops over rows pass over.
	const int64_t pitch = checked_pitch(width, height, bytes_per_pixel, pitch_alignment);
	if (pitch < 0)
	{
		log_error("error: image of %d x %d pixels is too large\n", width, height);
		return;
	}
	// The nothrow form turns a refused allocation into null data, which callers test for. A zero
	// width or height still gets a non-null pointer.
	m_data = new (std::nothrow) unsigned char[size_t(pitch) * size_t(height)];
	if (m_data == nullptr)
	{
		log_error("error: no memory for an image of %d x %d pixels\n", width, height);
		return;
	}
	m_width = width;
	m_height = height;
	m_pitch = int(pitch);
}

image_base::~image_base()
{
	delete[] m_data;
}

image_rgb::image_rgb(int width, int height)
	: image_base(width, height, 3, 4, RGB)
{
}

image_rgba::image_rgba(int width, int height)
	: image_base(width, height, 4, 1, RGBA)
{
}

void image_rgba::set_pixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
	unsigned char* pixel = scanline(this, y) + 4 * x;
	pixel[0] = r;
	pixel[1] = g;
	pixel[2] = b;
	pixel[3] = a;
}

image_alpha::image_alpha(int width, int height)
	: image_base(width, height, 1, 1, ALPHA)
{
}

void image_alpha::set_pixel(int x, int y, uint8_t a)
{
	scanline(this, y)[x] = a;
}

bool image_alpha::operator==(const image_alpha& other) const
{
	if (m_width != other.m_width || m_height != other.m_height)
		return false;
	for (int y = 0; y < m_height; ++y)
		if (std::memcmp(scanline(this, y), scanline(&other, y), m_width) != 0)
			return false;
	return true;
}

int image_alpha::compute_hash() const
{
	// Unsigned arithmetic lets the hash wrap around without undefined behaviour.
	uint32_t h = 5381;
	const auto fold_int = [&h](int value) {
		const uint32_t bits = static_cast<uint32_t>(value);
		// Folds the high byte first: 258 goes in as 0, 0, 1, 2.
		for (int shift = 24; shift >= 0; shift -= 8)
			h = (h * 33) ^ ((bits >> shift) & 0xFF);
	};
	// The size is hashed too, so that a 2 x 3 and a 3 x 2 image with the same bytes start from
	// different states.
	fold_int(m_width);
	fold_int(m_height);
	for (int y = 0; y < m_height; ++y)
	{
		// Only the first m_width bytes of a row count, as in operator==, so equal images hash
		// alike even when their pitches differ.
		const unsigned char* row = scanline(this, y);
		for (int x = m_width - 1; x >= 0; --x)
			h = (h * 33) ^ row[x];
	}
	return static_cast<int>(h);
}

image_rgb* create_rgb(int width, int height)
{
	// The pointer is not null even when the pixels could not be allocated; callers must check
	// m_data.
	return new image_rgb(width, height);
}

image_rgba* create_rgba(int width, int height)
{
	return new image_rgba(width, height);
}

image_alpha* create_alpha(int width, int height)
{
	return new image_alpha(width, height);
}

unsigned char* scanline(image_base* image, int y)
{
	return image->m_data + size_t(y) * size_t(image->m_pitch);
}

const unsigned char* scanline(const image_base* image, int y)
{
	return image->m_data + size_t(y) * size_t(image->m_pitch);
}

void make_next_miplevel(image_rgb* image)
{
	halve(image, 3, rgb_pitch);
}

void make_next_miplevel(image_rgba* image)
{
	halve(image, 4, [](int width) { return 4 * width; });
}

void write_tga(rt_file* out, image_rgba* image)
{
	write_u8(out, 0);  // identification length
	write_u8(out, 0);  // no colour map
	write_u8(out, 2);  // uncompressed true colour
	// This and the next two writes are the colour map's first entry, length and entry size, all
	// zero as there is no map.
	write_u16le(out, 0);
	write_u16le(out, 0);
	write_u8(out, 0);
	write_u16le(out, 0); // x origin
	write_u16le(out, 0); // y origin
	write_u16le(out, uint16_t(image->m_width));
	write_u16le(out, uint16_t(image->m_height));
	write_u8(out, 32);
	// Intended: wrong result: bytes as they lie in memory under descriptor 0 gave readers red for blue, upside down.
	// 8 alpha bits, first row at the top: the rows follow in memory order.
	write_u8(out, 0x28);
	for (int y = 0; y < image->m_height; ++y)
	{
		const unsigned char* row = scanline(image, y);
		for (int x = 0; x < image->m_width; ++x)
		{
			const unsigned char* p = row + 4 * x;
			// Red and blue change places: a pixel held as 10, 20, 30, 255 is written as 30, 20,
			// 10, 255.
			const unsigned char pixel[4] = {p[2], p[1], p[0], p[3]};
			out->write_bytes(pixel, 4);
		}
	}
}
} // namespace swf
