// The base of the online UI's images: kind, pixel size, dimensions and the size code.
#ifndef KESTRA_C_KESTRA_IMAGE_H
#define KESTRA_C_KESTRA_IMAGE_H

#include <cstdint>

namespace kestra
{

class CKestraImage
{
public:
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
};

} // namespace kestra

#endif
