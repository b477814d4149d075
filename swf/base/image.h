// The player's in-memory images: 24-bit colour, 32-bit colour with alpha and 8-bit alpha, with mip halving and a TGA writer.
#ifndef SWF_BASE_IMAGE_H
#define SWF_BASE_IMAGE_H

#include <cstdint>

namespace swf
{
class rt_file;
namespace jpeg
{
class input;
}

//! Rows top to bottom, pixels left to right; the image owns its bytes. An image whose pixel bytes would
//! not fit the 32-bit size of the formats (or with a negative size) is made empty: 0 x 0, no data.
class image_base
{
public:
	enum id_image
	{
		NONE = 0,
		RGB = 1,
		RGBA = 2,
		ALPHA = 3
	};

	//! Takes ownership of data, which was allocated with new[].
	image_base(unsigned char* data, int width, int height, int pitch, id_image type);
	image_base(const image_base&) = delete;
	image_base& operator=(const image_base&) = delete;
	virtual ~image_base();

	//! Most bytes one image may hold (4096 x 4096 RGBA): a movie's size fields claim up to 16 GB.
	static const int64_t k_max_bytes = int64_t(64) << 20;

	id_image m_type;
	unsigned char* m_data;
	int m_width;
	int m_height;
	int m_pitch; // bytes from one row to the next

protected:
	//! Allocates pitch x height bytes for the derived kinds, or nothing (and an empty image) when that is past
	//! k_max_bytes or the allocator refuses.
	image_base(int width, int height, int bytes_per_pixel, int pitch_alignment, id_image type);
};

//! Red, green, blue; rows padded to a multiple of 4 bytes.
class image_rgb : public image_base
{
public:
	image_rgb(int width, int height);
};

//! Red, green, blue, alpha.
class image_rgba : public image_base
{
public:
	image_rgba(int width, int height);
	void set_pixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
};

//! One alpha byte per pixel.
class image_alpha : public image_base
{
public:
	image_alpha(int width, int height);
	void set_pixel(int x, int y, uint8_t a);
	//! Same size and the same first width bytes of every row; the pitch may differ.
	bool operator==(const image_alpha& other) const;
	int compute_hash() const;
};

// Made with new; the caller owns them.
image_rgb* create_rgb(int width, int height);
image_rgba* create_rgba(int width, int height);
image_alpha* create_alpha(int width, int height);

//! Address of row y; no bounds check.
unsigned char* scanline(image_base* image, int y);
const unsigned char* scanline(const image_base* image, int y);

//! Halves the image in place with a 2 x 2 box filter; an odd dimension leaves the pixels unfiltered.
void make_next_miplevel(image_rgb* image);
void make_next_miplevel(image_rgba* image);

//! Writes an uncompressed 32-bit TGA: the 18-byte header, then the rows top to bottom as TGA stores colour
//! (blue, green, red, alpha), the header marking the top-left origin and 8 alpha bits.
void write_tga(rt_file* out, image_rgba* image);
// JPEG readers; each returns a new image (the caller's) or null when no decoder is had.
image_rgb* read_jpeg(rt_file* in);
image_rgb* read_jpeg(const char* file_name);
//! Decodes with a decoder whose tables were read before; the decoder stays the caller's.
image_rgb* read_swf_jpeg2_with_tables(jpeg::input* decoder);
image_rgb* read_swf_jpeg2(rt_file* in);
//! The colour of a JPEG3 bitmap, every alpha at 255.
image_rgba* read_swf_jpeg3(rt_file* in);
} // namespace swf

#endif
