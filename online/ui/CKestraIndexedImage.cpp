// A software image of 8-bit colour indices with its RGB565 palettes, read from a texture record.
#include "CKestraIndexedImage.h"

#include "CKestraStream.h"

#include <algorithm>
#include <cstdio>

namespace kestra
{

namespace
{
// Four skipped bytes, three 16-bit words and two more skipped bytes: 4 + 6 + 2.
const int kHeaderBytes = 12;

struct RecordHeader
{
	int width, height, paletteCount;
};

//! The header at the stream's position; false when the stream is too short for the header and its data.
bool ReadHeader(CKestraStream& stream, RecordHeader& header)
{
	if (stream.GetLength() - stream.GetPosition() < kHeaderBytes)
		return false;
	stream.Skip(4);
	header.width = stream.ReadUShortLE();
	header.height = stream.ReadUShortLE();
	header.paletteCount = stream.ReadUShortLE();
	stream.Skip(2);
	// Summed in 64 bits because 65535 x 65535 pixels alone would overflow an int. Passing this
	// check also means the pixel count fits the int casts made by the callers.
	const int64_t dataBytes = static_cast<int64_t>(header.paletteCount) * CKestraIndexedImage::kPaletteEntries * 2 +
	                          static_cast<int64_t>(header.width) * header.height;
	return dataBytes <= stream.GetLength() - stream.GetPosition();
}
} // namespace

CKestraIndexedImage::CKestraIndexedImage(CKestraStream& stream)
{
	m_kind = kKind;
	m_bitsPerPixel = 8;
	if (!Read(stream))
	{
		std::fprintf(stderr, "kestra: indexed image record is shorter than its palettes and pixels\n");
		m_palettes.clear();
		m_indices.clear();
		m_paletteCount = 0;
		// A constructor cannot return failure, so zero width is the signal: CreateImage deletes
		// such an image and returns null.
		SetSize(0, 0, 0);
	}
}

bool CKestraIndexedImage::Read(CKestraStream& stream)
{
	RecordHeader header;
	if (!ReadHeader(stream, header) || header.paletteCount == 0)
		return false;
	m_paletteCount = static_cast<uint16_t>(header.paletteCount);
	m_palettes.resize(static_cast<size_t>(m_paletteCount) * kPaletteEntries);
	for (uint16_t& entry : m_palettes)
		entry = static_cast<uint16_t>(stream.ReadUShortLE());
	m_indices.resize(static_cast<size_t>(header.width) * header.height);
	if (!m_indices.empty() && stream.Read(m_indices.data(), static_cast<int>(m_indices.size())) != static_cast<int>(m_indices.size()))
		return false;
	// The base class gets its pointers only once both reads have succeeded, so a failed record
	// leaves them null. They point into the vectors, which must not be resized afterwards.
	m_pixels = m_indices.empty() ? nullptr : m_indices.data();
	SetPalette(m_palettes.data(), static_cast<int>(m_palettes.size()));
	// Rows are packed without padding, so the row length equals the width.
	SetSize(header.width, header.height, header.width);
	return true;
}

bool CKestraIndexedImage::LoadMaskBitmap(CKestraStream& stream)
{
	RecordHeader header;
	if (!ReadHeader(stream, header) || header.width != GetWidth() || header.height != GetHeight())
		return false;
	// The second record's palettes are passed over; only its index bytes are wanted.
	stream.Skip(header.paletteCount * kPaletteEntries * 2);
	std::vector<uint8_t> mask(static_cast<size_t>(header.width) * header.height);
	if (!mask.empty() && stream.Read(mask.data(), static_cast<int>(mask.size())) != static_cast<int>(mask.size()))
		return false;
	// Swapped in only after a complete read, so a partly filled mask is never kept.
	m_mask.swap(mask);
	return true;
}

void CKestraIndexedImage::SetPaletteColor(uint32_t rgb, int index)
{
	if (index < 0 || index >= kPaletteEntries || m_palettes.empty())
		return;
	const uint32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
	// Keeps the top 5, 6 and 5 bits: 0xFF8040 gives 31, 32 and 8, packed as 0xFC08.
	m_palettes[static_cast<size_t>(index)] = static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

void CKestraIndexedImage::MergePal(int index, const uint16_t* entries, int count)
{
	if (!entries || m_palettes.empty() || index < 0 || index >= kPaletteEntries)
		return;
	// With index 250 and count 10, only 6 entries are copied; a negative count copies none.
	count = std::min(count, kPaletteEntries - index);
	for (int i = 0; i < count; ++i)
		m_palettes[static_cast<size_t>(index + i)] = entries[i];
}

uint16_t CKestraIndexedImage::GetPaletteEntry(int palette, int index) const
{
	// After a failed read the palette count is 0, so every request returns 0 without touching the
	// empty vector.
	if (palette < 0 || palette >= m_paletteCount || index < 0 || index >= kPaletteEntries)
		return 0;
	// Palettes lie end to end: palette 2, index 5 is element 517.
	return m_palettes[static_cast<size_t>(palette) * kPaletteEntries + index];
}

} // namespace kestra
