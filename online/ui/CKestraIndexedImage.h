// A software image of 8-bit colour indices with its RGB565 palettes, read from a texture record.
#ifndef KESTRA_C_KESTRA_INDEXED_IMAGE_H
#define KESTRA_C_KESTRA_INDEXED_IMAGE_H

#include "CKestraImage.h"

#include <cstdint>
#include <vector>

namespace kestra
{

class CKestraStream;

//! Record, little-endian: 4 bytes not read, width u16, height u16, palette count u16, 2 bytes not read,
//! then palette count x 256 RGB565 entries and width x height index bytes (rows from the top).
//! GetPalette() is palette 0.
class CKestraIndexedImage : public CKestraImage
{
public:
	static constexpr int kKind = 0;
	static constexpr int kPaletteEntries = 256;

	//! Reads the record at the stream's position; a record shorter than its palettes and pixels, or
	//! without a palette, gives an image of 0 x 0.
	explicit CKestraIndexedImage(CKestraStream& stream);
	CKestraIndexedImage(const CKestraIndexedImage&) = delete;
	CKestraIndexedImage& operator=(const CKestraIndexedImage&) = delete;

	//! Reads a second record of the same size whose index bytes become the mask; false (and no mask) when
	//! the record is short or of another size.
	bool LoadMaskBitmap(CKestraStream& stream);
	//! One byte a pixel, or null without a mask.
	const uint8_t* GetMask() const { return m_mask.empty() ? nullptr : m_mask.data(); }

	//! Palette 0's entry index becomes the 24-bit colour 0xRRGGBB as RGB565; indices outside 0 to 255 are
	//! ignored.
	void SetPaletteColor(uint32_t rgb, int index);
	//! Copies count entries into palette 0 from index on; entries that would fall past it are dropped.
	void MergePal(int index, const uint16_t* entries, int count);
	uint16_t GetPaletteEntry(int palette, int index) const;

private:
	bool Read(CKestraStream& stream);

	std::vector<uint16_t> m_palettes;
	std::vector<uint8_t> m_indices;
	std::vector<uint8_t> m_mask;
};

} // namespace kestra

#endif
