// The JPEG decoder on libjpeg, reading through the player's files.
#include "base/jpeg_input.h"

#include "base/log.h"
#include "base/rt_file.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace swf
{
namespace jpeg
{
namespace
{
const int k_buffer_bytes = 4096;
// Intended: unsafe input: larger images are refused before any row is decoded, as a short stream can announce any size.
const unsigned long k_max_pixels = 16ul * 1024 * 1024;
const JOCTET k_end_of_image[2] = {0xFF, JPEG_EOI};

//! libjpeg's error exit jumps back here instead of ending the process.
struct error_manager
{
	jpeg_error_mgr pub;
	jmp_buf jump;
};

void error_exit(j_common_ptr info)
{
	char text[JMSG_LENGTH_MAX];
	info->err->format_message(info, text);
	log_error("error: jpeg: %s\n", text);
	std::longjmp(reinterpret_cast<error_manager*>(info->err)->jump, 1);
}

//! Warnings (a stream that ends early, for one) are logged; the image is still delivered.
void log_message(j_common_ptr info)
{
	char text[JMSG_LENGTH_MAX];
	info->err->format_message(info, text);
	log_msg("warning: jpeg: %s\n", text);
}

//! Bytes from an rt_file; at its end an end-of-image marker.
// Intended: unsafe input: a cut stream ends its image instead of waiting for bytes that never come.
struct file_source
{
	jpeg_source_mgr pub;
	rt_file* file = nullptr;
	JOCTET buffer[k_buffer_bytes];
};

void init_source(j_decompress_ptr) {}

boolean fill_input_buffer(j_decompress_ptr info)
{
	file_source* source = reinterpret_cast<file_source*>(info->src);
	const int got = source->file ? source->file->read_bytes(source->buffer, k_buffer_bytes) : 0;
	if (got <= 0)
	{
		source->pub.next_input_byte = k_end_of_image;
		source->pub.bytes_in_buffer = 2;
		return TRUE;
	}
	source->pub.next_input_byte = source->buffer;
	source->pub.bytes_in_buffer = size_t(got);
	return TRUE;
}

void skip_input_data(j_decompress_ptr info, long count)
{
	file_source* source = reinterpret_cast<file_source*>(info->src);
	while (count > 0)
	{
		if (source->pub.bytes_in_buffer == 0)
			fill_input_buffer(info);
		const long here = count < long(source->pub.bytes_in_buffer) ? count : long(source->pub.bytes_in_buffer);
		source->pub.next_input_byte += here;
		source->pub.bytes_in_buffer -= size_t(here);
		count -= here;
	}
}

void term_source(j_decompress_ptr) {}

class libjpeg_input : public input
{
public:
	explicit libjpeg_input(rt_file* in)
	{
		m_info.err = jpeg_std_error(&m_errors.pub);
		m_errors.pub.error_exit = error_exit;
		m_errors.pub.output_message = log_message;
		jpeg_create_decompress(&m_info);
		m_source.pub.init_source = init_source;
		m_source.pub.fill_input_buffer = fill_input_buffer;
		m_source.pub.skip_input_data = skip_input_data;
		m_source.pub.resync_to_restart = jpeg_resync_to_restart;
		m_source.pub.term_source = term_source;
		m_source.pub.bytes_in_buffer = 0;
		m_source.pub.next_input_byte = nullptr;
		m_source.file = in;
		m_info.src = &m_source.pub;
	}
	~libjpeg_input() override { jpeg_destroy_decompress(&m_info); }

	//! Reads tables, and an image header when one comes with them; false when the stream is unreadable.
	bool read_tables()
	{
		if (setjmp(m_errors.jump))
			return false;
		m_image_header_read = jpeg_read_header(&m_info, FALSE) == JPEG_HEADER_OK;
		return true;
	}

	void set_input(rt_file* in) override
	{
		discard_partial_buffer();
		m_source.file = in;
	}
	void discard_partial_buffer() override
	{
		m_source.pub.bytes_in_buffer = 0;
		m_source.pub.next_input_byte = nullptr;
	}

	bool start_image() override
	{
		m_failed = false;
		m_started = false;
		if (setjmp(m_errors.jump))
		{
			jpeg_abort_decompress(&m_info);
			m_image_header_read = false;
			return false;
		}
		if (!m_image_header_read && jpeg_read_header(&m_info, TRUE) != JPEG_HEADER_OK)
			return false;
		m_image_header_read = false;
		if (static_cast<unsigned long>(m_info.image_width) * m_info.image_height > k_max_pixels)
		{
			log_error("error: jpeg image of %u x %u pixels is too large\n", m_info.image_width, m_info.image_height);
			jpeg_abort_decompress(&m_info);
			return false;
		}
		m_info.out_color_space = JCS_RGB;
		jpeg_start_decompress(&m_info);
		m_started = true;
		return m_info.output_components == 3;
	}

	void finish_image() override
	{
		if (!m_started)
			return;
		m_started = false;
		if (setjmp(m_errors.jump) || m_failed)
		{
			jpeg_abort_decompress(&m_info);
			return;
		}
		// An image not read to its last row cannot be finished: it is abandoned, its tables kept.
		if (m_info.output_scanline < m_info.output_height)
			jpeg_abort_decompress(&m_info);
		else
			jpeg_finish_decompress(&m_info);
	}

	int get_height() const override { return int(m_info.output_height); }
	int get_width() const override { return int(m_info.output_width); }

	void read_scanline(unsigned char* row) override
	{
		const size_t bytes = size_t(m_info.output_width) * 3;
		if (!m_started || m_failed || m_info.output_scanline >= m_info.output_height)
		{
			std::memset(row, 0, bytes);
			return;
		}
		if (setjmp(m_errors.jump))
		{
			m_failed = true;
			std::memset(row, 0, bytes);
			return;
		}
		JSAMPROW rows[1] = {row};
		if (jpeg_read_scanlines(&m_info, rows, 1) != 1)
			std::memset(row, 0, bytes);
	}

private:
	jpeg_decompress_struct m_info;
	error_manager m_errors;
	file_source m_source;
	bool m_image_header_read = false;
	bool m_started = false;
	bool m_failed = false;
};
} // namespace

input* input::create(rt_file* in)
{
	if (in == nullptr)
		return nullptr;
	libjpeg_input* decoder = new libjpeg_input(in);
	if (!decoder->read_tables() || !decoder->start_image())
	{
		delete decoder;
		return nullptr;
	}
	return decoder;
}

input* input::create_swf_jpeg2_header_only(rt_file* in)
{
	if (in == nullptr)
		return nullptr;
	libjpeg_input* decoder = new libjpeg_input(in);
	if (!decoder->read_tables())
	{
		delete decoder;
		return nullptr;
	}
	return decoder;
}
} // namespace jpeg
} // namespace swf
