// A software image the online UI can draw into: its own pixel block or the caller's pixels.
#include "CKestraMutableImage.h"

#include <cstring>
#include <new>

namespace kestra
{

namespace
{
bool IsPixelSize(int bitsPerPixel)
{
	return bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 || bitsPerPixel == 32;
}
//! The largest side of a software image; the drawing interface keeps positions in 16 bits.
const int kMaxSide = 0x7FFF;
} // namespace

CKestraMutableImage::CKestraMutableImage(int width, int height, int bitsPerPixel)
{
	m_kind = kKind;
	if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !IsPixelSize(bitsPerPixel))
		return;
	const int rowLength = (width * bitsPerPixel + 7) / 8;
	const size_t bytes = static_cast<size_t>(rowLength) * height;
	m_pixels = new (std::nothrow) uint8_t[bytes];
	if (!m_pixels)
		return;
	std::memset(m_pixels, 0, bytes);
	m_ownsPixels = true;
	m_bitsPerPixel = static_cast<uint8_t>(bitsPerPixel);
	SetSize(width, height, rowLength);
}

CKestraMutableImage::CKestraMutableImage(int width, int height, int rowLength, int bitsPerPixel, void* pixels)
{
	m_kind = kKind;
	if (!pixels || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !IsPixelSize(bitsPerPixel) ||
	    rowLength < (width * bitsPerPixel + 7) / 8)
		return;
	m_pixels = static_cast<uint8_t*>(pixels);
	m_bitsPerPixel = static_cast<uint8_t>(bitsPerPixel);
	SetSize(width, height, rowLength);
}

CKestraMutableImage::~CKestraMutableImage()
{
	if (m_ownsPixels)
		delete[] m_pixels;
}

} // namespace kestra
