// Loads run-length coded PCX files: 8-bit palette images and 24-bit colour in one or three planes.
#include "CImageLoaderPCX.h"

#include "CColorConverter.h"
#include "CImage.h"
#include "imageFileReading.h"

#include <cstring>
#include <memory>

namespace zaz
{
namespace video
{
namespace
{
const u32 HeaderSize = 128;
const u32 PaletteBytes = 768;

struct SPCXHeader
{
	u8 manufacturer;
	u8 encoding;
	u8 bitsPerPixel;
	u16 xMin, yMin, xMax, yMax;
	u8 planes;
	u16 bytesPerLine;
};

SPCXHeader parseHeader(const u8* bytes)
{
	SPCXHeader h;
	h.manufacturer = bytes[0];
	h.encoding = bytes[2];
	h.bitsPerPixel = bytes[3];
	h.xMin = readLE16(bytes + 4);
	h.yMin = readLE16(bytes + 6);
	h.xMax = readLE16(bytes + 8);
	h.yMax = readLE16(bytes + 10);
	h.planes = bytes[65];
	h.bytesPerLine = readLE16(bytes + 66);
	return h;
}

//! Expands the run-length bytes into out until it holds size bytes; false when the input ends first.
bool decodeRunLength(const u8* in, u32 inSize, u8* out, u64 size)
{
	u32 read = 0;
	u64 written = 0;
	while (written < size)
	{
		if (read >= inSize)
			return false;
		const u8 byte = in[read++];
		if (byte < 0xC0)
		{
			out[written++] = byte;
			continue;
		}
		if (read >= inSize)
			return false;
		const u32 count = byte & 0x3Fu;
		const u64 run = count < size - written ? count : size - written;
		memset(out + written, in[read++], run);
		written += run;
	}
	return true;
}

//! The 256-entry palette in the last 768 bytes, as A8R8G8B8 words; the file position is kept.
bool readPalette(io::IReadFile* file, s32* palette)
{
	const long position = file->getPos();
	u8 bytes[PaletteBytes];
	if (file->getSize() < static_cast<long>(HeaderSize + PaletteBytes) || !file->seek(file->getSize() - PaletteBytes) ||
	    !readExactly(file, bytes, PaletteBytes) || !file->seek(position))
		return false;
	for (u32 i = 0; i < 256; ++i)
		palette[i] = static_cast<s32>(0xFF000000u | u32(bytes[i * 3]) << 16 | u32(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2]);
	return true;
}

//! Interleaves planar rows (one plane of bytesPerLine bytes per channel) into R8G8B8 or A8R8G8B8 pixels.
void interleavePlanes(const u8* in, CImage* image, u32 planes, u32 bytesPerLine)
{
	const s32 width = image->getDimension().Width;
	const s32 height = image->getDimension().Height;
	u8* out = static_cast<u8*>(image->lock());
	for (s32 y = 0; y < height; ++y)
	{
		const u8* row = in + static_cast<size_t>(y) * planes * bytesPerLine;
		u8* target = out + static_cast<size_t>(y) * image->getPitch();
		for (s32 x = 0; x < width; ++x)
		{
			const u8 r = row[x], g = row[bytesPerLine + x], b = row[2 * bytesPerLine + x];
			if (planes == 4)
			{
				const u32 argb = u32(row[3 * bytesPerLine + x]) << 24 | u32(r) << 16 | u32(g) << 8 | b;
				memcpy(target + x * 4, &argb, 4);
			}
			else
			{
				target[x * 3] = r;
				target[x * 3 + 1] = g;
				target[x * 3 + 2] = b;
			}
		}
	}
	image->unlock();
}
} // namespace

bool CImageLoaderPCX::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && (strstr(fileName, ".PCX") || strstr(fileName, ".pcx"));
}

bool CImageLoaderPCX::isALoadableFileFormat(io::IReadFile* file) const
{
	u8 manufacturer;
	return file && readExactly(file, &manufacturer, 1) && manufacturer == 0x0A;
}

IImage* CImageLoaderPCX::loadImage(io::IReadFile* file) const
{
	u8 headerBytes[HeaderSize];
	if (!file || !readExactly(file, headerBytes, HeaderSize))
		return nullptr;
	const SPCXHeader header = parseHeader(headerBytes);
	// Old writers put other bytes in either place: a file is refused only when both are wrong.
	if (header.manufacturer != 0x0A && header.encoding != 1)
		return nullptr;
	const bool paletted = header.bitsPerPixel == 8 && header.planes == 1;
	// Three or four 8-bit planes are red, green, blue (and alpha); other counts of planes are refused.
	// Intended: wrong result: 8-bit files of several planes were read as palette indices into wrong colours, and past the data with none.
	const bool planarColour = header.bitsPerPixel == 8 && (header.planes == 3 || header.planes == 4);
	const bool packedColour = header.bitsPerPixel == 24 && header.planes == 1;
	if (!paletted && !planarColour && !packedColour)
	{
		logImageError("Unsupported bits per pixel in PCX file.", file, ELL_WARNING);
		return nullptr;
	}
	const s32 width = header.xMax - header.xMin + 1;
	const s32 height = header.yMax - header.yMin + 1;
	const u32 bytesPerPixelPerPlane = header.bitsPerPixel / 8u;
	// Intended: unsafe input: a hostile header's size made the loader allocate far more than its data could ever fill.
	if (!CImage::isReasonableSize(width, height) || header.bytesPerLine < width * bytesPerPixelPerPlane)
	{
		logImageError("Unsupported PCX image size", file);
		return nullptr;
	}

	s32 palette[256];
	if (paletted && !readPalette(file, palette))
	{
		logImageError("Could not read PCX palette", file);
		return nullptr;
	}
	const u32 lineBytes = u32(header.bytesPerLine) * header.planes;
	// Intended: unsafe input: the size of the stored lines wrapped in 32 bits, so a small block was filled and the rows were read far past it; it is counted in 64 bits.
	const u64 unpackedSize = u64(lineBytes) * static_cast<u32>(height);
	// Two bytes of a run give at most 63.
	if (!fitsInData(unpackedSize, bytesLeft(file), 32))
	{
		logImageError("Could not read PCX image data", file);
		return nullptr;
	}
	u32 packedSize = 0;
	std::unique_ptr<u8[]> packed = readRestOfFile(file, packedSize);
	std::unique_ptr<u8[]> data(new u8[unpackedSize]);
	if (!packed || !decodeRunLength(packed.get(), packedSize, data.get(), unpackedSize))
	{
		logImageError("Could not read PCX image data", file);
		return nullptr;
	}

	// The padding is what each stored line holds beyond the image's width.
	const s32 pad = static_cast<s32>(lineBytes - static_cast<u32>(width) * header.planes * bytesPerPixelPerPlane);
	const core::dimension2d<s32> size(width, height);
	if (paletted)
	{
		CImage* image = new CImage(ECF_A1R5G5B5, size);
		CColorConverter::convert8BitTo16Bit(data.get(), static_cast<u16*>(image->lock()), width, height, palette, pad);
		image->unlock();
		return image;
	}
	if (packedColour)
	{
		CImage* image = new CImage(ECF_R8G8B8, size);
		CColorConverter::convert24BitTo24Bit(data.get(), static_cast<u8*>(image->lock()), width, height, pad);
		image->unlock();
		return image;
	}
	CImage* image = new CImage(header.planes == 4 ? ECF_A8R8G8B8 : ECF_R8G8B8, size);
	interleavePlanes(data.get(), image, header.planes, header.bytesPerLine);
	return image;
}

IImageLoader* createImageLoaderPCX() { return new CImageLoaderPCX(); }
} // namespace video
} // namespace zaz
