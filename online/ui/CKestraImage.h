// The base of the online UI's images: kind, pixel size, dimensions, the size code and a software image's pixels.
#ifndef KESTRA_C_KESTRA_IMAGE_H
#define KESTRA_C_KESTRA_IMAGE_H

#include <cstdint>

namespace kestra
{

class CKestraStream;

class CKestraImage
{
public:
	//! What GetImageType tells of a texture record.
	enum EImageType
	{
		IMAGE_TYPE_INDEXED = 0,
		IMAGE_TYPE_RGB = 1,
		IMAGE_TYPE_OTHER = 4
	};

	//! A new software image of the texture record at the stream's position: an indexed image for
	//! GL_PALETTE8_R5_G6_B5_OES, an RGB image for GL_RGB and GL_RGBA; null for any other format or a record
	//! the image cannot read. The caller owns it.
	static CKestraImage* CreateImage(CKestraStream& stream);
	//! The same from the named resource (packs first, then the plain file).
	static CKestraImage* CreateImage(const char* name);
	//! Peeks at the record's header, leaving the stream where it was: IMAGE_TYPE_RGB for GL_RGB with
	//! GL_UNSIGNED_SHORT_5_6_5 and for GL_RGBA with GL_UNSIGNED_SHORT_4_4_4_4 or a byte type,
	//! IMAGE_TYPE_INDEXED for GL_PALETTE8_R5_G6_B5_OES, IMAGE_TYPE_OTHER otherwise.
	static int GetImageType(CKestraStream& stream);

	//! Attribute bit of an image whose transparent colour is set.
	static constexpr uint8_t kHasTransparentColor = 4;
	//! The size code of dimensions that are not both powers of two (or too large for four bits each).
	static constexpr uint8_t kNoSizeCode = 255;

	virtual ~CKestraImage() {}

	//! For an image from a texture record, the record's format word.
	int GetKind() const { return m_kind; }
	int GetBitsPerPixel() const { return m_bitsPerPixel; }
	int GetWidth() const { return m_width; }
	int GetHeight() const { return m_height; }
	int GetRowLength() const { return m_rowLength; }
	//! Low 4 bits log2 of the row length in bytes, high 4 bits log2 of the height; kNoSizeCode otherwise.
	uint8_t GetSizeCode() const { return m_sizeCode; }
	bool HasAlpha() const { return m_hasAlpha; }
	//! The colour drawn as transparent, -1 for none.
	int GetTransparentColor() const { return m_transparentColor; }
	//! Also sets or clears the attribute bit kHasTransparentColor.
	void SetTransparentColor(int color);
	int GetAttributes() const { return m_attributes; }
	//! The number of 256-entry palettes of an indexed image; 0 for other images.
	int GetPaletteCount() const { return m_paletteCount; }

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
	bool m_hasAlpha = false;
	uint8_t m_bitsPerPixel = 0;
	uint8_t m_attributes = 0;
	uint8_t m_sizeCode = kNoSizeCode;
	int m_transparentColor = -1;
	uint16_t m_width = 0;
	uint16_t m_height = 0;
	uint32_t m_rowLength = 0;
	uint16_t m_paletteCount = 0;
	uint8_t* m_pixels = nullptr;
	const void* m_palette = nullptr;
	int m_paletteSize = 0;
};

} // namespace kestra

#endif
