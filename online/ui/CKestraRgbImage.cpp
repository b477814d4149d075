// A software image of 16- or 32-bit pixels read from a texture record.
#include "CKestraRgbImage.h"

#include "CKestraStream.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cstdio>

namespace kestra
{

namespace
{
const int kHeaderBytes = 12;

//! Bits per pixel of a pixel type, 0 for a type the image does not read.
int BitsOfType(int type)
{
	switch (type)
	{
	case GL_UNSIGNED_SHORT_5_6_5:
	case GL_UNSIGNED_SHORT_4_4_4_4: return 16;
	case GL_BYTE:
	case GL_UNSIGNED_BYTE: return 32;
	default: return 0;
	}
}
} // namespace

CKestraRgbImage::CKestraRgbImage(CKestraStream& stream)
{
	m_kind = kKind;
	if (!Read(stream))
	{
		std::fprintf(stderr, "kestra: RGB image record is of another kind or shorter than its pixels\n");
		m_data.clear();
		m_pixels = nullptr;
		m_bitsPerPixel = 0;
		SetSize(0, 0, 0);
	}
}

bool CKestraRgbImage::Read(CKestraStream& stream)
{
	if (stream.GetLength() - stream.GetPosition() < kHeaderBytes)
		return false;
	const int format = stream.ReadUShortLE();
	const int type = stream.ReadUShortLE();
	const int width = stream.ReadUShortLE();
	const int height = stream.ReadUShortLE();
	stream.Skip(4);
	const int bits = BitsOfType(type);
	if ((format != GL_RGB && format != GL_RGBA) || bits == 0)
		return false;
	m_hasAlpha = format == GL_RGBA;
	m_bitsPerPixel = static_cast<uint8_t>(bits);
	const int rowLength = width * bits / 8;
	const int64_t bytes = static_cast<int64_t>(rowLength) * height;
	if (bytes > stream.GetLength() - stream.GetPosition())
		return false;
	m_data.resize(static_cast<size_t>(bytes));
	if (bytes > 0 && stream.Read(m_data.data(), static_cast<int>(bytes)) != bytes)
		return false;
	m_pixels = m_data.empty() ? nullptr : m_data.data();
	SetSize(width, height, rowLength);
	// Byte and 4444 records keep their rows from the bottom, as OpenGL uploads them; software images start at
	// the top. 565 records are kept as they come.
	if (bits == 32 || type == GL_UNSIGNED_SHORT_4_4_4_4)
		FlipRows();
	if (bits == 32)
		SwapRedAndBlue();
	return true;
}

void CKestraRgbImage::FlipRows()
{
	const size_t row = GetRowLength();
	for (int top = 0, bottom = GetHeight() - 1; top < bottom; ++top, --bottom)
		std::swap_ranges(m_data.begin() + top * row, m_data.begin() + (top + 1) * row, m_data.begin() + bottom * row);
}

void CKestraRgbImage::SwapRedAndBlue()
{
	for (size_t i = 0; i + 3 < m_data.size(); i += 4)
		std::swap(m_data[i], m_data[i + 2]);
}

} // namespace kestra
