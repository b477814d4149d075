// Image readers over a JPEG decoder: whole files, SWF JPEG2 with shared tables and JPEG3 with alpha filled opaque.
#include "base/image.h"

#include "base/jpeg_input.h"
#include "base/rt_file.h"

#include <memory>
#include <vector>

namespace swf
{
namespace
{
void read_rows(jpeg::input* decoder, image_rgb* image)
{
	// The image must have the decoder's width, since each call writes 3 bytes per decoded pixel;
	// the row padding is left untouched.
	for (int y = 0; y < image->m_height; ++y)
		decoder->read_scanline(scanline(image, y));
}
} // namespace

image_rgb* read_jpeg(rt_file* in)
{
	// This decoder comes back with its image already started, so the size can be read at once and
	// start_image is not called here.
	std::unique_ptr<jpeg::input> decoder(jpeg::input::create(in));
	if (!decoder)
		return nullptr;
	std::unique_ptr<image_rgb> image(create_rgb(decoder->get_width(), decoder->get_height()));
	if (image->m_data == nullptr)
		return nullptr;
	read_rows(decoder.get(), image.get());
	return image.release();
}

image_rgb* read_jpeg(const char* file_name)
{
	rt_file in(file_name, "rb");
	if (in.get_error() != RT_FILE_NO_ERROR)
		return nullptr;
	// The decoder lives only inside this call, so it is gone before the local file it reads from.
	return read_jpeg(&in);
}

image_rgb* read_swf_jpeg2_with_tables(jpeg::input* decoder)
{
	// The size is known only once the image has started, so this must come before the allocation.
	if (!decoder->start_image())
		return nullptr;
	std::unique_ptr<image_rgb> image(create_rgb(decoder->get_width(), decoder->get_height()));
	if (image->m_data == nullptr)
	{
		// No row was read, so this abandons the image but keeps the tables for the next one the
		// caller decodes.
		decoder->finish_image();
		return nullptr;
	}
	read_rows(decoder, image.get());
	decoder->finish_image();
	return image.release();
}

image_rgb* read_swf_jpeg2(rt_file* in)
{
	std::unique_ptr<jpeg::input> decoder(jpeg::input::create_swf_jpeg2_header_only(in));
	if (!decoder)
		return nullptr;
	return read_swf_jpeg2_with_tables(decoder.get());
}

image_rgba* read_swf_jpeg3(rt_file* in)
{
	std::unique_ptr<jpeg::input> decoder(jpeg::input::create_swf_jpeg2_header_only(in));
	if (!decoder || !decoder->start_image())
		return nullptr;
	image_rgba* image = create_rgba(decoder->get_width(), decoder->get_height());
	if (image->m_data == nullptr)
	{
		delete image;
		decoder->finish_image();
		return nullptr;
	}
	// The decoder delivers 3 bytes per pixel and the image holds 4, so each row passes through
	// this scratch row and is spread out.
	std::vector<unsigned char> row(size_t(image->m_width) * 3);
	for (int y = 0; y < image->m_height; ++y)
	{
		decoder->read_scanline(row.data());
		unsigned char* out = scanline(image, y);
		for (int x = 0; x < image->m_width; ++x)
		{
			out[4 * x + 0] = row[3 * x + 0];
			out[4 * x + 1] = row[3 * x + 1];
			out[4 * x + 2] = row[3 * x + 2];
			out[4 * x + 3] = 255;
		}
	}
	decoder->finish_image();
	return image;
}
} // namespace swf
