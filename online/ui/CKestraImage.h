// The base of the online UI's images: kind, pixel size, dimensions, the size code and a software image's pixels.
#ifndef KESTRA_C_KESTRA_IMAGE_H
#define KESTRA_C_KESTRA_IMAGE_H

#include <cstdint>

namespace kestra
{

class CKestraImage
{
public:
	//! Attribute bit of an image whose transparent colour is set.
	static const uint8_t kHasTransparentColor = 4;
	//! The size code of dimensions that are not both powers of two (or too large for four bits each).
	static const uint8_t kNoSizeCode = 255;

	virtual ~CKestraImage() {}

	//! For an image from a texture record, the record's format word.
	int GetKind() const { return m_kind; }
	int GetBitsPerPixel() const { return m_bitsPerPixel; }
	int GetWidth() const { return m_width; }
	int GetHeight() const { return m_height; }
	int GetRowLength() const { return m_rowLength; }
	//! Low 4 bits log2 of the row length in bytes, high 4 bits log2 of the height; kNoSizeCode otherwise.
	uint8_t GetSizeCode() const { return m_sizeCode; }
	int GetTransparentColor() const { return m_transparentColor; }
	void SetTransparentColor(int color) { m_transparentColor = color; }
	int GetAttributes() const { return m_attributes; }

	//! The pixels of a software image, rows GetRowLength() bytes apart from the top; null for a texture.
	uint8_t* GetPixels() const { return m_pixels; }
	//! The colours a software image's 8-bit pixels index, in the format of the buffer they are drawn into
	//! (16-bit for 12- and 16-bit buffers, 32-bit for 24-bit ones); null when it has none. Not owned.
	const void* GetPalette() const { return m_palette; }
	//! The number of colours in the palette.
	int GetPaletteSize() const { return m_paletteSize; }
	void SetPalette(const void* palette, int colors)
	{
		m_palette = palette;
		m_paletteSize = palette ? colors : 0;
	}

	//! Stores the dimensions and computes the size code.
	void SetSize(int width, int height, int rowLength);

protected:
	int m_kind = 0;
	uint8_t m_bitsPerPixel = 0;
	uint8_t m_attributes = 0;
	uint8_t m_sizeCode = kNoSizeCode;
	int m_transparentColor = -1;
	uint16_t m_width = 0;
	uint16_t m_height = 0;
	uint32_t m_rowLength = 0;
	uint8_t* m_pixels = nullptr;
	const void* m_palette = nullptr;
	int m_paletteSize = 0;
};

} // namespace kestra

#endif
