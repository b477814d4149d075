// Picture: an RGB picture drawn by code (rectangles, discs, block letters), saved as a TGA or JPEG file.
#include "Picture.h"

#include "fixtures/ImageFileWriter.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace
{
const int GLYPH_WIDTH = 5;
const int GLYPH_HEIGHT = 7;

struct Glyph
{
	char letter;
	// Each row string must hold at least GLYPH_WIDTH characters, blanks included, because `text`
	// indexes every column without checking the length.
	const char* rows[GLYPH_HEIGHT]; // '#' marks a dot
};

// Only the letters the demo pictures spell; add more as pictures need them.
const Glyph GLYPHS[] = {
	{'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
	{'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
	{'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
	{'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
	{'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
	{'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
	{'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
	{'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
};

// Null for a character not in the table, the blank among them; `text` relies on that to skip it.
const Glyph* glyphOf(char letter)
{
	for (const Glyph& glyph : GLYPHS)
		if (glyph.letter == letter)
			return &glyph;
	return nullptr;
}

// `steps` must not be zero. The uint8_t operands are promoted to int, so a falling channel works
// too: from 200 to 100 at step 1 of 3 gives 200 - 33 = 167, and the last step gives exactly `to`.
uint8_t blend(uint8_t from, uint8_t to, int step, int steps)
{
	return static_cast<uint8_t>(from + (to - from) * step / steps);
}
} // namespace

// A negative size counts as 0. The pixel count is taken from the clamped members, so they must
// stay declared before m_pixels.
Picture::Picture(int width, int height, Colour background)
	: m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_pixels(static_cast<size_t>(m_width) * m_height, background)
{
}

// Unlike `set`, this does no bounds check: the caller keeps x and y inside the picture.
Picture::Colour Picture::pixel(int x, int y) const
{
	return m_pixels[static_cast<size_t>(y) * m_width + x];
}

void Picture::set(int x, int y, Colour colour)
{
	if (x >= 0 && y >= 0 && x < m_width && y < m_height)
		m_pixels[static_cast<size_t>(y) * m_width + x] = colour;
}

void Picture::fillRect(int x, int y, int width, int height, Colour colour)
{
	// Clipping the loop bounds keeps off-picture parts from being walked: x = -3 with width 5
	// fills columns 0 and 1.
	for (int row = std::max(y, 0); row < std::min(y + height, m_height); ++row)
		for (int column = std::max(x, 0); column < std::min(x + width, m_width); ++column)
			set(column, row, colour);
}

void Picture::verticalGradient(Colour top, Colour bottom)
{
	// The last row lands exactly on `bottom`: 5 rows make 4 steps. The lower bound of 1 avoids
	// dividing by zero for a one-row picture, which gets `top`.
	const int steps = std::max(m_height - 1, 1);
	for (int y = 0; y < m_height; ++y)
		fillRect(0, y, m_width, 1, {blend(top.r, bottom.r, y, steps), blend(top.g, bottom.g, y, steps), blend(top.b, bottom.b, y, steps)});
}

void Picture::fillDisc(int centreX, int centreY, int radius, Colour colour)
{
	// Spans 2 * radius + 1 pixels each way, so radius 0 is a single pixel; `set` does the
	// clipping.
	for (int dy = -radius; dy <= radius; ++dy)
		for (int dx = -radius; dx <= radius; ++dx)
			if (dx * dx + dy * dy <= radius * radius)
				set(centreX + dx, centreY + dy, colour);
}

int Picture::textWidth(const std::string& letters, int scale)
{
	// The gap after the last letter is not counted: 4 letters at scale 2 take 4 * 6 * 2 - 2 = 46.
	return letters.empty() ? 0 : static_cast<int>(letters.size()) * (GLYPH_WIDTH + 1) * scale - scale;
}

void Picture::text(int x, int y, const std::string& letters, int scale, Colour colour)
{
	for (size_t i = 0; i < letters.size(); ++i)
	{
		const Glyph* glyph = glyphOf(letters[i]);
		const int left = x + static_cast<int>(i) * (GLYPH_WIDTH + 1) * scale;
		for (int row = 0; glyph && row < GLYPH_HEIGHT; ++row)
			for (int column = 0; column < GLYPH_WIDTH; ++column)
				if (glyph->rows[row][column] == '#')
					fillRect(left + column * scale, y + row * scale, scale, scale, colour);
	}
}

std::vector<uint8_t> Picture::tga() const
{
	fixtures::ImageFileWriter::Tga image;
	image.width = static_cast<uint16_t>(m_width);
	image.height = static_cast<uint16_t>(m_height);
	image.depth = 24;
	image.descriptor = 0; // origin at the bottom-left: the last row comes first
	image.data.reserve(m_pixels.size() * 3);
	for (int y = m_height - 1; y >= 0; --y)
	{
		for (int x = 0; x < m_width; ++x)
		{
			const Colour c = pixel(x, y);
			image.data.insert(image.data.end(), {c.b, c.g, c.r});
		}
	}
	return fixtures::ImageFileWriter::tga(image).take();
}

namespace
{
//! libjpeg reports a fatal error by calling this; it goes back to the encoder's caller instead of exiting.
struct JpegErrors
{
	// Must stay the first member: jumpBack casts libjpeg's pointer to it back to the whole struct.
	jpeg_error_mgr manager;
	std::jmp_buf back;
};

void jumpBack(j_common_ptr info)
{
	std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->back, 1);
}
} // namespace

std::vector<uint8_t> Picture::jpeg(int quality) const
{
	jpeg_compress_struct info;
	JpegErrors errors;
	info.err = jpeg_std_error(&errors.manager);
	// Set before jpeg_create_compress, which can itself report an error.
	errors.manager.error_exit = jumpBack;
	unsigned char* buffer = nullptr;
	unsigned long size = 0;
	std::vector<uint8_t> file;
	// An error returns here with 1, skipping the block, so `file` stays empty.
	if (setjmp(errors.back) == 0)
	{
		jpeg_create_compress(&info);
		jpeg_mem_dest(&info, &buffer, &size);
		info.image_width = static_cast<JDIMENSION>(m_width);
		info.image_height = static_cast<JDIMENSION>(m_height);
		// The colour space has to be known before jpeg_set_defaults, which chooses its defaults
		// from it.
		info.input_components = 3;
		info.in_color_space = JCS_RGB;
		jpeg_set_defaults(&info);
		jpeg_set_quality(&info, quality, TRUE);
		jpeg_start_compress(&info, TRUE);
		std::vector<uint8_t> row(static_cast<size_t>(m_width) * 3);
		// jpeg_write_scanlines advances next_scanline, which is what ends this loop.
		while (info.next_scanline < info.image_height)
		{
			for (int x = 0; x < m_width; ++x)
			{
				const Colour c = pixel(x, static_cast<int>(info.next_scanline));
				row[3 * x] = c.r, row[3 * x + 1] = c.g, row[3 * x + 2] = c.b;
			}
			JSAMPROW rows[1] = {row.data()};
			jpeg_write_scanlines(&info, rows, 1);
		}
		jpeg_finish_compress(&info);
		// Copied only after the finish call, which flushes the output and settles `buffer` and
		// `size`.
		file.assign(buffer, buffer + size);
	}
	jpeg_destroy_compress(&info);
	// jpeg_mem_dest leaves its allocated buffer to the caller; destroying the compressor does not
	// release it.
	std::free(buffer);
	return file;
}
