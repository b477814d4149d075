// Loads Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits per pixel, uncompressed or RLE8/RLE4, either row order.
#include "CImageLoaderBMP.h"

#include "CColorConverter.h"
#include "CImage.h"
#include "imageFileReading.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace zaz
{
namespace video
{
namespace
{
const u32 FileHeaderSize = 14;
const u32 HeaderSize = 54;
const u32 PaletteCapacity = 256;

enum EBMPCompression
{
	BMP_NONE = 0,
	BMP_RLE8 = 1,
	BMP_RLE4 = 2
};

struct SBMPHeader
{
	u16 id;
	u32 fileSize;
	u32 dataOffset;
	u32 headerSize;
	s32 width;
	s32 height;
	u16 bitsPerPixel;
	u32 compression;
	u32 colorsUsed;
};

SBMPHeader parseHeader(const u8* bytes)
{
	SBMPHeader h;
	h.id = readLE16(bytes);
	h.fileSize = readLE32(bytes + 2);
	h.dataOffset = readLE32(bytes + 10);
	h.headerSize = readLE32(bytes + 14);
	h.width = static_cast<s32>(readLE32(bytes + 18));
	h.height = static_cast<s32>(readLE32(bytes + 22));
	h.bitsPerPixel = readLE16(bytes + 28);
	h.compression = readLE32(bytes + 30);
	h.colorsUsed = readLE32(bytes + 46);
	return h;
}

//! Output of the run-length decoders: rows of rowBytes bytes, pixels addressed as 8 or 4-bit units.
class CRunLengthTarget
{
public:
	CRunLengthTarget(u8* data, u32 rowBytes, u32 rows, bool nibbles)
	    : m_data(data), m_rowBytes(rowBytes), m_rows(rows), m_nibbles(nibbles)
	{
	}

	bool full() const { return m_row >= m_rows; }
	void put(u8 value)
	{
		const u32 byte = m_nibbles ? m_column / 2 : m_column;
		if (!full() && byte < m_rowBytes)
		{
			u8& target = m_data[m_row * m_rowBytes + byte];
			if (!m_nibbles)
				target = value;
			else if (m_column % 2 == 0)
				target = static_cast<u8>((target & 0x0F) | (value << 4));
			else
				target = static_cast<u8>((target & 0xF0) | (value & 0x0F));
		}
		++m_column;
	}
	void nextLine()
	{
		++m_row;
		m_column = 0;
	}
	void move(u32 dx, u32 dy)
	{
		m_column += dx;
		m_row += dy;
	}

private:
	u8* m_data;
	u32 m_rowBytes;
	u32 m_rows;
	bool m_nibbles;
	u32 m_row = 0;
	u32 m_column = 0;
};

//! Decodes RLE8 or RLE4 codes; stops at the end of input, a full block or the end-of-bitmap code.
void decodeRunLength(const u8* in, u32 size, CRunLengthTarget& out, bool nibbles)
{
	u32 pos = 0;
	// A pixel value of a run or an absolute sequence; RLE4 alternates the byte's two nibbles.
	auto pixelOf = [nibbles](u8 byte, u32 i) -> u8 { return nibbles ? ((i % 2 == 0) ? byte >> 4 : byte & 0x0F) : byte; };
	while (pos + 1 < size && !out.full())
	{
		const u8 count = in[pos++];
		const u8 value = in[pos++];
		if (count > 0)
		{
			for (u32 i = 0; i < count; ++i)
				out.put(pixelOf(value, i));
			continue;
		}
		if (value == 0)
			out.nextLine();
		else if (value == 1)
			return;
		else if (value == 2)
		{
			if (pos + 1 >= size)
				return;
			out.move(in[pos], in[pos + 1]);
			pos += 2;
		}
		else
		{
			const u32 bytes = nibbles ? (value + 1u) / 2 : value;
			if (size - pos < bytes)
				return;
			for (u32 i = 0; i < value; ++i)
				out.put(pixelOf(in[pos + (nibbles ? i / 2 : i)], i));
			pos += bytes + (bytes & 1); // absolute runs end on an even byte count
		}
	}
}

//! The palette after the info header: colorsUsed entries (all the depth allows when 0), at most as many
//! as fit before the pixel data. Unused entries stay black, so every index a file holds has a colour.
bool readPalette(io::IReadFile* file, const SBMPHeader& header, s32* palette)
{
	memset(palette, 0, PaletteCapacity * sizeof(s32));
	if (header.bitsPerPixel > 8)
		return true;
	const u32 paletteStart = FileHeaderSize + header.headerSize;
	u32 count = header.colorsUsed ? header.colorsUsed : 1u << header.bitsPerPixel;
	const u32 room = header.dataOffset > paletteStart ? (header.dataOffset - paletteStart) / 4 : 0;
	count = count < room ? count : room;
	count = count < PaletteCapacity ? count : PaletteCapacity;
	u8 entries[PaletteCapacity * 4];
	if (!file->seek(paletteStart) || !readExactly(file, entries, count * 4))
		return false;
	for (u32 i = 0; i < count; ++i)
		palette[i] = static_cast<s32>(readLE32(entries + i * 4));
	return true;
}

bool isSupportedDepth(u16 bitsPerPixel)
{
	return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8 || bitsPerPixel == 16 ||
	       bitsPerPixel == 24 || bitsPerPixel == 32;
}

//! Converts the bottom-up (flip) or top-down rows into a new image of the depth's format.
CImage* convertRows(const SBMPHeader& header, const u8* data, const s32* palette, s32 width, s32 height, s32 pad,
                    bool flip)
{
	const core::dimension2d<s32> size(width, height);
	CImage* image = nullptr;
	switch (header.bitsPerPixel)
	{
	case 1:
	case 4:
	case 8:
	{
		image = new CImage(ECF_A1R5G5B5, size);
		u16* out = static_cast<u16*>(image->lock());
		if (header.bitsPerPixel == 1)
			CColorConverter::convert1BitTo16Bit(data, out, width, height, pad, flip);
		else if (header.bitsPerPixel == 4)
			CColorConverter::convert4BitTo16Bit(data, out, width, height, palette, pad, flip);
		else
			CColorConverter::convert8BitTo16Bit(data, out, width, height, palette, pad, flip);
		break;
	}
	case 16:
		image = new CImage(ECF_A1R5G5B5, size);
		CColorConverter::convert16BitTo16Bit(reinterpret_cast<const u16*>(data), static_cast<u16*>(image->lock()),
		                                     width, height, pad, flip);
		break;
	case 24:
		image = new CImage(ECF_R8G8B8, size);
		CColorConverter::convert24BitTo24Bit(data, static_cast<u8*>(image->lock()), width, height, pad, flip, true);
		break;
	default:
		image = new CImage(ECF_A8R8G8B8, size);
		CColorConverter::convert32BitTo32Bit(reinterpret_cast<const s32*>(data), static_cast<s32*>(image->lock()),
		                                     width, height, pad / 4, flip);
		break;
	}
	image->unlock();
	return image;
}
} // namespace

bool CImageLoaderBMP::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && (strstr(fileName, ".bmp") || strstr(fileName, ".BMP"));
}

bool CImageLoaderBMP::isALoadableFileFormat(io::IReadFile* file) const
{
	u8 id[2];
	return file && readExactly(file, id, 2) && readLE16(id) == 0x4D42;
}

IImage* CImageLoaderBMP::loadImage(io::IReadFile* file) const
{
	u8 headerBytes[HeaderSize];
	if (!file || !readExactly(file, headerBytes, HeaderSize))
		return nullptr;
	const SBMPHeader header = parseHeader(headerBytes);
	if (header.id != 0x4D42)
		return nullptr;
	if (header.compression > BMP_RLE4)
	{
		os::Printer::log("Compression mode not supported.", ELL_ERROR);
		return nullptr;
	}
	// Negative heights mark top-down files; run-length coded files are always bottom-up.
	// Intended: unsafe input: the most negative height has no positive counterpart: it becomes 0, refused as unreasonable.
	const bool topDown = header.height < 0 && header.compression == BMP_NONE;
	const s32 width = header.width;
	const s32 height = !topDown ? header.height : header.height == INT32_MIN ? 0 : -header.height;
	// Intended: unsafe input: a hostile header's size made the loader allocate far more than its data could ever fill.
	if (header.headerSize < 40 || !isSupportedDepth(header.bitsPerPixel) ||
	    (header.compression == BMP_RLE8 && header.bitsPerPixel != 8) ||
	    (header.compression == BMP_RLE4 && header.bitsPerPixel != 4) || !CImage::isReasonableSize(width, height))
	{
		logImageError("Unsupported BMP image layout", file);
		return nullptr;
	}

	s32 palette[PaletteCapacity];
	if (!readPalette(file, header, palette))
	{
		logImageError("Could not read BMP palette", file);
		return nullptr;
	}

	const u32 rowBytes = (static_cast<u32>(width) * header.bitsPerPixel + 7) / 8;
	const u32 pad = (4 - rowBytes % 4) % 4;
	const u32 blockSize = (rowBytes + pad) * static_cast<u32>(height);
	// Run-length codes of two bytes give at most 255 pixels of a byte each (510 of a nibble).
	const u32 expansion = header.compression == BMP_NONE ? 1 : 256;
	if (!file->seek(header.dataOffset) || !fitsInData(blockSize, bytesLeft(file), expansion))
	{
		logImageError("Could not read BMP image data", file);
		return nullptr;
	}
	std::unique_ptr<u8[]> pixels(new u8[blockSize]());
	if (header.compression == BMP_NONE)
	{
		if (!readExactly(file, pixels.get(), blockSize))
		{
			logImageError("Could not read BMP image data", file);
			return nullptr;
		}
	}
	else
	{
		u32 packedSize = 0;
		std::unique_ptr<u8[]> packed = readRestOfFile(file, packedSize);
		if (!packed)
		{
			logImageError("Could not read BMP image data", file);
			return nullptr;
		}
		CRunLengthTarget target(pixels.get(), rowBytes + pad, static_cast<u32>(height), header.compression == BMP_RLE4);
		decodeRunLength(packed.get(), packedSize, target, header.compression == BMP_RLE4);
	}
	return convertRows(header, pixels.get(), palette, width, height, static_cast<s32>(pad), !topDown);
}

IImageLoader* createImageLoaderBMP() { return new CImageLoaderBMP(); }
} // namespace video
} // namespace zaz
